// Runs each pipeline on one frame through the library and as the direct OpenCV sequence, between
// counting markers (markers.h), so that an instruction counter (callgrind on the host, the
// project's qemu plugin on ARM) counts exactly the processing calls. The frame is restored in place
// outside the markers before every call. For every measured call it prints one line on stdout:
//
//   MODE SIZE SCENE SIDE FRAME
//
// in the order of the calls, which is also the order of the counter's records. SIDE is library,
// direct (the plain OpenCV sequence of the pipeline) or, for the edge view, same_calls (the OpenCV
// calls the library makes, written out: the floor of the library's own overhead). It fails if the
// sides of a mode leave different images.
//
// With --whole-frame it counts the whole frame instead, camera planes to a turned RGBA image, part
// by part, through the library and as the same job in OpenCV's calls (whole_frame.h), in the modes
// none, edge, lines and circles. With --camera-rgba it counts camera planes to the screen's RGBA at
// 0, 90 and 270 degrees, through the library and through CameraX's converter (camera_rgba.h).
// With --half-turn it counts the pool's colour image read back as RGBA turned by 180 degrees, the
// turn that neither of those takes, through the library and as cvtColor and rotate:
//
//   half-turn SIZE SCENE SIDE/readback FRAME
//
// with SIDE library or opencv.
//
// Options: --sizes=WxH[,WxH...] (default 640x480,1280x720), --modes=edge,lines,circles,
// --frames=N measured calls per side (default 10) after --warmup=N unmeasured ones (default 1),
// --photo=FILE.ppm adds a binary PPM picture, scaled to each size, as the scene "photo",
// --no-bench-scene leaves the drawn scene out, --opencv-threads=N (default 1), and --plant-copy,
// which copies the colour image once more on the library side: a stand-in regression that the
// overhead guard must catch.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "Processor.h"
#include "bench_scene.h"
#include "camera_rgba.h"
#include "counted_parts.h"
#include "frame_readback.h"
#include "image_pool.h"
#include "markers.h"
#include "pooled_frame.h"
#include "reference_pipelines.h"
#include "test_frames.h"
#include "whole_frame.h"

namespace {

struct Options {
  std::vector<cv::Size> sizes{{640, 480}, {1280, 720}};
  std::vector<std::string> modes{"edge", "lines", "circles"};
  int frames = 10;
  int warmup = 1;
  std::string photo;
  bool bench_scene = true;
  int opencv_threads = 1;
  bool plant_copy = false;
  bool whole_frame = false;
  bool camera_rgba = false;
  bool half_turn = false;
};

[[noreturn]] void usage(const std::string& problem) {
  std::cerr << "vistaloom_count: " << problem << "\n";
  std::exit(2);
}

std::vector<std::string> split(const std::string& text) {
  std::vector<std::string> parts;
  std::stringstream stream(text);
  for (std::string part; std::getline(stream, part, ',');) parts.push_back(part);
  return parts;
}

Options parse(int argc, char** argv) {
  Options o;
  if (std::find(argv + 1, argv + argc, std::string("--whole-frame")) != argv + argc) {
    o.modes = {"none", "edge", "lines", "circles"};
  }
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const auto value = [&](const char* name) -> const char* {
      const std::string prefix = std::string("--") + name + "=";
      return arg.compare(0, prefix.size(), prefix) == 0 ? argv[i] + prefix.size() : nullptr;
    };
    if (const char* v = value("sizes")) {
      o.sizes.clear();
      for (const std::string& s : split(v)) {
        int w = 0, h = 0;
        if (std::sscanf(s.c_str(), "%dx%d", &w, &h) != 2 || w < 2 || h < 16 || w % 2 || h % 2)
          usage("a size is WxH, even, at least 2x16: " + s);
        o.sizes.emplace_back(w, h);
      }
    } else if (const char* v = value("modes")) {
      o.modes = split(v);
    } else if (const char* v = value("frames")) {
      o.frames = std::atoi(v);
    } else if (const char* v = value("warmup")) {
      o.warmup = std::atoi(v);
    } else if (const char* v = value("photo")) {
      o.photo = v;
    } else if (const char* v = value("opencv-threads")) {
      o.opencv_threads = std::atoi(v);
    } else if (arg == "--no-bench-scene") {
      o.bench_scene = false;
    } else if (arg == "--plant-copy") {
      o.plant_copy = true;
    } else if (arg == "--whole-frame") {
      o.whole_frame = true;
    } else if (arg == "--camera-rgba") {
      o.camera_rgba = true;
    } else if (arg == "--half-turn") {
      o.half_turn = true;
    } else {
      usage("unknown argument " + arg);
    }
  }
  return o;
}

