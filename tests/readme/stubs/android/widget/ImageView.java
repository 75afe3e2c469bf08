package android.widget;

import android.content.Context;
import android.graphics.Bitmap;
import android.view.View;

/** Compile-time stand-in for Android's view, with the real signature of what the examples use. */
public class ImageView extends View {
  public ImageView(Context context) {
    super(context);
  }

  public void setImageBitmap(Bitmap bm) {
    throw new UnsupportedOperationException("stand-in");
  }
}
