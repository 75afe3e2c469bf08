#include "image_pool.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <mutex>
#include <utility>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "frame_checks.h"
#include "nv21_packing.h"
#include "plane_reading.h"
#include "pool_probe.h"
#include "yuv_colour.h"

using vistaloom::kRgbaPixelBytes;
using vistaloom::Plane;
using vistaloom::Yuv420Planes;

namespace {

// The bytes of mat from row `row` on, as a plane with mat's row stride.
Plane planeOf(const cv::Mat& mat, int row, int pixel_stride) {
  CV_Assert(mat.dims == 2 && mat.step[0] <= static_cast<std::size_t>(INT_MAX));
  const std::uint8_t* start = mat.ptr(row);
  return Plane{start, static_cast<std::size_t>(mat.dataend - start), static_cast<int>(mat.step[0]),
               pixel_stride};
}

// Whether the pool's own `holders` headers are the only references to m's buffer. The count is
// read atomically with acquire ordering, pairing with the atomic decrement by which another thread
// released its view, so that what it wrote through the view happens before what we write now. No
// view can be taken meanwhile: the caller holds the frame's entry lock, under which every lookup
// copies its view.
bool onlyHeldBy(const cv::Mat& m, int holders) {
  return m.u != nullptr && __atomic_load_n(&m.u->refcount, __ATOMIC_ACQUIRE) == holders;
}

// The plane's bytes as a run of unpadded rows of `row` bytes, samples `sample` bytes apart.
Plane packedRows(Plane plane, int row, int sample) {
  plane.row_stride = row;
  plane.pixel_stride = sample;
  return plane;
}

std::uint64_t bgrBytes(int width, int height) {
  return static_cast<std::uint64_t>(width) * 3 * static_cast<std::uint64_t>(height);
}

// The checked RGBA plane into `bgr`, whose size it has. In memory in one conversion; from a source
// in bands of whole rows, or pieces of one row where a row is larger than the stage.
void rgbaToBgr(const Plane& rgba, cv::Mat& bgr) {
  if (rgba.data != nullptr) {
    // OpenCV only reads the header's rows, width * 4 bytes each, never the padding after them.
    const cv::Mat source(bgr.rows, bgr.cols, CV_8UC4, const_cast<std::uint8_t*>(rgba.data),
                         static_cast<std::size_t>(rgba.row_stride));
    cv::cvtColor(source, bgr, cv::COLOR_RGBA2BGR);
    return;
  }
  vistaloom::Stage stage;
  const int piece = static_cast<int>(std::min<std::size_t>(
      static_cast<std::size_t>(bgr.cols), vistaloom::kStageBytes / kRgbaPixelBytes));
  const int band = static_cast<int>(vistaloom::kStageBytes / (kRgbaPixelBytes * piece));
  const std::size_t piece_bytes = kRgbaPixelBytes * static_cast<std::size_t>(piece);
  for (int first_col = 0; first_col < bgr.cols; first_col += piece) {
    const int cols = std::min(piece, bgr.cols - first_col);
    for (int first_row = 0; first_row < bgr.rows; first_row += band) {
      const int rows = std::min(band, bgr.rows - first_row);
      for (int r = 0; r < rows; ++r) {
        const std::size_t from = static_cast<std::size_t>(first_row + r) * rgba.row_stride +
                                 kRgbaPixelBytes * static_cast<std::size_t>(first_col);
        vistaloom::copyBytes(rgba, from, kRgbaPixelBytes * static_cast<std::size_t>(cols),
                             stage.data() + static_cast<std::size_t>(r) * piece_bytes);
      }
      cv::Mat dst = bgr(cv::Rect(first_col, first_row, cols, rows));
      cv::cvtColor(cv::Mat(rows, cols, CV_8UC4, stage.data(), piece_bytes), dst,
                   cv::COLOR_RGBA2BGR);
    }
  }
}

}  // namespace

image_pool::image_pool() = default;
image_pool::~image_pool() = default;

std::shared_ptr<image_pool::entry> image_pool::entryAt(int i) {
  std::shared_lock<std::shared_mutex> lock(mutex_);
  const auto it = imagesmap.find(i);
  return it == imagesmap.end() ? nullptr : it->second;
}

cv::Mat image_pool::find(int i, cv::Mat frame::*view) {
  const std::shared_ptr<entry> found = entryAt(i);
  if (found == nullptr) return cv::Mat();
  std::lock_guard<std::mutex> lock(found->mutex);
  return found->pixels.*view;
}

