package android.widget;

import android.content.Context;
import android.view.ViewGroup;

/** Compile-time stand-in for Android's frame layout, which the camera's preview view extends. */
public class FrameLayout extends ViewGroup {
  public FrameLayout(Context context) {
    super(context);
  }
}
