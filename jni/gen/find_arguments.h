// What the Java side passes the detectors, as the raw methods take it: the framing and the options
// as their parts, and a grey plane as a direct buffer or a byte[] region. Each is turned into the
// processor's own types here; every check of their values is the processor's (framing.h,
// detection_options.h) or, for a plane's bytes, the plane's rule (image_pool_planes.h).
#pragma once

#include <jni.h>
#include <opencv2/core.hpp>

#include "detection_options.h"
#include "framing.h"
#include "java_bytes.h"

namespace vistaloom {

// The scale as the Java side passes it: the factor the region is shrunk by.
inline WorkingScale workingScaleFrom(jint factor) { return static_cast<WorkingScale>(factor); }

inline LineOptions lineOptionsFrom(jint scale, jdouble canny_lower, jdouble canny_upper,
                                   jint canny_aperture, jboolean canny_l2,
                                   jdouble distance_resolution, jdouble angle_resolution,
                                   jint votes, jdouble min_length, jdouble max_gap) {
  LineOptions options;
  options.scale = workingScaleFrom(scale);
  options.canny_lower = canny_lower;
  options.canny_upper = canny_upper;
  options.canny_aperture = canny_aperture;
  options.canny_l2 = canny_l2 == JNI_TRUE;
  options.distance_resolution = distance_resolution;
  options.angle_resolution = angle_resolution;
  options.votes = votes;
  options.min_length = min_length;
  options.max_gap = max_gap;
  return options;
}

// has_min_distance and has_radii say whether the values that follow them are given; without them
// the detector takes its rule.
inline CircleOptions circleOptionsFrom(jint scale, jint blur_kernel, jdouble blur_sigma, jdouble dp,
                                       jboolean has_min_distance, jdouble min_distance,
                                       jdouble canny_upper, jdouble votes, jboolean has_radii,
                                       jdouble min_radius, jdouble max_radius) {
  CircleOptions options;
  options.scale = workingScaleFrom(scale);
  options.blur_kernel = blur_kernel;
  options.blur_sigma = blur_sigma;
  options.dp = dp;
  if (has_min_distance == JNI_TRUE) options.min_distance = min_distance;
  options.canny_upper = canny_upper;
  options.votes = votes;
  if (has_radii == JNI_TRUE) options.radii = CircleOptions::Radii{min_radius, max_radius};
  return options;
}

// A grey plane of width x height samples, rows row_stride bytes apart, and the framing that
// shows it, as the detectors read them: a direct buffer in place, with the framing as it is; a
// byte[] by region, only the region's rows and columns copied out, with the framing then showing
// the whole copy. Nothing refers to the Java memory once the call is over. Throws
// std::invalid_argument for a frame size that is not positive, a plane without its samples
// (checkPlane) and a region outside the frame.
struct GreyPlane {
  cv::Mat grey;
  Framing framing;
};
GreyPlane greyPlaneFrom(const JavaBytes& bytes, jint width, jint height, jint row_stride,
                        const Framing& framing);

}  // namespace vistaloom
