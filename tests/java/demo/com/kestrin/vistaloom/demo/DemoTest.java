package com.kestrin.vistaloom.demo;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.kestrin.vistaloom.CircleOptions;
import com.kestrin.vistaloom.Framing;
import com.kestrin.vistaloom.LineOptions;
import com.kestrin.vistaloom.testing.NativeTestSupport;
import java.awt.image.BufferedImage;
import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.PrintStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.stream.Stream;
import javax.imageio.ImageIO;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;
import org.junit.jupiter.params.provider.ValueSource;

class DemoTest {
  private static final byte[] OVERLAY_BGR = {(byte) 255, (byte) 255, 0};
  private static final byte[] SHADOW_BGR = {0, 0, 0};

  @TempDir Path dir;
  private Path out;
  private Path shapes;

  /** What one run printed and returned. */
  private static final class Outcome {
    final int status;
    final String out;
    final String err;

    Outcome(int status, String out, String err) {
      this.status = status;
      this.out = out;
      this.err = err;
    }
  }

  @BeforeEach
  void writePictures() throws IOException {
    out = dir.resolve("pictures");
    // Odd sides: the frame is cropped to 320x240.
    shapes = TestPictures.writePng(dir.resolve("shapes.png"), TestPictures.shapes(321, 241));
    Files.writeString(dir.resolve("notes.png"), "not a picture\n");
    TestPictures.writePng(
        dir.resolve("dot.png"), new BufferedImage(1, 1, BufferedImage.TYPE_INT_RGB));
  }

  private Outcome run(String... args) {
    ByteArrayOutputStream stdout = new ByteArrayOutputStream();
    ByteArrayOutputStream stderr = new ByteArrayOutputStream();
    int status = Demo.run(args, new PrintStream(stdout, true, StandardCharsets.UTF_8),
        new PrintStream(stderr, true, StandardCharsets.UTF_8));
    return new Outcome(
        status, stdout.toString(StandardCharsets.UTF_8), stderr.toString(StandardCharsets.UTF_8));
  }

  private BufferedImage written(String name) throws IOException {
    Path file = out.resolve(name);
    assertTrue(Files.isRegularFile(file), name + " was not written");
    return ImageIO.read(file.toFile());
  }

  @Test
  void writesTheFourPicturesOfAFrameAndTimesEachMode() throws IOException {
    Outcome run = run("--out", out.toString(), "--repeat", "3", shapes.toString());
    assertEquals(0, run.status, run.err);
    assertEquals("", run.err);
    assertTrue(run.out.contains("(320x240, cropped from 321x241)"), run.out);

    BufferedImage picture = TestPictures.shapes(321, 241).getSubimage(0, 0, 320, 240);
    byte[] nv21 = Frames.toNV21(picture);
    byte[] edges = new byte[320 * 240];
    System.arraycopy(nv21, 0, edges, 0, edges.length);
    edges = NativeTestSupport.canny(edges, 320, 240, 10, 100, 3, false);
    byte[] input = NativeTestSupport.nv21ToBgr(nv21, 320, 240);

    byte[] canny = TestPictures.bgr(written("shapes-canny.png"));
    int edgePixels = 0;
    for (int i = 0; i < edges.length; i++) {
      edgePixels += edges[i] != 0 ? 1 : 0;
      for (int c = 0; c < 3; c++) {
        assertEquals(edges[i], canny[3 * i + c], "edge view at pixel " + i);
      }
    }
    assertTrue(edgePixels > 100, "the picture must have edges to find");

    // The overlays only ever draw marks and shadows over the frame as the pool decoded it.
    for (String mode : List.of("lines", "circles")) {
      byte[] overlay = TestPictures.bgr(written("shapes-" + mode + ".png"));
      assertEquals(input.length, overlay.length);
      for (int i = 0; i < input.length; i += 3) {
        assertTrue(samePixel(overlay, i, input, i) || samePixel(overlay, i, OVERLAY_BGR, 0)
                || samePixel(overlay, i, SHADOW_BGR, 0),
            mode + " at pixel " + i / 3);
      }
    }

    BufferedImage overview = written("shapes-overview.png");
    assertTrue(overview.getWidth() >= 4 * 320 && overview.getHeight() >= 240);
    for (String mode : List.of("canny", "lines", "circles")) {
      String row = "(?s).*\\n  " + mode + " +320x240 +[0-9.]+ +[0-9.]+ +[0-9.]+\\n.*";
      assertTrue(run.out.matches(row), run.out);
    }
  }

