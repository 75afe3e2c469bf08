// Sizes at and around every limit of the intake checks, down to the largest 32-bit values: these
// tests also run in the UndefinedBehaviorSanitizer build, where a product that wrapped would stop
// the process.
#include "frame_checks.h"

#include <climits>
#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "refusal.h"

namespace {

using vistaloom::checkFrameSize;
using vistaloom::checkPlane;
using vistaloom::checkSourceSize;
using vistaloom::Plane;
using vistaloom::planeExtent;

using test_support::refusal;

struct SizeCase {
  int width;
  int height;
  bool even;
  const char* refused;  // a part of the message, or "" when the size is accepted
};

// Names a row by its size, the rule it runs under and the outcome, e.g. minus2x2_even_refused.
void PrintTo(const SizeCase& c, std::ostream* out) {
  const auto side = [](int n) {
    return n < 0 ? "minus" + std::to_string(-std::int64_t{n}) : std::to_string(n);
  };
  *out << side(c.width) << "x" << side(c.height) << (c.even ? "_even" : "_any")
       << (*c.refused == '\0' ? "_accepted" : "_refused");
}

class FrameSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(FrameSizeTest, AcceptsOrNamesTheLimit) {
  const SizeCase& c = GetParam();
  const std::string message = refusal([&] { checkFrameSize("NV21", c.width, c.height, c.even); });
  if (*c.refused == '\0') {
    EXPECT_EQ(message, "");
  } else {
    EXPECT_NE(message.find(c.refused), std::string::npos) << message;
    EXPECT_EQ(message.rfind("NV21 frame", 0), 0u) << message;
  }
}

// 715827882 = floor(2147483647 / 3) pixels is the largest colour image a Java array holds.
INSTANTIATE_TEST_SUITE_P(
    Limits, FrameSizeTest,
    ::testing::Values(
        SizeCase{1, 1, false, ""}, SizeCase{2, 2, true, ""},
        SizeCase{0, 1, false, "must be positive, got 0x1"},
        SizeCase{1, 0, false, "must be positive, got 1x0"},
        SizeCase{-2, 2, true, "must be positive"},
        SizeCase{INT_MIN, INT_MIN, false, "must be positive"},
        SizeCase{3, 2, true, "must be even, got 3x2"}, SizeCase{2, 1, true, "must be even"},
        SizeCase{3, 1, false, ""}, SizeCase{715827882, 1, false, ""},
        SizeCase{1, 715827882, false, ""},
        SizeCase{715827883, 1, false, "colour image of 2147483649 bytes"},
        SizeCase{26754, 26754, true, ""},
        // Its NV21 array of 1073745036 bytes fits; its colour image does not.
        SizeCase{26756, 26754, true,
                 "BGR colour image of 2147490072 bytes would be larger than a Java array can hold "
                 "(2147483647 bytes)"},
        SizeCase{1753413056, 1753413056, true, "colour image of 9223372034853777408 bytes"},
        SizeCase{1753413058, 1753413058, true, "would be larger than a Java array"},
        SizeCase{INT_MAX, INT_MAX, false, "colour image of 13835058042397261827 bytes"},
        SizeCase{INT_MAX - 1, INT_MAX - 1, true, "would be larger than a Java array"}),
    ::testing::PrintToStringParamName());

TEST(SourceSizeTest, ArraysHoldExactlyTheFrameAndBuffersAtLeastIt) {
  EXPECT_EQ(refusal([] { checkSourceSize("NV21", 4, 2, 12, 12, true); }), "");
  EXPECT_EQ(refusal([] { checkSourceSize("NV21", 4, 2, 12, 11, true); }),
            "NV21 frame of 4x2 needs 12 bytes, the array holds 11");
  EXPECT_EQ(refusal([] { checkSourceSize("NV21", 4, 2, 12, 13, true); }),
            "NV21 frame of 4x2 needs 12 bytes, the array holds 13");
  EXPECT_EQ(refusal([] { checkSourceSize("NV21", 4, 2, 12, 13, false); }), "");
  EXPECT_EQ(refusal([] { checkSourceSize("NV21", 4, 2, 12, 11, false); }),
            "NV21 frame of 4x2 needs 12 bytes, the buffer has 11 remaining");
  EXPECT_EQ(refusal([] { checkSourceSize("BGR", 26754, 26754, 2147329548, 2147329548, true); }),
            "");
}

struct ExtentCase {
  int rows, cols, row_stride, pixel_stride, sample_bytes;
  std::uint64_t bytes;
};

TEST(PlaneExtentTest, CountsToTheLastSampleWithoutWrapping) {
  const ExtentCase cases[] = {
      {1, 1, 1, 1, 1, 1},
      {2, 2, 3, 2, 1, 6},              // 1 * 3 + 1 * 2 + 1
      {360, 432, 896, 2, 1, 322527},   // 864x720 chroma, NV21-interleaved, padded
      {240, 320, 1024, 1, 1, 245056},  // 640x480 planar chroma, padded
      {3, 5, 20, 4, 4, 60},            // RGBA: (rows - 1) * stride + 4 * cols
      {INT_MAX, INT_MAX, INT_MAX, INT_MAX, 1, 9223372023969873925u},
      {INT_MAX, INT_MAX, INT_MAX, INT_MAX, 4, 9223372023969873928u},
  };
  for (const ExtentCase& c : cases) {
    EXPECT_EQ(planeExtent(c.rows, c.cols, c.row_stride, c.pixel_stride, c.sample_bytes), c.bytes)
        << c.rows << "x" << c.cols << " stride " << c.row_stride << "/" << c.pixel_stride;
  }
}

struct PlaneCase {
  const char* what;
  int rows, cols, row_stride, pixel_stride, sample_bytes;
  std::size_t size;
  const char* refused;
};

TEST(PlaneCheckTest, RefusesEachLimitByName) {
  const PlaneCase cases[] = {
      {"exactly to the last sample", 360, 432, 896, 2, 1, 322527, ""},
      {"one byte short", 360, 432, 896, 2, 1, 322526,
       "u has 322526 bytes, its plane of 432x360 samples needs 322527 ((360 - 1) * 896 + (432 - 1) "
       "* 2 + 1)"},
      {"row stride of one row", 720, 864, 864, 1, 1, 622080, ""},
      {"row stride under the row", 720, 864, 863, 1, 1, 1u << 30,
       "uvRowStride 863 is smaller than a row of u (864 bytes)"},
      {"interleaved row stride under the row", 2, 3, 4, 2, 1, 100,
       "uvRowStride 4 is smaller than a row of u (5 bytes)"},
      {"pixel stride 0", 2, 2, 4, 0, 1, 100, "uvPixelStride must be at least 1, got 0"},
      {"pixel stride negative", 2, 2, 4, INT_MIN, 1, 100, "uvPixelStride must be at least 1"},
      {"row stride negative", 2, 2, INT_MIN, 1, 1, 100, "uvRowStride -2147483648 is smaller"},
      {"RGBA row of 4 * width", 3, 5, 20, 4, 4, 60, ""},
      {"RGBA row stride under 4 * width", 3, 5, 19, 4, 4, 1000,
       "uvRowStride 19 is smaller than a row of u (20 bytes)"},
      {"RGBA pixel stride under 4", 3, 5, 20, 3, 4, 1000, "uvPixelStride must be at least 4"},
      {"largest plane", INT_MAX, INT_MAX, INT_MAX, 1, 1, std::size_t{INT_MAX},
       "needs 4611686014132420609"},
      {"largest pixel stride", 1, INT_MAX, INT_MAX, INT_MAX, 1, SIZE_MAX / 2,
       "uvRowStride 2147483647 is smaller than a row of u (4611686011984936963 bytes)"},
      {"single row ignores nothing", 1, 1, 1, 1, 1, 0, "u has 0 bytes"},
  };
  for (const PlaneCase& c : cases) {
    const Plane plane{nullptr, c.size,        c.row_stride,   c.pixel_stride,
                      "u",     "uvRowStride", "uvPixelStride"};
    const std::string message = refusal([&] { checkPlane(plane, c.rows, c.cols, c.sample_bytes); });
    if (*c.refused == '\0') {
      EXPECT_EQ(message, "") << c.what;
    } else {
      EXPECT_NE(message.find(c.refused), std::string::npos) << c.what << ": " << message;
    }
  }
}

}  // namespace
