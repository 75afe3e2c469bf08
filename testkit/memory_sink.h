// A ByteSink (frame_readback.h) over a byte vector, as a Java array stands behind the real one:
// every piece must land inside the vector, and the pieces are counted, so that a test can see the
// tiled path taken. Its users link the pool's read-back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "frame_readback.h"

namespace test_frames {

class MemorySink final : public vistaloom::ByteSink {
 public:
  explicit MemorySink(std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}

  void put(std::size_t offset, const std::uint8_t* src, std::size_t length) const override {
    ++pieces_;
    ASSERT_LE(offset + length, bytes_.size()) << "a piece past the destination's end";
    std::memcpy(bytes_.data() + offset, src, length);
  }

  int pieces() const { return pieces_; }

 private:
  std::vector<std::uint8_t>& bytes_;
  mutable int pieces_ = 0;
};

}  // namespace test_frames
