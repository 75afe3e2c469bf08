import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import android.content.Context;
import android.graphics.Canvas;
import android.graphics.ImageFormat;
import android.graphics.Matrix;
import android.graphics.Paint;
import android.graphics.PixelFormat;
import android.graphics.Rect;
import androidx.camera.view.PreviewStreams;
import androidx.camera.view.PreviewView;
import androidx.camera.view.transform.CoordinateTransform;
import androidx.camera.view.transform.ImageProxyTransformFactory;
import androidx.camera.view.transform.OutputTransform;
import com.kestrin.vistaloom.Framing;
import com.kestrin.vistaloom.ImagePool;
import com.kestrin.vistaloom.LineOptions;
import com.kestrin.vistaloom.Processor;
import com.kestrin.vistaloom.ViewMapping;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.stream.Stream;
import org.junit.jupiter.api.AfterAll;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/**
 * Where the documentation's overlays land: a rectangle drawn where the user sees it in the
 * preview goes into a camera image, the compiled example (README's PreviewOverlay on CameraX's
 * two output formats, docs/detection.md's Camera2Overlay) finds it with the real library and
 * draws on its view, and every end it draws must lie within one view pixel of where the preview
 * shows the centre of a pixel at one of the rectangle's corners, every corner being reached. Where
 * the preview shows a point is this test's own geometry of a picture in a view, written from the
 * documented meaning of each scale type; the stand-ins and ViewMapping are what is under test.
 */
class LandingTest {
  private static final int WIDTH = 640;
  private static final int HEIGHT = 480;
  // A phone's view, portrait, for the preview and the overlay alike. The scale from the shown
  // picture onto it is at least 1080 / 640 here, so half a picture pixel is more than a view pixel
  // along each axis.
  private static final int VIEW_WIDTH = 1080;
  private static final int VIEW_HEIGHT = 2340;
  // The preview stream's picture is larger than the analysed crop, with the same aspect.
  private static final int PREVIEW_FACTOR = 3;
  private static final byte BACKGROUND = 40;
  private static final byte RECTANGLE = (byte) 210;
  // How far a segment's end may lie from the corner along either axis, in shown pixels: an edge's
  // pixels lie on either side of the step, Canny rounds the corner off, and at half scale every
  // end is a doubled pixel of the half-size copy.
  private static final double CORNER_REACH = 6;
  private static final double VIEW_TOLERANCE = 1;
  private static final Context CONTEXT = new Context() {};

  private static Processor processor;
  private static ImagePool pool;

  @BeforeAll
  static void open() {
    processor = new Processor();
    pool = new ImagePool();
  }

  @AfterAll
  static void close() {
    pool.close();
    processor.close();
  }

  /** The crop rectangles a ViewPort gives: none, centred, in the top left corner, odd edges. */
  enum Crop {
    NONE(0, 0, WIDTH, HEIGHT),
    CENTRED(120, 90, 400, 300),
    TOP_LEFT(0, 0, 480, 360),
    ODD_EDGES(101, 77, 333, 251);

    final int x;
    final int y;
    final int width;
    final int height;

    Crop(int x, int y, int width, int height) {
      this.x = x;
      this.y = y;
      this.width = width;
      this.height = height;
    }

    Rect rect() {
      return new Rect(x, y, x + width, y + height);
    }
  }

  /** Which compiled example runs, on which camera image. */
  enum Path { CAMERAX_YUV, CAMERAX_RGBA, CAMERA2 }

  /**
   * The picture the user sees, in continuous coordinates (pixel (x, y) covers [x, x + 1) x [y, y +
   * 1)): the crop turned clockwise, then mirrored left to right for a front camera.
   */
  static final class Seen {
    final Crop crop;
    final int rotation;
    final boolean front;

    Seen(Crop crop, int rotation, boolean front) {
      this.crop = crop;
      this.rotation = rotation;
      this.front = front;
    }

    int width() {
      return rotation % 180 == 0 ? crop.width : crop.height;
    }

    int height() {
      return rotation % 180 == 0 ? crop.height : crop.width;
    }

    /** A point of the seen picture back in the camera image. */
    double[] inImage(double x, double y) {
      double turnedX = front ? width() - x : x;
      double w = crop.width;
      double h = crop.height;
      // Undoes the clockwise turn, which takes (x, y) of the crop to (h - y, x) at 90, (w - x,
      // h - y) at 180 and (y, w - x) at 270.
      double[] inCrop = rotation == 90 ? new double[] {y, h - turnedX}
          : rotation == 180            ? new double[] {w - turnedX, h - y}
          : rotation == 270            ? new double[] {w - y, turnedX}
                                       : new double[] {turnedX, y};
      return new double[] {crop.x + inCrop[0], crop.y + inCrop[1]};
    }

