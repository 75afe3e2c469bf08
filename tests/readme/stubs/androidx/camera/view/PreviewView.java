package androidx.camera.view;

import android.content.Context;
import android.widget.FrameLayout;
import androidx.camera.view.transform.OutputTransform;

/** Compile-time stand-in for CameraX's preview view, with the real signatures the examples use. */
public final class PreviewView extends FrameLayout {
  public PreviewView(Context context) {
    super(context);
  }

  /** Main thread only; null until the preview is laid out and streaming. */
  public OutputTransform getOutputTransform() {
    throw new UnsupportedOperationException("stand-in");
  }
}
