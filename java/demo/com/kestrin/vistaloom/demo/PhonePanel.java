package com.kestrin.vistaloom.demo;

import com.kestrin.vistaloom.ViewMapping;
import java.awt.BasicStroke;
import java.awt.Color;
import java.awt.Graphics2D;
import java.awt.RenderingHints;
import java.awt.geom.AffineTransform;
import java.awt.geom.Ellipse2D;
import java.awt.geom.Line2D;
import java.awt.image.BufferedImage;

/**
 * What a phone's screen shows: the shown picture in the preview view, placed by the view's scale
 * type and mirrored for a front camera, with the data drawn over it as an app draws it, each point
 * taken through the library's {@link ViewMapping} from the centre of its pixel. The picture is
 * placed by {@link PhoneView#placement} and Java 2D, not by the mapping, so that a mark that misses
 * what it marks shows.
 */
final class PhonePanel {
  /**
   * The longer side of the panel as written unless told otherwise: a phone's view is too big for a
   * PNG to look at.
   */
  static final int LONG_SIDE = 640;

  // In pixels of the panel as written, whatever the view's size.
  private static final float MARK_WIDTH = 3;
  private static final float OUTLINE_WIDTH = 5;
  private static final double DOT_RADIUS = 3;

  final PhoneView view;
  final ViewMapping mapping;
  /** The longer side of the panel as written, at most the view's. */
  final int longSide;
  /** The segments' ends in view coordinates: x1, y1, x2, y2 each. */
  final float[] segments;
  /** The circles in view coordinates: centre x, centre y, radius each. */
  final float[] circles;

  private final AffineTransform placement;

  /**
   * The view's marks for what was found on a shown picture of the given size and mirror, for a
   * panel {@code longSide} pixels high or wide.
   */
  PhonePanel(PhoneView view, int shownWidth, int shownHeight, boolean framingMirrored,
      Detections found, int longSide) {
    this.view = view;
    this.longSide = longSide;
    mapping = view.mapping(shownWidth, shownHeight, framingMirrored);
    placement = view.placement(shownWidth, shownHeight, framingMirrored);
    AffineTransform matrix = matrix(mapping.values());
    segments = new float[found.segments.length];
    for (int i = 0; i < segments.length; i++) {
      segments[i] = found.segments[i] + 0.5f;
    }
    matrix.transform(segments, 0, segments, 0, segments.length / 2);
    circles = new float[found.circles.length];
    for (int i = 0; i < circles.length; i += 3) {
      float[] centre = {found.circles[i] + 0.5f, found.circles[i + 1] + 0.5f};
      matrix.transform(centre, 0, centre, 0, 1);
      circles[i] = centre[0];
      circles[i + 1] = centre[1];
      circles[i + 2] = found.circles[i + 2] * mapping.scale();
    }
  }

  /**
   * The matrix as {@code android.graphics.Matrix#setValues} takes the nine values, which is how an
   * app hands them to its canvas.
   */
  private static AffineTransform matrix(float[] v) {
    return new AffineTransform(v[0], v[3], v[1], v[4], v[2], v[5]);
  }

  /** Panel pixels per view pixel. */
  double outputScale() {
    return Math.min(1, (double) longSide / Math.max(view.width, view.height));
  }

  /** The screen with {@code shown} in the view and the marks over it. */
  BufferedImage draw(BufferedImage shown) {
    double k = outputScale();
    int width = Math.max(1, (int) Math.round(view.width * k));
    int height = Math.max(1, (int) Math.round(view.height * k));
    BufferedImage image = new BufferedImage(width, height, BufferedImage.TYPE_INT_RGB);
    Graphics2D g = image.createGraphics();
    try {
      g.setColor(Color.BLACK);
      g.fillRect(0, 0, width, height);
      g.scale(k, k);
      drawPicture(g, shown, k);
      drawMarks(g, k);
    } finally {
      g.dispose();
    }
    return image;
  }

  private void drawPicture(Graphics2D g, BufferedImage shown, double k) {
    AffineTransform picture = new AffineTransform(placement);
    BufferedImage source = shown;
    double reduction = placement.getScaleY() * k;
    if (reduction < 1) {
      // Averaged down first: bilinear filtering alone would step over rows and columns.
      int w = Math.max(1, (int) Math.round(shown.getWidth() * reduction));
      int h = Math.max(1, (int) Math.round(shown.getHeight() * reduction));
      source = Shrink.toSize(shown, w, h);
      picture.scale((double) shown.getWidth() / w, (double) shown.getHeight() / h);
    }
    g.setRenderingHint(
        RenderingHints.KEY_INTERPOLATION, RenderingHints.VALUE_INTERPOLATION_BILINEAR);
    g.drawImage(source, picture, null);
  }

  private void drawMarks(Graphics2D g, double k) {
    g.setRenderingHint(RenderingHints.KEY_ANTIALIASING, RenderingHints.VALUE_ANTIALIAS_ON);
    g.setRenderingHint(RenderingHints.KEY_STROKE_CONTROL, RenderingHints.VALUE_STROKE_PURE);
    // An outline under each mark, so that it shows on light and dark ground alike.
    for (int pass = 0; pass < 2; pass++) {
      g.setColor(pass == 0 ? Color.BLACK : DataPanel.MARK);
      float width = (pass == 0 ? OUTLINE_WIDTH : MARK_WIDTH) / (float) k;
      g.setStroke(new BasicStroke(width, BasicStroke.CAP_ROUND, BasicStroke.JOIN_ROUND));
      for (int i = 0; i < segments.length; i += 4) {
        g.draw(new Line2D.Float(segments[i], segments[i + 1], segments[i + 2], segments[i + 3]));
      }
      double dot = (DOT_RADIUS + (pass == 0 ? 1 : 0)) / k;
      for (int i = 0; i < circles.length; i += 3) {
        double x = circles[i];
        double y = circles[i + 1];
        double r = circles[i + 2];
        g.fill(new Ellipse2D.Double(x - dot, y - dot, 2 * dot, 2 * dot));
        g.draw(new Ellipse2D.Double(x - r, y - r, 2 * r, 2 * r));
      }
    }
  }
}