    /**
     * The rectangle the user is shown, left, top, right, bottom in whole pixels: off the centre
     * and not square, so that a wrong turn or mirror moves it, and with sides long enough for the
     * examples' options at half scale (80 votes of the half-size copy) in the smallest crop.
     */
    int[] rectangle() {
      int left = (int) Math.round(0.08 * width());
      int top = (int) Math.round(0.1 * height());
      return new int[] {left, top, left + (int) Math.round(0.72 * width()),
          top + (int) Math.round(0.7 * height())};
    }

    /** The camera image's grey samples, with the rectangle where the user will see it. */
    byte[] grey() {
      int[] r = rectangle();
      double[] a = inImage(r[0], r[1]);
      double[] b = inImage(r[2], r[3]);
      int left = (int) Math.round(Math.min(a[0], b[0]));
      int right = (int) Math.round(Math.max(a[0], b[0]));
      int top = (int) Math.round(Math.min(a[1], b[1]));
      int bottom = (int) Math.round(Math.max(a[1], b[1]));
      byte[] grey = new byte[WIDTH * HEIGHT];
      Arrays.fill(grey, BACKGROUND);
      for (int row = top; row < bottom; row++) {
        Arrays.fill(grey, row * WIDTH + left, row * WIDTH + right, RECTANGLE);
      }
      return grey;
    }

    @Override
    public String toString() {
      return (front ? "front" : "back") + " camera, " + rotation + "°, crop " + crop;
    }
  }

  /**
   * How a preview shows a picture in a view, by the documented meaning of the scale types: the
   * FILL types scale it uniformly to cover the view, the FIT types to fit inside it; START lines
   * up the top left corners, CENTER the centres, END the bottom right corners.
   */
  static final class Placement {
    final double scale;
    final double left;
    final double top;

    Placement(String scaleType, int pictureWidth, int pictureHeight) {
      double across = (double) VIEW_WIDTH / pictureWidth;
      double down = (double) VIEW_HEIGHT / pictureHeight;
      scale = scaleType.startsWith("FILL") ? Math.max(across, down) : Math.min(across, down);
      double share = scaleType.endsWith("START") ? 0 : scaleType.endsWith("END") ? 1 : 0.5;
      left = share * (VIEW_WIDTH - scale * pictureWidth);
      top = share * (VIEW_HEIGHT - scale * pictureHeight);
    }

    double[] onView(double x, double y) {
      return new double[] {left + scale * x, top + scale * y};
    }

    double[] onPicture(double x, double y) {
      return new double[] {(x - left) / scale, (y - top) / scale};
    }
  }

  static Stream<Arguments> cases() {
    List<Arguments> cases = new ArrayList<>();
    for (Path path : Path.values()) {
      for (boolean front : new boolean[] {false, true}) {
        for (int rotation = 0; rotation < 360; rotation += 90) {
          for (Crop crop : Crop.values()) {
            for (PreviewView.ScaleType scaleType : PreviewView.ScaleType.values()) {
              cases.add(Arguments.of(path, new Seen(crop, rotation, front), scaleType.name()));
            }
          }
        }
      }
    }
    return cases.stream();
  }

  @ParameterizedTest(name = "{0}, {1}, {2}")
  @MethodSource("cases")
  void everyDrawnEndLandsOnACornerOfWhatThePreviewShows(Path path, Seen seen, String scaleType) {
    float[] drawn = path == Path.CAMERA2 ? camera2Overlay(seen, scaleType)
                                         : previewOverlay(seen, scaleType, path);
    List<String> problems = landingProblems(drawn, seen, scaleType);
    assertTrue(problems.isEmpty(), String.join("\n", problems));
  }

