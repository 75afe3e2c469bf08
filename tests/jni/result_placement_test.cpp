// Where a result lands: the processor's results and the pool's RGBA read of the same framing must
// agree on where every pixel of the region is shown, so that an app can draw the one onto the
// other; and a scene shown upright from a portrait buffer must give what the landscape one gives.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include "Processor.h"
#include "frame_readback.h"
#include "memory_sink.h"
#include "pooled_frame.h"
#include "shown_geometry.h"
#include "shown_picture.h"
#include "test_frames.h"

namespace {

using test_frames::PooledFrame;
using vistaloom::CircleOptions;
using vistaloom::Framing;
using vistaloom::LineOptions;
using vistaloom::WorkingScale;

constexpr int kIndex = PooledFrame::kIndex;

struct ShownAs {
  int degrees;
  bool mirrored;
};
const ShownAs kFramings[] = {{0, false}, {90, false}, {180, false}, {270, false},
                             {0, true},  {90, true},  {180, true},  {270, true}};

std::string describe(const ShownAs& f) {
  return std::to_string(f.degrees) + " degrees" + (f.mirrored ? ", mirrored" : "");
}

// The shown picture of a framing as the pool reads it, in RGBA with a padded row stride; through
// memory or through a ByteSink.
struct ShownRgba {
  cv::Mat rgba;  // over `bytes`
  std::vector<std::uint8_t> bytes;
};

ShownRgba readShown(image_pool& pool, const Framing& framing, bool through_sink) {
  const cv::Rect region = framing.regionOf(pool.getImage(kIndex).size());
  const cv::Size shown = vistaloom::rotatedSize(region.size(), framing.rotation);
  const std::size_t stride = 4 * static_cast<std::size_t>(shown.width) + 8;
  ShownRgba out;
  out.bytes.assign(stride * shown.height, 0);
  const auto read = vistaloom::prepareRgbaRead(pool, kIndex, framing, stride, out.bytes.size());
  if (through_sink) {
    read->writeTo(test_frames::MemorySink(out.bytes));
  } else {
    read->writeTo(out.bytes.data());
  }
  out.rgba = cv::Mat(shown, CV_8UC4, out.bytes.data(), stride);
  return out;
}

// The only pixel of `rgba` whose red channel is not 0, if there is exactly one.
std::optional<cv::Point> onlyLitPixel(const cv::Mat& rgba) {
  std::optional<cv::Point> lit;
  for (int y = 0; y < rgba.rows; ++y) {
    for (int x = 0; x < rgba.cols; ++x) {
      if (rgba.at<cv::Vec4b>(y, x)[0] == 0) continue;
      if (lit) return std::nullopt;
      lit = cv::Point(x, y);
    }
  }
  return lit;
}

// One marked pixel at a time, at each corner of the region and inside it: the processor's map of
// the region's coordinates puts it where the writer and both reads of the pool show it.
TEST(ResultPlacementTest, ShownPointIsWhereTheReadShowsTheMarkedPixel) {
  const cv::Size frame_size(53, 37);
  const cv::Rect regions[] = {
      {0, 0, 53, 37}, {5, 3, 17, 11}, {20, 0, 1, 37}, {0, 36, 53, 1}, {31, 9, 22, 28}};
  for (const cv::Rect& region : regions) {
    const int w = region.width;
    const int h = region.height;
    const cv::Point marks[] = {{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}, {w / 3, h / 2}};
    for (const cv::Point& mark : marks) {
      cv::Mat colour(frame_size, CV_8UC3, cv::Scalar(0, 0, 0));
      colour.at<cv::Vec3b>(region.tl() + mark) = cv::Vec3b(10, 200, 250);
      image_pool pool;
      pool.addImage(kIndex, colour);
      for (const ShownAs& f : kFramings) {
        const std::string name = "region " + Framing::describe(region) + ", mark (" +
                                 std::to_string(mark.x) + ", " + std::to_string(mark.y) + "), " +
                                 describe(f);
        const Framing framing{region, vistaloom::rotationFromDegrees(f.degrees), f.mirrored};
        const cv::Point2f shown = vistaloom::shownPoint(cv::Point2f(mark), region.size(),
                                                        framing.rotation, framing.mirrored);
        const cv::Point at(cvRound(shown.x), cvRound(shown.y));
        EXPECT_EQ(cv::Point2f(at), shown) << name << ": a pixel centre stays on a pixel centre";
        EXPECT_EQ(at, test_frames::shownByHand(mark, region.size(), f.degrees, f.mirrored)) << name;

        const cv::Size turned = vistaloom::rotatedSize(region.size(), framing.rotation);
        cv::Mat written(turned, CV_8UC4, cv::Scalar::all(0));
        vistaloom::writeRgba(colour(region), framing.rotation, framing.mirrored, written.data,
                             written.step[0]);
        EXPECT_EQ(onlyLitPixel(written), at) << name << ", writeRgba";
        EXPECT_EQ(onlyLitPixel(readShown(pool, framing, false).rgba), at) << name << ", memory";
        EXPECT_EQ(onlyLitPixel(readShown(pool, framing, true).rgba), at) << name << ", sink";
      }
    }
  }
}

// Whether any pixel within `reach` of `at` is bright in the red channel.
bool brightNear(const cv::Mat& rgba, cv::Point at, int reach) {
  for (int dy = -reach; dy <= reach; ++dy) {
    for (int dx = -reach; dx <= reach; ++dx) {
      const cv::Point p = at + cv::Point(dx, dy);
      if (p.x < 0 || p.y < 0 || p.x >= rgba.cols || p.y >= rgba.rows) continue;
      if (rgba.at<cv::Vec4b>(p)[0] > 200) return true;
    }
  }
  return false;
}

// A long bright line on a dark, faintly noisy frame, inside a region: every end of every segment
// found with a framing lies on the line as the framed read shows it, whichever scale searched.
TEST(ResultPlacementTest, SegmentEndsLieOnTheLineTheFramedReadShows) {
  const cv::Size frame_size(320, 240);
  cv::Mat grey(frame_size, CV_8UC1);
  cv::RNG(17).fill(grey, cv::RNG::UNIFORM, 30, 45);
  cv::line(grey, {60, 70}, {270, 190}, cv::Scalar(250), 5);
  // Outside the region a second line, which no result may come from.
  cv::line(grey, {5, 230}, {315, 225}, cv::Scalar(250), 5);
  cv::Mat colour;
  cv::cvtColor(grey, colour, cv::COLOR_GRAY2BGR);
  PooledFrame frame(grey, colour);
  const cv::Rect region(41, 50, 251, 161);

  Processor processor;
  for (const WorkingScale scale : {WorkingScale::half, WorkingScale::full}) {
    LineOptions options;
    options.scale = scale;
    for (const ShownAs& f : kFramings) {
      const std::string name =
          std::string(scale == WorkingScale::half ? "half" : "full") + " scale, " + describe(f);
      const Framing framing{region, vistaloom::rotationFromDegrees(f.degrees), f.mirrored};
      std::vector<cv::Vec4i> segments;
      ASSERT_TRUE(processor.findLines(kIndex, &frame.pool, framing, options, segments));
      ASSERT_FALSE(segments.empty()) << name;
      const ShownRgba shown = readShown(frame.pool, framing, false);
      for (const cv::Vec4i& s : segments) {
        EXPECT_TRUE(brightNear(shown.rgba, {s[0], s[1]}, 2)) << name << ": " << s;
        EXPECT_TRUE(brightNear(shown.rgba, {s[2], s[3]}, 2)) << name << ": " << s;
      }
    }
  }
}

// The scene of the pair: a textured background with filled and outlined circles of known radii.
struct DrawnCircle {
  cv::Point centre;
  int radius;
  int thickness;  // cv::FILLED for a disc
  int value;
};
const DrawnCircle kDrawn[] = {
    {{140, 120}, 40, cv::FILLED, 220},
    {{430, 150}, 60, 2, 235},
    {{300, 300}, 32, cv::FILLED, 25},
    {{500, 320}, 45, 2, 20},
};

cv::Mat landscapeScene() {
  cv::Mat scene(400, 600, CV_8UC1);
  cv::RNG(23).fill(scene, cv::RNG::UNIFORM, 110, 130);
  for (const DrawnCircle& c : kDrawn) {
    cv::circle(scene, c.centre, c.radius, cv::Scalar(c.value), c.thickness, cv::LINE_AA);
  }
  return scene;
}

bool anyNear(const std::vector<cv::Vec3f>& circles, const cv::Vec3f& c, float centre_tolerance,
             float radius_tolerance) {
  for (const cv::Vec3f& found : circles) {
    if (std::abs(found[0] - c[0]) <= centre_tolerance &&
        std::abs(found[1] - c[1]) <= centre_tolerance &&
        std::abs(found[2] - c[2]) <= radius_tolerance) {
      return true;
    }
  }
  return false;
}

// The 600x400 scene as it is, and the same scene in portrait buffers (400x600) as a sideways or
// upside-down camera delivers it, each shown upright by its rotation: with the centre distance and
// the radii given in shown pixels, every buffer finds the drawn circles where the landscape one
// does. (Without them the rule would take an eighth of the buffer's height and the radii from its
// width, which differ between the two.)
TEST(ResultPlacementTest, PortraitAndLandscapeBuffersOfOneSceneFindTheSameCircles) {
  const cv::Mat landscape = landscapeScene();
  const struct {
    const char* name;
    int stored_turn;  // cv::RotateFlags applied to the scene, or -1 for none
    int shown_degrees;
  } buffers[] = {
      {"landscape", -1, 0},
      {"portrait, turned left", cv::ROTATE_90_COUNTERCLOCKWISE, 90},
      {"portrait, turned right", cv::ROTATE_90_CLOCKWISE, 270},
      {"landscape upside down", cv::ROTATE_180, 180},
  };
  for (const WorkingScale scale : {WorkingScale::half, WorkingScale::full}) {
    CircleOptions options;
    options.scale = scale;
    // A light blur and an accumulator at the copy's own resolution, so that the thin rings are
    // found at half scale too.
    options.blur_kernel = 3;
    options.dp = 1;
    options.votes = 30;
    options.min_distance = 50;
    options.radii = CircleOptions::Radii{25, 70};
    const char* scale_name = scale == WorkingScale::half ? "half scale" : "full scale";
    std::vector<cv::Vec3f> upright;
    for (const auto& b : buffers) {
      cv::Mat stored;
      if (b.stored_turn >= 0) {
        cv::rotate(landscape, stored, b.stored_turn);
      } else {
        stored = landscape;
      }
      PooledFrame frame(stored, test_frames::texturedColour(stored.size()));
      Processor processor;
      std::vector<cv::Vec3f> circles;
      ASSERT_TRUE(processor.findCircles(
          kIndex, &frame.pool, Framing::whole(vistaloom::rotationFromDegrees(b.shown_degrees)),
          options, circles));
      const std::string name = std::string(scale_name) + ", " + b.name;
      for (const DrawnCircle& c : kDrawn) {
        const cv::Vec3f drawn(static_cast<float>(c.centre.x), static_cast<float>(c.centre.y),
                              static_cast<float>(c.radius));
        // OpenCV puts a ring's radius somewhere between its two edges, at half scale a few
        // pixels off.
        EXPECT_TRUE(anyNear(circles, drawn, 2, 4)) << name << ": the circle drawn at " << drawn;
      }
      if (upright.empty()) {
        upright = circles;
        continue;
      }
      EXPECT_EQ(circles.size(), upright.size()) << name;
      for (const cv::Vec3f& c : circles) {
        EXPECT_TRUE(anyNear(upright, c, 2, 2)) << name << ": " << c;
      }
    }
  }
}

}  // namespace
