#include "camera_rgba.h"

#include <cstdint>
#include <functional>
#include <iostream>
#include <vector>

#include <libyuv/convert_argb.h>
#include <libyuv/rotate_argb.h>

#include "bench_scene.h"
#include "camera_planes.h"
#include "frame_readback.h"
#include "image_pool.h"
#include "markers.h"

namespace camera_rgba {

namespace {

constexpr int kIndex = 0;

struct Part {
  std::string name;
  std::function<void()> run;
};

libyuv::RotationMode rotationOf(int degrees) {
  return degrees == 90    ? libyuv::kRotate90
         : degrees == 180 ? libyuv::kRotate180
                          : libyuv::kRotate270;
}

}  // namespace

bool count(int degrees, const cv::Mat& bgr, const std::string& size_name, const std::string& scene,
           int warmup, int frames) {
  const count_support::CameraPlanes camera(bench_scene::nv21Of(bgr));
  const int width = camera.width();
  const int height = camera.height();
  const vistaloom::Framing framing =
      vistaloom::Framing::whole(vistaloom::rotationFromDegrees(degrees));
  const cv::Size turned = vistaloom::rotatedSize(cv::Size(width, height), framing.rotation);
  const int stride = 4 * turned.width;
  const std::size_t bytes = static_cast<std::size_t>(stride) * turned.height;
  std::vector<std::uint8_t> library_out(bytes);
  std::vector<std::uint8_t> converted(bytes);
  std::vector<std::uint8_t> camerax_turned(bytes);

  image_pool pool;
  const vistaloom::Yuv420Planes planes = camera.planes();
  std::vector<Part> library{{"intake", [&] { pool.addYuv420(kIndex, width, height, planes); }},
                            {"readback", [&] {
                               vistaloom::prepareRgbaRead(pool, kIndex, framing, stride,
                                                          static_cast<std::int64_t>(bytes))
                                   ->writeTo(library_out.data());
                             }}};
  // R, G, B, A in memory is libyuv's ABGR: its ARGB rows with U and V swapped, and the matrix of
  // the swapped order.
  std::vector<Part> camerax{{"convert", [&] {
                               libyuv::Android420ToARGBMatrix(
                                   camera.yData(), camera.rowStride(), camera.chromaData(),
                                   camera.rowStride(), camera.chromaData() + 1, camera.rowStride(),
                                   2, converted.data(), 4 * width, &libyuv::kYvuJPEGConstants,
                                   width, height);
                             }}};
  if (degrees != 0) {
    camerax.push_back({"rotate", [&] {
                         libyuv::ARGBRotate(converted.data(), 4 * width, camerax_turned.data(),
                                            stride, width, height, rotationOf(degrees));
                       }});
  }

  // Counting different work would be worthless: the two must write the same bytes first.
  for (const Part& part : library) part.run();
  for (const Part& part : camerax) part.run();
  if (library_out != (degrees == 0 ? converted : camerax_turned)) return false;

  for (const auto* side : {&library, &camerax}) {
    const char* side_name = side == &library ? "library" : "camerax";
    for (int i = 0; i < warmup; ++i) {
      for (const Part& part : *side) part.run();
    }
    for (int i = 0; i < frames; ++i) {
      for (const Part& part : *side) {
        const std::string label = "camera/" + std::to_string(degrees) + " " + size_name + " " +
                                  scene + " " + side_name + "/" + part.name + " " +
                                  std::to_string(i);
        vistaloom_count_start();
        part.run();
        vistaloom_count_stop(label.c_str());
        std::cout << label << "\n";
      }
    }
  }
  return true;
}

}  // namespace camera_rgba
