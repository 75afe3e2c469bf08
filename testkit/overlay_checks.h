// Checks the two overlays' tests share: the colour image the library leaves in the pool against
// the reference pipeline's drawing, and frames the library must leave alone.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <opencv2/core.hpp>

#include "Processor.h"
#include "pooled_frame.h"
#include "test_frames.h"

namespace test_frames {

using ReferenceOverlay = void (*)(const cv::Mat& greyimage, cv::Mat& img);
// How many marks (segments or circles) the reference detector finds in a grey frame.
using ReferenceMarks = std::size_t (*)(const cv::Mat& greyimage);

// A grey frame a table of cases runs an overlay on.
struct NamedGrey {
  const char* name;
  cv::Mat grey;
};

// A pixel of a hand-drawn case whose final value is known, and the colours such cases use: the
// canvas the marks are drawn on, the shadow and the mark.
struct Pixel {
  cv::Point at;
  cv::Vec3b value;
};
inline const cv::Vec3b kCanvas(100, 100, 100), kBlack(0, 0, 0), kMark(255, 255, 0);

inline void expectPixels(const std::string& name, const cv::Mat& img,
                         const std::vector<Pixel>& pixels) {
  for (const Pixel& p : pixels) {
    EXPECT_EQ(img.at<cv::Vec3b>(p.at), p.value) << name << " at " << p.at;
  }
}

// Runs the overlay on grey over a textured colour image: the colour image must become what the
// reference draws, in the pool's own buffer, and the grey image must stay as it was.
inline void expectReferenceOverlay(const std::string& name, const cv::Mat& grey, int feature_type,
                                   ReferenceOverlay reference) {
  PooledFrame frame(grey, texturedColour(grey.size()));
  const uchar* colour_buffer = frame.colour().data;
  Processor processor;
  frame.process(processor, feature_type);

  cv::Mat expected = frame.snapshot.pristine_colour.clone();
  reference(frame.snapshot.pristine_grey, expected);
  EXPECT_TRUE(sameBytes(frame.colour(), expected)) << name;
  EXPECT_EQ(frame.colour().data, colour_buffer) << name;
  EXPECT_TRUE(sameBytes(frame.grey(), frame.snapshot.pristine_grey)) << name;
}

// The overlay must neither throw nor change either image.
inline void expectLeftAlone(const std::string& name, const cv::Mat& grey, int feature_type) {
  PooledFrame frame(grey, texturedColour(grey.size()));
  Processor processor;
  EXPECT_NO_THROW(frame.process(processor, feature_type)) << name;
  EXPECT_TRUE(frame.unchanged()) << name;
}

// expectReferenceOverlay on each scene of a table, every one of which must have marks for the
// reference to find: on a scene without, the two would agree by drawing nothing.
inline void expectReferenceOverlays(const std::vector<NamedGrey>& scenes, int feature_type,
                                    ReferenceOverlay reference, ReferenceMarks marks) {
  for (const NamedGrey& scene : scenes) {
    ASSERT_GT(marks(scene.grey), 0u) << scene.name << ": the scene must have marks to find";
    expectReferenceOverlay(scene.name, scene.grey, feature_type, reference);
  }
}

// Frames neither overlay marks: nothing to find, or no half-size copy to search. Each overlay's
// tests add the frames its own limits leave alone.
inline std::vector<NamedGrey> unmarkedFrames() {
  const auto noise = [](int rows, int cols) { return noiseGrey({cols, rows}); };
  return {
      {"uniform 640x480", cv::Mat(480, 640, CV_8UC1, cv::Scalar(128))},
      {"1x1", noise(1, 1)},
      {"1 column", noise(40, 1)},
      {"1 row", noise(1, 40)},
  };
}

inline void expectLeftAlone(const std::vector<NamedGrey>& frames, int feature_type) {
  for (const NamedGrey& c : frames) expectLeftAlone(c.name, c.grey, feature_type);
}

}  // namespace test_frames
