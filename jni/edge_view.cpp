#include "edge_view.h"

#include <opencv2/imgproc.hpp>

namespace vistaloom {

namespace {

// Whether two 2-D views share any byte between their first pixel and the end of their last row.
bool spansOverlap(const cv::Mat& a, const cv::Mat& b) {
  const uchar* a_end = a.ptr(a.rows - 1) + a.cols * a.elemSize();
  const uchar* b_end = b.ptr(b.rows - 1) + b.cols * b.elemSize();
  return a.data < b_end && b.data < a_end;
}

}  // namespace

// Canny accepts a one-channel image as its own destination and writes it only in its final pass,
// after every allocation it makes, so the edge map goes straight into the grey view and the colour
// view is expanded from it: no temporary frame and no copy. A failure inside Canny therefore still
// leaves both views as they were. Only when the two views share bytes (possible for frames stored
// with image_pool::setFrame) does the expansion clobber its own input, and the edge map is then
// kept apart until both are written. cvtColor and copyTo write into the pool's buffers because
// every frame of the pool already has the size and type they produce (image_pool.h).
void drawEdgeView(cv::Mat& greyimage, cv::Mat& img) {
  if (!spansOverlap(greyimage, img)) {
    cv::Canny(greyimage, greyimage, 10, 100, 3, false);
    cv::cvtColor(greyimage, img, cv::COLOR_GRAY2BGR, 0);
    return;
  }
  cv::Mat greyimagecanny;
  cv::Canny(greyimage, greyimagecanny, 10, 100, 3, false);
  cv::cvtColor(greyimagecanny, img, cv::COLOR_GRAY2BGR, 0);
  greyimagecanny.copyTo(greyimage);
}

}  // namespace vistaloom
