package android.graphics;

/**
 * Stand-in for Android's 3x3 matrix, which maps (x, y) to ((a x + b y + c) / w, (d x + e y + f) /
 * w) with w = g x + h y + i, the nine values being MSCALE_X, MSKEW_X, MTRANS_X, MSKEW_Y, MSCALE_Y,
 * MTRANS_Y, MPERSP_0, MPERSP_1, MPERSP_2 in that order. It computes what the documentation says
 * each method does, so that the examples' mappings can run on a desktop VM. A post operation
 * applies the other transform after this one (other × this), a pre operation before it (this ×
 * other).
 */
public class Matrix {
  public static final int MSCALE_X = 0;
  public static final int MSKEW_X = 1;
  public static final int MTRANS_X = 2;
  public static final int MSKEW_Y = 3;
  public static final int MSCALE_Y = 4;
  public static final int MTRANS_Y = 5;
  public static final int MPERSP_0 = 6;
  public static final int MPERSP_1 = 7;
  public static final int MPERSP_2 = 8;

  private final float[] m = {1, 0, 0, 0, 1, 0, 0, 0, 1};

  /** The identity. */
  public Matrix() {}

  /** A copy of src, or the identity for null. */
  public Matrix(Matrix src) {
    set(src);
  }

  public boolean isIdentity() {
    return m[0] == 1 && m[1] == 0 && m[2] == 0 && m[3] == 0 && m[4] == 1 && m[5] == 0 && m[6] == 0
        && m[7] == 0 && m[8] == 1;
  }

  /** Copies src into this matrix; null makes it the identity. */
  public void set(Matrix src) {
    if (src == null) {
      reset();
    } else {
      System.arraycopy(src.m, 0, m, 0, 9);
    }
  }

  public void reset() {
    setValues(new float[] {1, 0, 0, 0, 1, 0, 0, 0, 1});
  }

  public void setTranslate(float dx, float dy) {
    setValues(new float[] {1, 0, dx, 0, 1, dy, 0, 0, 1});
  }

  public void setScale(float sx, float sy) {
    setValues(new float[] {sx, 0, 0, 0, sy, 0, 0, 0, 1});
  }

  /** Copies the first nine values of the array into the matrix. */
  public void setValues(float[] values) {
    if (values.length < 9) {
      throw new ArrayIndexOutOfBoundsException("values must hold 9 floats");
    }
    System.arraycopy(values, 0, m, 0, 9);
  }

  /** Copies the nine values of the matrix into the first nine of the array. */
  public void getValues(float[] values) {
    if (values.length < 9) {
      throw new ArrayIndexOutOfBoundsException("values must hold 9 floats");
    }
    System.arraycopy(m, 0, values, 0, 9);
  }

  /** Sets this matrix to a × b: b's map first, then a's. Either may be this matrix. */
  public boolean setConcat(Matrix a, Matrix b) {
    float[] product = new float[9];
    for (int row = 0; row < 3; row++) {
      for (int col = 0; col < 3; col++) {
        double sum = 0;
        for (int k = 0; k < 3; k++) {
          sum += (double) a.m[3 * row + k] * b.m[3 * k + col];
        }
        product[3 * row + col] = (float) sum;
      }
    }
    setValues(product);
    return true;
  }

  public boolean preConcat(Matrix other) {
    return setConcat(this, other);
  }

  public boolean postConcat(Matrix other) {
    return setConcat(other, this);
  }

  public boolean preTranslate(float dx, float dy) {
    Matrix t = new Matrix();
    t.setTranslate(dx, dy);
    return preConcat(t);
  }

  public boolean postTranslate(float dx, float dy) {
    Matrix t = new Matrix();
    t.setTranslate(dx, dy);
    return postConcat(t);
  }

  public boolean preScale(float sx, float sy) {
    Matrix s = new Matrix();
    s.setScale(sx, sy);
    return preConcat(s);
  }

  public boolean postScale(float sx, float sy) {
    Matrix s = new Matrix();
    s.setScale(sx, sy);
    return postConcat(s);
  }

  /** Scales by sx, sy about the point (px, py), after this matrix. */
  public boolean postScale(float sx, float sy, float px, float py) {
    Matrix s = new Matrix();
    s.setValues(new float[] {sx, 0, px - sx * px, 0, sy, py - sy * py, 0, 0, 1});
    return postConcat(s);
  }

  /**
   * Writes this matrix's inverse into inverse (which may be this matrix) and returns true, or
   * returns false, leaving inverse alone, if it has none.
   */
  public boolean invert(Matrix inverse) {
    double a = m[0];
    double b = m[1];
    double c = m[2];
    double d = m[3];
    double e = m[4];
    double f = m[5];
    double g = m[6];
    double h = m[7];
    double i = m[8];
    double det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    if (det == 0 || Double.isNaN(det) || Double.isInfinite(det)) {
      return false;
    }
    inverse.setValues(new float[] {(float) ((e * i - f * h) / det), (float) ((c * h - b * i) / det),
        (float) ((b * f - c * e) / det), (float) ((f * g - d * i) / det),
        (float) ((a * i - c * g) / det), (float) ((c * d - a * f) / det),
        (float) ((d * h - e * g) / det), (float) ((b * g - a * h) / det),
        (float) ((a * e - b * d) / det)});
    return true;
  }

  /** Maps the x, y pairs of pts where they are. */
  public void mapPoints(float[] pts) {
    mapPoints(pts, 0, pts, 0, pts.length >> 1);
  }

  /** Maps the x, y pairs of src into dst. */
  public void mapPoints(float[] dst, float[] src) {
    if (dst.length != src.length) {
      throw new ArrayIndexOutOfBoundsException("src and dst must have the same length");
    }
    mapPoints(dst, 0, src, 0, src.length >> 1);
  }

  /** Maps pointCount x, y pairs of src from srcIndex into dst from dstIndex. */
  public void mapPoints(float[] dst, int dstIndex, float[] src, int srcIndex, int pointCount) {
    if (srcIndex < 0 || dstIndex < 0 || pointCount < 0 || srcIndex + 2 * pointCount > src.length
        || dstIndex + 2 * pointCount > dst.length) {
      throw new ArrayIndexOutOfBoundsException("points outside the arrays");
    }
    float[] mapped = new float[2 * pointCount];
    for (int n = 0; n < pointCount; n++) {
      double x = src[srcIndex + 2 * n];
      double y = src[srcIndex + 2 * n + 1];
      double w = m[6] * x + m[7] * y + m[8];
      mapped[2 * n] = (float) ((m[0] * x + m[1] * y + m[2]) / w);
      mapped[2 * n + 1] = (float) ((m[3] * x + m[4] * y + m[5]) / w);
    }
    System.arraycopy(mapped, 0, dst, dstIndex, mapped.length);
  }

  /**
   * The mean radius of a circle of the given radius about the origin once mapped: the geometric
   * mean of the lengths the two axes' vectors of that radius are mapped to (translation aside).
   */
  public float mapRadius(float radius) {
    double across = Math.hypot(m[0] * radius, m[3] * radius);
    double down = Math.hypot(m[1] * radius, m[4] * radius);
    return (float) Math.sqrt(across * down);
  }
}
