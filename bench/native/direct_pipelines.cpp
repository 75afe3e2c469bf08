#include "direct_pipelines.h"

#include <vector>

#include <opencv2/imgproc.hpp>

namespace direct {

void edgeView(cv::Mat& greyimage, cv::Mat& img) {
  cv::Mat greyimagecanny;
  cv::Canny(greyimage, greyimagecanny, 10, 100, 3, false);
  cv::cvtColor(greyimagecanny, img, cv::COLOR_GRAY2BGR, 0);
  greyimagecanny.copyTo(greyimage);
}

void edgeViewInPlace(cv::Mat& greyimage, cv::Mat& img) {
  cv::Canny(greyimage, greyimage, 10, 100, 3, false);
  cv::cvtColor(greyimage, img, cv::COLOR_GRAY2BGR, 0);
}

void lineOverlay(const cv::Mat& greyimage, cv::Mat& img) {
  const int resizefactor = 2;
  cv::Mat greyimagesmall;
  cv::resize(greyimage, greyimagesmall, cv::Size(greyimage.cols / 2, greyimage.rows / 2), 0, 0,
             cv::INTER_LINEAR);
  cv::Mat greyimagesmallcanny;
  cv::Canny(greyimagesmall, greyimagesmallcanny, 20, 200, 3, false);
  std::vector<cv::Vec4i> lines;
  cv::HoughLinesP(greyimagesmallcanny, lines, 1, CV_PI / 180, 80, 30, 10);
  const cv::Point offset(-2, -2);
  for (int n = 0; n < static_cast<int>(lines.size()); ++n) {
    const cv::Vec4i& l = lines[n];
    const cv::Point pt1(l[0] * resizefactor, l[1] * resizefactor);
    const cv::Point pt2(l[2] * resizefactor, l[3] * resizefactor);
    cv::line(img, pt1 + offset, pt2 + offset, cv::Scalar(0, 0, 0, 0), 3, cv::LINE_8, 0);
    cv::line(img, pt1, pt2, cv::Scalar(255, 255, 0, 0), 3, cv::LINE_8, 0);
  }
}

void circleOverlay(const cv::Mat& greyimage, cv::Mat& img) {
  const int resizefactor = 2;
  cv::Mat greyimagesmall;
  cv::resize(greyimage, greyimagesmall, cv::Size(greyimage.cols / 2, greyimage.rows / 2), 0, 0,
             cv::INTER_LINEAR);
  cv::GaussianBlur(greyimagesmall, greyimagesmall, cv::Size(5, 5), 2, 2, cv::BORDER_DEFAULT);
  std::vector<cv::Vec3f> circles;
  cv::HoughCircles(greyimagesmall, circles, cv::HOUGH_GRADIENT, 2, greyimagesmall.rows / 8, 200,
                   100, greyimagesmall.cols / 25, greyimagesmall.cols / 6);
  const cv::Point offset(-2, -2);
  for (int n = 0; n < static_cast<int>(circles.size()); ++n) {
    const cv::Vec3f& c = circles[n];
    const cv::Point center(cvRound(c[0] * resizefactor), cvRound(c[1] * resizefactor));
    const int radius = cvRound(c[2] * resizefactor);
    cv::circle(img, center + offset, 3, cv::Scalar(0, 0, 0, 0), -1, cv::LINE_8, 0);
    cv::circle(img, center, 3, cv::Scalar(255, 255, 0, 0), -1, cv::LINE_8, 0);
    cv::circle(img, center + offset, radius, cv::Scalar(0, 0, 0, 0), 3, cv::LINE_8, 0);
    cv::circle(img, center, radius, cv::Scalar(255, 255, 0, 0), 3, cv::LINE_8, 0);
  }
}

}  // namespace direct
