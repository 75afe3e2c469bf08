package android.graphics;

/**
 * Stand-in for Android's pixel formats: RGBA_8888 is what CameraX's analysis images report with
 * ImageAnalysis.OUTPUT_IMAGE_FORMAT_RGBA_8888.
 */
public class PixelFormat {
  public static final int RGBA_8888 = 1;
  public static final int RGBX_8888 = 2;
  public static final int RGB_888 = 3;

  public PixelFormat() {}
}
