package com.kestrin.vistaloom.demo;

import java.awt.Color;
import java.awt.Font;
import java.awt.FontMetrics;
import java.awt.Graphics2D;
import java.awt.RenderingHints;
import java.awt.image.BufferedImage;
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
  private static final int LABEL_HEIGHT = 34;
  private static final int GAP = 8;
  private static final Color BACKGROUND = new Color(32, 32, 32);

  private Overview() {}

  /**
   * Draws the row. Labels need a font; without one (a machine with no fonts installed) the row is
   * drawn unlabelled and {@code labelled} is false.
   */
  static Result compose(List<Panel> panels) {
    BufferedImage first = panels.get(0).image;
    double scale = Math.min(
        MAX_PANEL_WIDTH / (double) first.getWidth(), MAX_PANEL_HEIGHT / (double) first.getHeight());
    // Small pictures are enlarged by a whole factor, pixel by pixel, so that nothing is invented.
    scale = scale >= 1 ? Math.floor(scale) : scale;
    int panelWidth = Math.max(1, (int) Math.round(first.getWidth() * scale));
    int panelHeight = Math.max(1, (int) Math.round(first.getHeight() * scale));
    int width = panels.size() * panelWidth + (panels.size() + 1) * GAP;
    int height = LABEL_HEIGHT + panelHeight + GAP;

    BufferedImage row = new BufferedImage(width, height, BufferedImage.TYPE_INT_RGB);
    Graphics2D g = row.createGraphics();
    boolean labelled = true;
    try {
      g.setColor(BACKGROUND);
      g.fillRect(0, 0, width, height);
      for (int i = 0; i < panels.size(); i++) {
        int x = GAP + i * (panelWidth + GAP);
        BufferedImage image = panels.get(i).image;
        if (scale < 1) {
          image = Shrink.toSize(image, panelWidth, panelHeight);
        }
        g.drawImage(image, x, LABEL_HEIGHT, panelWidth, panelHeight, null);
      }
      try {
        for (int i = 0; i < panels.size(); i++) {
          drawLabel(g, panels.get(i).label, GAP + i * (panelWidth + GAP), panelWidth);
        }
      } catch (VirtualMachineError e) {
        throw e;
      } catch (RuntimeException | Error e) {
        // The JDK reports a machine without fonts as an unchecked exception or a plain Error from
        // deep inside its font manager; the pictures are still worth writing.
        labelled = false;
      }
    } finally {
      g.dispose();
    }
    return new Result(row, labelled);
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

  private static void drawLabel(Graphics2D g, String label, int x, int panelWidth) {
    g.setRenderingHint(
        RenderingHints.KEY_TEXT_ANTIALIASING, RenderingHints.VALUE_TEXT_ANTIALIAS_ON);
    g.setFont(new Font(Font.SANS_SERIF, Font.BOLD, 18));
    FontMetrics metrics = g.getFontMetrics();
    String text = label;
    while (text.length() > 1 && metrics.stringWidth(text) > panelWidth) {
      text = text.substring(0, text.length() - 1);
    }
    g.setColor(Color.WHITE);
    g.drawString(text, x + 2, (LABEL_HEIGHT + metrics.getAscent() - metrics.getDescent()) / 2);
  }
}
