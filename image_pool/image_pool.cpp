#include "image_pool.h"

#include <mutex>
#include <utility>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

image_pool::image_pool() = default;
image_pool::~image_pool() = default;

cv::Mat image_pool::find(int i, cv::Mat frame::*view) {
  std::shared_lock<std::shared_mutex> lock(mutex_);
  const auto it = imagesmap.find(i);
  if (it == imagesmap.end()) return cv::Mat();
  return it->second.*view;
}

void image_pool::store(int i, frame f) {
  std::unique_lock<std::shared_mutex> lock(mutex_);
  imagesmap[i] = std::move(f);
}

cv::Mat image_pool::getGrey(int i) { return find(i, &frame::grey); }

cv::Mat image_pool::getImage(int i) { return find(i, &frame::colour); }

cv::Mat image_pool::getYUV(int i) { return find(i, &frame::yuv); }

int image_pool::getCount() {
  std::shared_lock<std::shared_mutex> lock(mutex_);
  return static_cast<int>(imagesmap.size());
}

void image_pool::addImage(int i, cv::Mat mat) {
  CV_Assert(mat.type() == CV_8UC3 && mat.dims == 2);
  frame f;
  f.colour = mat.clone();
  cv::cvtColor(f.colour, f.grey, cv::COLOR_BGR2GRAY);
  store(i, std::move(f));
}

void image_pool::addYUVMat(int i, cv::Mat mat) {
  CV_Assert(mat.type() == CV_8UC1 && mat.dims == 2 && mat.rows % 3 == 0 && mat.cols % 2 == 0);
  const int height = mat.rows / 3 * 2;
  CV_Assert(height % 2 == 0);
  frame f;
  f.yuv = mat.clone();
  f.grey = f.yuv.rowRange(0, height);
  cv::cvtColor(f.yuv, f.colour, cv::COLOR_YUV2BGR_NV21);
  store(i, std::move(f));
}

void image_pool::convertYUVtoColor(int i, cv::Mat& out) {
  const cv::Mat yuv = find(i, &frame::yuv);
  if (yuv.empty()) {
    out.release();
    return;
  }
  cv::cvtColor(yuv, out, cv::COLOR_YUV2BGR_NV21);
}

void image_pool::setFrame(int i, cv::Mat grey, cv::Mat colour) {
  store(i, frame{cv::Mat(), std::move(grey), std::move(colour)});
}

void image_pool::removeFrame(int i) {
  std::unique_lock<std::shared_mutex> lock(mutex_);
  imagesmap.erase(i);
}
