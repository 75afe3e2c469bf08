package com.kestrin.vistaloom.demo;

import java.awt.Color;
import java.awt.Font;
import java.awt.FontMetrics;
import java.awt.Graphics2D;
import java.awt.RenderingHints;
import java.awt.image.BufferedImage;
import java.util.ArrayList;
import java.util.List;

/** The input and the results side by side, each under its label. */
final class Overview {
  /** One picture of the row and its label. */
  static final class Panel {
    final BufferedImage image;
    final String label;

    Panel(BufferedImage image, String label) {
      this.image = image;
      this.label = label;
    }
  }

  private static final int MAX_PANEL_WIDTH = 640;
  private static final int MAX_PANEL_HEIGHT = 480;
  private static final int LINE_HEIGHT = 22;
  private static final int LABEL_PADDING = 6;
  private static final int GAP = 8;
  private static final Color BACKGROUND = new Color(32, 32, 32);

  private Overview() {}

  /**
   * Draws the row: every panel at the height the first one is shown at, each as wide as its own
   * shape makes it, under its label, wrapped to the panel's width. Labels need a font; without one
   * (a machine with no fonts installed) the row is drawn unlabelled and {@code labelled} is false.
   */
  static Result compose(List<Panel> panels) {
    BufferedImage first = panels.get(0).image;
    double scale = Math.min(
        MAX_PANEL_WIDTH / (double) first.getWidth(), MAX_PANEL_HEIGHT / (double) first.getHeight());
    // Small pictures are enlarged by a whole factor, pixel by pixel, so that nothing is invented.
    scale = scale >= 1 ? Math.floor(scale) : scale;
    int panelHeight = Math.max(1, (int) Math.round(first.getHeight() * scale));
    int[] widths = new int[panels.size()];
    int width = GAP;
    for (int i = 0; i < widths.length; i++) {
      BufferedImage image = panels.get(i).image;
      widths[i] = Math.max(
          1, (int) Math.round(image.getWidth() * (double) panelHeight / image.getHeight()));
      width += widths[i] + GAP;
    }
    List<List<String>> labels = wrapped(panels, widths);
    int lines = 1;
    for (List<String> label : labels) {
      lines = Math.max(lines, label.size());
    }
    int labelHeight = lines * LINE_HEIGHT + LABEL_PADDING;
    int height = labelHeight + panelHeight + GAP;

    BufferedImage row = new BufferedImage(width, height, BufferedImage.TYPE_INT_RGB);
    Graphics2D g = row.createGraphics();
    boolean labelled = labels.size() == panels.size();
    try {
      g.setColor(BACKGROUND);
      g.fillRect(0, 0, width, height);
      int x = GAP;
      for (int i = 0; i < panels.size(); i++) {
        BufferedImage image = panels.get(i).image;
        if (image.getHeight() > panelHeight) {
          image = Shrink.toSize(image, widths[i], panelHeight);
        }
        g.drawImage(image, x, labelHeight, widths[i], panelHeight, null);
        if (labelled) {
          labelled = drawLabel(g, labels.get(i), x);
        }
        x += widths[i] + GAP;
      }
    } finally {
      g.dispose();
    }
    return new Result(row, labelled);
  }

  /**
   * Each panel's label broken into lines that fit its width, at spaces; a word too long for a line
   * is cut. An empty list if no font can be had.
   */
  private static List<List<String>> wrapped(List<Panel> panels, int[] widths) {
    List<List<String>> labels = new ArrayList<>();
    Graphics2D g = new BufferedImage(1, 1, BufferedImage.TYPE_INT_RGB).createGraphics();
    try {
      FontMetrics metrics = g.getFontMetrics(font());
      for (int i = 0; i < panels.size(); i++) {
        labels.add(lines(panels.get(i).label, metrics, widths[i] - 2));
      }
      return labels;
    } catch (VirtualMachineError e) {
      throw e;
    } catch (RuntimeException | Error e) {
      // The JDK reports a machine without fonts as an unchecked exception or a plain Error from
      // deep inside its font manager; the pictures are still worth writing.
      return List.of();
    } finally {
      g.dispose();
    }
  }

  private static List<String> lines(String label, FontMetrics metrics, int width) {
    List<String> lines = new ArrayList<>();
    String line = "";
    for (String word : label.split(" ")) {
      String longer = line.isEmpty() ? word : line + " " + word;
      if (line.isEmpty() || metrics.stringWidth(longer) <= width) {
        line = longer;
      } else {
        lines.add(line);
        line = word;
      }
    }
    lines.add(line);
    for (int i = 0; i < lines.size(); i++) {
      String text = lines.get(i);
      while (text.length() > 1 && metrics.stringWidth(text) > width) {
        text = text.substring(0, text.length() - 1);
      }
      lines.set(i, text);
    }
    return lines;
  }

  /** The composed row and whether its labels could be drawn. */
  static final class Result {
    final BufferedImage image;
    final boolean labelled;

    Result(BufferedImage image, boolean labelled) {
      this.image = image;
      this.labelled = labelled;
    }
  }

  // Made where a missing font can be caught, not when the class loads.
  private static Font font() {
    return new Font(Font.SANS_SERIF, Font.BOLD, 16);
  }

  /** Draws the label's lines; false if the font fails after all. */
  private static boolean drawLabel(Graphics2D g, List<String> lines, int x) {
    try {
      g.setRenderingHint(
          RenderingHints.KEY_TEXT_ANTIALIASING, RenderingHints.VALUE_TEXT_ANTIALIAS_ON);
      g.setFont(font());
      FontMetrics metrics = g.getFontMetrics();
      g.setColor(Color.WHITE);
      for (int i = 0; i < lines.size(); i++) {
        int baseline = i * LINE_HEIGHT
            + (LINE_HEIGHT + metrics.getAscent() - metrics.getDescent()) / 2 + LABEL_PADDING / 2;
        g.drawString(lines.get(i), x + 2, baseline);
      }
      return true;
    } catch (VirtualMachineError e) {
      throw e;
    } catch (RuntimeException | Error e) {
      return false;
    }
  }
}
