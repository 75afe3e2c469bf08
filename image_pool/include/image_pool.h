// Frame pool: the camera frames an application keeps, each as a grey image and a BGR colour image
// that native processors read and draw into in place.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>

#include <opencv2/core.hpp>

#include "image_pool_planes.h"

// The class is the library's interface; IMAGE_POOL_PRIVATE keeps its private members, and the
// library's instantiations of standard templates over them, out of the dynamic symbol table (the
// version script image_pool.map keeps everything else out).
#define IMAGE_POOL_API __attribute__((visibility("default")))
#define IMAGE_POOL_PRIVATE __attribute__((visibility("hidden")))

namespace vistaloom {

// What a read of a frame's colour starts from (image_pool::getColourSource): the colour image once
// the frame has one, and the NV21 samples it is converted from, with their range.
struct ColourSource {
  cv::Mat colour;
  cv::Mat yuv;
  YuvRange range = YuvRange::full;
};

}  // namespace vistaloom

class IMAGE_POOL_API image_pool {
 public:
  image_pool();
  ~image_pool();
  image_pool(const image_pool&) = delete;
  image_pool& operator=(const image_pool&) = delete;

  // Headers over the pool's own buffers of frame i, so that writing through them changes the frame.
  // Empty for an index with no frame; looking up a missing index never inserts one. A frame that
  // arrived as YUV builds its colour image from its samples when getImage first asks for it, once
  // per intake, under the frame's own lock; a frame only ever used through getGrey never converts.
  cv::Mat getGrey(int i);
  cv::Mat getImage(int i);
  // The NV21 buffer the frame arrived in (vistaloom::nv21Rows), or empty for frames added as BGR.
  cv::Mat getYUV(int i);
  // Frame i's colour image if it has one ready, without converting (else empty), and its NV21
  // samples (empty for frames added as BGR), for a reader that converts them straight into its own
  // destination (yuv_colour.h gives exactly the bytes getImage would). Both empty for an index
  // with no frame.
  vistaloom::ColourSource getColourSource(int i);
  int getCount();

  // Every add* below replaces the frame under i. Its pixels are copied once, straight into the
  // frame's own buffers, and nothing is copied again inside the pool. When frame i is one the pool
  // built, of the same size and kind (YUV, or colour), and no view of it is held outside the pool,
  // its buffers are written in place instead of allocated anew; otherwise a fresh frame is built
  // and the old one lives on in the views still held. Bad input throws before anything is written.
  // Planes may be in memory or in a ByteSource (image_pool_planes.h).
  //
  // Threads: any call may run beside any other. Calls on different frames never wait for each
  // other; on the same frame, a lookup waits for an in-place write in progress, so that no view of
  // a half-written frame is ever handed out, and two writes of one frame take turns.

  // Stores a BGR colour frame (CV_8UC3); the grey image is derived from it once.
  void addImage(int i, cv::Mat mat);
  // Stores an NV21 frame: a CV_8UC1 matrix of vistaloom::nv21Rows rows with the Y plane on top, as
  // a camera preview delivers it. The grey image is a header over the stored Y plane and the colour
  // image is converted to BGR once, at the first getImage, in the samples' range (full unless
  // said: YuvRange). A caller that writes into the grey image before that changes the samples the
  // colour image is converted from.
  void addYUVMat(int i, cv::Mat mat);
  void addYUVMat(int i, cv::Mat mat, vistaloom::YuvRange range);
  // Stores a YUV 4:2:0 frame of three planes in any layout (packed by nv21_packing.h), normalised
  // to NV21 as addYUVMat stores it: getYUV, getGrey and getImage then give what they give for NV21.
  // width and height must be even; throws std::invalid_argument for planes that do not hold their
  // samples (frame_checks.h).
  void addYuv420(int i, int width, int height, const vistaloom::Yuv420Planes& planes,
                 vistaloom::YuvRange range = vistaloom::YuvRange::full);
  // Stores a colour frame from BGR samples (3 bytes each, pixel stride 3) or RGBA samples (4 bytes
  // each, alpha ignored, pixel stride 4) with the plane's row stride; the grey image is derived.
  void addBgr(int i, int width, int height, const vistaloom::Plane& bgr);
  void addRgba(int i, int width, int height, const vistaloom::Plane& rgba);
  // A frame that arrives as one run of bytes, its rows unpadded from the plane's first byte on:
  // vistaloom::nv21Bytes of NV21, stored as addYUVMat stores it, or width * height * 3 of
  // BGR. After the frame size, the plane's size is checked against the frame's (frame_checks.h):
  // exactly for SourceSize::exact, at least for SourceSize::atLeast. Its strides are not read.
  void addNV21(int i, int width, int height, const vistaloom::Plane& nv21,
               vistaloom::SourceSize size, vistaloom::YuvRange range = vistaloom::YuvRange::full);
  void addBgr(int i, int width, int height, const vistaloom::Plane& bgr,
              vistaloom::SourceSize size);
  void convertYUVtoColor(int i, cv::Mat& out);

