#include "rgba_writer.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

#include "rgba_turns.h"
#include "test_frames.h"

namespace {

using vistaloom::Rotation;

constexpr std::uint8_t kUntouched = 0xA5;

// What the destination must hold afterwards, built independently: OpenCV's rotate, then its
// BGR to RGBA conversion, copied row by row into a buffer of `kUntouched` bytes.
std::vector<std::uint8_t> expectedRgba(const cv::Mat& bgr, Rotation rotation,
                                       std::size_t row_stride, std::size_t size) {
  cv::Mat turned;
  switch (rotation) {
    case Rotation::none:
      turned = bgr;
      break;
    case Rotation::quarter:
      cv::rotate(bgr, turned, cv::ROTATE_90_CLOCKWISE);
      break;
    case Rotation::half:
      cv::rotate(bgr, turned, cv::ROTATE_180);
      break;
    case Rotation::threeQuarters:
      cv::rotate(bgr, turned, cv::ROTATE_90_COUNTERCLOCKWISE);
      break;
  }
  cv::Mat rgba;
  cv::cvtColor(turned, rgba, cv::COLOR_BGR2RGBA);
  std::vector<std::uint8_t> expected(size, kUntouched);
  for (int y = 0; y < rgba.rows; ++y) {
    std::copy(rgba.ptr(y), rgba.ptr(y) + 4 * rgba.cols, expected.begin() + y * row_stride);
  }
  return expected;
}

// The same for the picture as a framing shows it, in the order an app calling OpenCV would write
// it: the conversion, the turn, then the mirror left to right, or instead a flip upside down.
std::vector<std::uint8_t> expectedShownRgba(const cv::Mat& bgr, Rotation rotation, bool mirrored,
                                            std::size_t row_stride, std::size_t size,
                                            bool upside_down = false) {
  cv::Mat rgba, shown;
  cv::cvtColor(bgr, rgba, cv::COLOR_BGR2RGBA);
  switch (rotation) {
    case Rotation::none:
      shown = rgba;
      break;
    case Rotation::quarter:
      cv::rotate(rgba, shown, cv::ROTATE_90_CLOCKWISE);
      break;
    case Rotation::half:
      cv::rotate(rgba, shown, cv::ROTATE_180);
      break;
    case Rotation::threeQuarters:
      cv::rotate(rgba, shown, cv::ROTATE_90_COUNTERCLOCKWISE);
      break;
  }
  if (mirrored) cv::flip(shown, shown, 1);
  if (upside_down) cv::flip(shown, shown, 0);
  std::vector<std::uint8_t> expected(size, kUntouched);
  for (int y = 0; y < shown.rows; ++y) {
    std::copy(shown.ptr(y), shown.ptr(y) + 4 * shown.cols, expected.begin() + y * row_stride);
  }
  return expected;
}

struct WriteCase {
  cv::Size size;
  int padding;  // bytes after each row's pixels
};

void PrintTo(const WriteCase& c, std::ostream* out) {
  *out << c.size.width << "x" << c.size.height << "_padding" << c.padding;
}

// Each case runs with OpenCV on one thread, where the turns run on the calling thread, and on four,
// where an image of 128 Ki pixels or more is turned in stripes on OpenCV's threads.
class RgbaWriterTest : public ::testing::TestWithParam<std::tuple<WriteCase, int, int>> {
 protected:
  void SetUp() override {
    threads_before_ = cv::getNumThreads();
    cv::setNumThreads(std::get<2>(GetParam()));
  }
  void TearDown() override { cv::setNumThreads(threads_before_); }

