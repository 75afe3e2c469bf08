// The pool's intake of YUV 4:2:0 planes in every layout a camera delivers, of RGBA and BGR with
// padded rows, and its reuse of a frame's buffers. Every plane lies in an allocation of exactly the
// bytes it needs, so that AddressSanitizer reports any read past its last sample.
#include <atomic>
#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include "frame_checks.h"
#include "image_pool.h"
#include "test_frames.h"

namespace {

using vistaloom::Plane;
using vistaloom::planeExtent;
using vistaloom::Yuv420Planes;

using test_frames::sameBytes;

struct Samples {
  cv::Mat y, u, v;  // CV_8UC1: height x width, and height / 2 x width / 2 twice
};

Samples randomSamples(int width, int height, unsigned seed) {
  cv::RNG rng(seed);
  Samples s{cv::Mat(height, width, CV_8UC1), cv::Mat(height / 2, width / 2, CV_8UC1),
            cv::Mat(height / 2, width / 2, CV_8UC1)};
  rng.fill(s.y, cv::RNG::UNIFORM, 0, 256);
  rng.fill(s.u, cv::RNG::UNIFORM, 0, 256);
  rng.fill(s.v, cv::RNG::UNIFORM, 0, 256);
  return s;
}

// The same samples laid out as NV21 by hand: Y rows, then rows of V, U, V, U...
cv::Mat referenceNV21(const Samples& s) {
  const int width = s.y.cols, height = s.y.rows;
  cv::Mat nv21(height / 2 * 3, width, CV_8UC1);
  s.y.copyTo(nv21.rowRange(0, height));
  for (int r = 0; r < height / 2; ++r) {
    for (int k = 0; k < width / 2; ++k) {
      nv21.at<std::uint8_t>(height + r, 2 * k) = s.v.at<std::uint8_t>(r, k);
      nv21.at<std::uint8_t>(height + r, 2 * k + 1) = s.u.at<std::uint8_t>(r, k);
    }
  }
  return nv21;
}

enum class Chroma { separate, nv21, nv12 };

struct Layout {
  const char* name;
  int width, height;
  int y_row_stride, uv_row_stride, uv_pixel_stride;
  Chroma chroma;
};

void PrintTo(const Layout& l, std::ostream* out) { *out << l.name; }

// Planes in buffers of exactly their extent, padding and the gaps between samples filled with a
// value no sample check would miss; the interleaved layouts share one buffer between U and V.
struct Buffers {
  std::vector<std::uint8_t> y, u, v, uv;
  Yuv420Planes planes;
};

void put(std::vector<std::uint8_t>& buffer, std::size_t start, const cv::Mat& samples,
         int row_stride, int pixel_stride) {
  for (int r = 0; r < samples.rows; ++r) {
    for (int c = 0; c < samples.cols; ++c) {
      buffer.at(start + static_cast<std::size_t>(r) * row_stride +
                static_cast<std::size_t>(c) * pixel_stride) = samples.at<std::uint8_t>(r, c);
    }
  }
}

void lay(Buffers& b, const Samples& s, const Layout& l) {
  const int rows = l.height / 2, cols = l.width / 2;
  const std::size_t chroma = planeExtent(rows, cols, l.uv_row_stride, l.uv_pixel_stride, 1);
  b.y.assign(planeExtent(l.height, l.width, l.y_row_stride, 1, 1), 0xA5);
  put(b.y, 0, s.y, l.y_row_stride, 1);
  b.planes.y = Plane{b.y.data(), b.y.size(), l.y_row_stride, 1};
  if (l.chroma == Chroma::separate) {
    b.u.assign(chroma, 0xA5);
    b.v.assign(chroma, 0xA5);
    put(b.u, 0, s.u, l.uv_row_stride, l.uv_pixel_stride);
    put(b.v, 0, s.v, l.uv_row_stride, l.uv_pixel_stride);
    b.planes.u = Plane{b.u.data(), b.u.size(), l.uv_row_stride, l.uv_pixel_stride};
    b.planes.v = Plane{b.v.data(), b.v.size(), l.uv_row_stride, l.uv_pixel_stride};
    return;
  }
  // One buffer from the first sample of one plane to the last of the other, one byte apart.
  b.uv.assign(chroma + 1, 0xA5);
  const std::size_t u_at = l.chroma == Chroma::nv21 ? 1 : 0;
  put(b.uv, u_at, s.u, l.uv_row_stride, l.uv_pixel_stride);
  put(b.uv, 1 - u_at, s.v, l.uv_row_stride, l.uv_pixel_stride);
  b.planes.u = Plane{b.uv.data() + u_at, chroma, l.uv_row_stride, l.uv_pixel_stride};
  b.planes.v = Plane{b.uv.data() + (1 - u_at), chroma, l.uv_row_stride, l.uv_pixel_stride};
}

class Yuv420LayoutTest : public ::testing::TestWithParam<Layout> {};

TEST_P(Yuv420LayoutTest, GivesWhatTheSameSamplesGiveAsNV21) {
  const Layout& l = GetParam();
  const Samples samples = randomSamples(l.width, l.height, 7);
  Buffers buffers;
  lay(buffers, samples, l);
  const cv::Mat nv21 = referenceNV21(samples);
  const cv::Mat colour = test_frames::bgrOfNv21(nv21);

  image_pool pool;
  pool.addYuv420(3, l.width, l.height, buffers.planes);
  EXPECT_TRUE(sameBytes(pool.getGrey(3), samples.y));
  EXPECT_TRUE(sameBytes(pool.getImage(3), colour));
  EXPECT_TRUE(sameBytes(pool.getYUV(3), nv21));
  EXPECT_TRUE(pool.getGrey(3).isContinuous() && pool.getImage(3).isContinuous());
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, Yuv420LayoutTest,
    ::testing::Values(Layout{"planar", 64, 48, 64, 32, 1, Chroma::separate},
                      Layout{"nv21_overlapping", 64, 48, 64, 64, 2, Chroma::nv21},
                      Layout{"nv12_overlapping", 64, 48, 64, 64, 2, Chroma::nv12},
                      Layout{"interleaved_apart", 64, 48, 64, 64, 2, Chroma::separate},
                      Layout{"pixel_stride_3", 64, 48, 64, 96, 3, Chroma::separate},
                      Layout{"padded_864_in_896", 864, 480, 896, 896, 2, Chroma::nv21},
                      Layout{"padded_640_in_1024", 640, 480, 1024, 1024, 2, Chroma::nv12},
                      Layout{"padded_planar", 640, 480, 1024, 512, 1, Chroma::separate},
                      Layout{"odd_half_size", 6, 2, 6, 3, 1, Chroma::separate},
                      Layout{"odd_half_size_nv21", 6, 2, 8, 8, 2, Chroma::nv21},
                      Layout{"smallest", 2, 2, 2, 1, 1, Chroma::separate},
                      Layout{"smallest_nv12", 2, 2, 2, 2, 2, Chroma::nv12}),
    [](const ::testing::TestParamInfo<Layout>& info) { return std::string(info.param.name); });

TEST(Yuv420IntakeTest, RefusedPlanesLeaveTheOldFrame) {
  image_pool pool;
  const Samples samples = randomSamples(8, 4, 1);
  pool.addYUVMat(0, referenceNV21(samples));
  const cv::Mat grey = pool.getGrey(0).clone(), colour = pool.getImage(0).clone();

  Buffers buffers;
  lay(buffers, randomSamples(8, 4, 2), Layout{"planar", 8, 4, 8, 4, 1, Chroma::separate});
  Yuv420Planes short_v = buffers.planes;
  short_v.v.size -= 1;
  Yuv420Planes narrow_y = buffers.planes;
  narrow_y.y.row_stride = 7;
  EXPECT_THROW(pool.addYuv420(0, 8, 4, short_v), std::invalid_argument);
  EXPECT_THROW(pool.addYuv420(0, 8, 4, narrow_y), std::invalid_argument);
  EXPECT_THROW(pool.addYuv420(0, 7, 4, buffers.planes), std::invalid_argument);
  EXPECT_TRUE(sameBytes(pool.getGrey(0), grey));
  EXPECT_TRUE(sameBytes(pool.getImage(0), colour));
}

TEST(ColourIntakeTest, RgbaWithPaddedRowsIsOpenCvsConversion) {
  const int width = 13, height = 5, row_stride = 4 * width + 12;
  cv::Mat padded(height, row_stride, CV_8UC1);
  cv::randu(padded, 0, 256);
  // The last row ends at its last pixel, as a bitmap's buffer may.
  std::vector<std::uint8_t> rgba(planeExtent(height, width, row_stride, 4, 4));
  for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = padded.data[i];
  const cv::Mat view(height, width, CV_8UC4, rgba.data(), row_stride);
  cv::Mat bgr, grey;
  cv::cvtColor(view, bgr, cv::COLOR_RGBA2BGR);
  cv::cvtColor(bgr, grey, cv::COLOR_BGR2GRAY);

  image_pool pool;
  pool.addRgba(1, width, height, Plane{rgba.data(), rgba.size(), row_stride, 4});
  EXPECT_TRUE(sameBytes(pool.getImage(1), bgr));
  EXPECT_TRUE(sameBytes(pool.getGrey(1), grey));
  EXPECT_TRUE(pool.getYUV(1).empty());
}

TEST(ColourIntakeTest, BgrRegionOfALargerImageIsCopiedRowByRow) {
  cv::Mat big(20, 30, CV_8UC3);
  cv::randu(big, 0, 256);
  const cv::Mat region = big(cv::Rect(3, 4, 17, 9));
  image_pool pool;
  pool.addImage(0, region);
  cv::Mat grey;
  cv::cvtColor(region, grey, cv::COLOR_BGR2GRAY);
  EXPECT_TRUE(sameBytes(pool.getImage(0), region));
  EXPECT_TRUE(sameBytes(pool.getGrey(0), grey));
}

// Reuse: the same buffers when nobody else holds a view, a fresh frame when someone does.
TEST(FrameReuseTest, SameSizeAndKindIsWrittenInPlace) {
  image_pool pool;
  pool.addYUVMat(0, referenceNV21(randomSamples(16, 8, 1)));
  const std::uint8_t* yuv = pool.getYUV(0).data;
  const std::uint8_t* colour = pool.getImage(0).data;
  const Samples next = randomSamples(16, 8, 2);
  pool.addYUVMat(0, referenceNV21(next));
  EXPECT_EQ(pool.getYUV(0).data, yuv);
  EXPECT_EQ(pool.getImage(0).data, colour);
  EXPECT_TRUE(sameBytes(pool.getGrey(0), next.y));
}

TEST(FrameReuseTest, HeldViewsAreNeverWrittenUnder) {
  for (const bool hold_grey : {true, false}) {
    image_pool pool;
    pool.addYUVMat(0, referenceNV21(randomSamples(16, 8, 1)));
    const cv::Mat held = hold_grey ? pool.getGrey(0) : pool.getImage(0);
    const cv::Mat before = held.clone();
    pool.addYUVMat(0, referenceNV21(randomSamples(16, 8, 2)));
    EXPECT_TRUE(sameBytes(held, before)) << (hold_grey ? "grey" : "colour");
    const cv::Mat now = hold_grey ? pool.getGrey(0) : pool.getImage(0);
    EXPECT_NE(now.data, held.data);
    EXPECT_FALSE(sameBytes(now, before));
  }
}

TEST(FrameReuseTest, OtherSizeOtherKindOrCallersFramesAreBuiltAfresh) {
  image_pool pool;
  pool.addYUVMat(0, referenceNV21(randomSamples(16, 8, 1)));
  const std::uint8_t* grey = pool.getGrey(0).data;
  pool.addYUVMat(0, referenceNV21(randomSamples(16, 10, 2)));
  EXPECT_NE(pool.getGrey(0).data, grey);
  EXPECT_EQ(pool.getGrey(0).rows, 10);

  cv::Mat bgr(10, 16, CV_8UC3, cv::Scalar(1, 2, 3));
  grey = pool.getGrey(0).data;
  pool.addImage(0, bgr);
  EXPECT_NE(pool.getGrey(0).data, grey);
  EXPECT_TRUE(pool.getYUV(0).empty());

  // A frame stored by setFrame stays the caller's, even once the caller dropped its headers.
  cv::Mat own_grey(10, 16, CV_8UC1, cv::Scalar(0));
  const std::uint8_t* own = own_grey.data;
  pool.setFrame(0, own_grey, bgr.clone());
  own_grey.release();
  pool.addImage(0, bgr);
  EXPECT_NE(pool.getGrey(0).data, own);
}

// Frames of one uniform value each are replaced while other threads hold views of them: a view must
// never change while held, and every view must be one frame whole.
TEST(FrameReuseTest, ViewsStayWholeWhileTheFrameIsReplaced) {
  image_pool pool;
  const int width = 64, height = 48;
  std::vector<cv::Mat> frames;
  for (int k = 0; k < 8; ++k)
    frames.emplace_back(height / 2 * 3, width, CV_8UC1, cv::Scalar(k * 30));
  pool.addYUVMat(0, frames[0]);
  std::atomic<bool> stop{false};
  std::atomic<int> torn{0};
  std::vector<std::thread> readers;
  for (int t = 0; t < 3; ++t) {
    readers.emplace_back([&] {
      while (!stop.load()) {
        const cv::Mat grey = pool.getGrey(0);
        const cv::Mat colour = pool.getImage(0);
        const std::uint8_t g = grey.data[0];
        const cv::Vec3b c = colour.at<cv::Vec3b>(0, 0);
        std::this_thread::yield();
        if (cv::countNonZero(grey != g) != 0) ++torn;
        if (!sameBytes(colour, cv::Mat(colour.size(), CV_8UC3, cv::Scalar(c[0], c[1], c[2])))) {
          ++torn;
        }
      }
    });
  }
  for (int i = 0; i < 3000; ++i) pool.addYUVMat(0, frames[static_cast<std::size_t>(i % 8)]);
  stop = true;
  for (std::thread& t : readers) t.join();
  EXPECT_EQ(torn.load(), 0);
}

}  // namespace
