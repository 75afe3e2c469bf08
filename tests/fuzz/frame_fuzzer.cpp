// Fuzz target: turns its input into a pair of frame views that no camera would deliver (any size
// up to a small bound, any depth and channel count, contiguous, a region of a larger image, 3-D, or
// a grey view over the colour view's own bytes), stores them with image_pool::setFrame and runs
// processImage with some feature type. setFrame may refuse the frame with std::invalid_argument;
// processing whatever it stored must return, and any exception escapes and aborts, which the
// fuzzer reports.
//
// Beyond what the sanitizers see, it checks what the caller is promised: a refused frame, an
// unknown feature type and a missing index leave every byte as it was, and a processed frame is
// written only inside its two views, never in the rest of a larger image they are regions of, and
// an edge view leaves exactly the bytes the plain OpenCV sequence leaves.
//
// Input layout (bytes past the end read as 0): feature selector [, 4-byte feature type], flags,
// stored index, grey view, colour view, shape count, shapes, then the pixel bytes, repeated as
// often as the images need. A view is rows, cols, type, layout [, 4 margins].
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "Processor.h"
#include "image_pool.h"
#include "reference_pipelines.h"

namespace {

constexpr int kMaxMargin = 7;
constexpr int kMaxShapes = 8;

class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  std::uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }

  std::int32_t int32() {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value = value << 8 | byte();
    return static_cast<std::int32_t>(value);
  }

  // Fills every byte of a continuous matrix from the bytes not read yet, over and over, copying in
  // doubling blocks: images of a few megabytes are common.
  void fill(cv::Mat& mat) const {
    const std::size_t bytes = mat.total() * mat.elemSize();
    if (bytes == 0) return;
    const std::size_t left = size_ - pos_;
    std::size_t done = std::min(bytes, left == 0 ? std::size_t{1} : left);
    if (left == 0) {
      mat.data[0] = 0x5a;
    } else {
      std::memcpy(mat.data, data_ + pos_, done);
    }
    while (done < bytes) {
      const std::size_t block = std::min(done, bytes - done);
      std::memcpy(mat.data + done, mat.data, block);
      done += block;
    }
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

enum class Layout { kContinuous, kRegion, kThreeD };

struct ViewRecipe {
  int rows;
  int cols;
  int type;
  Layout layout;
  int top = 0, bottom = 0, left = 0, right = 0;
};

ViewRecipe readView(Input& in) {
  ViewRecipe r{};
  // One byte each, 0 to 255: large enough for the detectors to find something (a segment needs 80
  // votes on the half-size copy), small enough for a thousand frames a second.
  r.rows = in.byte();
  r.cols = in.byte();
  const std::uint8_t type = in.byte();
  // Depths 0 to 7 are CV_8U up to CV_16F; 1 to 4 channels.
  r.type = CV_MAKETYPE(type & 7, 1 + (type >> 3 & 3));
  switch (in.byte() % 3) {
    case 0:
      r.layout = Layout::kContinuous;
      break;
    case 1:
      r.layout = Layout::kRegion;
      r.top = in.byte() % (kMaxMargin + 1);
      r.bottom = in.byte() % (kMaxMargin + 1);
      r.left = in.byte() % (kMaxMargin + 1);
      r.right = in.byte() % (kMaxMargin + 1);
      break;
    default:
      r.layout = Layout::kThreeD;
      break;
  }
  return r;
}

// A buffer that a view lives in, with its bytes as they were before processing.
struct Buffer {
  cv::Mat parent;
  cv::Rect region;  // in elements of parent; the whole parent for continuous views
  std::vector<std::uint8_t> before;

  void remember() {
    const std::size_t bytes = parent.total() * parent.elemSize();
    before.assign(parent.data, parent.data + bytes);
  }

  bool allUnchanged() const {
    return before.empty() || std::memcmp(parent.data, before.data(), before.size()) == 0;
  }

  // Only 2-D parents have regions; a 3-D view is its whole parent and cannot be processed anyway.
  bool unchangedOutsideRegion() const {
    if (before.empty()) return true;
    if (parent.dims != 2) return allUnchanged();
    const std::size_t elem = parent.elemSize();
    const std::size_t row_bytes = parent.cols * elem;
    const std::size_t begin = region.x * elem;
    const std::size_t end = (region.x + region.width) * elem;
    for (int y = 0; y < parent.rows; ++y) {
      const std::uint8_t* now = parent.ptr(y);
      const std::uint8_t* was = before.data() + y * row_bytes;
      if (y < region.y || y >= region.y + region.height) {
        if (std::memcmp(now, was, row_bytes) != 0) return false;
      } else if (std::memcmp(now, was, begin) != 0 ||
                 std::memcmp(now + end, was + end, row_bytes - end) != 0) {
        return false;
      }
    }
    return true;
  }
};

cv::Mat makeView(const ViewRecipe& r, const Input& in, Buffer& buffer) {
  if (r.layout == Layout::kThreeD) {
    const int sizes[] = {r.rows, r.cols, 2};
    buffer.parent.create(3, sizes, r.type);
    in.fill(buffer.parent);
    return buffer.parent;
  }
  buffer.parent.create(r.rows + r.top + r.bottom, r.cols + r.left + r.right, r.type);
  in.fill(buffer.parent);
  buffer.region = cv::Rect(r.left, r.top, r.cols, r.rows);
  return buffer.parent(buffer.region);
}

// The parent as it was before processing, in new memory of the same shape.
cv::Mat parentBefore(const Buffer& buffer) {
  cv::Mat copy(buffer.parent.dims, buffer.parent.size.p, buffer.parent.type());
  std::memcpy(copy.data, buffer.before.data(), buffer.before.size());
  return copy;
}

// Runs the plain OpenCV edge view, which the library must reproduce byte for byte whatever road it
// takes through memory, on the frame as it was, laid out the same way in memory of its own, and
// compares every byte of the buffers with what processing left.
bool edgeViewMatchesDirect(const Buffer& grey_buffer, const Buffer& colour_buffer, bool shared) {
  const cv::Mat colour_parent = parentBefore(colour_buffer);
  cv::Mat colour = colour_parent(colour_buffer.region);
  cv::Mat grey_parent;
  cv::Mat grey;
  if (shared) {
    grey = cv::Mat(colour.rows, colour.cols, CV_8UC1, colour.data, colour.step);
  } else {
    grey_parent = parentBefore(grey_buffer);
    grey = grey_parent(grey_buffer.region);
  }
  reference::edgeView(grey, colour);
  const auto same = [](const cv::Mat& a, const cv::Mat& b) {
    return std::memcmp(a.data, b.data, a.total() * a.elemSize()) == 0;
  };
  return same(colour_parent, colour_buffer.parent) &&
         (shared || same(grey_parent, grey_buffer.parent));
}

// Lines and discs on the grey image give the detectors something to find, so that the drawing
// code runs too, including next to the borders.
struct Shape {
  std::uint8_t kind;  // bit 0: white, bit 1: circle, bit 2: filled, bits 3-4: line thickness - 1
  cv::Point a;
  cv::Point b;  // a line's other end; b.x / 2 + 1 is a circle's radius
};

std::vector<Shape> readShapes(Input& in) {
  std::vector<Shape> shapes(in.byte() % (kMaxShapes + 1));
  for (Shape& shape : shapes) {
    shape.kind = in.byte();
    shape.a = cv::Point(in.byte(), in.byte());
    shape.b = cv::Point(in.byte(), in.byte());
  }
  return shapes;
}

void drawShapes(const std::vector<Shape>& shapes, cv::Mat& grey) {
  if (grey.type() != CV_8UC1 || grey.dims != 2) return;
  for (const Shape& shape : shapes) {
    const cv::Scalar value(shape.kind & 1 ? 255 : 0);
    if (shape.kind & 2) {
      cv::circle(grey, shape.a, 1 + shape.b.x / 2, value, shape.kind & 4 ? cv::FILLED : 2);
    } else {
      cv::line(grey, shape.a, shape.b, value, 1 + (shape.kind >> 3 & 3));
    }
  }
}

[[noreturn]] void finding(const char* what) {
  std::fprintf(stderr, "frame fuzzer: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in(data, size);
  const std::uint8_t selector = in.byte();
  const int feature_type = selector % 4 < 3 ? selector % 4 : in.int32();
  const std::uint8_t flags = in.byte();
  const bool other_index = flags & 1;
  const bool grey_over_colour = flags & 2;
  const int index = static_cast<std::int8_t>(in.byte());
  const ViewRecipe grey_recipe = readView(in);
  const ViewRecipe colour_recipe = readView(in);
  const std::vector<Shape> shapes = readShapes(in);

  Buffer grey_buffer, colour_buffer;
  cv::Mat colour = makeView(colour_recipe, in, colour_buffer);
  cv::Mat grey;
  const bool shared = grey_over_colour && colour.dims == 2;
  if (shared) {
    // A grey header over the first bytes of every colour row: both views share one buffer.
    grey = cv::Mat(colour.rows, colour.cols, CV_8UC1, colour.data, colour.step);
  } else {
    grey = makeView(grey_recipe, in, grey_buffer);
  }
  drawShapes(shapes, grey);
  colour_buffer.remember();
  if (!shared) grey_buffer.remember();

  image_pool pool;
  bool stored = true;
  try {
    pool.setFrame(index, grey, colour);
  } catch (const std::invalid_argument&) {
    stored = false;
  }
  const bool known_type = feature_type == vistaloom::DETECT_CANNY ||
                          feature_type == vistaloom::DETECT_HOUGH_LINES ||
                          feature_type == vistaloom::DETECT_HOUGH_CIRCLES;
  const bool untouched = !stored || other_index || !known_type || grey.empty() || colour.empty();
  // Whatever the pool stored, processing it must not throw.
  Processor().processImage(other_index ? index + 1 : index, &pool, feature_type);

  if (untouched) {
    if (!colour_buffer.allUnchanged() || (!shared && !grey_buffer.allUnchanged())) {
      finding("a frame that was not processed has changed");
    }
  } else if (!colour_buffer.unchangedOutsideRegion() ||
             (!shared && !grey_buffer.unchangedOutsideRegion())) {
    finding("processing wrote outside the frame's views");
  } else if (feature_type == vistaloom::DETECT_CANNY &&
             !edgeViewMatchesDirect(grey_buffer, colour_buffer, shared)) {
    finding("the edge view differs from the plain OpenCV sequence");
  }
  return 0;
}
