// The three pipelines written out as plain OpenCV calls on frame views the caller already holds,
// an independent statement of what the library must produce: the tests compare the library's
// images with these, and the benchmarks measure the library against them. Each runs the library's
// call sequence with the same arguments and the same per-call temporaries, and nothing else: no
// pool lookup, no frame check, no dispatch, and none of the library's own code.
#pragma once

#include <vector>

#include <opencv2/core.hpp>

namespace reference {

// Canny into a temporary, expanded into img, copied into greyimage.
void edgeView(cv::Mat& greyimage, cv::Mat& img);
// The calls the library's edge view makes on views that do not overlap: Canny in place, then the
// expansion. The floor for the library's own overhead, where edgeView is the floor for its result.
void edgeViewInPlace(cv::Mat& greyimage, cv::Mat& img);

// Canny into a temporary, expanded into img only, leaving greyimage alone: the edge view of a
// caller that shows nothing but the colour image, as a camera app's own OpenCV code writes it.
void edgeColour(const cv::Mat& greyimage, cv::Mat& img);

// The segments the probabilistic Hough transform finds on the half-size copy, in its pixels.
std::vector<cv::Vec4i> findSegments(const cv::Mat& greyimage);
// Each segment scaled up by 2, as a black shadow two pixels up and left, then a (255, 255, 0)
// stroke, both 3 pixels thick.
void drawSegments(cv::Mat& img, const std::vector<cv::Vec4i>& lines);
// The same drawing for segments already in full-frame pixels.
void drawStrokes(cv::Mat& img, const std::vector<cv::Vec4i>& strokes);
void lineOverlay(const cv::Mat& greyimage, cv::Mat& img);

// The circles the gradient Hough transform finds on the blurred half-size copy, in its pixels.
std::vector<cv::Vec3f> findCircles(const cv::Mat& greyimage);
// Each circle scaled up by 2: a filled dot of radius 3, then a 3-pixel ring, each over a black
// shadow two pixels up and left.
void drawCircles(cv::Mat& img, const std::vector<cv::Vec3f>& circles);
// The same marks for circles already in full-frame coordinates, rounded to the nearest pixel.
void drawMarks(cv::Mat& img, const std::vector<cv::Vec3f>& marks);
void circleOverlay(const cv::Mat& greyimage, cv::Mat& img);

// The two detectors with every value given as OpenCV takes it, on `image` as an image of its own:
// a clone (so that no filter sees what lies around a region), shrunk to half size (sizes rounded
// down, bilinear) when `half_size` says so. The caller converts an app's values to that scale.
struct SegmentValues {
  double canny_lower;
  double canny_upper;
  int canny_aperture;
  bool canny_l2;
  double rho;
  double theta;
  int threshold;
  double min_length;
  double max_gap;
};
std::vector<cv::Vec4i> findSegments(const cv::Mat& image, bool half_size, const SegmentValues& v);

// GaussianBlur with a square kernel and the same sigma both ways, then HoughCircles' gradient
// method.
struct CircleValues {
  int blur_kernel;
  double blur_sigma;
  double dp;
  double min_dist;
  double canny_upper;
  double votes;
  int min_radius;
  int max_radius;
};
std::vector<cv::Vec3f> findCircles(const cv::Mat& image, bool half_size, const CircleValues& v);

// A camera frame's way to the screen written with OpenCV's calls, as an app without the library
// writes it: the Y plane and the interleaved V, U pairs (CV_8UC2, each where it lies) converted to
// BGR in one call; and the colour image converted to RGBA in `rgba`, then turned by OpenCV's
// `rotate_code` (cv::RotateFlags) into `out`.
void cameraToBgr(const cv::Mat& y, const cv::Mat& vu, cv::Mat& bgr);
void bgrToTurnedRgba(const cv::Mat& bgr, int rotate_code, cv::Mat& rgba, cv::Mat& out);

}  // namespace reference
