package androidx.camera.core;

/** Compile-time stand-in for CameraX's image metadata: only the rotation the examples read. */
public interface ImageInfo {
  /** How far clockwise the image must be turned to be upright: 0, 90, 180 or 270. */
  int getRotationDegrees();
}
