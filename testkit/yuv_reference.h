// What a YUV frame's colours are, worked out apart from the pool: BT.601 written out in double
// precision for both ranges, and the whole-frame conversions the pool must match byte for byte
// (libyuv's full-range JFIF matrix and OpenCV's studio-range NV21 conversion, each called once on
// the whole frame, where the pool converts in parts).
#pragma once

#include <algorithm>
#include <cmath>

#include <libyuv/convert_argb.h>
#include <libyuv/convert_from_argb.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "image_pool_planes.h"

namespace yuv_reference {

// B, G, R of one sample triple, each rounded to the nearest level and clamped to 0..255. Full
// range is JFIF's: Y, U and V from 0 to 255. Studio range scales Y from 16..235 and chroma from
// 16..240 up to the whole range first.
inline cv::Vec3b formulaBgr(int y, int u, int v, vistaloom::YuvRange range) {
  const bool studio = range == vistaloom::YuvRange::studio;
  const double luma = studio ? (y - 16) * 255.0 / 219.0 : y;
  const double chroma = studio ? 255.0 / 224.0 : 1.0;
  const double cb = (u - 128) * chroma;
  const double cr = (v - 128) * chroma;
  constexpr double kr = 0.299;
  constexpr double kb = 0.114;
  constexpr double kg = 1.0 - kr - kb;
  const double r = luma + 2.0 * (1.0 - kr) * cr;
  const double b = luma + 2.0 * (1.0 - kb) * cb;
  const double g = luma - (2.0 * kb * (1.0 - kb) * cb + 2.0 * kr * (1.0 - kr) * cr) / kg;
  const auto level = [](double x) {
    return static_cast<unsigned char>(std::clamp(std::lround(x), 0L, 255L));
  };
  return cv::Vec3b(level(b), level(g), level(r));
}

// The BGR image of a whole NV21 frame (height * 3 / 2 rows) in one call.
inline cv::Mat bgrOfNv21(const cv::Mat& nv21, vistaloom::YuvRange range) {
  cv::Mat bgr;
  if (range == vistaloom::YuvRange::studio) {
    cv::cvtColor(nv21, bgr, cv::COLOR_YUV2BGR_NV21);
    return bgr;
  }
  const int height = nv21.rows / 3 * 2;
  bgr.create(height, nv21.cols, CV_8UC3);
  const int stride = static_cast<int>(nv21.step[0]);
  libyuv::NV21ToRGB24Matrix(nv21.data, stride, nv21.ptr(height), stride, bgr.data,
                            static_cast<int>(bgr.step[0]), &libyuv::kYuvJPEGConstants, nv21.cols,
                            height);
  return bgr;
}

}  // namespace yuv_reference
