#include "FrameCheck.h"

#include <string>

namespace vistaloom {

namespace {

std::string describe(const cv::Mat& view) {
  std::string text = cv::typeToString(view.type());
  if (view.dims == 2) {
    text += ' ' + std::to_string(view.cols) + 'x' + std::to_string(view.rows);
  } else {
    text += ' ' + std::to_string(view.dims) + "-D";
  }
  return text;
}

bool isGrey(const cv::Mat& greyimage) { return greyimage.dims == 2 && greyimage.type() == CV_8UC1; }

}  // namespace

void checkFrame(int input_idx, const cv::Mat& greyimage, const cv::Mat& img) {
  const bool grey_ok = isGrey(greyimage);
  const bool colour_ok = img.dims == 2 && img.type() == CV_8UC3;
  if (grey_ok && colour_ok && greyimage.size() == img.size()) return;
  throw UnsupportedFrameError("frame " + std::to_string(input_idx) +
                              ": expected a grey CV_8UC1 image and a colour CV_8UC3 image of the "
                              "same width and height, found grey " +
                              describe(greyimage) + " and colour " + describe(img));
}

void checkGrey(int input_idx, const cv::Mat& greyimage) {
  if (isGrey(greyimage)) return;
  throw UnsupportedFrameError("frame " + std::to_string(input_idx) +
                              ": expected a grey CV_8UC1 image, found grey " + describe(greyimage));
}

}  // namespace vistaloom
