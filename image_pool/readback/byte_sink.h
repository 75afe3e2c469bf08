// A destination that cannot be written in place, such as a Java array: a read hands it exactly the
// bytes it writes, straight from the frame where they lie there as they are, otherwise through a
// small buffer on the stack. Padding it skips is never touched.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vistaloom {

class ByteSink {
 public:
  // Copies `length` bytes from src to the destination, from its byte `offset` on.
  virtual void put(std::size_t offset, const std::uint8_t* src, std::size_t length) const = 0;

 protected:
  ~ByteSink() = default;
};

}  // namespace vistaloom
