package com.kestrin.vistaloom.demo;

import com.kestrin.vistaloom.Framing;

/** What each panel of the overview shows, in words, as the panels' labels say it. */
final class Labels {
  private Labels() {}

  /**
   * The shown picture of a frame: the frame's size, the crop if there is one, the turn and mirror
   * and the size that results, e.g. "frame 600×400, shown turned 90° as 400×600".
   */
  static String shown(int frameWidth, int frameHeight, Framing framing) {
    StringBuilder label = new StringBuilder("frame ").append(size(frameWidth, frameHeight));
    if (framing.hasCrop()) {
      label.append(", crop ")
          .append(size(framing.cropWidth(), framing.cropHeight()))
          .append(" at ")
          .append(framing.cropX())
          .append(',')
          .append(framing.cropY());
    }
    label.append(", shown ");
    int rotation = framing.rotationDegrees();
    if (rotation != 0) {
      label.append("turned ").append(rotation).append("° ");
    }
    if (framing.isMirrored()) {
      label.append(rotation != 0 ? "and mirrored " : "mirrored ");
    }
    return label.append("as ")
        .append(size(framing.shownWidth(frameWidth, frameHeight),
            framing.shownHeight(frameWidth, frameHeight)))
        .toString();
  }

  /** A pipeline's picture, which the library drew on the shown picture, and its median time. */
  static String mode(Mode mode, String millis) {
    return mode.caption() + ", " + millis + " ms";
  }

  /** The data panel: what the detectors returned as numbers, drawn by Java on the shown picture. */
  static String data(Detections found) {
    return "findLines, findCircles as data: " + found.counts();
  }

  /**
   * The phone panel: the view's size and scale type, the camera, and which side mirrors the
   * picture, e.g. "phone view 1080×2340, FILL_CENTER, front camera, mirrored by the view".
   */
  static String phone(PhoneView view, boolean framingMirrored) {
    String label = "phone view " + size(view.width, view.height) + ", " + view.scaleType + ", "
        + (view.front ? "front" : "back") + " camera";
    if (view.front) {
      return label + (framingMirrored ? ", mirrored by the framing" : ", mirrored by the view");
    }
    return framingMirrored ? label + ", the framing's mirror undone by the view" : label;
  }

  static String size(int width, int height) {
    return width + "×" + height;
  }
}