  @Test
  void rotationTurnsEveryPictureClockwise() throws IOException {
    Path turned = dir.resolve("turned");
    for (String degrees : List.of("0", "90", "180", "270")) {
      Path folder = turned.resolve(degrees);
      Outcome run =
          run("--out", folder.toString(), "--repeat", "1", "--rotate", degrees, shapes.toString());
      assertEquals(0, run.status, run.err);
    }
    for (String name : List.of("shapes-canny.png", "shapes-lines.png", "shapes-circles.png")) {
      BufferedImage upright = ImageIO.read(turned.resolve("0").resolve(name).toFile());
      for (int degrees : new int[] {90, 180, 270}) {
        BufferedImage image =
            ImageIO.read(turned.resolve(Integer.toString(degrees)).resolve(name).toFile());
        boolean sideways = degrees != 180;
        assertEquals(sideways ? upright.getHeight() : upright.getWidth(), image.getWidth());
        assertEquals(sideways ? upright.getWidth() : upright.getHeight(), image.getHeight());
        int w = upright.getWidth();
        int h = upright.getHeight();
        for (int y = 0; y < h; y++) {
          for (int x = 0; x < w; x++) {
            // Clockwise: the source's left column becomes the top row, read bottom to top.
            int tx = degrees == 90 ? h - 1 - y : degrees == 180 ? w - 1 - x : y;
            int ty = degrees == 90 ? x : degrees == 180 ? h - 1 - y : w - 1 - x;
            assertEquals(upright.getRGB(x, y), image.getRGB(tx, ty),
                name + " turned " + degrees + " at " + x + "," + y);
          }
        }
      }
    }
  }

  private static boolean samePixel(byte[] a, int i, byte[] b, int j) {
    return a[i] == b[j] && a[i + 1] == b[j + 1] && a[i + 2] == b[j + 2];
  }

  @Test
  void withoutPicturesTheOverlaysMarkEveryBarAndDiscOfTheBuiltInScene() throws IOException {
    Outcome run = run("--out", out.toString(), "--repeat", "1", "--modes", "lines,circles");
    assertEquals(0, run.status, run.err);
    assertFalse(Files.exists(out.resolve("scene-canny.png")));
    assertFalse(run.out.matches("(?s).*\\n  canny .*"), run.out);
    written("scene-overview.png");

    BufferedImage lines = written("scene-lines.png");
    assertEquals(Scene.WIDTH, lines.getWidth());
    assertEquals(Scene.HEIGHT, lines.getHeight());
    // Each bar's outline is stroked 8 pixels either side of its middle.
    for (double[] bar : Scene.BARS) {
      assertTrue(overlayNear(lines, (int) bar[0], (int) bar[1], 12), "no stroke at " + bar[0]);
    }
    // Each disc has a dot at its centre and a ring along its edge.
    BufferedImage circles = written("scene-circles.png");
    for (int[] disc : Scene.DISCS) {
      assertTrue(overlayNear(circles, disc[0], disc[1], 4), "no dot on disc at " + disc[0]);
      assertTrue(overlayNear(circles, disc[0] + disc[2], disc[1], 4), "no ring at " + disc[0]);
    }
  }

  // The data panel draws findLines' and findCircles' numbers with Java 2D, whose strokes are not
  // OpenCV's pixel for pixel (caps, diagonal steps, ring outlines): nearly every pixel either side
  // marks must have a pixel that the other marks next to it, on the same upright picture.
  @ParameterizedTest
  @ValueSource(strings = {"0", "90", "270", "90 --mirror"})
  void theDataPanelMarksWhatTheOverlaysMark(String degrees) throws IOException {
    List<String> args = new ArrayList<>(
        List.of("--out", out.toString(), "--repeat", "1", "--modes", "lines,circles", "--rotate"));
    args.addAll(List.of(degrees.split(" ")));
    Outcome run = run(args.toArray(new String[0]));
    assertEquals(0, run.status, run.err);
    assertTrue(run.out.matches("(?s).*\\n  as data: [1-9][0-9]* segments, [1-9][0-9]* circles.*"),
        run.out);
    BufferedImage lines = written("scene-lines.png");
    BufferedImage circles = written("scene-circles.png");
    BufferedImage data = written("scene-data.png");
    assertEquals(lines.getWidth(), data.getWidth());
    assertEquals(lines.getHeight(), data.getHeight());
    int width = data.getWidth();
    int height = data.getHeight();
    boolean[] overlay = new boolean[width * height];
    boolean[] drawn = new boolean[width * height];
    for (int y = 0; y < height; y++) {
      for (int x = 0; x < width; x++) {
        overlay[y * width + x] = marked(lines, x, y) || marked(circles, x, y);
        drawn[y * width + x] = marked(data, x, y);
      }
    }
    double[] near = {
        nearlyCovered(drawn, overlay, width, height), nearlyCovered(overlay, drawn, width, height)};
    assertTrue(near[0] > 0.97 && near[1] > 0.97,
        degrees + " degrees: drawn near the overlay " + near[0] + ", the overlay near drawn "
            + near[1]);
  }

