# Turns the two benchmarks' results into the Markdown tables that scripts/bench.sh prints:
#   first file:  the C++ benchmark's CSV (--benchmark_out_format=csv, aggregates only)
#   second file: the Java benchmark's tab-separated records (--records)
# Times are medians; the noise column is the larger coefficient of variation of the two C++ runs.

function ms(value, unit) {
  if (unit == "ns") return value / 1e6
  if (unit == "us") return value / 1e3
  if (unit == "ms") return value
  return value * 1e3
}

FNR == 1 { file++ }

file == 1 && /^name,/ {
  n = split($0, head, ",")
  for (i = 1; i <= n; i++) {
    gsub(/"/, "", head[i])
    column[head[i]] = i
  }
  in_csv = 1
  next
}

file == 1 && in_csv {
  split($0, field, ",")
  name = field[1]
  gsub(/"/, "", name)
  # mode/size/variant/real_time_statistic
  split(name, part, "/")
  statistic = part[4]
  sub(/^real_time_?/, "", statistic)
  if (statistic == "") statistic = "median"  # a run without repetitions
  key = part[1] SUBSEP part[2] SUBSEP part[3]
  time = ms(field[column["real_time"]], field[column["time_unit"]])
  if (statistic == "median") {
    median[key] = time
    if ("allocs" in column) allocs[key] = field[column["allocs"]]
    if (field[column["label"]] != "") differs[key] = 1
  } else if (statistic == "mean") {
    mean[key] = time
  } else if (statistic == "stddev") {
    stddev[key] = time
  }
  next
}

file == 2 {
  split($0, field, "\t")
  if (field[1] == "peer") {
    key = field[2] SUBSEP field[3]
    java_library[key] = field[4] / 1e6
    java_peer[key] = field[5] / 1e6
    java_same[key] = field[6]
  } else if (field[1] == "jni") {
    jni[field[2]] = field[3]
  } else if (field[1] == "throughput") {
    fps[field[2], field[4]] = field[5]
  }
}

function noise(mode, size,    a, b, ka, kb) {
  ka = mode SUBSEP size SUBSEP "library"
  kb = mode SUBSEP size SUBSEP "direct"
  if (!(ka in mean) || !(kb in mean) || mean[ka] == 0 || mean[kb] == 0) return "—"
  a = stddev[ka] / mean[ka]
  b = stddev[kb] / mean[kb]
  return sprintf("%.1f %%", 100 * (a > b ? a : b))
}

function count(value) {
  return value == "" ? "?" : sprintf("%.0f", value)
}

END {
  split("edge lines circles", modes, " ")
  split("640x480 1280x720 1920x1080", sizes, " ")
  met_direct = 0; all_direct = 0; met_java = 0; all_java = 0; met_allocs = 0

  print "| Mode | Size | Direct C++ (ms) | Library C++ (ms) | Library / direct | Noise | " \
        "Allocations per call, library / direct | OpenCV-Java (ms) | Library from Java (ms) | " \
        "Library / OpenCV-Java |"
  print "|---|---|---:|---:|---:|---:|---:|---:|---:|---:|"
  for (m = 1; m <= 3; m++) {
    for (s = 1; s <= 3; s++) {
      mode = modes[m]; size = sizes[s]
      lib = mode SUBSEP size SUBSEP "library"
      dir = mode SUBSEP size SUBSEP "direct"
      if (!(lib in median) || !(dir in median)) continue
      ratio = median[lib] / median[dir]
      all_direct++
      if (ratio <= 1.02) met_direct++
      if (allocs[lib] + 0 <= allocs[dir] + 0) met_allocs++
      jkey = mode SUBSEP size
      if (jkey in java_peer) {
        jratio = java_library[jkey] / java_peer[jkey]
        all_java++
        if (jratio <= 1.00) met_java++
        java_cells = sprintf("%.3f | %.3f | %.3f%s", java_peer[jkey], java_library[jkey], jratio,
                             java_same[jkey] == "same" ? "" : " (outputs differ)")
      } else {
        java_cells = "— | — | —"
      }
      printf "| %s | %s | %.3f | %.3f | %.3f%s | %s | %s / %s | %s |\n", mode, size, median[dir],
             median[lib], ratio, lib in differs ? " (outputs differ)" : "", noise(mode, size),
             count(allocs[lib]), count(allocs[dir]), java_cells
    }
  }

  print ""
  print "| No-op call (feature type 7, 2×2 frame) | ns per call |"
  print "|---|---:|"
  noop = "noop" SUBSEP "2x2" SUBSEP "library"
  if (noop in median) printf "| `Processor::processImage` from C++, no JNI | %.1f |\n", median[noop] * 1e6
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
  printf "Targets: library / direct ≤ 1.02 in %d of %d; allocations no more than direct in %d " \
         "of %d; library / OpenCV-Java ≤ 1.00 in %d of %d; no-op call %.0f ns (raw) and %.0f ns " \
         "(wrapper) against < 200 ns.\n", met_direct, all_direct, met_allocs, all_direct,
         met_java, all_java, jni["raw"], jni["wrapper"]
}