 private:
  int threads_before_ = 1;
};

// Sizes below, at and across the turns' block edges (4 rows by 16 columns for a quarter turn, 4
// pixels for a half), odd and one-pixel-thin shapes, with and without row padding, and frames large
// enough to be split into 2 and 4 stripes whose sizes fill no whole block; the source is a region
// of a larger image, so its rows (when there are several) are not contiguous. A guard of untouched
// bytes follows the last row.
const WriteCase kWriteCases[] = {{{1, 1}, 0},      {{5, 3}, 0},      {{3, 5}, 12},  {{1, 40}, 3},
                                 {{40, 1}, 0},     {{32, 32}, 0},    {{33, 65}, 8}, {{97, 31}, 1},
                                 {{640, 480}, 64}, {{16, 4}, 0},     {{17, 5}, 4},  {{23, 7}, 0},
                                 {{401, 331}, 0},  {{643, 487}, 12}, {{63, 17}, 4}, {{65, 16}, 0},
                                 {{15, 64}, 0},    {{64, 65}, 4}};

// The case's source: a region of a larger image, so that its rows are not contiguous.
cv::Mat sourceOf(const WriteCase& c) {
  const cv::Mat whole = test_frames::texturedColour(c.size + cv::Size(7, 3), 5);
  return whole(cv::Rect(cv::Point(4, 1), c.size));
}

// Untouched bytes for the case turned by `rotation`, rows `stride` apart, and the guard after them.
struct Destination {
  Destination(const WriteCase& c, Rotation rotation) {
    const cv::Size turned = vistaloom::rotatedSize(c.size, rotation);
    stride = 4 * turned.width + c.padding;
    bytes.assign(vistaloom::stridedBytes(turned.height, 4 * turned.width, stride) + 16, kUntouched);
  }
  std::size_t stride;
  std::vector<std::uint8_t> bytes;
};

TEST_P(RgbaWriterTest, MatchesOpenCvRotateThenConvertAndLeavesPaddingAlone) {
  const auto [c, degrees, threads] = GetParam();
  const Rotation rotation = vistaloom::rotationFromDegrees(degrees);
  const cv::Mat bgr = sourceOf(c);
  ASSERT_TRUE(c.size.height == 1 || !bgr.isContinuous());

  Destination dst(c, rotation);
  vistaloom::writeRgba(bgr, rotation, dst.bytes.data(), dst.stride);

  EXPECT_EQ(dst.bytes, expectedRgba(bgr, rotation, dst.stride, dst.bytes.size()))
      << "OpenCV threads: " << threads;
}

// Mirrored, the writer writes a further half turn's rows bottom up (rgba_writer.h), striped on four
// threads for the large cases like the plain turns.
TEST_P(RgbaWriterTest, MirroredMatchesOpenCvConvertRotateThenFlipAndLeavesPaddingAlone) {
  const auto [c, degrees, threads] = GetParam();
  const Rotation rotation = vistaloom::rotationFromDegrees(degrees);
  const cv::Mat bgr = sourceOf(c);

  Destination dst(c, rotation);
  vistaloom::writeRgba(bgr, rotation, true, dst.bytes.data(), dst.stride);

  EXPECT_EQ(dst.bytes, expectedShownRgba(bgr, rotation, true, dst.stride, dst.bytes.size()))
      << "OpenCV threads: " << threads;
}

// A row's name: the case, the turn and OpenCV's threads, e.g. 33x65_padding8_rotate90_threads4.
std::string caseName(const ::testing::TestParamInfo<RgbaWriterTest::ParamType>& info) {
  const auto& [c, degrees, threads] = info.param;
  return ::testing::PrintToString(c) + "_rotate" + std::to_string(degrees) + "_threads" +
         std::to_string(threads);
}

INSTANTIATE_TEST_SUITE_P(SizesAndTurns, RgbaWriterTest,
                         ::testing::Combine(::testing::ValuesIn(kWriteCases),
                                            ::testing::Values(0, 90, 180, 270),
                                            ::testing::Values(1, 4)),
                         caseName);

// The writer uses the fastest build of the turns the CPU can run; every other build it could fall
// back to (SSE2 where SSE4.1 is chosen on x86) must write the same bytes.
TEST(RgbaTurnBuildsTest, EveryBuildThisCpuRunsMatchesOpenCv) {
  const vistaloom::rgba_turns::RunnableForms builds = vistaloom::rgba_turns::runnableForms();
  ASSERT_GE(builds.count, 1);
#if defined(VISTALOOM_TURNS_SSE41_BUILT)
  if (cv::checkHardwareSupport(CV_CPU_SSE4_1)) {
    EXPECT_STREQ(builds.forms[builds.count - 1].name, "sse4.1");
  }
#endif
  for (int b = 0; b < builds.count; ++b) {
    const vistaloom::rgba_turns::TurnForms& forms = builds.forms[b];
    for (const WriteCase& c : kWriteCases) {
      const cv::Mat bgr = sourceOf(c);
      for (const int degrees : {90, 180, 270}) {
        const Rotation rotation = vistaloom::rotationFromDegrees(degrees);
        Destination dst(c, rotation);
        if (rotation == Rotation::half) {
          forms.halfTurn(bgr, dst.bytes.data(), dst.stride, cv::Range(0, c.size.height));
        } else {
          forms.quarterTurn(bgr, rotation == Rotation::quarter, dst.bytes.data(), dst.stride,
                            cv::Range(0, c.size.width));
        }
        EXPECT_EQ(dst.bytes, expectedRgba(bgr, rotation, dst.stride, dst.bytes.size()))
            << forms.name << " " << ::testing::PrintToString(c) << " rotate" << degrees;
      }
    }
  }
}

// The forms with a negative row stride from the last row's start write the image upside down
// (OpenCV's flip about the horizontal axis), which is how a mirrored picture is written; and the
// unturned form with a positive stride is the plain conversion.
TEST(RgbaTurnBuildsTest, EveryBuildWritesRowsBottomUpWithANegativeStride) {
  const vistaloom::rgba_turns::RunnableForms builds = vistaloom::rgba_turns::runnableForms();
  for (int b = 0; b < builds.count; ++b) {
    const vistaloom::rgba_turns::TurnForms& forms = builds.forms[b];
    for (const WriteCase& c : kWriteCases) {
      const cv::Mat bgr = sourceOf(c);
      for (const int degrees : {0, 90, 180, 270}) {
        const Rotation rotation = vistaloom::rotationFromDegrees(degrees);
        for (const bool bottom_up : {false, true}) {
          Destination dst(c, rotation);
          const int rows = vistaloom::rotatedSize(c.size, rotation).height;
          const std::ptrdiff_t stride = static_cast<std::ptrdiff_t>(dst.stride);
          std::uint8_t* first = dst.bytes.data() + (bottom_up ? (rows - 1) * stride : 0);
          const std::ptrdiff_t step = bottom_up ? -stride : stride;
          if (rotation == Rotation::none) {
            forms.straightRows(bgr, first, step, cv::Range(0, c.size.height));
          } else if (rotation == Rotation::half) {
            forms.halfTurn(bgr, first, step, cv::Range(0, c.size.height));
          } else {
            forms.quarterTurn(bgr, rotation == Rotation::quarter, first, step,
                              cv::Range(0, c.size.width));
          }
          EXPECT_EQ(dst.bytes, expectedShownRgba(bgr, rotation, false, dst.stride, dst.bytes.size(),
                                                 bottom_up))
              << forms.name << " " << ::testing::PrintToString(c) << " rotate" << degrees
              << (bottom_up ? " bottom up" : "");
        }
      }
    }
  }
}

}  // namespace
