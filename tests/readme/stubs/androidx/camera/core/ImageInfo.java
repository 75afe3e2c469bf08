package androidx.camera.core;

/** Compile-time stand-in for CameraX's image metadata: what the examples read of it. */
public interface ImageInfo {
  /** How far the image must be turned clockwise to be upright: 0, 90, 180 or 270. */
  int getRotationDegrees();
}