  // Stores the two views as given, sharing their buffers: for sources that already hold decoded
  // images, and for tests that need frames no camera would deliver. Throws std::invalid_argument,
  // storing nothing, unless they keep the frame rule (checkFrameViews in frame_checks.h), which
  // also says what an empty view stands for.
  void setFrame(int i, cv::Mat grey, cv::Mat colour);
  void removeFrame(int i);

 private:
  // Frames stored by setFrame are the caller's and never written in place.
  enum class IMAGE_POOL_PRIVATE kind { external, yuv, colour };

  struct IMAGE_POOL_PRIVATE frame {
    cv::Mat yuv;
    cv::Mat grey;
    cv::Mat colour;
    kind source = kind::external;
    // False from a YUV intake until getImage has converted it: colour, if allocated, then holds
    // an earlier frame's pixels, which nobody outside the pool views.
    bool colour_current = true;
    vistaloom::YuvRange range = vistaloom::YuvRange::full;
  };

  // A frame and the lock under which its pixels are written in place and its views are copied
  // out. The map and each call working on the frame share the entry, so that a frame replaced or
  // removed meanwhile stays whole until that call is done.
  struct IMAGE_POOL_PRIVATE entry {
    std::mutex mutex;
    frame pixels;
  };

  IMAGE_POOL_PRIVATE static frame newFrame(kind source, int width, int height);
  IMAGE_POOL_PRIVATE static bool reusable(const frame& f, kind source, int width, int height);
  // Writes the frame under i with fill(frame&): in place, under the entry's lock, if reusable;
  // otherwise into a new frame, built under no lock, which then takes the old one's place.
  template <class Fill>
  IMAGE_POOL_PRIVATE void intake(int i, kind source, int width, int height, Fill&& fill);
  // The intakes once their arguments are checked.
  IMAGE_POOL_PRIVATE void storeYuv420(int i, int width, int height,
                                      const vistaloom::Yuv420Planes& planes,
                                      vistaloom::YuvRange range);
  IMAGE_POOL_PRIVATE void storeBgr(int i, int width, int height, const vistaloom::Plane& bgr);

  // The entry under i, or null; the map's lock is held only while it is looked up.
  IMAGE_POOL_PRIVATE std::shared_ptr<entry> entryAt(int i);
  // One view of frame i (empty if there is none). Only that view is copied out: each copy of a
  // cv::Mat costs an atomic reference-count increment and later a decrement.
  IMAGE_POOL_PRIVATE cv::Mat find(int i, cv::Mat frame::*view);
  IMAGE_POOL_PRIVATE void store(int i, frame f);

  // Guards the map alone, for as long as it takes to find, insert or remove an entry; the views
  // handed out are reference-counted, so a frame removed meanwhile stays alive until its last view
  // is released.
  std::shared_mutex mutex_;
  std::map<int, std::shared_ptr<entry>> imagesmap;
};
