// Frame pool: the camera frames an application keeps, each as a grey image and a BGR colour image
// that native processors read and draw into in place.
#pragma once

#include <map>
#include <shared_mutex>

#include <opencv2/core.hpp>

#if defined(_WIN32)
#define IMAGE_POOL_API
#else
#define IMAGE_POOL_API __attribute__((visibility("default")))
#endif

class IMAGE_POOL_API image_pool {
 public:
  image_pool();
  ~image_pool();
  image_pool(const image_pool&) = delete;
  image_pool& operator=(const image_pool&) = delete;

  // Headers over the pool's own buffers of frame i, so that writing through them changes the frame.
  // Empty for an index with no frame; looking up a missing index never inserts one.
  cv::Mat getGrey(int i);
  cv::Mat getImage(int i);
  // The NV21 buffer the frame arrived in (height * 3 / 2 rows), or empty for frames added as BGR.
  cv::Mat getYUV(int i);
  int getCount();

  // Stores a BGR colour frame (CV_8UC3, copied); the grey image is derived from it once.
  void addImage(int i, cv::Mat mat);
  // Stores an NV21 frame: a CV_8UC1 matrix of height * 3 / 2 rows with the Y plane on top, as a
  // camera preview delivers it. The buffer is copied once; the grey image is a header over its Y
  // plane and the colour image is converted to BGR once, here.
  void addYUVMat(int i, cv::Mat mat);
  void convertYUVtoColor(int i, cv::Mat& out);

  // Stores the two views exactly as given, sharing their buffers, with no checks: for sources that
  // already hold decoded planes, and for tests that need frames no camera would deliver.
  void setFrame(int i, cv::Mat grey, cv::Mat colour);
  void removeFrame(int i);

 private:
  struct frame {
    cv::Mat yuv;
    cv::Mat grey;
    cv::Mat colour;
  };

  // One view of frame i (empty if there is none). Only that view is copied out under the lock: each
  // copy of a cv::Mat costs an atomic reference-count increment and later a decrement.
  cv::Mat find(int i, cv::Mat frame::*view);
  void store(int i, frame f);

  // Readers take the lock shared and writers exclusively, so adding frame j while frame i is
  // processed is safe; the views handed out are reference-counted, so a frame removed meanwhile
  // stays alive until its last view is released.
  std::shared_mutex mutex_;
  std::map<int, frame> imagesmap;
};
