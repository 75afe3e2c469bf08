// The frame every benchmark works on: an indoor scene as a phone camera would see it, drawn here so
// that every size shows the same picture and no image file is needed. It has what real frames have
// and a flat test pattern lacks: uneven light, texture at two scales, sensor noise, optical blur,
// and objects whose straight edges and round rims the line and circle pipelines find.
#pragma once

#include <algorithm>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

namespace bench_scene {

// The scene in BGR at the given size. Every coordinate is a fraction of the frame, and the random
// texture comes from a fixed seed, so a size always gives the same bytes.
inline cv::Mat sceneBgr(cv::Size size) {
  const int w = size.width;
  const int h = size.height;
  const auto X = [w](double f) { return static_cast<int>(f * w); };
  const auto Y = [h](double f) { return static_cast<int>(f * h); };
  const int s = std::max(1, std::min(w, h) / 120);  // stroke unit: 4 px at 480 rows
  cv::RNG rng(0x5eed);

  // A wall lit from the upper left: a linear gradient darkened towards the corners.
  cv::Mat scene(size, CV_8UC3);
  for (int y = 0; y < h; ++y) {
    cv::Vec3b* row = scene.ptr<cv::Vec3b>(y);
    for (int x = 0; x < w; ++x) {
      const double dx = (x - 0.35 * w) / w;
      const double dy = (y - 0.3 * h) / h;
      const double light = 1.0 - 0.9 * (dx * dx + dy * dy);
      row[x] =
          cv::Vec3b(cv::saturate_cast<uchar>(150 * light), cv::saturate_cast<uchar>(165 * light),
                    cv::saturate_cast<uchar>(180 * light));
    }
  }

  // A window: a bright pane split by dark bars, with a sill below.
  cv::rectangle(scene, {X(0.06), Y(0.08)}, {X(0.40), Y(0.52)}, {235, 230, 220}, cv::FILLED);
  cv::rectangle(scene, {X(0.06), Y(0.08)}, {X(0.40), Y(0.52)}, {40, 45, 50}, 3 * s);
  cv::line(scene, {X(0.23), Y(0.08)}, {X(0.23), Y(0.52)}, {40, 45, 50}, 2 * s);
  cv::line(scene, {X(0.06), Y(0.30)}, {X(0.40), Y(0.30)}, {40, 45, 50}, 2 * s);
  cv::rectangle(scene, {X(0.04), Y(0.52)}, {X(0.42), Y(0.56)}, {200, 205, 210}, cv::FILLED);

  // A picture frame hanging slightly askew and a door edge on the right.
  const cv::RotatedRect picture({static_cast<float>(0.55 * w), static_cast<float>(0.24 * h)},
                                {static_cast<float>(0.17 * w), static_cast<float>(0.22 * h)}, 4);
  cv::Point2f corners[4];
  picture.points(corners);
  std::vector<cv::Point> frame_poly(corners, corners + 4);
  cv::fillConvexPoly(scene, frame_poly, {30, 70, 110});
  cv::polylines(scene, frame_poly, true, {20, 25, 30}, 2 * s);
  cv::rectangle(scene, {X(0.86), 0}, {X(0.90), Y(0.60)}, {60, 80, 100}, cv::FILLED);

  // A table top across the lower part, with a darker front edge and a wood grain of thin lines.
  cv::rectangle(scene, {0, Y(0.60)}, {w, h}, {45, 85, 130}, cv::FILLED);
  cv::rectangle(scene, {0, Y(0.60)}, {w, Y(0.63)}, {25, 50, 80}, cv::FILLED);
  for (int i = 0; i < 12; ++i) {
    const int y0 = Y(0.64 + 0.03 * i);
    cv::line(scene, {0, y0}, {w, y0 + rng.uniform(-Y(0.02), Y(0.02))}, {35, 72, 112}, 1);
  }

  // Round things on the table: two plates with rims, a cup seen from above, coins and a clock on
  // the wall.
  const auto disc = [&](double cx, double cy, double r, cv::Scalar fill, cv::Scalar rim) {
    const cv::Point c(X(cx), Y(cy));
    const int radius = static_cast<int>(r * h);
    cv::circle(scene, c, radius, fill, cv::FILLED, cv::LINE_AA);
    cv::circle(scene, c, radius, rim, 2 * s, cv::LINE_AA);
  };
  disc(0.22, 0.78, 0.14, {235, 238, 240}, {150, 150, 155});
  disc(0.22, 0.78, 0.08, {215, 220, 222}, {170, 170, 175});
  disc(0.55, 0.80, 0.09, {30, 30, 170}, {15, 15, 90});
  disc(0.55, 0.80, 0.06, {20, 40, 60}, {10, 20, 40});
  disc(0.78, 0.85, 0.035, {60, 150, 190}, {30, 80, 110});
  disc(0.84, 0.74, 0.03, {170, 170, 175}, {90, 90, 95});
  disc(0.75, 0.22, 0.08, {245, 245, 245}, {10, 10, 10});
  cv::line(scene, {X(0.75), Y(0.22)}, {X(0.75), Y(0.16)}, {10, 10, 10}, s);
  cv::line(scene, {X(0.75), Y(0.22)}, {X(0.79), Y(0.23)}, {10, 10, 10}, s);

  // Optics blur the edges a little. Then texture at two scales lands on everything: coarse
  // blotches (a small random field scaled up smoothly) and the sensor's fine grain.
  cv::GaussianBlur(scene, scene, {3, 3}, 0.8);
  cv::Mat blotches(std::max(2, h / 24), std::max(2, w / 24), CV_32FC3);
  rng.fill(blotches, cv::RNG::NORMAL, 0, 7);
  cv::Mat texture;
  cv::resize(blotches, texture, size, 0, 0, cv::INTER_CUBIC);
  cv::Mat grain(size, CV_32FC3);
  rng.fill(grain, cv::RNG::NORMAL, 0, 5);
  texture += grain;
  cv::Mat lit;
  scene.convertTo(lit, CV_32FC3);
  lit += texture;
  lit.convertTo(scene, CV_8UC3);
  return scene;
}

// A BGR picture as the camera preview delivers it: NV21, a full-size Y plane followed by
// interleaved V and U at half resolution, as one CV_8UC1 matrix of height * 3 / 2 rows. Width and
// height must be even.
inline cv::Mat nv21Of(const cv::Mat& bgr) {
  CV_Assert(bgr.type() == CV_8UC3 && bgr.cols % 2 == 0 && bgr.rows % 2 == 0);
  cv::Mat i420;
  cv::cvtColor(bgr, i420, cv::COLOR_BGR2YUV_I420);
  const int w = bgr.cols;
  const int h = bgr.rows;
  const int quarter = w * h / 4;
  cv::Mat nv21(h * 3 / 2, w, CV_8UC1);
  i420.rowRange(0, h).copyTo(nv21.rowRange(0, h));
  const uchar* u = i420.ptr(h);
  const uchar* v = u + quarter;
  uchar* vu = nv21.ptr(h);
  for (int i = 0; i < quarter; ++i) {
    vu[2 * i] = v[i];
    vu[2 * i + 1] = u[i];
  }
  return nv21;
}

// The scene in NV21.
inline cv::Mat sceneNv21(cv::Size size) { return nv21Of(sceneBgr(size)); }

}  // namespace bench_scene
