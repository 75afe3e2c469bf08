// How far a frame must be turned clockwise to be upright, as a camera reports it. The pool's RGBA
// read turns pixels by it and the processor turns the results it hands out as data by it, so both
// take the one rule here: libvistaloom.so imports nothing from the pool but getGrey and getImage.
#pragma once

#include <stdexcept>
#include <string>

namespace vistaloom {

enum class Rotation { none = 0, quarter = 90, half = 180, threeQuarters = 270 };

// Throws std::invalid_argument for anything but 0, 90, 180 or 270.
inline Rotation rotationFromDegrees(int degrees) {
  switch (degrees) {
    case 0:
      return Rotation::none;
    case 90:
      return Rotation::quarter;
    case 180:
      return Rotation::half;
    case 270:
      return Rotation::threeQuarters;
    default:
      throw std::invalid_argument("rotation must be 0, 90, 180 or 270 degrees, got " +
                                  std::to_string(degrees));
  }
}

}  // namespace vistaloom
