#include "detection_options.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace vistaloom {

namespace {

// Far beyond any camera frame, and small enough that every value converts to an int exactly.
constexpr double kMaxPixels = 1e6;
// Finer resolutions than these make accumulators of hundreds of megabytes on a large frame.
constexpr double kMinDistanceResolution = 0.5;
constexpr double kMaxDistanceResolution = 1000;
constexpr double kMinAngleResolution = CV_PI / 720;
constexpr double kMaxDp = 100;
constexpr int kMaxBlurKernel = 99;

// As Java prints the value, for NaN and the infinities too.
std::string number(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  char text[32];
  std::snprintf(text, sizeof text, "%.10g", value);
  return text;
}

[[noreturn]] void refuse(const char* option, const std::string& range, const std::string& value) {
  throw std::invalid_argument(std::string(option) + " must be " + range + ", got " + value);
}

// NaN fails every comparison, so each check is written to pass only for a value inside.
void checkWithin(const char* option, double value, double low, double high, const char* unit) {
  if (!(value >= low && value <= high)) {
    refuse(option, "from " + number(low) + " to " + number(high) + unit, number(value));
  }
}

void checkPositive(const char* option, double value, double high, const char* unit) {
  if (!(value > 0 && value <= high)) {
    refuse(option, "above 0 and at most " + number(high) + unit, number(value));
  }
}

void checkThreshold(const char* option, double value) {
  if (!(value >= 0 && std::isfinite(value))) refuse(option, "a finite number >= 0", number(value));
}

void checkAboveZero(const char* option, double value) {
  if (!(value > 0 && std::isfinite(value))) {
    refuse(option, "a finite number above 0", number(value));
  }
}

void checkScale(const char* option, WorkingScale scale) {
  if (scale != WorkingScale::full && scale != WorkingScale::half) {
    refuse(option, "FULL or HALF", std::to_string(static_cast<int>(scale)));
  }
}

}  // namespace

void checkOptions(const LineOptions& o) {
  checkScale("LineOptions.scale", o.scale);
  checkThreshold("LineOptions.cannyLower", o.canny_lower);
  checkThreshold("LineOptions.cannyUpper", o.canny_upper);
  if (o.canny_aperture != 3 && o.canny_aperture != 5 && o.canny_aperture != 7) {
    refuse("LineOptions.cannyAperture", "3, 5 or 7", std::to_string(o.canny_aperture));
  }
  checkWithin("LineOptions.distanceResolution", o.distance_resolution, kMinDistanceResolution,
              kMaxDistanceResolution, " shown pixels");
  checkWithin("LineOptions.angleResolution", o.angle_resolution, kMinAngleResolution, CV_PI,
              " radians");
  if (o.votes < 1) refuse("LineOptions.votes", "at least 1", std::to_string(o.votes));
  checkWithin("LineOptions.minLength", o.min_length, 0, kMaxPixels, " shown pixels");
  checkWithin("LineOptions.maxGap", o.max_gap, 0, kMaxPixels, " shown pixels");
}

void checkOptions(const CircleOptions& o) {
  checkScale("CircleOptions.scale", o.scale);
  if (o.blur_kernel < 1 || o.blur_kernel > kMaxBlurKernel || o.blur_kernel % 2 == 0) {
    refuse("CircleOptions.blurKernel", "odd, from 1 to " + std::to_string(kMaxBlurKernel),
           std::to_string(o.blur_kernel));
  }
  checkThreshold("CircleOptions.blurSigma", o.blur_sigma);
  checkWithin("CircleOptions.dp", o.dp, 1, kMaxDp, "");
  if (o.min_distance) {
    checkPositive("CircleOptions.minDistance", *o.min_distance, kMaxPixels, " shown pixels");
  }
  checkAboveZero("CircleOptions.cannyUpper", o.canny_upper);
  checkAboveZero("CircleOptions.votes", o.votes);
  if (o.radii) {
    checkWithin("CircleOptions.minRadius", o.radii->min, 0, kMaxPixels, " shown pixels");
    checkPositive("CircleOptions.maxRadius", o.radii->max, kMaxPixels, " shown pixels");
    if (o.radii->min > o.radii->max) {
      refuse("CircleOptions.minRadius", "at most maxRadius (" + number(o.radii->max) + ")",
             number(o.radii->min));
    }
  }
}

LineSearch lineSearchFor(const LineOptions& o) {
  const double factor = factorOf(o.scale);
  return {o.distance_resolution / factor, o.angle_resolution, o.votes, o.min_length / factor,
          o.max_gap / factor};
}

CircleSearch circleSearchFor(cv::Size greyimagesmall) {
  return {static_cast<double>(greyimagesmall.height / 8), greyimagesmall.width / 25,
          greyimagesmall.width / 6};
}

CircleSearch circleSearchFor(const CircleOptions& o, cv::Size working) {
  const double factor = factorOf(o.scale);
  CircleSearch search = circleSearchFor(working);
  if (o.min_distance) search.minDist = *o.min_distance / factor;
  if (o.radii) {
    const int larger = std::max(working.width, working.height);
    search.minRadius = std::min(static_cast<int>(std::floor(o.radii->min / factor)), larger);
    search.maxRadius = std::min(static_cast<int>(std::ceil(o.radii->max / factor)), larger);
  }
  return search;
}

}  // namespace vistaloom