void image_pool::store(int i, frame f) {
  auto fresh = std::make_shared<entry>();
  fresh->pixels = std::move(f);
  {
    std::unique_lock<std::shared_mutex> lock(mutex_);
    imagesmap[i].swap(fresh);
  }
  // The old frame, if no call still works on it, is freed here, after the map's lock.
}

cv::Mat image_pool::getGrey(int i) { return find(i, &frame::grey); }

cv::Mat image_pool::getImage(int i) {
  const std::shared_ptr<entry> found = entryAt(i);
  if (found == nullptr) return cv::Mat();
  std::lock_guard<std::mutex> lock(found->mutex);
  frame& f = found->pixels;
  if (!f.colour_current) {
    // Into the earlier frame's colour buffer when there is one of the size, which no view outside
    // the pool can hold: the intake reused the frame only with none held, and getImage hands one
    // out only after this.
    vistaloom::probe(vistaloom::ProbePoint::colourConverting, i);
    vistaloom::nv21ToBgr(f.yuv, f.range, f.colour);
    f.colour_current = true;
  }
  return f.colour;
}

cv::Mat image_pool::getYUV(int i) { return find(i, &frame::yuv); }

vistaloom::ColourSource image_pool::getColourSource(int i) {
  const std::shared_ptr<entry> found = entryAt(i);
  if (found == nullptr) return {};
  std::lock_guard<std::mutex> lock(found->mutex);
  const frame& f = found->pixels;
  return {f.colour_current ? f.colour : cv::Mat(), f.yuv, f.range};
}

int image_pool::getCount() {
  std::shared_lock<std::shared_mutex> lock(mutex_);
  return static_cast<int>(imagesmap.size());
}

image_pool::frame image_pool::newFrame(kind source, int width, int height) {
  frame f;
  f.source = source;
  if (source == kind::yuv) {
    // The colour image comes at the first getImage.
    f.yuv.create(vistaloom::nv21Rows(height), width, CV_8UC1);
    f.grey = f.yuv.rowRange(0, height);
  } else {
    f.colour.create(height, width, CV_8UC3);
    f.grey.create(height, width, CV_8UC1);
  }
  return f;
}

bool image_pool::reusable(const frame& f, kind source, int width, int height) {
  if (f.source != source || f.grey.cols != width || f.grey.rows != height) return false;
  // A YUV frame's grey image is a second header over its NV21 buffer, and its colour image may not
  // have been built yet.
  if (source == kind::yuv) {
    return onlyHeldBy(f.yuv, 2) && (f.colour.empty() || onlyHeldBy(f.colour, 1));
  }
  return onlyHeldBy(f.grey, 1) && onlyHeldBy(f.colour, 1);
}

template <class Fill>
void image_pool::intake(int i, kind source, int width, int height, Fill&& fill) {
  if (const std::shared_ptr<entry> current = entryAt(i)) {
    // In place only under the entry's lock, so that no lookup can take a view of the frame between
    // the check and the last byte written: readers see the old frame or the new one whole.
    std::lock_guard<std::mutex> lock(current->mutex);
    if (reusable(current->pixels, source, width, height)) {
      fill(current->pixels);
      return;
    }
  }
  frame f = newFrame(source, width, height);
  fill(f);
  store(i, std::move(f));
}

void image_pool::addImage(int i, cv::Mat mat) {
  CV_Assert(mat.type() == CV_8UC3 && mat.dims == 2);
  addBgr(i, mat.cols, mat.rows, planeOf(mat, 0, 3));
}

void image_pool::addYUVMat(int i, cv::Mat mat) {
  addYUVMat(i, std::move(mat), vistaloom::YuvRange::full);
}

void image_pool::addYUVMat(int i, cv::Mat mat, vistaloom::YuvRange range) {
  CV_Assert(mat.type() == CV_8UC1 && mat.dims == 2 && mat.rows % 3 == 0 && mat.cols % 2 == 0);
  const int height = vistaloom::nv21Height(mat.rows);
  CV_Assert(height % 2 == 0);
  addYuv420(i, mat.cols, height, vistaloom::nv21Planes(planeOf(mat, 0, 1), height), range);
}

