package com.kestrin.vistaloom.demo;

import java.awt.image.BufferedImage;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import javax.imageio.ImageIO;

/** A picture to run the pipelines on: a file the user named, or the built-in scene. */
final class Picture {
  /** How the picture is named in messages. */
  final String label;

  /** The stem of its output files. */
  final String name;

  private final Path file;

  private Picture(String label, String name, Path file) {
    this.label = label;
    this.name = name;
    this.file = file;
  }

  static Picture builtInScene() {
    return new Picture("built-in scene", "scene", null);
  }

  static Picture file(String path) {
    Path file = Paths.get(path);
    Path fileName = file.getFileName();
    String stem = fileName == null ? "image" : fileName.toString();
    int dot = stem.lastIndexOf('.');
    if (dot > 0) {
      stem = stem.substring(0, dot);
    }
    return new Picture(path, stem, file);
  }

  Picture renamed(String newName) {
    return new Picture(label, newName, file);
  }

  /** Decodes the picture; every way a file can fail becomes one line for the user. */
  BufferedImage load() throws DemoException {
    if (file == null) {
      return Scene.draw();
    }
    if (!Files.exists(file)) {
      throw new DemoException(label + ": no such file");
    }
    if (Files.isDirectory(file)) {
      throw new DemoException(label + ": is a folder, not an image");
    }
    if (!Files.isReadable(file)) {
      throw new DemoException(label + ": cannot be read (permission denied)");
    }
    BufferedImage image;
    try {
      image = ImageIO.read(file.toFile());
    } catch (IOException | RuntimeException e) {
      throw new DemoException(label + ": cannot be decoded (" + Demo.oneLine(e) + ")");
    }
    if (image == null) {
      throw new DemoException(label + ": not a PNG, JPEG or BMP image");
    }
    return image;
  }
}