// A binary PPM (P6, maxval 255), which any image tool writes; RGB on disk, BGR in memory.
cv::Mat readPpm(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int width = 0, height = 0, maxval = 0;
  in >> magic;
  const auto number = [&in](int& n) {
    in >> std::ws;
    while (in.peek() == '#') {
      std::string comment;
      std::getline(in, comment);
      in >> std::ws;
    }
    in >> n;
  };
  number(width);
  number(height);
  number(maxval);
  in.get();
  if (!in || magic != "P6" || maxval != 255 || width <= 0 || height <= 0)
    usage("not a binary 8-bit PPM: " + path);
  cv::Mat rgb(height, width, CV_8UC3);
  in.read(reinterpret_cast<char*>(rgb.data), static_cast<std::streamsize>(rgb.total() * 3));
  if (!in) usage("truncated PPM: " + path);
  cv::Mat bgr;
  cv::cvtColor(rgb, bgr, cv::COLOR_RGB2BGR);
  return bgr;
}

// The picture filling the frame: scaled to cover it, then cropped to the middle.
cv::Mat fitTo(const cv::Mat& picture, cv::Size size) {
  const double scale = std::max(static_cast<double>(size.width) / picture.cols,
                                static_cast<double>(size.height) / picture.rows);
  cv::Mat scaled;
  cv::resize(picture, scaled,
             cv::Size(std::max(size.width, cvRound(picture.cols * scale)),
                      std::max(size.height, cvRound(picture.rows * scale))),
             0, 0, cv::INTER_AREA);
  const cv::Rect middle((scaled.cols - size.width) / 2, (scaled.rows - size.height) / 2, size.width,
                        size.height);
  return scaled(middle).clone();
}

// One frame in a pool as a camera delivers it (NV21), with copies of its images to restore, and a
// buffer of the colour image's size for the planted copy.
struct Frame : test_frames::PooledFrame {
  explicit Frame(const cv::Mat& bgr)
      : PooledFrame(bench_scene::nv21Of(bgr)), planted(snapshot.colour.clone()) {}

  cv::Mat planted;
};

struct Side {
  std::string name;
  std::function<void(Frame&)> call;
};

std::vector<Side> sidesOf(const std::string& mode, bool plant_copy) {
  int feature_type = 0;
  std::vector<Side> sides;
  if (mode == "edge") {
    feature_type = vistaloom::DETECT_CANNY;
    sides.push_back(
        {"direct", [](Frame& f) { reference::edgeView(f.snapshot.grey, f.snapshot.colour); }});
    sides.push_back({"same_calls", [](Frame& f) {
                       reference::edgeViewInPlace(f.snapshot.grey, f.snapshot.colour);
                     }});
  } else if (mode == "lines") {
    feature_type = vistaloom::DETECT_HOUGH_LINES;
    sides.push_back(
        {"direct", [](Frame& f) { reference::lineOverlay(f.snapshot.grey, f.snapshot.colour); }});
  } else if (mode == "circles") {
    feature_type = vistaloom::DETECT_HOUGH_CIRCLES;
    sides.push_back(
        {"direct", [](Frame& f) { reference::circleOverlay(f.snapshot.grey, f.snapshot.colour); }});
  } else {
    usage("unknown mode " + mode);
  }
  sides.insert(sides.begin(), {"library", [feature_type, plant_copy](Frame& f) {
                                 Processor processor;
                                 f.process(processor, feature_type);
                                 // Into a buffer of the right size: a copy, no allocation.
                                 if (plant_copy) f.snapshot.colour.copyTo(f.planted);
                               }});
  return sides;
}

// Every side must leave the same images, or their counts compare different work: each runs once
// more, uncounted, from the restored frame.
bool sidesAgree(Frame& frame, const std::vector<Side>& sides) {
  cv::Mat grey, colour;
  for (const Side& side : sides) {
    frame.restore();
    side.call(frame);
    if (grey.empty()) {
      grey = frame.grey().clone();
      colour = frame.colour().clone();
    } else if (!test_frames::sameBytes(grey, frame.grey()) ||
               !test_frames::sameBytes(colour, frame.colour())) {
      return false;
    }
  }
  return true;
}

