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
#include "frame_layouts.h"
#include "pooled_frame.h"
#include "reference_pipelines.h"
#include "test_frames.h"

namespace {

using test_frames::FrameMemory;
using test_frames::Layout;
using test_frames::PooledFrame;

struct Scene {
  const char* name;
  std::function<cv::Mat(cv::Size)> grey;
};

cv::Mat benchSceneGrey(cv::Size size) {
  cv::Mat grey;
  cv::cvtColor(bench_scene::sceneBgr(size), grey, cv::COLOR_BGR2GRAY);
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
    {"noise", [](cv::Size size) { return test_frames::noiseGrey(size); }},
    {"borders", borderGrey},
    {"uniform", [](cv::Size size) { return cv::Mat(size, CV_8UC1, cv::Scalar(128)); }},
};

const cv::Size kSizes[] = {{640, 480}, {161, 97}, {33, 7}, {1, 1}, {3, 200}};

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
         std::to_string(c.size.height) + "_" + test_frames::layoutName(c.layout);
}

void PrintTo(const Case& c, std::ostream* os) { *os << caseName(c); }

class EdgeViewMatchesDirect : public ::testing::TestWithParam<Case> {};

TEST_P(EdgeViewMatchesDirect, ByteForByte) {
  const Case& c = GetParam();
  const cv::Mat grey = c.scene->grey(c.size);
  const cv::Mat colour = test_frames::texturedColour(c.size);

  FrameMemory expected = test_frames::lay(c.layout, grey, colour);
  reference::edgeView(expected.grey, expected.colour);

  FrameMemory actual = test_frames::lay(c.layout, grey, colour);
  PooledFrame frame(actual.grey, actual.colour, PooledFrame::Storage::shared);
  Processor processor;
  frame.process(processor, vistaloom::DETECT_CANNY);

  EXPECT_TRUE(test_frames::sameMemory(actual, expected));
  EXPECT_EQ(frame.grey().data, actual.grey.data);
  EXPECT_EQ(frame.colour().data, actual.colour.data);
}

INSTANTIATE_TEST_SUITE_P(ScenesSizesLayouts, EdgeViewMatchesDirect, ::testing::ValuesIn(allCases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return caseName(info.param);
                         });

// The view over the colour buffer is the case where Canny in place would read what the expansion
// has already overwritten; the test above would pass by luck only if that scene had no edges. The
// uniform scene is the one without: its rows show a frame turned all black.
TEST(EdgeViewScenes, AllButTheUniformHaveEdgesToLose) {
  for (const Scene& scene : kScenes) {
    cv::Mat edges;
    cv::Canny(scene.grey({161, 97}), edges, 10, 100, 3, false);
    if (std::string(scene.name) == "uniform") {
      EXPECT_EQ(cv::countNonZero(edges), 0) << scene.name;
    } else {
      EXPECT_GT(cv::countNonZero(edges), 0) << scene.name;
    }
  }
}

}  // namespace
