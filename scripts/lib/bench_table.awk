# Turns the two benchmarks' results into the Markdown tables that scripts/bench.sh prints. Files
# named *.csv are the C++ benchmark's (--benchmark_out_format=csv, aggregates only; Google
# Benchmark's CSV needs the same counters in every row of a file, so the paired runs come in a file
# of their own); any other file holds the Java benchmark's tab-separated records (--records).
# C++ times and the library / direct ratio come from the paired benchmarks (alternate calls,
# medians per repetition, then the median over repetitions); allocations from the separate runs of
# each variant. The Java ratio is the median over rounds of alternate calls.

FNR == 1 {
  csv = FILENAME ~ /\.csv$/
  in_csv = 0
}

csv && /^name,/ {
  n = split($0, head, ",")
  for (i = 1; i <= n; i++) {
    gsub(/"/, "", head[i])
    column[head[i]] = i
  }
  in_csv = 1
  next
}

# A row's name is mode/size/variant[/min_time:S]/real_time[_statistic]; without repetitions there
# is no statistic and the single run stands for the median.
csv && in_csv {
  split($0, field, ",")
  name = field[1]
  gsub(/"/, "", name)
  parts = split(name, part, "/")
  statistic = part[parts]
  if (statistic !~ /^real_time/) statistic = ""
  sub(/^real_time_?/, "", statistic)
  if (statistic == "") statistic = "median"
  key = part[1] SUBSEP part[2] SUBSEP part[3]
  seen[key] = 1
  value[key, statistic, "time_ns"] = nanos(field[column["real_time"]], field[column["time_unit"]])
  for (c in column) {
    if (c ~ /^(allocs|library_us|direct_us|ratio|label)$/) value[key, statistic, c] = field[column[c]]
  }
  next
}

!csv {
  split($0, field, "\t")
  if (field[1] == "peer") {
    key = field[2] SUBSEP field[3]
    java_library[key] = field[4] / 1e6
    java_peer[key] = field[5] / 1e6
    java_same[key] = field[6]
    java_ratio[key] = field[7]
    java_low[key] = field[8]
    java_high[key] = field[9]
  } else if (field[1] == "frame") {
    # mode, size/stride, OpenCV threads, library ns, peer ns, same, ratio, low, high, Java bytes
    # (library, peer), large native allocations (library, peer), JNI calls (library, peer)
    key = field[2] SUBSEP field[3] SUBSEP field[4]
    note_frame_case(field[3], field[4])
    for (i = 5; i <= 16; i++) frame[key, i - 1] = field[i]
  } else if (field[1] == "floor") {
    # size/stride, OpenCV threads, ns of: memcpy in, memcpy out, packing, NV21 to BGR, turn at 90
    note_frame_case(field[2], field[3])
    for (i = 4; i <= 8; i++) floor_part[field[2], field[3], i - 3] = field[i]
  } else if (field[1] == "stream") {
    # side, mode, size/stride, OpenCV threads, frames, p50, p99, max (ns), collections, their ms,
    # Java bytes, resident growth (KiB)
    if (!(field[4] in stream_size_seen)) {
      stream_size_seen[field[4]] = 1
      stream_sizes[++stream_size_count] = field[4]
    }
    for (i = 6; i <= 13; i++) stream[field[2], field[3], field[4], field[5], i] = field[i]
  } else if (field[1] == "data") {
    # mode, size/stride, as data ns, peer ns, ratio, low, high, pixel path ns, ratio, low, high,
    # Java bytes per frame, colour conversions per frame
    key = field[2] SUBSEP field[3]
    if (!(field[3] in data_size_seen)) {
      data_size_seen[field[3]] = 1
      data_sizes[++data_size_count] = field[3]
    }
    for (i = 4; i <= 14; i++) data[key, i] = field[i]
  } else if (field[1] == "plane" || field[1] == "region") {
    # mode, size/stride, OpenCV threads, library ns (the region's for "region"), peer ns (the whole
    # frame's), ratio, low, high, target, Java bytes per frame, colour conversions per frame; and
    # for "region" the region as WxH+X+Y
    kind = field[1]
    key = kind SUBSEP field[2] SUBSEP field[3] SUBSEP field[4]
    note_frame_case(field[3], field[4])
    for (i = 5; i <= 14; i++) plane[key, i] = field[i]
  } else if (field[1] == "jni") {
    jni[field[2]] = field[3]
  } else if (field[1] == "throughput") {
    fps[field[2], field[4]] = field[5]
  }
}

function note_frame_case(size, threads) {
  if (!(size in frame_size_seen)) {
    frame_size_seen[size] = 1
    frame_sizes[++frame_size_count] = size
  }
  if (!(threads in frame_threads_seen)) {
    frame_threads_seen[threads] = 1
    frame_threads[++frame_thread_count] = threads
  }
}

# As PlaneAsDataBench.verdict: the median of the rounds' ratios at or below the target.
function verdict(ratio, target) {
  return ratio + 0 <= target + 0 ? "met" : "missed"
}

function nanos(time, unit) {
  if (unit == "ns") return time
  if (unit == "us") return time * 1e3
  if (unit == "ms") return time * 1e6
  return time * 1e9
}

function count(v) {
  return v == "" ? "?" : sprintf("%.0f", v)
}

END {
  split("edge lines circles", modes, " ")
  split("640x480 1280x720 1920x1080", sizes, " ")

  print "| Mode | Size | Direct C++ (ms) | Library C++ (ms) | Library / direct (spread) | " \
        "Allocations per call, library / direct | OpenCV-Java (ms) | Library from Java (ms) | " \
        "Library / OpenCV-Java (range) |"
  print "|---|---|---:|---:|---:|---:|---:|---:|---:|"
  for (m = 1; m <= 3; m++) {
    for (s = 1; s <= 3; s++) {
      mode = modes[m]; size = sizes[s]
      paired = mode SUBSEP size SUBSEP "paired"
      lib = mode SUBSEP size SUBSEP "library"
      dir = mode SUBSEP size SUBSEP "direct"
      if (!(paired in seen)) continue
      ratio = value[paired, "median", "ratio"]
      spread = "—"
      if (value[paired, "mean", "ratio"] > 0) {
        spread = sprintf("±%.1f %%", 100 * value[paired, "stddev", "ratio"] / value[paired, "mean", "ratio"])
      }
      all_direct++
      if (ratio <= 1.02) met_direct++
      alloc_lib = value[lib, "median", "allocs"]
      alloc_dir = value[dir, "median", "allocs"]
      if (alloc_lib != "" && alloc_dir != "" && alloc_lib + 0 <= alloc_dir + 0) met_allocs++
      differs = value[lib, "median", "label"] != "" ? " (outputs differ)" : ""

      jkey = mode SUBSEP size
      if (jkey in java_peer) {
        all_java++
        if (java_ratio[jkey] <= 1.00) met_java++
        java_cells = sprintf("%.3f | %.3f | %.3f (%.3f–%.3f)%s", java_peer[jkey], java_library[jkey],
                             java_ratio[jkey], java_low[jkey], java_high[jkey],
                             java_same[jkey] == "same" ? "" : " (outputs differ)")
      } else {
        java_cells = "— | — | —"
      }
      printf "| %s | %s | %.3f | %.3f | %.3f (%s)%s | %s / %s | %s |\n", mode, size,
             value[paired, "median", "direct_us"] / 1e3, value[paired, "median", "library_us"] / 1e3,
             ratio, spread, differs, count(alloc_lib), count(alloc_dir), java_cells
    }
  }

  print ""
  print "| No-op call (feature type 7, 2×2 frame) | ns per call |"
  print "|---|---:|"
  noop = "noop" SUBSEP "2x2" SUBSEP "library"
  if (noop in seen) printf "| `Processor::processImage` from C++, no JNI | %.1f |\n", value[noop, "median", "time_ns"]
  printf "| Empty native method, same parameters | %.1f |\n", jni["empty"]
  printf "| `vistaloomJNI.Processor_processImage` (raw) | %.1f |\n", jni["raw"]
  printf "| `Processor.processImage` (wrapper, with its locks) | %.1f |\n", jni["wrapper"]

  print ""
  print "| Throughput at 640×480, frames/s | 1 thread | 2 threads | 4 threads |"
  print "|---|---:|---:|---:|"
  for (m = 1; m <= 3; m++) {
    mode = modes[m]
    row = "| " mode
    for (t = 1; t <= 4; t *= 2) {
      if ((mode, t) in fps) {
        cell = sprintf("%.0f", fps[mode, t])
        if (t > 1 && (mode, 1) in fps) cell = cell sprintf(" (×%.2f)", fps[mode, t] / fps[mode, 1])
      } else {
        cell = "—"
      }
      row = row " | " cell
    }
    print row " |"
  }

  print ""
  print "| Whole frame, rotation 90 | Size / row stride | OpenCV threads | OpenCV-Java (ms) | " \
        "Library (ms) | Library / OpenCV-Java (range) | Java bytes per frame, library / peer | " \
        "Native allocations ≥ 64 KiB per frame, library / peer | JNI calls per frame, " \
        "library / peer |"
  print "|---|---|---:|---:|---:|---:|---:|---:|---:|"
  split("none edge lines circles", frame_modes, " ")
  for (t = 1; t <= frame_thread_count; t++) {
    for (m = 1; m <= 4; m++) {
      for (s = 1; s <= frame_size_count; s++) {
        key = frame_modes[m] SUBSEP frame_sizes[s] SUBSEP frame_threads[t]
        if (!((key, 4) in frame)) continue
        all_frame++
        if (frame[key, 7] <= 1.00) met_frame++
        if (frame[key, 10] + 0 == 0 && frame[key, 12] + 0 == 0) zero_frame++
        printf "| %s | %s | %s | %.3f | %.3f | %.3f (%.3f–%.3f)%s | %s / %s | %s / %s | %s / %s |\n",
               frame_modes[m], frame_sizes[s], frame_threads[t], frame[key, 5] / 1e6,
               frame[key, 4] / 1e6, frame[key, 7], frame[key, 8], frame[key, 9],
               frame[key, 6] == "same" ? "" : " (outputs differ)", frame[key, 10], frame[key, 11],
               frame[key, 12], frame[key, 13], frame[key, 14], frame[key, 15]
      }
    }
  }

  print ""
  print "| Floor, frame without processing | Size / row stride | OpenCV threads | " \
        "memcpy in + out (ms) | Packing (ms) | readRgba 90 (ms) | Library's own (ms) | " \
        "Library's own / memcpy | OpenCV NV21 → BGR (ms) |"
  print "|---|---|---:|---:|---:|---:|---:|---:|---:|"
  for (t = 1; t <= frame_thread_count; t++) {
    for (s = 1; s <= frame_size_count; s++) {
      size = frame_sizes[s]; threads = frame_threads[t]
      if (!((size, threads, 1) in floor_part)) continue
      copy = floor_part[size, threads, 1] + floor_part[size, threads, 2]
      own = floor_part[size, threads, 3] + floor_part[size, threads, 5]
      printf "| floor | %s | %s | %.3f | %.3f | %.3f | %.3f | %.2f | %.3f |\n", size, threads,
             copy / 1e6, floor_part[size, threads, 3] / 1e6, floor_part[size, threads, 5] / 1e6,
             own / 1e6, own / copy, floor_part[size, threads, 4] / 1e6
    }
  }

  if (stream_size_count > 0) {
    print ""
    print "| Paced stream, 30 frames/s | Side | Size / row stride | OpenCV threads | Frames | " \
          "p50 (ms) | p99 (ms) | max (ms) | Collections (ms) | Java bytes | Resident growth (KiB) |"
    print "|---|---|---|---:|---:|---:|---:|---:|---:|---:|---:|"
    split("library OpenCV-Java", sides, " ")
    for (t = 1; t <= frame_thread_count; t++) {
      for (m = 1; m <= 4; m++) {
        for (d = 1; d <= 2; d++) {
          for (s = 1; s <= stream_size_count; s++) {
            key = sides[d] SUBSEP frame_modes[m] SUBSEP stream_sizes[s] SUBSEP frame_threads[t]
            if (!((key, 6) in stream)) continue
            printf "| %s | %s | %s | %s | %s | %.3f | %.3f | %.3f | %s (%s) | %s | %+d |\n",
                   frame_modes[m], sides[d], stream_sizes[s], frame_threads[t], stream[key, 6],
                   stream[key, 7] / 1e6, stream[key, 8] / 1e6, stream[key, 9] / 1e6,
                   stream[key, 10], stream[key, 11], stream[key, 12], stream[key, 13]
          }
        }
      }
    }
  }

  print ""
  print "| As data, rotation 90 | Size / row stride | OpenCV-Java as data (ms) | Library as data " \
        "(ms) | Library / OpenCV-Java (range) | Pixel path (ms) | As data / pixel path (range) | " \
        "Java bytes per frame | Colour conversions per frame |"
  print "|---|---|---:|---:|---:|---:|---:|---:|---:|"
  split("lines circles", data_modes, " ")
  for (m = 1; m <= 2; m++) {
    for (s = 1; s <= data_size_count; s++) {
      key = data_modes[m] SUBSEP data_sizes[s]
      if (!((key, 4) in data)) continue
      printf "| %s | %s | %.3f | %.3f | %.3f (%.3f–%.3f) | %.3f | %.3f (%.3f–%.3f) | %s | %s |\n",
             data_modes[m], data_sizes[s], data[key, 5] / 1e6, data[key, 4] / 1e6, data[key, 6],
             data[key, 7], data[key, 8], data[key, 9] / 1e6, data[key, 10], data[key, 11],
             data[key, 12], data[key, 13], data[key, 14]
    }
  }

  split("plane region", plane_kinds, " ")
  for (k = 1; k <= 2; k++) {
    kind = plane_kinds[k]
    shown = 0
    for (t = 1; t <= frame_thread_count; t++) {
      for (m = 1; m <= 2; m++) {
        for (s = 1; s <= frame_size_count; s++) {
          key = kind SUBSEP data_modes[m] SUBSEP frame_sizes[s] SUBSEP frame_threads[t]
          if (!((key, 5) in plane)) continue
          if (!shown) {
            print ""
            if (kind == "plane") {
              print "| As data from the Y plane, rotation 90 | Size / row stride | OpenCV threads | " \
                    "OpenCV-Java as data (ms) | Plane form (ms) | Plane form / OpenCV-Java " \
                    "(rounds) | Target | Met | Java bytes per frame | Colour conversions per frame |"
              print "|---|---|---:|---:|---:|---:|---:|---|---:|---:|"
            } else {
              print "| Centred region, plane form | Size / row stride | Region | OpenCV threads | " \
                    "Whole frame (ms) | Region (ms) | Region / whole frame (rounds) | Target | " \
                    "Met | Java bytes per frame | Colour conversions per frame |"
              print "|---|---|---|---:|---:|---:|---:|---:|---|---:|---:|"
            }
            shown = 1
          }
          met = verdict(plane[key, 7], plane[key, 10])
          plane_all[kind]++
          plane_met[kind, met]++
          plane_target[kind] = plane[key, 10]
          if (plane[key, 11] + 0 == 0 && plane[key, 12] + 0 == 0) plane_zero++
          plane_counted++
          region = kind == "region" ? " " plane[key, 13] " |" : ""
          printf "| %s | %s |%s %s | %.3f | %.3f | %.3f (%.3f–%.3f) | ≤ %.2f | %s | %s | %s |\n",
                 data_modes[m], frame_sizes[s], region, frame_threads[t], plane[key, 6] / 1e6,
                 plane[key, 5] / 1e6, plane[key, 7], plane[key, 8], plane[key, 9],
                 plane[key, 10], met, plane[key, 11], plane[key, 12]
        }
      }
    }
  }

  print ""
  if (plane_counted > 0) {
    printf "Plane form: library / OpenCV-Java ≤ %.2f in %d of %d; centred region / whole frame " \
           "≤ %.2f in %d of %d; no Java bytes and no colour conversion per frame in %d of %d.\n",
           plane_target["plane"], plane_met["plane", "met"], plane_all["plane"],
           plane_target["region"], plane_met["region", "met"], plane_all["region"], plane_zero,
           plane_counted
  }
  printf "Whole frame: library / OpenCV-Java ≤ 1.00 in %d of %d; no Java bytes and no large " \
         "native allocation per frame in %d of %d.\n", met_frame, all_frame, zero_frame,
         all_frame
  printf "Targets: library / direct ≤ 1.02 in %d of %d; allocations no more than direct in %d " \
         "of %d; library / OpenCV-Java ≤ 1.00 in %d of %d; no-op call %.0f ns (raw) and %.0f ns " \
         "(wrapper) against < 200 ns.\n", met_direct, all_direct, met_allocs, all_direct,
         met_java, all_java, jni["raw"], jni["wrapper"]
}
