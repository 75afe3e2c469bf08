// The edge view against the plain OpenCV sequence it must reproduce byte for byte: Canny into a
// temporary, expand it into the colour image, copy it into the grey image. The library takes a
// shorter road when it can (Canny in place), so every scene is run in every memory layout a frame
// can have, and the whole buffers the views live in are compared, margins included.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "Processor.h"
#include "bench_scene.h"
#include "image_pool.h"
#include "test_frames.h"

namespace {

using test_frames::sameBytes;

constexpr int kIndex = 2;

void directEdgeView(cv::Mat& greyimage, cv::Mat& img) {
  cv::Mat greyimagecanny;
  cv::Canny(greyimage, greyimagecanny, 10, 100, 3, false);
  cv::cvtColor(greyimagecanny, img, cv::COLOR_GRAY2BGR, 0);
  greyimagecanny.copyTo(greyimage);
}

struct Scene {
  const char* name;
  std::function<cv::Mat(cv::Size)> grey;
};

cv::Mat benchSceneGrey(cv::Size size) {
  cv::Mat grey;
  cv::cvtColor(bench_scene::sceneBgr(size), grey, cv::COLOR_BGR2GRAY);
  return grey;
}

cv::Mat noiseGrey(cv::Size size) {
  cv::Mat grey(size, CV_8UC1);
  cv::RNG(3).fill(grey, cv::RNG::UNIFORM, 0, 256);
  return grey;
}

// Edges that run along every border, where Canny's own border handling and any row-by-row
// in-place write would show first.
cv::Mat borderGrey(cv::Size size) {
  cv::Mat grey(size, CV_8UC1, cv::Scalar(20));
  cv::rectangle(grey, {0, 0}, {size.width - 1, size.height - 1}, cv::Scalar(240), 1);
  cv::line(grey, {0, size.height / 2}, {size.width - 1, size.height / 3}, cv::Scalar(250), 2);
  return grey;
}

const Scene kScenes[] = {
    {"bench_scene", benchSceneGrey},
    {"textured", [](cv::Size size) { return test_frames::texturedGrey(size); }},
    {"noise", noiseGrey},
    {"borders", borderGrey},
    {"uniform", [](cv::Size size) { return cv::Mat(size, CV_8UC1, cv::Scalar(128)); }},
};

const cv::Size kSizes[] = {{640, 480}, {161, 97}, {33, 7}, {1, 1}, {3, 200}};

enum class Layout { kContinuous, kRegions, kGreyInsideColour, kNv21 };

const char* layoutName(Layout layout) {
  switch (layout) {
    case Layout::kContinuous:
      return "continuous";
    case Layout::kRegions:
      return "regions";
    case Layout::kGreyInsideColour:
      return "grey_inside_colour";
    default:
      return "nv21";
  }
}

// The buffers a frame's two views live in, and the views themselves.
struct FrameMemory {
  cv::Mat grey_parent;
  cv::Mat colour_parent;
  cv::Mat grey;
  cv::Mat colour;
};

// The same frame laid out in memory the way the layout says. Margins and the bytes a view does not
// cover hold a pattern of their own, so a write outside the views shows.
FrameMemory lay(Layout layout, const cv::Mat& grey, const cv::Mat& colour) {
  FrameMemory m;
  const cv::Size size = grey.size();
  switch (layout) {
    case Layout::kContinuous:
      m.grey_parent = grey.clone();
      m.colour_parent = colour.clone();
      m.grey = m.grey_parent;
      m.colour = m.colour_parent;
      break;
    case Layout::kRegions: {
      const cv::Rect region(5, 3, size.width, size.height);
      m.grey_parent = test_frames::texturedColour({size.width + 9, size.height + 7}, 21);
      cv::extractChannel(m.grey_parent, m.grey_parent, 0);
      m.colour_parent = test_frames::texturedColour({size.width + 9, size.height + 7}, 23);
      m.grey = m.grey_parent(region);
      m.colour = m.colour_parent(region);
      grey.copyTo(m.grey);
      colour.copyTo(m.colour);
      break;
    }
    case Layout::kGreyInsideColour:
      // A grey header over the first byte of every colour pixel row, as setFrame allows.
      m.colour_parent = colour.clone();
      m.colour = m.colour_parent;
      m.grey = cv::Mat(size, CV_8UC1, m.colour.data, m.colour.step);
      grey.copyTo(m.grey);
      break;
    case Layout::kNv21:
      // The camera's layout: the grey view is the Y plane on top of one buffer, the chroma rows
      // below it must stay as they are.
      m.grey_parent = cv::Mat(size.height * 3 / 2 + 1, size.width, CV_8UC1, cv::Scalar(77));
      m.grey = m.grey_parent.rowRange(0, size.height);
      grey.copyTo(m.grey);
      m.colour_parent = colour.clone();
      m.colour = m.colour_parent;
      break;
  }
  return m;
}

bool sameMemory(const FrameMemory& a, const FrameMemory& b) {
  return sameBytes(a.grey_parent, b.grey_parent) && sameBytes(a.colour_parent, b.colour_parent);
}

struct Case {
  const Scene* scene;
  cv::Size size;
  Layout layout;
};

std::vector<Case> allCases() {
  std::vector<Case> cases;
  for (const Scene& scene : kScenes)
    for (const cv::Size size : kSizes)
      for (Layout layout :
           {Layout::kContinuous, Layout::kRegions, Layout::kGreyInsideColour, Layout::kNv21})
        cases.push_back({&scene, size, layout});
  return cases;
}

std::string caseName(const Case& c) {
  return std::string(c.scene->name) + "_" + std::to_string(c.size.width) + "x" +
         std::to_string(c.size.height) + "_" + layoutName(c.layout);
}

void PrintTo(const Case& c, std::ostream* os) { *os << caseName(c); }

class EdgeViewMatchesDirect : public ::testing::TestWithParam<Case> {};

TEST_P(EdgeViewMatchesDirect, ByteForByte) {
  const Case& c = GetParam();
  const cv::Mat grey = c.scene->grey(c.size);
  const cv::Mat colour = test_frames::texturedColour(c.size);

  FrameMemory expected = lay(c.layout, grey, colour);
  directEdgeView(expected.grey, expected.colour);

  FrameMemory actual = lay(c.layout, grey, colour);
  const uchar* grey_data = actual.grey.data;
  const uchar* colour_data = actual.colour.data;
  image_pool pool;
  pool.setFrame(kIndex, actual.grey, actual.colour);
  Processor().processImage(kIndex, &pool, DETECT_CANNY);

  EXPECT_TRUE(sameMemory(actual, expected));
  EXPECT_EQ(pool.getGrey(kIndex).data, grey_data);
  EXPECT_EQ(pool.getImage(kIndex).data, colour_data);
}

INSTANTIATE_TEST_SUITE_P(ScenesSizesLayouts, EdgeViewMatchesDirect, ::testing::ValuesIn(allCases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return caseName(info.param);
                         });

// The view over the colour buffer is the case where Canny in place would read what the expansion
// has already overwritten; the test above would pass by luck only if that scene had no edges.
TEST(EdgeViewScenes, HaveEdgesToLose) {
  for (const Scene& scene : kScenes) {
    if (std::string(scene.name) == "uniform") continue;
    cv::Mat edges;
    cv::Canny(scene.grey({161, 97}), edges, 10, 100, 3, false);
    EXPECT_GT(cv::countNonZero(edges), 0) << scene.name;
  }
}

}  // namespace
