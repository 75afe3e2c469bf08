package androidx.camera.core;

/** Stand-in for CameraX's image metadata: what the examples read of it. */
public interface ImageInfo {
  /** When the camera took the image, in nanoseconds. */
  long getTimestamp();

  /** How far the image must be turned clockwise to be upright: 0, 90, 180 or 270. */
  int getRotationDegrees();
}
