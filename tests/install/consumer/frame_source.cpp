// Stores a colour frame through the installed header and library and reads it back: the header
// compiles on its own, the library links and loads, and both agree on cv::Mat.
#include <image_pool.h>

#include <cstdio>

#include <opencv2/core.hpp>

int main() {
  image_pool pool;
  const cv::Mat colour(2, 4, CV_8UC3, cv::Scalar(10, 20, 30));
  pool.addImage(7, colour);
  const cv::Mat grey = pool.getGrey(7);
  const cv::Mat stored = pool.getImage(7);
  if (pool.getCount() != 1 || grey.size() != colour.size() || grey.type() != CV_8UC1 ||
      cv::norm(stored, colour, cv::NORM_INF) != 0) {
    std::fprintf(stderr, "the installed frame pool did not keep the frame\n");
    return 1;
  }
  std::printf("frame source: frame 7 is %dx%d\n", grey.cols, grey.rows);
  return 0;
}
