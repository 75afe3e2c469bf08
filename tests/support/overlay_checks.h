// Checks the two overlays' tests share: the colour image the library leaves in the pool against
// the reference pipeline's drawing, and frames the library must leave alone.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <opencv2/core.hpp>

#include "Processor.h"
#include "pooled_frame.h"
#include "test_frames.h"

namespace test_frames {

using ReferenceOverlay = void (*)(const cv::Mat& greyimage, cv::Mat& img);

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

}  // namespace test_frames