  /** README's analyzer and overlay on a CameraX image, as the UI thread would draw them. */
  private static float[] previewOverlay(Seen seen, String scaleType, Path path) {
    PreviewOverlay example = new PreviewOverlay();
    example.pool = pool;
    example.processor = processor;
    PreviewView preview = previewView(seen, scaleType);
    PreviewOverlay.SegmentsView overlay = new PreviewOverlay.SegmentsView(CONTEXT, preview);
    overlay.layout(0, 0, VIEW_WIDTH, VIEW_HEIGHT);
    example.overlay = overlay;
    int format = path == Path.CAMERAX_RGBA ? PixelFormat.RGBA_8888 : ImageFormat.YUV_420_888;
    FakeImages.Proxy image =
        new FakeImages.Proxy(seen.grey(), WIDTH, HEIGHT, format, seen.crop.rect(), seen.rotation);
    example.analyze(image);
    assertTrue(image.isClosed(), "analyze() left the image open");
    return drawnBy(overlay);
  }

  /** docs/detection.md's Camera2 app on an ImageReader's image. */
  private static float[] camera2Overlay(Seen seen, String scaleType) {
    Camera2Overlay example = new Camera2Overlay();
    example.processor = processor;
    example.rotationDegrees = seen.rotation;
    example.frontCamera = seen.front;
    Camera2Overlay.SegmentsOverlay overlay =
        new Camera2Overlay.SegmentsOverlay(CONTEXT, ViewMapping.ScaleType.valueOf(scaleType));
    overlay.layout(0, 0, VIEW_WIDTH, VIEW_HEIGHT);
    example.overlay = overlay;
    FakeImages.Camera2 image = new FakeImages.Camera2(seen.grey(), WIDTH, HEIGHT, seen.crop.rect());
    example.onImage(image);
    assertTrue(image.isClosed(), "onImage() left the image open");
    return drawnBy(overlay);
  }

  private static PreviewView previewView(Seen seen, String scaleType) {
    PreviewView preview = new PreviewView(CONTEXT);
    preview.setScaleType(PreviewView.ScaleType.valueOf(scaleType));
    preview.layout(0, 0, VIEW_WIDTH, VIEW_HEIGHT);
    PreviewStreams.start(
        preview, PREVIEW_FACTOR * seen.width(), PREVIEW_FACTOR * seen.height(), seen.front);
    return preview;
  }

  /** What the view draws when the UI thread asks it to: the ends of its lines, in view pixels. */
  private static float[] drawnBy(android.view.View view) {
    List<float[]> lines = new ArrayList<>();
    view.draw(new Canvas() {
      @Override
      public void drawLines(float[] pts, int offset, int count, Paint paint) {
        lines.add(Arrays.copyOfRange(pts, offset, offset + count));
      }
    });
    assertEquals(1, lines.size(), "drawLines calls");
    return lines.get(0);
  }

  /**
   * What is wrong with ends drawn on the view, or nothing: each must lie within one view pixel of
   * where the preview shows the centre of a pixel within reach of a corner of the rectangle, and
   * each corner must be reached.
   */
  private static List<String> landingProblems(float[] drawn, Seen seen, String scaleType) {
    List<String> problems = new ArrayList<>();
    if (drawn.length < 4 * 4) {
      problems.add("only " + drawn.length / 4 + " segments drawn");
      return problems;
    }
    Placement placement = new Placement(scaleType, seen.width(), seen.height());
    int[] r = seen.rectangle();
    double[][] corners = {{r[0], r[1]}, {r[2], r[1]}, {r[2], r[3]}, {r[0], r[3]}};
    boolean[] reached = new boolean[corners.length];
    for (int i = 0; i < drawn.length; i += 2) {
      double[] onPicture = placement.onPicture(drawn[i], drawn[i + 1]);
      double[] centre = {Math.floor(onPicture[0]) + 0.5, Math.floor(onPicture[1]) + 0.5};
      double[] shown = placement.onView(centre[0], centre[1]);
      double off = Math.hypot(shown[0] - drawn[i], shown[1] - drawn[i + 1]);
      int corner = -1;
      for (int c = 0; c < corners.length; c++) {
        if (Math.abs(centre[0] - corners[c][0]) <= CORNER_REACH
            && Math.abs(centre[1] - corners[c][1]) <= CORNER_REACH) {
          corner = c;
        }
      }
      if (corner < 0 || off > VIEW_TOLERANCE) {
        problems.add(String.format("end (%.2f, %.2f) on the view is picture point (%.2f, %.2f)"
                + ", %.2f view px from pixel centre (%.1f, %.1f), %s a corner of %s",
            drawn[i], drawn[i + 1], onPicture[0], onPicture[1], off, centre[0], centre[1],
            corner < 0 ? "out of reach of" : "near", Arrays.toString(r)));
      } else {
        reached[corner] = true;
      }
    }
    for (int c = 0; c < corners.length; c++) {
      if (!reached[c]) {
        problems.add("no end reaches corner " + Arrays.toString(corners[c]));
      }
    }
    return problems;
  }

