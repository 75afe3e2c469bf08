#include "rotation.h"

#include <stdexcept>

#include <gtest/gtest.h>
#include <opencv2/core.hpp>

#include "framing.h"

namespace {

using vistaloom::Rotation;

TEST(RotationTest, QuarterTurnsAreTheOnlyRotations) {
  EXPECT_EQ(vistaloom::rotationFromDegrees(0), Rotation::none);
  EXPECT_EQ(vistaloom::rotationFromDegrees(90), Rotation::quarter);
  EXPECT_EQ(vistaloom::rotationFromDegrees(180), Rotation::half);
  EXPECT_EQ(vistaloom::rotationFromDegrees(270), Rotation::threeQuarters);
  for (int degrees : {45, -90, 360, 1, -1}) {
    EXPECT_THROW(vistaloom::rotationFromDegrees(degrees), std::invalid_argument) << degrees;
  }
}

// framing.h's rotatedSize, the size a turn gives.
TEST(RotationTest, QuarterTurnsSwapWidthAndHeight) {
  const cv::Size size(5, 3);
  EXPECT_EQ(vistaloom::rotatedSize(size, Rotation::none), size);
  EXPECT_EQ(vistaloom::rotatedSize(size, Rotation::half), size);
  EXPECT_EQ(vistaloom::rotatedSize(size, Rotation::quarter), cv::Size(3, 5));
  EXPECT_EQ(vistaloom::rotatedSize(size, Rotation::threeQuarters), cv::Size(3, 5));
}

}  // namespace