void image_pool::addYuv420(int i, int width, int height, const Yuv420Planes& planes,
                           vistaloom::YuvRange range) {
  vistaloom::checkFrameSize("YUV420", width, height, true);
  vistaloom::checkYuv420(planes, width, height);
  storeYuv420(i, width, height, planes, range);
}

void image_pool::addNV21(int i, int width, int height, const Plane& nv21,
                         vistaloom::SourceSize size, vistaloom::YuvRange range) {
  vistaloom::checkFrameSize("NV21", width, height, true);
  vistaloom::checkSourceSize("NV21", width, height, vistaloom::nv21Bytes(width, height), nv21.size,
                             size == vistaloom::SourceSize::exact);
  // Bytes enough for the frame hold each of its planes' samples.
  storeYuv420(i, width, height, vistaloom::nv21Planes(packedRows(nv21, width, 1), height), range);
}

void image_pool::storeYuv420(int i, int width, int height, const Yuv420Planes& planes,
                             vistaloom::YuvRange range) {
  intake(i, kind::yuv, width, height, [&](frame& f) {
    vistaloom::packNV21(planes, width, height, f.yuv);
    vistaloom::probe(vistaloom::ProbePoint::intakeWriting, i);
    f.colour_current = false;
    f.range = range;
  });
}

void image_pool::addBgr(int i, int width, int height, const Plane& bgr) {
  CV_Assert(bgr.pixel_stride == 3);
  vistaloom::checkFrameSize("BGR", width, height, false);
  vistaloom::checkPlane(bgr, height, width, 3);
  storeBgr(i, width, height, bgr);
}

void image_pool::addBgr(int i, int width, int height, const Plane& bgr,
                        vistaloom::SourceSize size) {
  vistaloom::checkFrameSize("BGR", width, height, false);
  vistaloom::checkSourceSize("BGR", width, height, bgrBytes(width, height), bgr.size,
                             size == vistaloom::SourceSize::exact);
  storeBgr(i, width, height, packedRows(bgr, 3 * width, 3));
}

void image_pool::storeBgr(int i, int width, int height, const Plane& bgr) {
  intake(i, kind::colour, width, height, [&](frame& f) {
    const auto row = static_cast<std::size_t>(width) * 3;
    if (static_cast<std::size_t>(bgr.row_stride) == row) {
      vistaloom::copyBytes(bgr, 0, row * static_cast<std::size_t>(height), f.colour.data);
    } else {
      for (int r = 0; r < height; ++r) {
        vistaloom::copyBytes(bgr, static_cast<std::size_t>(r) * bgr.row_stride, row,
                             f.colour.ptr(r));
      }
    }
    vistaloom::probe(vistaloom::ProbePoint::intakeWriting, i);
    cv::cvtColor(f.colour, f.grey, cv::COLOR_BGR2GRAY);
  });
}

void image_pool::addRgba(int i, int width, int height, const Plane& rgba) {
  // A literal: CV_Assert reports its own text, which native callers already see.
  CV_Assert(rgba.pixel_stride == 4);
  vistaloom::checkFrameSize("RGBA", width, height, false);
  vistaloom::checkPlane(rgba, height, width, kRgbaPixelBytes);
  intake(i, kind::colour, width, height, [&](frame& f) {
    rgbaToBgr(rgba, f.colour);
    vistaloom::probe(vistaloom::ProbePoint::intakeWriting, i);
    cv::cvtColor(f.colour, f.grey, cv::COLOR_BGR2GRAY);
  });
}

void image_pool::convertYUVtoColor(int i, cv::Mat& out) {
  const vistaloom::ColourSource source = getColourSource(i);
  if (source.yuv.empty()) {
    out.release();
    return;
  }
  vistaloom::nv21ToBgr(source.yuv, source.range, out);
}

void image_pool::setFrame(int i, cv::Mat grey, cv::Mat colour) {
  vistaloom::checkFrameViews(i, grey, colour);
  store(i, frame{cv::Mat(), std::move(grey), std::move(colour), kind::external});
}

void image_pool::removeFrame(int i) {
  std::shared_ptr<entry> removed;
  std::unique_lock<std::shared_mutex> lock(mutex_);
  const auto it = imagesmap.find(i);
  if (it == imagesmap.end()) return;
  removed.swap(it->second);
  imagesmap.erase(it);
  lock.unlock();
  // The frame, if no call still works on it, is freed here, after the map's lock.
}
