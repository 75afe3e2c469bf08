// A library that carries its own copy of one OpenCV function, as a static OpenCV archive linked in
// would, beside a call into the shared OpenCV it also depends on. The copy is hidden (the build's
// default visibility), so only the static symbol table shows it.
namespace cv {
double getTickFrequency();  // the shared library's
int getNumThreads() {       // a second answer about a second thread pool
  return 1;
}
}  // namespace cv

extern "C" __attribute__((visibility("default"))) double vistaloom_planted_ticks() {
  return cv::getTickFrequency() * cv::getNumThreads();
}
