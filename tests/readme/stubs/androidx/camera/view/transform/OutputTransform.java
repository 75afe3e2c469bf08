package androidx.camera.view.transform;

/** Compile-time stand-in for CameraX's transform of a use case's output; apps never make one. */
public final class OutputTransform {
  OutputTransform() {}
}
