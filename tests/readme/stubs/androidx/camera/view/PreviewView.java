package androidx.camera.view;

import android.content.Context;
import android.graphics.Matrix;
import android.widget.FrameLayout;
import androidx.camera.view.transform.OutputTransform;

/**
 * Stand-in for CameraX's preview view, with the real signatures the examples use. It shows the
 * preview stream's picture (the view port's part of the scene, upright, mirrored for a front
 * camera) as its scale type places it, and getOutputTransform() describes exactly that. What the
 * camera would stream is set by the code that drives the stand-in, through showStream().
 */
public final class PreviewView extends FrameLayout {
  /**
   * Where the picture goes. FILL types scale it uniformly until it covers the whole view and crop
   * what overflows; FIT types scale it uniformly until all of it fits inside the view. START
   * aligns the picture's top left corner with the view's, CENTER centres it, END aligns the bottom
   * right corners (in a left-to-right layout).
   */
  public enum ScaleType { FILL_START, FILL_CENTER, FILL_END, FIT_START, FIT_CENTER, FIT_END }

  private ScaleType scaleType = ScaleType.FILL_CENTER;
  private int streamWidth;
  private int streamHeight;
  private boolean mirrored;

  public PreviewView(Context context) {
    super(context);
  }

  public ScaleType getScaleType() {
    return scaleType;
  }

  public void setScaleType(ScaleType scaleType) {
    this.scaleType = scaleType;
  }

  /**
   * Main thread only. The transform of what the view shows, in the view's own coordinates, or
   * null while the preview is not streaming or the view not laid out.
   */
  public OutputTransform getOutputTransform() {
    if (streamWidth == 0 || getWidth() == 0 || getHeight() == 0) {
      return null;
    }
    boolean fills = scaleType == ScaleType.FILL_START || scaleType == ScaleType.FILL_CENTER
        || scaleType == ScaleType.FILL_END;
    float before = scaleType == ScaleType.FILL_START || scaleType == ScaleType.FIT_START ? 0
        : scaleType == ScaleType.FILL_END || scaleType == ScaleType.FIT_END              ? 1
                                                                                         : 0.5f;
    float across = getWidth() / (float) streamWidth;
    float down = getHeight() / (float) streamHeight;
    float scale = fills ? Math.max(across, down) : Math.min(across, down);
    // The view port's unit square onto the stream's picture, mirrored within it for a front
    // camera, then scaled and placed in the view.
    Matrix shown = new Matrix();
    shown.setScale(streamWidth, streamHeight);
    if (mirrored) {
      shown.postScale(-1, 1, streamWidth / 2f, 0);
    }
    shown.postScale(scale, scale);
    shown.postTranslate(
        before * (getWidth() - scale * streamWidth), before * (getHeight() - scale * streamHeight));
    Matrix fromView = new Matrix();
    if (!shown.invert(fromView)) {
      return null;
    }
    return new OutputTransform(fromView);
  }

  /**
   * What CameraX would do when the preview starts: a stream whose picture, upright, is width x
   * height pixels, mirrored for a front camera. Not part of the real class.
   */
  void showStream(int width, int height, boolean frontCamera) {
    streamWidth = width;
    streamHeight = height;
    mirrored = frontCamera;
  }
}
