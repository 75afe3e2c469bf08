// What the line and circle detectors look for, as an app tunes them. The defaults are the values
// the overlays of processImage use. Lengths, distances and radii are in the pixels of the shown
// picture (framing.h); the detectors convert them to the working scale, the size of the copy they
// search. Canny's and the accumulators' thresholds, the blur and dp are the working image's own.
#pragma once

#include <optional>

#include <opencv2/core.hpp>

namespace vistaloom {

// How much the detectors shrink the region before they search it: the value is the factor.
enum class WorkingScale : int { full = 1, half = 2 };

struct LineOptions {
  WorkingScale scale = WorkingScale::half;
  double canny_lower = 20;
  double canny_upper = 200;
  int canny_aperture = 3;
  bool canny_l2 = false;
  // HoughLinesP's distance resolution, minimum length and maximum gap, in shown pixels: at half
  // scale the defaults are 1, 30 and 10 pixels of the copy.
  double distance_resolution = 2;
  double angle_resolution = CV_PI / 180;
  int votes = 80;
  double min_length = 60;
  double max_gap = 20;
};

struct CircleOptions {
  WorkingScale scale = WorkingScale::half;
  int blur_kernel = 5;
  double blur_sigma = 2;
  double dp = 2;
  // In shown pixels; without a value, an eighth of the working copy's height.
  std::optional<double> min_distance;
  double canny_upper = 200;
  double votes = 100;
  // The radius window in shown pixels; without one, a 25th to a 6th of the working copy's width.
  struct Radii {
    double min;
    double max;
  };
  std::optional<Radii> radii;
};

// Throw std::invalid_argument naming the first option out of its range, the range and the value,
// so that no value an app chose ever reaches OpenCV's own assertions.
void checkOptions(const LineOptions& options);
void checkOptions(const CircleOptions& options);

// The options' values as OpenCV takes them for a working copy of size `working`.
struct LineSearch {
  double rho;
  double theta;
  int threshold;
  double min_length;
  double max_gap;
};
LineSearch lineSearchFor(const LineOptions& options);

struct CircleSearch {
  double minDist;
  int minRadius;
  int maxRadius;
};
// Today's rule for a half-size copy of size greyimagesmall, in its pixels: centres at least an
// eighth of its height apart, radii between a 25th and a 6th of its width.
CircleSearch circleSearchFor(cv::Size greyimagesmall);
// The options' limits for a working copy of size `working`: the rule where they give none, and
// otherwise their values at the working scale, the radius window rounded outwards to whole pixels
// and never wider than the copy's larger side, which is all OpenCV searches without a bound.
CircleSearch circleSearchFor(const CircleOptions& options, cv::Size working);

constexpr int factorOf(WorkingScale scale) { return static_cast<int>(scale); }

}  // namespace vistaloom
