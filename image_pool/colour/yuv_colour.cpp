#include "yuv_colour.h"

#include <cstdint>

#include <libyuv/convert_argb.h>
#include <opencv2/imgproc.hpp>

#include "stripes.h"

namespace vistaloom {

namespace {

int frameHeight(const cv::Mat& nv21) { return nv21Height(nv21.rows); }

// libyuv names formats by their 32-bit words, so its RGB24 is B, G, R in memory and its ABGR is
// R, G, B, A. R, G, B, A from NV21 is its NV12-to-ARGB row read with the chroma order swapped and
// the matrix mirrored to match (kYvu…), the pairing its own end-swapped macros make.
void fullRangePart(const cv::Mat& nv21, cv::Rect area, cv::Mat& dst) {
  const std::uint8_t* y = nv21.ptr(area.y) + area.x;
  const std::uint8_t* vu = nv21.ptr(frameHeight(nv21) + area.y / 2) + area.x;
  const int stride = static_cast<int>(nv21.step[0]);
  const int dst_stride = static_cast<int>(dst.step[0]);
  if (dst.type() == CV_8UC3) {
    libyuv::NV21ToRGB24Matrix(y, stride, vu, stride, dst.data, dst_stride,
                              &libyuv::kYuvJPEGConstants, area.width, area.height);
  } else {
    libyuv::NV12ToARGBMatrix(y, stride, vu, stride, dst.data, dst_stride,
                             &libyuv::kYvuJPEGConstants, area.width, area.height);
  }
}

void studioRangePart(const cv::Mat& nv21, cv::Rect area, cv::Mat& dst) {
  const cv::Mat y = nv21(area);
  const cv::Mat vu(area.height / 2, area.width / 2, CV_8UC2,
                   const_cast<std::uint8_t*>(nv21.ptr(frameHeight(nv21) + area.y / 2) + area.x),
                   nv21.step[0]);
  cv::cvtColorTwoPlane(y, vu, dst,
                       dst.type() == CV_8UC3 ? cv::COLOR_YUV2BGR_NV21 : cv::COLOR_YUV2RGBA_NV21);
}

// Bands of an area's rows, even-aligned, each converted on its own into its rows of `dst`.
struct PartBands {
  const cv::Mat& nv21;
  YuvRange range;
  cv::Rect area;
  cv::Mat& dst;

  void operator()(const cv::Range& rows) const {
    cv::Mat band = dst.rowRange(rows.start, rows.end);
    nv21PartTo(nv21, range, cv::Rect(area.x, area.y + rows.start, area.width, rows.size()), band);
  }
};

}  // namespace

cv::Rect chromaAligned(cv::Rect area) {
  const int x = area.x & ~1;
  const int y = area.y & ~1;
  return cv::Rect(x, y, ((area.x + area.width + 1) & ~1) - x,
                  ((area.y + area.height + 1) & ~1) - y);
}

void nv21ToBgr(const cv::Mat& nv21, YuvRange range, cv::Mat& bgr) {
  const int height = frameHeight(nv21);
  bgr.create(height, nv21.cols, CV_8UC3);
  if (range == YuvRange::studio) {
    cv::cvtColor(nv21, bgr, cv::COLOR_YUV2BGR_NV21);
    return;
  }
  // libyuv runs on the calling thread alone; OpenCV's conversion, which it replaces, ran on all.
  nv21PartInBands(nv21, range, cv::Rect(0, 0, nv21.cols, height), bgr);
}

void nv21PartTo(const cv::Mat& nv21, YuvRange range, cv::Rect area, cv::Mat& dst) {
  CV_Assert(area.x % 2 == 0 && area.y % 2 == 0 && area.width % 2 == 0 && area.height % 2 == 0 &&
            dst.rows == area.height && dst.cols == area.width &&
            (dst.type() == CV_8UC3 || dst.type() == CV_8UC4));
  if (range == YuvRange::studio) {
    studioRangePart(nv21, area, dst);
  } else {
    fullRangePart(nv21, area, dst);
  }
}

void nv21PartInBands(const cv::Mat& nv21, YuvRange range, cv::Rect area, cv::Mat& dst) {
  const PartBands bands{nv21, range, area, dst};
  runInStripes(static_cast<std::int64_t>(area.width) * area.height, area.height, 2, bands);
}

}  // namespace vistaloom