  // The stand-ins' transforms on their own, against the same geometry: a point given in each
  // source space the factory's flags describe must land where the preview shows it. Without
  // setUsingCropRect(true) the factory takes the whole image for what the preview shows, which
  // is right only without a crop.
  static Stream<Arguments> transformCases() {
    List<Arguments> cases = new ArrayList<>();
    for (Crop crop : new Crop[] {Crop.NONE, Crop.TOP_LEFT, Crop.ODD_EDGES}) {
      for (boolean usingCropRect : new boolean[] {true, false}) {
        if (crop != Crop.NONE && !usingCropRect) {
          continue;
        }
        for (boolean usingRotation : new boolean[] {true, false}) {
          for (int rotation = 0; rotation < 360; rotation += 90) {
            for (boolean front : new boolean[] {false, true}) {
              cases.add(Arguments.of(new Seen(crop, rotation, front), usingCropRect, usingRotation,
                  front ? "FIT_START" : "FILL_END"));
            }
          }
        }
      }
    }
    return cases.stream();
  }

  @ParameterizedTest(name = "{0}, crop rect {1}, rotation degrees {2}, {3}")
  @MethodSource("transformCases")
  void standInTransformsPutAPointWhereThePreviewShowsIt(
      Seen seen, boolean usingCropRect, boolean usingRotation, String scaleType) {
    FakeImages.Proxy image = new FakeImages.Proxy(new byte[WIDTH * HEIGHT], WIDTH, HEIGHT,
        ImageFormat.YUV_420_888, seen.crop.rect(), seen.rotation);
    ImageProxyTransformFactory factory = new ImageProxyTransformFactory();
    factory.setUsingCropRect(usingCropRect);
    factory.setUsingRotationDegrees(usingRotation);
    // Corners and an inner point of the picture the user sees, each in the factory's source
    // space: the seen picture unmirrored, or the image's own pixels, relative to the crop's
    // corner with setUsingCropRect(true).
    double[][] seenPoints = {{0, 0}, {seen.width(), 0}, {seen.width(), seen.height()},
        {0, seen.height()}, {0.3 * seen.width(), 0.6 * seen.height()}};
    float[] points = new float[2 * seenPoints.length];
    for (int i = 0; i < seenPoints.length; i++) {
      double x = seenPoints[i][0];
      double y = seenPoints[i][1];
      double[] source = {seen.front ? seen.width() - x : x, y};
      if (!usingRotation) {
        source = seen.inImage(x, y);
        if (usingCropRect) {
          source[0] -= seen.crop.x;
          source[1] -= seen.crop.y;
        }
      }
      points[2 * i] = (float) source[0];
      points[2 * i + 1] = (float) source[1];
    }
    map(points, factory.getOutputTransform(image), previewView(seen, scaleType));
    Placement placement = new Placement(scaleType, seen.width(), seen.height());
    for (int i = 0; i < seenPoints.length; i++) {
      double[] expected = placement.onView(seenPoints[i][0], seenPoints[i][1]);
      assertEquals(expected[0], points[2 * i], 1e-2, "x of point " + i);
      assertEquals(expected[1], points[2 * i + 1], 1e-2, "y of point " + i);
    }
  }

  /** The stand-in Matrix's order of operations, inverse and radius, by the documented rules. */
  @Test
  void standInMatrixComposesAsDocumented() {
    Matrix m = new Matrix();
    m.setScale(2, 3);
    m.postTranslate(10, 20); // after the scale: (x, y) -> (2x + 10, 3y + 20)
    m.preTranslate(1, 1); // before it: (x, y) -> (2(x + 1) + 10, 3(y + 1) + 20)
    float[] p = {4, 5};
    m.mapPoints(p);
    assertEquals(20, p[0], 1e-5);
    assertEquals(38, p[1], 1e-5);

    Matrix mirror = new Matrix();
    mirror.postScale(-1, 1, 50, 0); // about x = 50
    Matrix both = new Matrix();
    both.setConcat(mirror, m); // m first, then the mirror
    float[] q = {4, 5};
    both.mapPoints(q);
    assertEquals(80, q[0], 1e-5);
    assertEquals(38, q[1], 1e-5);

    Matrix inverse = new Matrix();
    assertTrue(both.invert(inverse));
    inverse.mapPoints(q);
    assertEquals(4, q[0], 1e-4);
    assertEquals(5, q[1], 1e-4);

    float[] before = new float[9];
    inverse.getValues(before);
    Matrix singular = new Matrix();
    singular.setScale(0, 1);
    assertFalse(singular.invert(inverse));
    float[] after = new float[9];
    inverse.getValues(after);
    assertArrayEquals(before, after, "a failed invert leaves its argument alone");

    Matrix uniform = new Matrix();
    uniform.setScale(-2.5f, 2.5f);
    uniform.postTranslate(7, 9);
    assertEquals(10, uniform.mapRadius(4), 1e-5);
  }

