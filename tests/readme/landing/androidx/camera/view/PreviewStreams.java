package androidx.camera.view;

/** Starts a stand-in PreviewView's stream, as CameraX does once Preview is bound. */
public final class PreviewStreams {
  private PreviewStreams() {}

  /** A stream whose upright picture is width x height pixels, mirrored for a front camera. */
  public static void start(PreviewView view, int width, int height, boolean frontCamera) {
    view.showStream(width, height, frontCamera);
  }
}
