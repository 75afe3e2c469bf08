// One frame stored in a pool of its own, with a snapshot of its images as they were stored, for
// tests and benchmarks that run a Processor on it and compare or restore what the pool holds.
#pragma once

#include <opencv2/core.hpp>

#include "Processor.h"
#include "frame_snapshot.h"
#include "image_pool.h"
#include "test_frames.h"

namespace test_frames {

class PooledFrame {
 public:
  static constexpr int kIndex = 5;

  enum class Storage {
    copies,  // the pool gets copies of the images given
    shared,  // the pool gets the views themselves, and their memory layout
  };

  // Stores the frame with setFrame, which checks nothing.
  PooledFrame(const cv::Mat& grey, const cv::Mat& colour, Storage storage = Storage::copies)
      : snapshot(setFrame(pool, grey, colour, storage)) {}

  // Stores an NV21 buffer as a camera frame arrives: the grey image is a view of its Y plane.
  explicit PooledFrame(const cv::Mat& nv21) : snapshot(addNv21(pool, nv21)) {}

  PooledFrame(const PooledFrame&) = delete;
  PooledFrame& operator=(const PooledFrame&) = delete;

  void process(Processor& processor, int feature_type) {
    processor.processImage(kIndex, &pool, feature_type);
  }

  // What the pool hands out for the frame now.
  cv::Mat grey() { return pool.getGrey(kIndex); }
  cv::Mat colour() { return pool.getImage(kIndex); }

  bool unchanged() {
    return sameBytes(grey(), snapshot.pristine_grey) &&
           sameBytes(colour(), snapshot.pristine_colour);
  }

  void restore() { snapshot.restore(); }

  image_pool pool;
  // The views the pool handed out when the frame was stored, and their pixels then.
  Snapshot snapshot;

 private:
  static Snapshot setFrame(image_pool& pool, const cv::Mat& grey, const cv::Mat& colour,
                           Storage storage) {
    if (storage == Storage::copies) {
      pool.setFrame(kIndex, grey.clone(), colour.clone());
    } else {
      pool.setFrame(kIndex, grey, colour);
    }
    return Snapshot(pool.getGrey(kIndex), pool.getImage(kIndex));
  }

  static Snapshot addNv21(image_pool& pool, const cv::Mat& nv21) {
    pool.addYUVMat(kIndex, nv21);
    return Snapshot(pool.getGrey(kIndex), pool.getImage(kIndex));
  }
};

}  // namespace test_frames
