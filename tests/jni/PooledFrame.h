// One frame stored in its own pool, with copies of its images as they were stored, for tests that
// run a Processor on it and compare what the pool holds afterwards.
#pragma once

#include <opencv2/core.hpp>

#include "Processor.h"
#include "image_pool.h"
#include "test_frames.h"

class PooledFrame {
 public:
  static constexpr int kIndex = 5;

  PooledFrame(const cv::Mat& grey, const cv::Mat& colour)
      : original_grey(grey.clone()), original_colour(colour.clone()) {
    pool_.setFrame(kIndex, grey.clone(), colour.clone());
  }

  void process(Processor& processor, int feature_type) {
    processor.processImage(kIndex, &pool_, feature_type);
  }

  cv::Mat grey() { return pool_.getGrey(kIndex); }
  cv::Mat colour() { return pool_.getImage(kIndex); }

  bool unchanged() {
    return test_frames::sameBytes(grey(), original_grey) &&
           test_frames::sameBytes(colour(), original_colour);
  }

  const cv::Mat original_grey;
  const cv::Mat original_colour;

 private:
  image_pool pool_;
};