  /** The share of marked pixels of `of` that have one of `by` within a pixel. */
  private static double nearlyCovered(boolean[] of, boolean[] by, int width, int height) {
    int marked = 0;
    int covered = 0;
    for (int y = 1; y < height - 1; y++) {
      for (int x = 1; x < width - 1; x++) {
        if (!of[y * width + x]) {
          continue;
        }
        marked++;
        boolean near = false;
        for (int dy = -1; dy <= 1 && !near; dy++) {
          for (int dx = -1; dx <= 1 && !near; dx++) {
            near = by[(y + dy) * width + x + dx];
          }
        }
        covered += near ? 1 : 0;
      }
    }
    assertTrue(marked > 1000, "the scene must have marks: " + marked);
    return (double) covered / marked;
  }

  /** Whether the pixel is in the overlays' colour or their shadows' black. */
  private static boolean marked(BufferedImage image, int x, int y) {
    int rgb = image.getRGB(x, y) & 0xffffff;
    return rgb == 0x00ffff || rgb == 0;
  }

  /** Whether a pixel in the overlay colour lies within {@code reach} of (x, y). */
  private static boolean overlayNear(BufferedImage image, int x, int y, int reach) {
    for (int dy = -reach; dy <= reach; dy++) {
      for (int dx = -reach; dx <= reach; dx++) {
        if ((image.getRGB(x + dx, y + dy) & 0xffffff) == 0x00ffff) {
          return true;
        }
      }
    }
    return false;
  }

  /**
   * The same framing twice, the second time with a radius window that holds the big disc alone
   * and a shortest length beyond the bar: the options reach the detectors, and their results land
   * in the shown picture, which turned by 90 and then mirrored is the crop transposed.
   */
  @Test
  void theCommandLinesOptionsAndFramingReachTheDetectors() throws IOException {
    Path picture = TestPictures.writePng(dir.resolve("discs.png"), TestPictures.barAndDiscs());
    List<String> framing = List.of("--crop", "16,8,600,440", "--rotate", "90", "--mirror");
    List<String> tuning = List.of("--circle-radii", "70,90", "--line-min-length", "400");
    Framing shown = Framing.of(16, 8, 600, 440, 90, true);
    for (boolean tuned : new boolean[] {false, true}) {
      List<String> args = new ArrayList<>(List.of("--out", out.toString(), "--repeat", "1",
          "--modes", "lines,circles", picture.toString()));
      args.addAll(framing);
      if (tuned) {
        args.addAll(tuning);
      }
      Outcome run = run(args.toArray(new String[0]));
      assertEquals(0, run.status, run.err);
      LineOptions lines =
          tuned ? LineOptions.builder().minLength(400).build() : LineOptions.DEFAULTS;
      CircleOptions circles =
          tuned ? CircleOptions.builder().radii(70, 90).build() : CircleOptions.DEFAULTS;
      assertTrue(run.out.startsWith(
                     "framing: " + shown + "\nlines:   " + lines + "\ncircles: " + circles + "\n"),
          run.out);
      assertTrue(run.out.contains("(640x480, shown 440x600)"), run.out);
      String found = tuned ? "0 segments, 1 circles" : "[1-9][0-9]* segments, 2 circles";
      assertTrue(run.out.matches("(?s).*\n  as data: " + found + ",.*"), run.out);

      BufferedImage data = written("discs-data.png");
      assertEquals(440, data.getWidth());
      assertEquals(600, data.getHeight());
      for (String mode : List.of("lines", "circles")) {
        BufferedImage image = written("discs-" + mode + ".png");
        assertEquals(440, image.getWidth(), mode);
        assertEquals(600, image.getHeight(), mode);
      }
      for (int[] disc : new int[][] {TestPictures.BIG_DISC, TestPictures.SMALL_DISC}) {
        // The region's (x, y) is the shown picture's (y, x).
        int x = disc[1] - 8;
        int y = disc[0] - 16;
        boolean expected = !tuned || disc == TestPictures.BIG_DISC;
        assertEquals(expected, overlayNear(data, x, y, 4), "dot at " + x + "," + y);
        assertEquals(expected, overlayNear(data, x + disc[2], y, 4), "ring at " + x + "," + y);
      }
    }
  }

