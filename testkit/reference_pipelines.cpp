/*
 * Computes expected images with direct OpenCV calls. The edge functions turn Canny's edge map into
 * a colour picture; the overlays search a half-size copy of the grey image, double the coordinates
 * found and draw on the full-size colour image. Detection never writes its input and drawing needs
 * only the coordinates, so either half can be used alone. The overloads that take a value struct
 * stop at detection.
 */
#include "reference_pipelines.h"

#include <opencv2/imgproc.hpp>

namespace reference {

namespace {

const int resizefactor = 2;
const cv::Point offset(-2, -2);
const cv::Scalar shadow(0, 0, 0, 0);
const cv::Scalar mark(255, 255, 0, 0);

cv::Mat halfSize(const cv::Mat& greyimage) {
  cv::Mat greyimagesmall;
  // Integer division drops an odd last row or column from the size: 641x481 gives 320x240. A side
  // of 1 gives 0, which cv::resize refuses with an exception.
  cv::resize(greyimage, greyimagesmall,
             cv::Size(greyimage.cols / resizefactor, greyimage.rows / resizefactor), 0, 0,
             cv::INTER_LINEAR);
  return greyimagesmall;
}

}  // namespace

void edgeView(cv::Mat& greyimage, cv::Mat& img) {
  cv::Mat greyimagecanny;
  cv::Canny(greyimage, greyimagecanny, 10, 100, 3, false);
  cv::cvtColor(greyimagecanny, img, cv::COLOR_GRAY2BGR, 0);
  // Comes last, so where the grey view lies inside img's memory the edge map overwrites the
  // expanded colours there.
  greyimagecanny.copyTo(greyimage);
}

void edgeViewInPlace(cv::Mat& greyimage, cv::Mat& img) {
  cv::Canny(greyimage, greyimage, 10, 100, 3, false);
  cv::cvtColor(greyimage, img, cv::COLOR_GRAY2BGR, 0);
}

void edgeColour(const cv::Mat& greyimage, cv::Mat& img) {
  cv::Mat greyimagecanny;
  cv::Canny(greyimage, greyimagecanny, 10, 100, 3, false);
  cv::cvtColor(greyimagecanny, img, cv::COLOR_GRAY2BGR, 0);
}

std::vector<cv::Vec4i> findSegments(const cv::Mat& greyimage) {
  const cv::Mat greyimagesmall = halfSize(greyimage);
  cv::Mat greyimagesmallcanny;
  cv::Canny(greyimagesmall, greyimagesmallcanny, 20, 200, 3, false);
  std::vector<cv::Vec4i> lines;
  // Lengths count in half-size pixels: the minimum of 30 is 60 in the full frame, and the gap of
  // 10 is 20.
  cv::HoughLinesP(greyimagesmallcanny, lines, 1, CV_PI / 180, 80, 30, 10);
  return lines;
}

void drawSegments(cv::Mat& img, const std::vector<cv::Vec4i>& lines) {
  std::vector<cv::Vec4i> strokes;
  for (const cv::Vec4i& l : lines) strokes.push_back(l * resizefactor);
  drawStrokes(img, strokes);
}

void drawStrokes(cv::Mat& img, const std::vector<cv::Vec4i>& strokes) {
  for (const cv::Vec4i& s : strokes) {
    const cv::Point pt1(s[0], s[1]);
    const cv::Point pt2(s[2], s[3]);
    // The shadow goes first so that its own mark covers it where they overlap. A segment from (20,
    // 40) to (100, 40) gets its shadow from (18, 38) to (98, 38).
    cv::line(img, pt1 + offset, pt2 + offset, shadow, 3, cv::LINE_8, 0);
    cv::line(img, pt1, pt2, mark, 3, cv::LINE_8, 0);
  }
}

void lineOverlay(const cv::Mat& greyimage, cv::Mat& img) {
  drawSegments(img, findSegments(greyimage));
}

std::vector<cv::Vec3f> findCircles(const cv::Mat& greyimage) {
  cv::Mat greyimagesmall = halfSize(greyimage);
  cv::GaussianBlur(greyimagesmall, greyimagesmall, cv::Size(5, 5), 2, 2, cv::BORDER_DEFAULT);
  std::vector<cv::Vec3f> circles;
  // The limits follow the half-size image: a 640x480 frame is searched at 320x240, with centres at
  // least 30 apart and radii from 12 to 53.
  cv::HoughCircles(greyimagesmall, circles, cv::HOUGH_GRADIENT, 2, greyimagesmall.rows / 8, 200,
                   100, greyimagesmall.cols / 25, greyimagesmall.cols / 6);
  return circles;
}

void drawCircles(cv::Mat& img, const std::vector<cv::Vec3f>& circles) {
  std::vector<cv::Vec3f> marks;
  // The radius is doubled too, and in float, so fractions survive until drawMarks rounds: a radius
  // of 12.3 becomes 24.6, drawn as 25.
  for (const cv::Vec3f& c : circles) marks.push_back(c * static_cast<float>(resizefactor));
  drawMarks(img, marks);
}

void drawMarks(cv::Mat& img, const std::vector<cv::Vec3f>& marks) {
  for (const cv::Vec3f& c : marks) {
    const cv::Point center(cvRound(c[0]), cvRound(c[1]));
    const int radius = cvRound(c[2]);
    cv::circle(img, center + offset, 3, shadow, cv::FILLED, cv::LINE_8, 0);
    cv::circle(img, center, 3, mark, cv::FILLED, cv::LINE_8, 0);
    cv::circle(img, center + offset, radius, shadow, 3, cv::LINE_8, 0);
    cv::circle(img, center, radius, mark, 3, cv::LINE_8, 0);
  }
}

void circleOverlay(const cv::Mat& greyimage, cv::Mat& img) {
  drawCircles(img, findCircles(greyimage));
}

// The segments come back in the searched image's pixels, so with half_size they must be doubled
// before drawStrokes.
std::vector<cv::Vec4i> findSegments(const cv::Mat& image, bool half_size, const SegmentValues& v) {
  const cv::Mat own = image.clone();
  const cv::Mat searched = half_size ? halfSize(own) : own;
  cv::Mat edges;
  cv::Canny(searched, edges, v.canny_lower, v.canny_upper, v.canny_aperture, v.canny_l2);
  std::vector<cv::Vec4i> lines;
  cv::HoughLinesP(edges, lines, v.rho, v.theta, v.threshold, v.min_length, v.max_gap);
  return lines;
}

std::vector<cv::Vec3f> findCircles(const cv::Mat& image, bool half_size, const CircleValues& v) {
  const cv::Mat own = image.clone();
  const cv::Mat searched = half_size ? halfSize(own) : own;
  cv::Mat blurred;
  cv::GaussianBlur(searched, blurred, cv::Size(v.blur_kernel, v.blur_kernel), v.blur_sigma,
                   v.blur_sigma, cv::BORDER_DEFAULT);
  std::vector<cv::Vec3f> circles;
  cv::HoughCircles(blurred, circles, cv::HOUGH_GRADIENT, v.dp, v.min_dist, v.canny_upper, v.votes,
                   v.min_radius, v.max_radius);
  return circles;
}

void cameraToBgr(const cv::Mat& y, const cv::Mat& vu, cv::Mat& bgr) {
  cv::cvtColorTwoPlane(y, vu, bgr, cv::COLOR_YUV2BGR_NV21);
}

void bgrToTurnedRgba(const cv::Mat& bgr, int rotate_code, cv::Mat& rgba, cv::Mat& out) {
  cv::cvtColor(bgr, rgba, cv::COLOR_BGR2RGBA);
  // A quarter turn swaps the sides, so a 640x480 rgba gives a 480x640 out.
  cv::rotate(rgba, out, rotate_code);
}

}  // namespace reference
