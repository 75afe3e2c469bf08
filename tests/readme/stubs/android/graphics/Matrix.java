package android.graphics;

/**
 * Compile-time stand-in for Android's matrix, with the real signatures of what the examples use.
 */
public class Matrix {
  public void setScale(float sx, float sy) {
    throw new UnsupportedOperationException("stand-in");
  }

  public boolean postTranslate(float dx, float dy) {
    throw new UnsupportedOperationException("stand-in");
  }

  /**
   * Sets all nine values, in the order MSCALE_X, MSKEW_X, MTRANS_X, MSKEW_Y, MSCALE_Y, MTRANS_Y,
   * MPERSP_0, MPERSP_1, MPERSP_2.
   */
  public void setValues(float[] values) {
    throw new UnsupportedOperationException("stand-in");
  }

  /** Maps count points (x, y pairs) of src from srcIndex into dst from dstIndex. */
  public void mapPoints(float[] dst, int dstIndex, float[] src, int srcIndex, int pointCount) {
    throw new UnsupportedOperationException("stand-in");
  }
}
