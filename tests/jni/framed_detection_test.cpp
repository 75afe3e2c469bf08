// Detection with options on a framed region: the results must be OpenCV's own, called directly on
// a copy of the region with the app's values converted to the working scale here, and moved into
// the shown picture by the geometry worked out by hand; and nothing around the region may matter.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include "Processor.h"
#include "pooled_frame.h"
#include "reference_pipelines.h"
#include "shown_geometry.h"
#include "test_frames.h"

namespace {

using test_frames::PooledFrame;
using vistaloom::CircleOptions;
using vistaloom::Framing;
using vistaloom::LineOptions;
using vistaloom::WorkingScale;

constexpr int kIndex = PooledFrame::kIndex;
const cv::Size kFrame(401, 303);

struct NamedRegion {
  const char* name;
  cv::Rect region;  // empty: the whole frame
};

// Odd sizes and positions, each border touched on its own, and regions one pixel thin or too small
// for much of a half-size copy.
const NamedRegion kRegions[] = {
    {"whole frame", cv::Rect()},
    {"odd, inside", {37, 23, 251, 197}},
    {"touching the left border", {0, 61, 153, 181}},
    {"touching the top border", {71, 0, 199, 141}},
    {"touching the right border", {238, 45, 163, 217}},
    {"touching the bottom border", {53, 174, 263, 129}},
    {"1 column", {200, 0, 1, 303}},
    {"1 row", {0, 150, 401, 1}},
    {"3x3 in the corner", {398, 300, 3, 3}},
};

struct ShownAs {
  int degrees;
  bool mirrored;
};
const ShownAs kFramings[] = {{0, false}, {90, false}, {180, false}, {270, false},
                             {0, true},  {90, true},  {180, true},  {270, true}};

std::string describe(const NamedRegion& r, const ShownAs& f) {
  return std::string(r.name) + ", " + std::to_string(f.degrees) + " degrees" +
         (f.mirrored ? ", mirrored" : "");
}

Framing framingOf(const NamedRegion& r, const ShownAs& f) {
  return {r.region, vistaloom::rotationFromDegrees(f.degrees), f.mirrored};
}

cv::Rect regionIn(const NamedRegion& r) {
  return r.region.empty() ? cv::Rect(cv::Point(0, 0), kFrame) : r.region;
}

int shrinkOf(WorkingScale scale) { return scale == WorkingScale::half ? 2 : 1; }

// The size of the copy the detector searches; empty where a half-size copy has no pixels.
cv::Size workingSize(cv::Size region, WorkingScale scale) {
  const int f = shrinkOf(scale);
  return {region.width / f, region.height / f};
}

// The app's values as OpenCV takes them on the working copy: lengths divided by the factor.
reference::SegmentValues segmentValues(const LineOptions& o) {
  const double f = shrinkOf(o.scale);
  reference::SegmentValues v{};
  v.canny_lower = o.canny_lower;
  v.canny_upper = o.canny_upper;
  v.canny_aperture = o.canny_aperture;
  v.canny_l2 = o.canny_l2;
  v.rho = o.distance_resolution / f;
  v.theta = o.angle_resolution;
  v.threshold = o.votes;
  v.min_length = o.min_length / f;
  v.max_gap = o.max_gap / f;
  return v;
}

// As above for circles on a working copy of size `working`; without a centre distance or radii,
// an eighth of its height and a 25th to a 6th of its width. Radii round outwards, and never past
// the copy's larger side.
reference::CircleValues circleValues(const CircleOptions& o, cv::Size working) {
  const double f = shrinkOf(o.scale);
  reference::CircleValues v{o.blur_kernel,
                            o.blur_sigma,
                            o.dp,
                            static_cast<double>(working.height / 8),
                            o.canny_upper,
                            o.votes,
                            working.width / 25,
                            working.width / 6};
  if (o.min_distance) v.min_dist = *o.min_distance / f;
  if (o.radii) {
    const int larger = std::max(working.width, working.height);
    v.min_radius = std::min(static_cast<int>(std::floor(o.radii->min / f)), larger);
    v.max_radius = std::min(static_cast<int>(std::ceil(o.radii->max / f)), larger);
  }
  return v;
}

struct NamedLineOptions {
  const char* name;
  LineOptions options;
};

std::vector<NamedLineOptions> lineCases() {
  std::vector<NamedLineOptions> cases{{"defaults", {}}};
  LineOptions o;
  o.scale = WorkingScale::full;
  cases.push_back({"full scale", o});
  o = {};
  o.canny_lower = 150;
  o.canny_upper = 450;
  o.canny_aperture = 5;
  o.canny_l2 = true;
  cases.push_back({"aperture 5, L2", o});
  o = {};
  o.scale = WorkingScale::full;
  o.canny_lower = 2000;
  o.canny_upper = 8000;
  o.canny_aperture = 7;
  cases.push_back({"full scale, aperture 7", o});
  o = {};
  o.distance_resolution = 3;
  o.angle_resolution = CV_PI / 90;
  o.votes = 40;
  cases.push_back({"coarse resolutions, fewer votes", o});
  o = {};
  o.min_length = 15;
  o.max_gap = 3;
  o.votes = 30;
  cases.push_back({"short segments, short gaps (half pixels at half scale)", o});
  o = {};
  o.scale = WorkingScale::full;
  o.distance_resolution = 0.5;
  o.angle_resolution = CV_PI / 360;
  o.votes = 120;
  o.min_length = 41;
  o.max_gap = 7;
  cases.push_back({"full scale, fine resolutions", o});
  return cases;
}

struct NamedCircleOptions {
  const char* name;
  CircleOptions options;
};

std::vector<NamedCircleOptions> circleCases() {
  std::vector<NamedCircleOptions> cases{{"defaults", {}}};
  CircleOptions o;
  o.scale = WorkingScale::full;
  cases.push_back({"full scale", o});
  o = {};
  o.blur_kernel = 9;
  o.blur_sigma = 3.5;
  o.dp = 1.5;
  o.votes = 50;
  cases.push_back({"blur 9 sigma 3.5, dp 1.5, 50 votes", o});
  o = {};
  o.blur_kernel = 1;
  o.blur_sigma = 0;
  o.dp = 1;
  o.canny_upper = 150;
  o.votes = 30;
  cases.push_back({"no blur, dp 1, canny 150, 30 votes", o});
  o = {};
  o.min_distance = 45;
  o.radii = CircleOptions::Radii{29, 61};
  cases.push_back({"absolute distance and radii (odd at half scale)", o});
  o = {};
  o.scale = WorkingScale::full;
  o.min_distance = 80;
  o.radii = CircleOptions::Radii{30.5, 52.2};
  o.canny_upper = 120;
  o.votes = 40;
  cases.push_back({"full scale, fractional radii, 40 votes", o});
  o = {};
  o.min_distance = 30;
  o.radii = CircleOptions::Radii{10, 5000};
  cases.push_back({"radius window beyond the frame", o});
  return cases;
}

TEST(FramedDetectionTest, SegmentsAreOpenCvsOnTheRegionMovedIntoTheShownPicture) {
  const cv::Mat grey = test_frames::texturedGrey(kFrame, 13);
  PooledFrame frame(grey, test_frames::texturedColour(kFrame));
  Processor processor;
  for (const NamedLineOptions& c : lineCases()) {
    const reference::SegmentValues values = segmentValues(c.options);
    for (const NamedRegion& r : kRegions) {
      const cv::Rect region = regionIn(r);
      const cv::Size working = workingSize(region.size(), c.options.scale);
      // OpenCV cannot resize to an empty size, and HoughLinesP needs at least one distance.
      const bool searched =
          !working.empty() && cvRound(((working.width + working.height) * 2 + 1) / values.rho) >= 1;
      std::vector<cv::Vec4i> found;
      if (searched) {
        found =
            reference::findSegments(grey(region), c.options.scale == WorkingScale::half, values);
      }
      if (r.region.empty()) {
        ASSERT_FALSE(found.empty()) << c.name << ": the whole frame must have segments";
      }
      for (const ShownAs& f : kFramings) {
        std::vector<cv::Vec4i> expected;
        for (const cv::Vec4i& s : found) {
          expected.push_back(test_frames::shownByHand(s * shrinkOf(c.options.scale), region.size(),
                                                      f.degrees, f.mirrored));
        }
        std::vector<cv::Vec4i> segments{{9, 9, 9, 9}};
        ASSERT_TRUE(processor.findLines(kIndex, &frame.pool, framingOf(r, f), c.options, segments));
        EXPECT_EQ(segments, expected) << c.name << ", " << describe(r, f);
      }
    }
  }
  EXPECT_TRUE(frame.unchanged());
}

TEST(FramedDetectionTest, CirclesAreOpenCvsOnTheRegionMovedIntoTheShownPicture) {
  const cv::Mat grey = test_frames::texturedGrey(kFrame, 13);
  PooledFrame frame(grey, test_frames::texturedColour(kFrame));
  Processor processor;
  for (const NamedCircleOptions& c : circleCases()) {
    for (const NamedRegion& r : kRegions) {
      const cv::Rect region = regionIn(r);
      const cv::Size working = workingSize(region.size(), c.options.scale);
      std::vector<cv::Vec3f> found;
      // OpenCV cannot resize to an empty size, and refuses a centre distance of 0.
      if (!working.empty()) {
        const reference::CircleValues values = circleValues(c.options, working);
        if (values.min_dist > 0) {
          found =
              reference::findCircles(grey(region), c.options.scale == WorkingScale::half, values);
        }
      }
      if (r.region.empty()) {
        ASSERT_FALSE(found.empty()) << c.name << ": the whole frame must have circles";
      }
      const float factor = static_cast<float>(shrinkOf(c.options.scale));
      for (const ShownAs& f : kFramings) {
        std::vector<cv::Vec3f> expected;
        for (const cv::Vec3f& circle : found) {
          expected.push_back(
              test_frames::shownByHand(circle * factor, region.size(), f.degrees, f.mirrored));
        }
        std::vector<cv::Vec3f> circles{{9, 9, 9}};
        ASSERT_TRUE(
            processor.findCircles(kIndex, &frame.pool, framingOf(r, f), c.options, circles));
        EXPECT_EQ(circles, expected) << c.name << ", " << describe(r, f);
      }
    }
  }
  EXPECT_TRUE(frame.unchanged());
}

// The limits OpenCV is given, as literal figures: lengths and distances divided by the factor,
// unrounded; the radius window rounded outwards and never past the copy's larger side; without
// values, the rule of the working copy's own size.
TEST(FramedDetectionTest, LimitsAreTheShownValuesAtTheWorkingScale) {
  LineOptions lines;
  lines.distance_resolution = 3;
  lines.min_length = 15;
  lines.max_gap = 3;
  const vistaloom::LineSearch half = vistaloom::lineSearchFor(lines);
  EXPECT_EQ(half.rho, 1.5);
  EXPECT_EQ(half.min_length, 7.5);
  EXPECT_EQ(half.max_gap, 1.5);
  EXPECT_EQ(half.threshold, 80);
  lines.scale = WorkingScale::full;
  const vistaloom::LineSearch full = vistaloom::lineSearchFor(lines);
  EXPECT_EQ(full.rho, 3);
  EXPECT_EQ(full.min_length, 15);
  EXPECT_EQ(full.max_gap, 3);

  const auto circles = [](WorkingScale scale, std::optional<double> min_distance,
                          std::optional<CircleOptions::Radii> radii) {
    CircleOptions o;
    o.scale = scale;
    o.min_distance = min_distance;
    o.radii = radii;
    return o;
  };
  const struct {
    const char* name;
    CircleOptions options;
    cv::Size working;
    double min_dist;
    int min_radius;
    int max_radius;
  } cases[] = {
      {"the rule", circles(WorkingScale::half, {}, {}), {200, 151}, 18, 8, 33},
      {"the rule, full", circles(WorkingScale::full, {}, {}), {401, 303}, 37, 16, 66},
      {"odd, half", circles(WorkingScale::half, 45, {{29, 61}}), {200, 151}, 22.5, 14, 31},
      {"fractions, full", circles(WorkingScale::full, 80, {{30.5, 52.2}}), {401, 303}, 80, 30, 53},
      {"even, half", circles(WorkingScale::half, 44, {{30, 60}}), {200, 151}, 22, 15, 30},
      {"past the copy", circles(WorkingScale::half, 30, {{10, 5000}}), {200, 151}, 15, 5, 200},
      {"wholly past", circles(WorkingScale::full, 1, {{900, 1e6}}), {1, 303}, 1, 303, 303},
  };
  for (const auto& c : cases) {
    const vistaloom::CircleSearch search = vistaloom::circleSearchFor(c.options, c.working);
    EXPECT_EQ(search.minDist, c.min_dist) << c.name;
    EXPECT_EQ(search.minRadius, c.min_radius) << c.name;
    EXPECT_EQ(search.maxRadius, c.max_radius) << c.name;
  }
}

// A distance resolution coarser than a small region's whole extent, where HoughLinesP would keep no
// distance at all: nothing is searched, and nothing is found.
TEST(FramedDetectionTest, ResolutionCoarserThanTheWholeCopyFindsNothing) {
  const cv::Mat grey = test_frames::texturedGrey(kFrame, 13);
  LineOptions coarse;
  coarse.scale = WorkingScale::full;
  coarse.distance_resolution = 1000;
  // A 2x2 region: (2 + 2) * 2 + 1 = 9 distances, which 1000 rounds to none.
  Processor processor;
  std::vector<cv::Vec4i> segments{{9, 9, 9, 9}};
  processor.findLines(grey, {cv::Rect(10, 10, 2, 2), vistaloom::Rotation::none, false}, coarse,
                      segments);
  EXPECT_TRUE(segments.empty());
}

// Frames whose pixels around the region are two different noises, the region itself the same: the
// results must be the same, and the same as for the region stored as a frame of its own. At full
// scale Canny and the blur would read the neighbours of a region taken as a submatrix of the frame.
TEST(FramedDetectionTest, PixelsAroundTheRegionAreNeverRead) {
  const cv::Rect region(60, 40, 241, 181);
  const cv::Mat inside = test_frames::texturedGrey(region.size(), 5);
  cv::Mat first = test_frames::noiseGrey(kFrame, 3);
  cv::Mat second = test_frames::noiseGrey(kFrame, 4);
  inside.copyTo(first(region));
  inside.copyTo(second(region));
  PooledFrame pooled(first, test_frames::texturedColour(kFrame));

  LineOptions full_lines;
  full_lines.scale = WorkingScale::full;
  LineOptions wide_aperture = full_lines;
  wide_aperture.canny_aperture = 7;
  wide_aperture.canny_l2 = true;
  wide_aperture.canny_lower = 2000;
  wide_aperture.canny_upper = 8000;
  // The region's discs have radii 22 and 30.
  CircleOptions half_circles;
  half_circles.min_distance = 30;
  half_circles.radii = CircleOptions::Radii{15, 40};
  half_circles.votes = 30;
  CircleOptions full_circles = half_circles;
  full_circles.scale = WorkingScale::full;
  full_circles.votes = 50;
  CircleOptions wide_blur = full_circles;
  wide_blur.blur_kernel = 21;
  wide_blur.blur_sigma = 4;
  wide_blur.canny_upper = 100;
  wide_blur.votes = 20;

  const struct {
    const char* name;
    LineOptions lines;
    CircleOptions circles;
  } cases[] = {{"defaults, absolute radii", {}, half_circles},
               {"full scale", full_lines, full_circles},
               {"full scale, aperture 7, blur 21", wide_aperture, wide_blur}};
  Processor processor;
  for (const auto& c : cases) {
    for (const ShownAs& f : {ShownAs{0, false}, ShownAs{90, true}, ShownAs{270, false}}) {
      const Framing framed{region, vistaloom::rotationFromDegrees(f.degrees), f.mirrored};
      const Framing alone{cv::Rect(), framed.rotation, f.mirrored};
      std::vector<cv::Vec4i> segments_first, segments_second, segments_alone;
      std::vector<cv::Vec3f> circles_first, circles_second, circles_alone;
      ASSERT_TRUE(processor.findLines(kIndex, &pooled.pool, framed, c.lines, segments_first));
      processor.findLines(second, framed, c.lines, segments_second);
      processor.findLines(inside.clone(), alone, c.lines, segments_alone);
      ASSERT_TRUE(processor.findCircles(kIndex, &pooled.pool, framed, c.circles, circles_first));
      processor.findCircles(second, framed, c.circles, circles_second);
      processor.findCircles(inside.clone(), alone, c.circles, circles_alone);

      const std::string name = std::string(c.name) + ", " + std::to_string(f.degrees) + " degrees";
      EXPECT_FALSE(segments_alone.empty()) << name;
      EXPECT_FALSE(circles_alone.empty()) << name;
      EXPECT_EQ(segments_first, segments_alone) << name;
      EXPECT_EQ(segments_second, segments_alone) << name;
      EXPECT_EQ(circles_first, circles_alone) << name;
      EXPECT_EQ(circles_second, circles_alone) << name;
    }
  }
}

}  // namespace
