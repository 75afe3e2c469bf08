// Calls on one frame never wait for another frame's intake. A probe point stops frame 0's intake
// after it has written part of the frame, in place or into a new frame of another size, and the
// test runs a call on frame 1 meanwhile: it must complete while frame 0 is still held, and a lookup
// of frame 0 must never see the half-written frame.
#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include "Processor.h"
#include "frame_readback.h"
#include "image_pool.h"
#include "probe_points.h"
#include "test_frames.h"

namespace {

using probe_points::ProbePoint;
using test_frames::sameBytes;
using vistaloom::Plane;

const cv::Size kSize(160, 120);
const cv::Size kOtherSize(96, 64);
constexpr auto kDeadline = std::chrono::seconds(30);

// A colour frame as the pool stores it: its BGR image and the RGBA bytes it came from.
struct ColourFrame {
  cv::Mat bgr;
  cv::Mat rgba;
};

ColourFrame randomColour(cv::Size size, unsigned seed) {
  ColourFrame frame{test_frames::texturedColour(size, seed), cv::Mat()};
  cv::cvtColor(frame.bgr, frame.rgba, cv::COLOR_BGR2RGBA);
  return frame;
}

struct Images {
  cv::Mat grey;
  cv::Mat colour;
};

Images imagesOfNv21(const cv::Mat& nv21) {
  return {nv21.rowRange(0, nv21.rows / 3 * 2), test_frames::bgrOfNv21(nv21)};
}

Images imagesOfBgr(const cv::Mat& bgr) {
  cv::Mat grey;
  cv::cvtColor(bgr, grey, cv::COLOR_BGR2GRAY);
  return {grey, bgr};
}

// One intake of frame 0 to hold: what frame 0 holds before it, the intake, whether it writes in
// place, and the images before and after.
struct HeldIntake {
  std::function<void(image_pool&)> before;
  std::function<void(image_pool&)> intake;
  bool in_place;
  Images old_images;
  Images new_images;
};

HeldIntake nv21InPlace() {
  const cv::Mat old_frame = test_frames::noiseNv21(kSize, 1),
                new_frame = test_frames::noiseNv21(kSize, 2);
  return {[=](image_pool& p) { p.addYUVMat(0, old_frame); },
          [=](image_pool& p) { p.addYUVMat(0, new_frame); }, true, imagesOfNv21(old_frame),
          imagesOfNv21(new_frame)};
}

HeldIntake bgrInPlace() {
  const cv::Mat old_frame = test_frames::texturedColour(kSize, 3);
  const cv::Mat new_frame = test_frames::texturedColour(kSize, 4);
  return {[=](image_pool& p) { p.addImage(0, old_frame); },
          [=](image_pool& p) { p.addImage(0, new_frame); }, true, imagesOfBgr(old_frame),
          imagesOfBgr(new_frame)};
}

HeldIntake rgbaInPlace() {
  const ColourFrame old_frame = randomColour(kSize, 5), new_frame = randomColour(kSize, 6);
  const auto add = [](const ColourFrame& f) {
    return [f](image_pool& p) {
      p.addRgba(0, f.rgba.cols, f.rgba.rows,
                Plane{f.rgba.data, f.rgba.total() * 4, static_cast<int>(f.rgba.step[0]), 4});
    };
  };
  return {add(old_frame), add(new_frame), true, imagesOfBgr(old_frame.bgr),
          imagesOfBgr(new_frame.bgr)};
}

HeldIntake replacedByOtherSize() {
  const cv::Mat old_frame = test_frames::noiseNv21(kSize, 7),
                new_frame = test_frames::noiseNv21(kOtherSize, 8);
  return {[=](image_pool& p) { p.addYUVMat(0, old_frame); },
          [=](image_pool& p) { p.addYUVMat(0, new_frame); }, false, imagesOfNv21(old_frame),
          imagesOfNv21(new_frame)};
}

// A call on frame 1, which holds `frame_one` (NV21); it checks its own result.
struct OtherCall {
  std::string name;
  std::function<void(image_pool&, const cv::Mat& frame_one)> run;
};

std::vector<OtherCall> otherCalls() {
  return {
      {"readGrey",
       [](image_pool& p, const cv::Mat& nv21) {
         const auto read =
             vistaloom::preparePackedRead(p, 1, vistaloom::FrameImage::grey, INT64_MAX);
         ASSERT_TRUE(read.has_value());
         cv::Mat grey(kSize, CV_8UC1);
         read->writeTo(grey.data);
         EXPECT_TRUE(sameBytes(grey, nv21.rowRange(0, kSize.height)));
       }},
      {"readRgba",
       [](image_pool& p, const cv::Mat& nv21) {
         const auto read = vistaloom::prepareRgbaRead(p, 1, 0, 4 * kSize.width, INT64_MAX);
         ASSERT_TRUE(read.has_value());
         cv::Mat rgba(kSize, CV_8UC4), expected;
         read->writeTo(rgba.data);
         cv::cvtColor(test_frames::bgrOfNv21(nv21), expected, cv::COLOR_BGR2RGBA);
         EXPECT_TRUE(sameBytes(rgba, expected));
       }},
      {"processImage",
       [](image_pool& p, const cv::Mat& nv21) {
         Processor processor;
         processor.processImage(1, &p, vistaloom::DETECT_CANNY);
         cv::Mat edges;
         cv::Canny(nv21.rowRange(0, kSize.height), edges, 10, 100, 3, false);
         EXPECT_TRUE(sameBytes(p.getGrey(1), edges));
       }},
      {"contains",
       [](image_pool& p, const cv::Mat&) {
         EXPECT_FALSE(p.getGrey(1).empty());
         EXPECT_EQ(p.getCount(), 2);
       }},
      {"add in place",
       [](image_pool& p, const cv::Mat&) {
         const cv::Mat next = test_frames::noiseNv21(kSize, 99);
         p.addYUVMat(1, next);
         EXPECT_TRUE(sameBytes(p.getImage(1), test_frames::bgrOfNv21(next)));
       }},
  };
}

struct IntakeCase {
  const char* name;
  HeldIntake (*make)();
};

void PrintTo(const IntakeCase& c, std::ostream* out) { *out << c.name; }

class ParallelFramesTest : public ::testing::TestWithParam<IntakeCase> {};

TEST_P(ParallelFramesTest, CallsOnFrameOneCompleteWhileFrameZerosIntakeIsHeld) {
  const cv::Mat frame_one = test_frames::noiseNv21(kSize, 11);
  for (const OtherCall& call : otherCalls()) {
    SCOPED_TRACE(call.name);
    const HeldIntake held = GetParam().make();
    image_pool pool;
    held.before(pool);
    pool.addYUVMat(1, frame_one);

    probe_points::Hold hold(ProbePoint::intakeWriting, 0);
    std::thread intake([&] { held.intake(pool); });
    ASSERT_TRUE(hold.reached()) << "frame 0's intake never reached its probe point";

    auto other = std::async(std::launch::async, [&] { call.run(pool, frame_one); });
    const bool completed = other.wait_for(kDeadline) == std::future_status::ready;
    // Lookups of frame 0 now wait for a write in place, and see the old frame beside a new one
    // being built; never a mix.
    auto lookup = std::async(std::launch::async, [&] {
      return Images{pool.getGrey(0).clone(), pool.getImage(0).clone()};
    });
    hold.release();
    intake.join();
    other.get();
    EXPECT_TRUE(completed) << "the call on frame 1 waited for frame 0's intake";

    const Images seen = lookup.get();
    const auto either = [&](const cv::Mat& image, cv::Mat Images::*which) {
      return sameBytes(image, held.old_images.*which) || sameBytes(image, held.new_images.*which);
    };
    if (held.in_place) {
      EXPECT_TRUE(sameBytes(seen.grey, held.new_images.grey) &&
                  sameBytes(seen.colour, held.new_images.colour))
          << "a lookup saw frame 0 half-written";
    } else {
      EXPECT_TRUE(either(seen.grey, &Images::grey) && either(seen.colour, &Images::colour))
          << "a lookup saw a frame that was never stored";
    }
    EXPECT_TRUE(sameBytes(pool.getGrey(0), held.new_images.grey));
    EXPECT_TRUE(sameBytes(pool.getImage(0), held.new_images.colour));
  }
}

INSTANTIATE_TEST_SUITE_P(HeldIntakes, ParallelFramesTest,
                         ::testing::Values(IntakeCase{"Nv21InPlace", nv21InPlace},
                                           IntakeCase{"BgrInPlace", bgrInPlace},
                                           IntakeCase{"RgbaInPlace", rgbaInPlace},
                                           IntakeCase{"OtherSize", replacedByOtherSize}),
                         [](const ::testing::TestParamInfo<IntakeCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
