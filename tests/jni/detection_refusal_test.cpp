// Options and framings an app can get wrong: each fault is refused with a message naming the
// option, its range and the value, before any frame is looked at and before any result is touched.
#include <climits>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "Processor.h"
#include "pooled_frame.h"
#include "refusal.h"
#include "test_frames.h"

namespace {

using test_frames::PooledFrame;
using test_support::refusal;
using vistaloom::CircleOptions;
using vistaloom::Framing;
using vistaloom::LineOptions;
using vistaloom::WorkingScale;

constexpr int kIndex = PooledFrame::kIndex;
constexpr int kMissing = 9;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

template <class Options>
struct Fault {
  const char* name;
  void (*spoil)(Options&);
  const char* message;
};

const Fault<LineOptions> kLineFaults[] = {
    {"scale 3", [](LineOptions& o) { o.scale = static_cast<WorkingScale>(3); },
     "LineOptions.scale must be FULL or HALF, got 3"},
    {"cannyLower negative", [](LineOptions& o) { o.canny_lower = -1; },
     "LineOptions.cannyLower must be a finite number >= 0, got -1"},
    {"cannyLower NaN", [](LineOptions& o) { o.canny_lower = kNaN; },
     "LineOptions.cannyLower must be a finite number >= 0, got NaN"},
    {"cannyUpper infinite", [](LineOptions& o) { o.canny_upper = kInf; },
     "LineOptions.cannyUpper must be a finite number >= 0, got Infinity"},
    {"cannyAperture 4", [](LineOptions& o) { o.canny_aperture = 4; },
     "LineOptions.cannyAperture must be 3, 5 or 7, got 4"},
    {"cannyAperture 1", [](LineOptions& o) { o.canny_aperture = 1; },
     "LineOptions.cannyAperture must be 3, 5 or 7, got 1"},
    {"cannyAperture 9", [](LineOptions& o) { o.canny_aperture = 9; },
     "LineOptions.cannyAperture must be 3, 5 or 7, got 9"},
    {"distanceResolution 0", [](LineOptions& o) { o.distance_resolution = 0; },
     "LineOptions.distanceResolution must be from 0.5 to 1000 shown pixels, got 0"},
    {"distanceResolution just below 0.5", [](LineOptions& o) { o.distance_resolution = 0.4999; },
     "LineOptions.distanceResolution must be from 0.5 to 1000 shown pixels, got 0.4999"},
    {"distanceResolution NaN", [](LineOptions& o) { o.distance_resolution = kNaN; },
     "LineOptions.distanceResolution must be from 0.5 to 1000 shown pixels, got NaN"},
    {"distanceResolution infinite", [](LineOptions& o) { o.distance_resolution = kInf; },
     "LineOptions.distanceResolution must be from 0.5 to 1000 shown pixels, got Infinity"},
    {"angleResolution 0", [](LineOptions& o) { o.angle_resolution = 0; },
     "LineOptions.angleResolution must be from 0.00436332313 to 3.141592654 radians, got 0"},
    {"angleResolution 4", [](LineOptions& o) { o.angle_resolution = 4; },
     "LineOptions.angleResolution must be from 0.00436332313 to 3.141592654 radians, got 4"},
    {"angleResolution negative infinite", [](LineOptions& o) { o.angle_resolution = -kInf; },
     "LineOptions.angleResolution must be from 0.00436332313 to 3.141592654 radians, got "
     "-Infinity"},
    {"votes 0", [](LineOptions& o) { o.votes = 0; }, "LineOptions.votes must be at least 1, got 0"},
    {"votes negative", [](LineOptions& o) { o.votes = -5; },
     "LineOptions.votes must be at least 1, got -5"},
    {"minLength negative", [](LineOptions& o) { o.min_length = -1; },
     "LineOptions.minLength must be from 0 to 1000000 shown pixels, got -1"},
    {"minLength infinite", [](LineOptions& o) { o.min_length = kInf; },
     "LineOptions.minLength must be from 0 to 1000000 shown pixels, got Infinity"},
    {"maxGap NaN", [](LineOptions& o) { o.max_gap = kNaN; },
     "LineOptions.maxGap must be from 0 to 1000000 shown pixels, got NaN"},
    {"maxGap above a million", [](LineOptions& o) { o.max_gap = 1e6 + 1; },
     "LineOptions.maxGap must be from 0 to 1000000 shown pixels, got 1000001"},
};

const Fault<CircleOptions> kCircleFaults[] = {
    {"scale 0", [](CircleOptions& o) { o.scale = static_cast<WorkingScale>(0); },
     "CircleOptions.scale must be FULL or HALF, got 0"},
    {"blurKernel even", [](CircleOptions& o) { o.blur_kernel = 4; },
     "CircleOptions.blurKernel must be odd, from 1 to 99, got 4"},
    {"blurKernel 0", [](CircleOptions& o) { o.blur_kernel = 0; },
     "CircleOptions.blurKernel must be odd, from 1 to 99, got 0"},
    {"blurKernel negative odd", [](CircleOptions& o) { o.blur_kernel = -3; },
     "CircleOptions.blurKernel must be odd, from 1 to 99, got -3"},
    {"blurKernel too large", [](CircleOptions& o) { o.blur_kernel = 101; },
     "CircleOptions.blurKernel must be odd, from 1 to 99, got 101"},
    {"blurSigma negative", [](CircleOptions& o) { o.blur_sigma = -0.5; },
     "CircleOptions.blurSigma must be a finite number >= 0, got -0.5"},
    {"blurSigma NaN", [](CircleOptions& o) { o.blur_sigma = kNaN; },
     "CircleOptions.blurSigma must be a finite number >= 0, got NaN"},
    {"dp below 1", [](CircleOptions& o) { o.dp = 0.5; },
     "CircleOptions.dp must be from 1 to 100, got 0.5"},
    {"dp above 100", [](CircleOptions& o) { o.dp = 101; },
     "CircleOptions.dp must be from 1 to 100, got 101"},
    {"dp infinite", [](CircleOptions& o) { o.dp = kInf; },
     "CircleOptions.dp must be from 1 to 100, got Infinity"},
    {"minDistance 0", [](CircleOptions& o) { o.min_distance = 0; },
     "CircleOptions.minDistance must be above 0 and at most 1000000 shown pixels, got 0"},
    {"minDistance negative", [](CircleOptions& o) { o.min_distance = -2; },
     "CircleOptions.minDistance must be above 0 and at most 1000000 shown pixels, got -2"},
    {"minDistance NaN", [](CircleOptions& o) { o.min_distance = kNaN; },
     "CircleOptions.minDistance must be above 0 and at most 1000000 shown pixels, got NaN"},
    {"cannyUpper 0", [](CircleOptions& o) { o.canny_upper = 0; },
     "CircleOptions.cannyUpper must be a finite number above 0, got 0"},
    {"cannyUpper infinite", [](CircleOptions& o) { o.canny_upper = kInf; },
     "CircleOptions.cannyUpper must be a finite number above 0, got Infinity"},
    {"votes negative", [](CircleOptions& o) { o.votes = -1; },
     "CircleOptions.votes must be a finite number above 0, got -1"},
    {"votes NaN", [](CircleOptions& o) { o.votes = kNaN; },
     "CircleOptions.votes must be a finite number above 0, got NaN"},
    {"minRadius negative",
     [](CircleOptions& o) {
       o.radii = CircleOptions::Radii{-1, 10};
     },
     "CircleOptions.minRadius must be from 0 to 1000000 shown pixels, got -1"},
    {"minRadius NaN",
     [](CircleOptions& o) {
       o.radii = CircleOptions::Radii{kNaN, 10};
     },
     "CircleOptions.minRadius must be from 0 to 1000000 shown pixels, got NaN"},
    {"maxRadius 0",
     [](CircleOptions& o) {
       o.radii = CircleOptions::Radii{0, 0};
     },
     "CircleOptions.maxRadius must be above 0 and at most 1000000 shown pixels, got 0"},
    {"maxRadius infinite",
     [](CircleOptions& o) {
       o.radii = CircleOptions::Radii{1, kInf};
     },
     "CircleOptions.maxRadius must be above 0 and at most 1000000 shown pixels, got Infinity"},
    {"minRadius above maxRadius",
     [](CircleOptions& o) {
       o.radii = CircleOptions::Radii{20, 10};
     },
     "CircleOptions.minRadius must be at most maxRadius (10), got 20"},
};

// Each fault alone on otherwise default options, through the check itself and through every
// entry of the processor: a frame that is there, one that is missing, a plane. The results given
// in must stay exactly as they were.
template <class Options, class Result>
void expectRefusedEverywhere(const Fault<Options>& fault, const Result& marker) {
  Options options;
  fault.spoil(options);
  EXPECT_EQ(refusal([&] { vistaloom::checkOptions(options); }), fault.message) << fault.name;

  PooledFrame frame(test_frames::texturedGrey({64, 48}), test_frames::texturedColour({64, 48}));
  Processor processor;
  const Framing whole = Framing::whole(vistaloom::Rotation::none);
  std::vector<Result> results{marker};
  const auto find = [&](auto&&... args) {
    if constexpr (std::is_same_v<Options, LineOptions>) {
      return processor.findLines(args...);
    } else {
      return processor.findCircles(args...);
    }
  };
  EXPECT_EQ(refusal([&] { find(kIndex, &frame.pool, whole, options, results); }), fault.message)
      << fault.name << ", frame present";
  EXPECT_EQ(refusal([&] { find(kMissing, &frame.pool, whole, options, results); }), fault.message)
      << fault.name << ", frame missing";
  EXPECT_EQ(refusal([&] { find(frame.grey(), whole, options, results); }), fault.message)
      << fault.name << ", plane";
  EXPECT_EQ(results, std::vector<Result>{marker}) << fault.name;
  EXPECT_TRUE(frame.unchanged()) << fault.name;
}

TEST(DetectionRefusalTest, EveryLineOptionFaultIsNamedBeforeTheFrameIsLookedAt) {
  for (const auto& fault : kLineFaults) expectRefusedEverywhere(fault, cv::Vec4i(1, 2, 3, 4));
}

TEST(DetectionRefusalTest, EveryCircleOptionFaultIsNamedBeforeTheFrameIsLookedAt) {
  for (const auto& fault : kCircleFaults) expectRefusedEverywhere(fault, cv::Vec3f(1, 2, 3));
}

// The ends of every range are inside it.
TEST(DetectionRefusalTest, TheLimitsThemselvesAreAccepted) {
  const auto lines = [](void (*set)(LineOptions&)) {
    LineOptions o;
    set(o);
    return refusal([&] { vistaloom::checkOptions(o); });
  };
  const auto circles = [](void (*set)(CircleOptions&)) {
    CircleOptions o;
    set(o);
    return refusal([&] { vistaloom::checkOptions(o); });
  };
  EXPECT_EQ(lines([](LineOptions& o) {
              o.scale = WorkingScale::full;
              o.canny_lower = 0;
              o.canny_upper = 0;
              o.canny_aperture = 7;
              o.canny_l2 = true;
              o.distance_resolution = 0.5;
              o.angle_resolution = CV_PI / 720;
              o.votes = 1;
              o.min_length = 0;
              o.max_gap = 0;
            }),
            "");
  EXPECT_EQ(lines([](LineOptions& o) {
              o.canny_aperture = 5;
              o.distance_resolution = 1000;
              o.angle_resolution = CV_PI;
              o.min_length = 1e6;
              o.max_gap = 1e6;
            }),
            "");
  EXPECT_EQ(circles([](CircleOptions& o) {
              o.scale = WorkingScale::full;
              o.blur_kernel = 1;
              o.blur_sigma = 0;
              o.dp = 1;
              o.min_distance = 1e-9;
              o.radii = CircleOptions::Radii{0, 1e-9};
            }),
            "");
  EXPECT_EQ(circles([](CircleOptions& o) {
              o.blur_kernel = 99;
              o.dp = 100;
              o.min_distance = 1e6;
              o.radii = CircleOptions::Radii{1e6, 1e6};
            }),
            "");
}

TEST(FramingRefusalTest, JavasFramingIsCheckedAsItIsMade) {
  const struct {
    const char* name;
    int x, y, width, height, degrees;
    bool cropped;
    const char* message;
  } cases[] = {
      {"rotation 45", 0, 0, 0, 0, 45, false, "rotation must be 0, 90, 180 or 270 degrees, got 45"},
      {"rotation -90", 0, 0, 0, 0, -90, false,
       "rotation must be 0, 90, 180 or 270 degrees, got -90"},
      {"negative x", -1, 0, 10, 10, 0, false,
       "Framing crop must have x, y >= 0 and width, height >= 1, got (x -1, y 0, 10x10)"},
      {"negative y", 0, -3, 10, 10, 90, false,
       "Framing crop must have x, y >= 0 and width, height >= 1, got (x 0, y -3, 10x10)"},
      {"no width", 2, 0, 0, 10, 0, false,
       "Framing crop must have x, y >= 0 and width, height >= 1, got (x 2, y 0, 0x10)"},
      {"negative height", 0, 0, 10, -1, 0, false,
       "Framing crop must have x, y >= 0 and width, height >= 1, got (x 0, y 0, 10x-1)"},
      {"a crop given as all zeros", 0, 0, 0, 0, 0, true,
       "Framing crop must have x, y >= 0 and width, height >= 1, got (x 0, y 0, 0x0)"},
      {"a bad rotation before a bad crop", -1, -1, 0, 0, 45, true,
       "rotation must be 0, 90, 180 or 270 degrees, got 45"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(refusal([&] {
                Framing::fromJava(c.x, c.y, c.width, c.height, c.degrees, true, c.cropped);
              }),
              c.message)
        << c.name;
  }

  const Framing whole = Framing::fromJava(0, 0, 0, 0, 270, true);
  EXPECT_TRUE(whole.region.empty());
  EXPECT_EQ(whole.rotation, vistaloom::Rotation::threeQuarters);
  EXPECT_TRUE(whole.mirrored);
  const Framing crop = Framing::fromJava(3, 4, 5, 6, 90, false, true);
  EXPECT_EQ(crop.region, cv::Rect(3, 4, 5, 6));
  EXPECT_EQ(crop.rotation, vistaloom::Rotation::quarter);
  EXPECT_FALSE(crop.mirrored);
}

TEST(FramingRefusalTest, RegionsOutsideTheFrameAreRefusedWithoutOverflow) {
  const cv::Size frame(640, 480);
  const struct {
    const char* name;
    cv::Rect region;
    const char* message;  // "" for a region that lies inside
  } cases[] = {
      {"the whole frame given as a crop", {0, 0, 640, 480}, ""},
      {"touching the right and bottom edges", {630, 470, 10, 10}, ""},
      {"one column too wide",
       {0, 0, 641, 480},
       "Framing crop (x 0, y 0, 641x480) does not lie inside the 640x480 frame"},
      {"one row too low",
       {5, 1, 10, 480},
       "Framing crop (x 5, y 1, 10x480) does not lie inside the 640x480 frame"},
      {"starting past the frame",
       {640, 0, 1, 1},
       "Framing crop (x 640, y 0, 1x1) does not lie inside the 640x480 frame"},
      {"x + width past INT_MAX",
       {INT_MAX, 0, 1, 1},
       "Framing crop (x 2147483647, y 0, 1x1) does not lie inside the 640x480 frame"},
      {"y + height past INT_MAX",
       {0, INT_MAX - 5, 10, 10},
       "Framing crop (x 0, y 2147483642, 10x10) does not lie inside the 640x480 frame"},
      {"width INT_MAX",
       {1, 0, INT_MAX, 1},
       "Framing crop (x 1, y 0, 2147483647x1) does not lie inside the 640x480 frame"},
  };
  for (const auto& c : cases) {
    const Framing framing{c.region, vistaloom::Rotation::half, false};
    EXPECT_EQ(refusal([&] { EXPECT_EQ(framing.regionOf(frame), c.region) << c.name; }), c.message)
        << c.name;
  }
  EXPECT_EQ(Framing::whole(vistaloom::Rotation::none).regionOf(frame), cv::Rect(0, 0, 640, 480));
}

// Java's crops cannot start before the frame (fromJava refuses them), but a C++ caller's Framing
// can: regionOf must refuse it too, or the detectors would read before the region's first row or
// column, outside the frame.
TEST(FramingRefusalTest, RegionsStartingBeforeTheFrameAreRefused) {
  const cv::Size frame(640, 480);
  const struct {
    cv::Rect region;
    const char* message;
  } cases[] = {
      {{-1, 0, 10, 10}, "Framing crop (x -1, y 0, 10x10) does not lie inside the 640x480 frame"},
      {{0, -4, 10, 10}, "Framing crop (x 0, y -4, 10x10) does not lie inside the 640x480 frame"},
  };
  const cv::Mat grey = test_frames::texturedGrey(frame);
  Processor processor;
  for (const auto& c : cases) {
    const Framing framing{c.region, vistaloom::Rotation::none, false};
    EXPECT_EQ(refusal([&] { framing.regionOf(frame); }), c.message);
    std::vector<cv::Vec4i> segments{{1, 2, 3, 4}};
    LineOptions full;
    full.scale = WorkingScale::full;
    EXPECT_EQ(refusal([&] { processor.findLines(grey, framing, full, segments); }), c.message);
    EXPECT_EQ(segments, std::vector<cv::Vec4i>({{1, 2, 3, 4}}));
  }
}

// A region outside the frame can only be found out once the frame is there: then it is refused and
// the results stay as they were; for a missing frame the call reports the frame missing.
TEST(FramingRefusalTest, FindingInARegionOutsideTheFrameLeavesTheResultsAlone) {
  PooledFrame frame(test_frames::texturedGrey({64, 48}), test_frames::texturedColour({64, 48}));
  Processor processor;
  const Framing outside{cv::Rect(60, 40, 5, 8), vistaloom::Rotation::quarter, true};
  const char* message = "Framing crop (x 60, y 40, 5x8) does not lie inside the 64x48 frame";
  std::vector<cv::Vec4i> segments{{1, 2, 3, 4}};
  std::vector<cv::Vec3f> circles{{1, 2, 3}};
  EXPECT_EQ(refusal([&] { processor.findLines(kIndex, &frame.pool, outside, {}, segments); }),
            message);
  EXPECT_EQ(refusal([&] { processor.findCircles(kIndex, &frame.pool, outside, {}, circles); }),
            message);
  EXPECT_EQ(refusal([&] { processor.findLines(frame.grey(), outside, {}, segments); }), message);
  EXPECT_EQ(refusal([&] { processor.findCircles(frame.grey(), outside, {}, circles); }), message);
  EXPECT_FALSE(processor.findLines(kMissing, &frame.pool, outside, {}, segments));
  EXPECT_FALSE(processor.findCircles(kMissing, &frame.pool, outside, {}, circles));
  EXPECT_EQ(segments, std::vector<cv::Vec4i>({{1, 2, 3, 4}}));
  EXPECT_EQ(circles, std::vector<cv::Vec3f>({{1, 2, 3}}));
}

}  // namespace
