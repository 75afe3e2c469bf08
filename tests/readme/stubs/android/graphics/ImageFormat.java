package android.graphics;

/** Stand-in for Android's image formats: the values the examples compare getFormat() with. */
public class ImageFormat {
  public static final int NV21 = 0x11;
  public static final int YUV_420_888 = 0x23;
  public static final int JPEG = 0x100;

  public ImageFormat() {}
}
