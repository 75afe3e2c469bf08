package android.view;

import android.content.Context;

/** Compile-time stand-in for Android's view group, which the camera's preview view is one of. */
public abstract class ViewGroup extends View {
  public ViewGroup(Context context) {
    super(context);
  }
}
