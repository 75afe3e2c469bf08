package com.kestrin.vistaloom.bench;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Paths;
import java.util.Locale;

/**
 * What the benchmark found: readable lines on standard output as it goes, and one tab-separated
 * record per result for scripts/bench.sh to put into its table.
 */
final class Report {
  private final StringBuilder records = new StringBuilder();

  void say(String format, Object... args) {
    System.out.println(String.format(Locale.ROOT, format, args));
    System.out.flush();
  }

  void record(Object... fields) {
    for (int i = 0; i < fields.length; i++) {
      if (i > 0) {
        records.append('\t');
      }
      Object field = fields[i];
      records.append(
          field instanceof Double ? String.format(Locale.ROOT, "%.4f", (Double) field) : field);
    }
    records.append('\n');
  }

  void writeRecords(String path) throws IOException {
    Files.write(Paths.get(path), records.toString().getBytes(StandardCharsets.UTF_8));
  }
}
