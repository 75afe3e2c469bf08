#include "camera_rgba.h"

#include <cstdint>
#include <vector>

#include <libyuv/convert_argb.h>
#include <libyuv/rotate_argb.h>

#include "bench_scene.h"
#include "camera_planes.h"
#include "counted_parts.h"
#include "frame_readback.h"
#include "image_pool.h"

namespace camera_rgba {

namespace {

constexpr int kIndex = 0;

using count_support::Part;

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
  count_support::runParts(library);
  count_support::runParts(camerax);
  if (library_out != (degrees == 0 ? converted : camerax_turned)) return false;

  const std::string head = "camera/" + std::to_string(degrees) + " " + size_name + " " + scene;
  count_support::countParts(head, "library", library, warmup, frames);
  count_support::countParts(head, "camerax", camerax, warmup, frames);
  return true;
}

}  // namespace camera_rgba
