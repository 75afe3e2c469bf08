// Frames with enough structure for every pipeline to find something, built from OpenCV drawing
// calls so each test can see exactly what it draws.
#pragma once

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "yuv_reference.h"

namespace test_frames {

// A grey scene: mid-grey noise, a few bars at several angles and some filled discs.
inline cv::Mat texturedGrey(cv::Size size, unsigned seed = 7) {
  cv::Mat grey(size, CV_8UC1, cv::Scalar(90));
  cv::RNG rng(seed);
  cv::Mat noise(size, CV_8UC1);
  rng.fill(noise, cv::RNG::UNIFORM, 0, 40);
  grey += noise;
  const int w = size.width;
  const int h = size.height;
  cv::line(grey, {w / 10, h / 5}, {w * 9 / 10, h / 5}, cv::Scalar(250), std::max(2, h / 60));
  cv::line(grey, {w / 8, h * 9 / 10}, {w * 7 / 8, h / 3}, cv::Scalar(20), std::max(2, h / 60));
  cv::circle(grey, {w / 3, h * 3 / 5}, std::max(1, h / 8), cv::Scalar(230), cv::FILLED);
  cv::circle(grey, {w * 3 / 4, h * 2 / 3}, std::max(1, h / 6), cv::Scalar(15), cv::FILLED);
  return grey;
}

// A BGR colour image of the same size whose channels differ, so that a write that touches only
// some channels or pixels shows.
inline cv::Mat texturedColour(cv::Size size, unsigned seed = 11) {
  cv::Mat colour(size, CV_8UC3);
  cv::RNG rng(seed);
  rng.fill(colour, cv::RNG::UNIFORM, 0, 256);
  return colour;
}

// Uniform noise over the whole 8-bit range: edges everywhere, and nothing for a detector to find.
inline cv::Mat noiseGrey(cv::Size size, unsigned seed = 3) {
  cv::Mat grey(size, CV_8UC1);
  cv::RNG(seed).fill(grey, cv::RNG::UNIFORM, 0, 256);
  return grey;
}

// An NV21 frame of `size` (height * 3 / 2 rows) of uniform noise, and the BGR image it stands for
// in the pool, full range unless said.
inline cv::Mat noiseNv21(cv::Size size, unsigned seed) {
  cv::Mat nv21(size.height / 2 * 3, size.width, CV_8UC1);
  cv::RNG(seed).fill(nv21, cv::RNG::UNIFORM, 0, 256);
  return nv21;
}

inline cv::Mat bgrOfNv21(const cv::Mat& nv21,
                         vistaloom::YuvRange range = vistaloom::YuvRange::full) {
  return yuv_reference::bgrOfNv21(nv21, range);
}

// Same size, type and bytes; two empty images count as the same.
inline bool sameBytes(const cv::Mat& a, const cv::Mat& b) {
  if (a.empty() || b.empty()) return a.empty() && b.empty();
  if (a.size != b.size || a.type() != b.type()) return false;
  return cv::norm(a, b, cv::NORM_INF) == 0;
}

}  // namespace test_frames