  // The check must refuse what the old advice drew. Each case is a mapping written here the way
  // that advice did it, on the configuration where its fault shows.

  /** CameraX's transform with setUsingRotationDegrees(true), fed the unturned points. */
  @Test
  void refusesUnturnedPointsThroughTheTurnedTransform() {
    Seen seen = new Seen(Crop.NONE, 90, false);
    FakeImages.Proxy image = new FakeImages.Proxy(
        seen.grey(), WIDTH, HEIGHT, ImageFormat.YUV_420_888, seen.crop.rect(), seen.rotation);
    float[] points = found(image, Framing.WHOLE_FRAME, 0.5f);
    ImageProxyTransformFactory factory = new ImageProxyTransformFactory();
    factory.setUsingRotationDegrees(true);
    map(points, factory.getOutputTransform(image), previewView(seen, "FILL_CENTER"));
    assertFalse(landingProblems(points, seen, "FILL_CENTER").isEmpty());
  }

  /** The right transform, but the ends at their pixels' corners instead of their centres. */
  @Test
  void refusesEndsWithoutTheHalfPixel() {
    for (String scaleType : new String[] {"FIT_CENTER", "FILL_START"}) {
      Seen seen = new Seen(Crop.ODD_EDGES, 270, true);
      FakeImages.Proxy image = new FakeImages.Proxy(
          seen.grey(), WIDTH, HEIGHT, ImageFormat.YUV_420_888, seen.crop.rect(), seen.rotation);
      Crop c = seen.crop;
      float[] points = found(image, Framing.of(c.x, c.y, c.width, c.height, 270, false), 0);
      ImageProxyTransformFactory factory = new ImageProxyTransformFactory();
      factory.setUsingCropRect(true);
      factory.setUsingRotationDegrees(true);
      map(points, factory.getOutputTransform(image), previewView(seen, scaleType));
      assertFalse(landingProblems(points, seen, scaleType).isEmpty(), scaleType);
    }
  }

  /** A FILL_CENTER matrix of the whole upright frame, which ignores the ViewPort's crop. */
  @Test
  void refusesAMatrixThatIgnoresTheCrop() {
    Seen seen = new Seen(Crop.TOP_LEFT, 90, false);
    FakeImages.Proxy image = new FakeImages.Proxy(
        seen.grey(), WIDTH, HEIGHT, ImageFormat.YUV_420_888, seen.crop.rect(), seen.rotation);
    float[] points = found(image, Framing.rotated(90), 0.5f);
    float scale = Math.max(VIEW_WIDTH / (float) HEIGHT, VIEW_HEIGHT / (float) WIDTH);
    Matrix toView = new Matrix();
    toView.setScale(scale, scale);
    toView.postTranslate((VIEW_WIDTH - scale * HEIGHT) / 2, (VIEW_HEIGHT - scale * WIDTH) / 2);
    toView.mapPoints(points);
    assertFalse(landingProblems(points, seen, "FILL_CENTER").isEmpty());
  }

  /** Segments found on the image's Y plane with the framing, each coordinate plus half. */
  private static float[] found(FakeImages.Proxy image, Framing framing, float half) {
    int[] segments = new int[4 * 64];
    FakeImages.Plane y = (FakeImages.Plane) image.getPlanes()[0];
    int count = processor.findLines(WIDTH, HEIGHT, y.getBuffer(), y.getRowStride(), framing,
        LineOptions.builder().minLength(80).build(), segments, 0);
    assertTrue(count >= 4 && count <= 64, "found " + count);
    float[] points = new float[4 * count];
    for (int i = 0; i < points.length; i++) {
      points[i] = segments[i] + half;
    }
    return points;
  }

  private static void map(float[] points, OutputTransform source, PreviewView preview) {
    new CoordinateTransform(source, preview.getOutputTransform()).mapPoints(points);
  }
}