  @Test
  void aBadPictureIsReportedAndTheOthersAreStillProcessed() throws IOException {
    String missing = dir.resolve("missing.png").toString();
    Outcome run = run("--out", out.toString(), "--repeat", "1", missing, shapes.toString());
    assertEquals(1, run.status);
    assertEquals("demo: " + missing + ": no such file\n", run.err);
    assertTrue(run.out.contains("[1/2] " + missing), run.out);
    assertTrue(run.out.contains("[2/2] " + shapes), run.out);
    for (String mode : List.of("canny", "lines", "circles", "overview")) {
      written("shapes-" + mode + ".png");
    }
  }

  @Test
  void picturesWithTheSameNameDoNotOverwriteEachOther() throws IOException {
    Path other = Files.createDirectory(dir.resolve("other"));
    Path second = TestPictures.writePng(other.resolve("shapes.png"), TestPictures.shapes(64, 48));
    Outcome run = run("--out", out.toString(), "--repeat", "1", "--modes", "canny",
        shapes.toString(), second.toString());
    assertEquals(0, run.status, run.err);
    assertEquals(320, written("shapes-canny.png").getWidth());
    assertEquals(64, written("shapes-2-canny.png").getWidth());
  }

  static Stream<Arguments> badRuns() {
    return Stream.of(
        Arguments.of(1, "{dir}/missing.png: no such file", List.of("{dir}/missing.png")),
        Arguments.of(
            1, "{dir}/notes.png: not a PNG, JPEG or BMP image", List.of("{dir}/notes.png")),
        Arguments.of(1, "{dir}: is a folder, not an image", List.of("{dir}")),
        Arguments.of(1, "{dir}/dot.png: too small (1x1)", List.of("{dir}/dot.png")),
        Arguments.of(2, "unknown mode 'edges'", List.of("--modes", "canny,edges", "{shapes}")),
        Arguments.of(2, "unknown option '--colour'", List.of("--colour", "{shapes}")),
        Arguments.of(2, "--repeat needs a whole number", List.of("--repeat", "0", "{shapes}")),
        Arguments.of(2, "--rotate needs 0, 90, 180 or 270", List.of("--rotate", "45", "{shapes}")),
        Arguments.of(2, "--line-votes 0: LineOptions.votes must be at least 1, got 0",
            List.of("--line-votes", "0", "{shapes}")),
        Arguments.of(1,
            "{dir}/shapes.png: Framing crop (x 300, y 0, 40x40) does not lie inside the 320x240"
                + " frame",
            List.of("--crop", "300,0,40,40", "{shapes}")),
        Arguments.of(2, "--out needs a value", List.of("{shapes}", "--out")),
        Arguments.of(2, "cannot write to output folder {dir}/notes.png/pictures: ",
            List.of("--out", "{dir}/notes.png/pictures", "{shapes}")),
        Arguments.of(2,
            "cannot write to output folder {dir}/notes.png: a file of that name is in the way",
            List.of("--out", "{dir}/notes.png", "{shapes}")));
  }

  @ParameterizedTest
  @MethodSource("badRuns")
  void badInputGetsOneLineAndANonZeroStatus(int status, String message, List<String> args) {
    List<String> expanded = new ArrayList<>(List.of("--out", out.toString(), "--repeat", "1"));
    for (String arg : args) {
      expanded.add(arg.replace("{dir}", dir.toString()).replace("{shapes}", shapes.toString()));
    }
    Outcome run = run(expanded.toArray(new String[0]));
    assertEquals(status, run.status, run.err);
    String line = run.err.strip();
    assertFalse(line.contains("\n"), "more than one line:\n" + run.err);
    assertTrue(line.startsWith("demo: "), run.err);
    assertTrue(line.contains(message.replace("{dir}", dir.toString())), run.err);
    assertFalse(line.contains("Exception"), run.err);
  }

  @Test
  void helpShowsTheUsage() {
    Outcome run = run("--modes", "canny", "--help");
    assertEquals(0, run.status);
    assertTrue(run.out.startsWith("Usage: scripts/demo.sh [OPTIONS] [IMAGE ...]"), run.out);
  }
}