std::string sizeName(cv::Size size) {
  return std::to_string(size.width) + "x" + std::to_string(size.height);
}

// The frame's colour image (converted when the frame was stored) read back turned by 180 degrees,
// which runs the turns' own half turn; false, counting nothing, if the sides' bytes differ.
bool countHalfTurn(Frame& frame, const std::string& size_name, const std::string& scene, int warmup,
                   int frames) {
  const cv::Mat bgr = frame.colour();
  cv::Mat rgba;
  cv::Mat opencv_out(bgr.size(), CV_8UC4);
  cv::Mat library_out(bgr.size(), CV_8UC4);
  const std::int64_t stride = static_cast<std::int64_t>(library_out.step[0]);
  const std::int64_t bytes = stride * library_out.rows;
  const std::vector<count_support::Part> library{
      {"readback", [&] {
         vistaloom::prepareRgbaRead(frame.pool, Frame::kIndex, 180, stride, bytes)
             ->writeTo(library_out.data);
       }}};
  const std::vector<count_support::Part> opencv{
      {"readback", [&] { reference::bgrToTurnedRgba(bgr, cv::ROTATE_180, rgba, opencv_out); }}};
  count_support::runParts(library);
  count_support::runParts(opencv);
  if (!test_frames::sameBytes(library_out, opencv_out)) return false;
  const std::string head = "half-turn " + size_name + " " + scene;
  count_support::countParts(head, "library", library, warmup, frames);
  count_support::countParts(head, "opencv", opencv, warmup, frames);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = parse(argc, argv);
  if (options.opencv_threads > 0) cv::setNumThreads(options.opencv_threads);
  std::vector<std::pair<std::string, cv::Mat>> scenes;
  if (!options.photo.empty()) scenes.emplace_back("photo", readPpm(options.photo));

  bool outputs_differ = false;
  vistaloom_count_instrument();
  for (const cv::Size size : options.sizes) {
    std::vector<std::pair<std::string, cv::Mat>> pictures;
    if (options.bench_scene) pictures.emplace_back("bench_scene", bench_scene::sceneBgr(size));
    for (const auto& scene : scenes) pictures.emplace_back(scene.first, fitTo(scene.second, size));
    for (const auto& picture : pictures) {
      if (options.camera_rgba) {
        for (const int degrees : {0, 90, 270}) {
          if (!camera_rgba::count(degrees, picture.second, sizeName(size), picture.first,
                                  options.warmup, options.frames)) {
            std::cerr << "vistaloom_count: camera RGBA, " << degrees << " degrees "
                      << sizeName(size) << " " << picture.first
                      << ": the sides write different RGBA bytes\n";
            outputs_differ = true;
          }
        }
        continue;
      }
      if (options.whole_frame) {
        for (const std::string& mode : options.modes) {
          if (!whole_frame::count(mode, picture.second, sizeName(size), picture.first,
                                  options.warmup, options.frames)) {
            std::cerr << "vistaloom_count: whole frame, " << mode << " " << sizeName(size) << " "
                      << picture.first << ": the sides write different RGBA bytes\n";
            outputs_differ = true;
          }
        }
        continue;
      }
      Frame frame(picture.second);
      if (options.half_turn) {
        if (!countHalfTurn(frame, sizeName(size), picture.first, options.warmup, options.frames)) {
          std::cerr << "vistaloom_count: half turn " << sizeName(size) << " " << picture.first
                    << ": the sides write different RGBA bytes\n";
          outputs_differ = true;
        }
        continue;
      }
      for (const std::string& mode : options.modes) {
        const std::vector<Side> sides = sidesOf(mode, options.plant_copy);
        if (!sidesAgree(frame, sides)) {
          std::cerr << "vistaloom_count: " << mode << " " << sizeName(size) << " " << picture.first
                    << ": the sides leave different images\n";
          outputs_differ = true;
        }
        for (const Side& side : sides) {
          for (int i = 0; i < options.warmup; ++i) {
            frame.restore();
            side.call(frame);
          }
          for (int i = 0; i < options.frames; ++i) {
            frame.restore();
            const std::string label = mode + " " + sizeName(size) + " " + picture.first + " " +
                                      side.name + " " + std::to_string(i);
            vistaloom_count_start();
            side.call(frame);
            vistaloom_count_stop(label.c_str());
            std::cout << label << "\n";
          }
        }
      }
    }
  }
  std::cout.flush();
  return outputs_differ ? 1 : 0;
}
