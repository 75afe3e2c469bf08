# Turns the records of scripts/count.sh (ARCH MODE SIZE SCENE SIDE FRAME INSTRUCTIONS, one per
# counted call) into the Markdown table of instructions per frame: the mean over the counted frames
# of each side, library against the direct OpenCV sequence per architecture, and each other
# architecture's library count against x86-64's. The edge view has a second row against the OpenCV
# calls the library itself makes (Canny in place), which is the floor of its own overhead. Records
# of the whole frame (MODE frame/NAME, SIDE library/PART or opencv/PART) make a table of their own:
# per mode, size, scene and architecture the intake, pipeline and read-back of each side and their
# sum. Records of camera planes to RGBA (MODE camera/DEGREES, SIDE library/PART or camerax/PART)
# make a third: instructions per pixel of each side and their ratio. Records of the colour image
# read back turned by 180° (MODE half-turn, SIDE library/readback or opencv/readback) make a fourth,
# the same way.

{
  key = $1 SUBSEP $2 SUBSEP $3 SUBSEP $4 SUBSEP $5
  sum[key] += $7
  n[key]++
  if (!(key in low) || $7 < low[key]) low[key] = $7
  if (!(key in high) || $7 > high[key]) high[key] = $7
  if (!($1 in arch_seen)) { arch_seen[$1] = 1; if ($1 != "x86-64") others[++n_others] = $1 }
  if (!($4 in scene_seen)) { scene_seen[$4] = 1; scenes[++n_scenes] = $4 }
  if (!($3 in size_seen)) { size_seen[$3] = 1; sizes[++n_sizes] = $3 }
  if ($2 ~ /^frame\// && !($3 in frame_size_seen)) {
    frame_size_seen[$3] = 1
    frame_sizes[++n_frame_sizes] = $3
  }
  if ($2 ~ /^camera\// && !($3 in camera_size_seen)) {
    camera_size_seen[$3] = 1
    camera_sizes[++n_camera_sizes] = $3
  }
  if ($2 == "half-turn" && !($3 in half_size_seen)) {
    half_size_seen[$3] = 1
    half_sizes[++n_half_sizes] = $3
  }
}

# The sum of one side's parts of a camera frame, per pixel of the frame.
function camera_per_pixel(arch, degrees, size, scene, side,   parts, p, v, total, dims) {
  split(side == "library" ? "intake readback" : "convert rotate", parts, " ")
  total = 0
  for (p = 1; p <= 2; p++) {
    v = mean(arch, "camera/" degrees, size, scene, side "/" parts[p])
    if (v != "") total += v
  }
  split(size, dims, "x")
  return total / (dims[1] * dims[2])
}

function camera_table(   s, d, c, a, size, scene, arch, lib, cx) {
  split("0 90 270", camera_degrees, " ")
  print ""
  print "| Camera planes to RGBA | Size | Scene | Architecture | Library, instructions/pixel | " \
        "CameraX's converter | Library / CameraX |"
  print "|---|---|---|---|---:|---:|---:|"
  for (s = 1; s <= n_camera_sizes; s++) {
    for (d = 1; d <= 3; d++) {
      for (c = 1; c <= n_scenes; c++) {
        for (a = 1; a <= n_arches; a++) {
          size = camera_sizes[s]; scene = scenes[c]; arch = arches[a]
          if (mean(arch, "camera/" camera_degrees[d], size, scene, "library/intake") == "") continue
          lib = camera_per_pixel(arch, camera_degrees[d], size, scene, "library")
          cx = camera_per_pixel(arch, camera_degrees[d], size, scene, "camerax")
          printf "| %s° | %s | %s | %s | %.2f | %.2f | %.3f |\n", camera_degrees[d], size, scene,
                 arch, lib, cx, lib / cx
        }
      }
    }
  }
}

function half_turn_table(   s, c, a, size, scene, arch, lib, cv, dims) {
  print ""
  print "| Colour image to RGBA, 180° | Scene | Architecture | Library, instructions/pixel | " \
        "OpenCV's cvtColor and rotate | Library / OpenCV |"
  print "|---|---|---|---:|---:|---:|"
  for (s = 1; s <= n_half_sizes; s++) {
    for (c = 1; c <= n_scenes; c++) {
      for (a = 1; a <= n_arches; a++) {
        size = half_sizes[s]; scene = scenes[c]; arch = arches[a]
        lib = mean(arch, "half-turn", size, scene, "library/readback")
        cv = mean(arch, "half-turn", size, scene, "opencv/readback")
        if (lib == "" || cv == "") continue
        split(size, dims, "x")
        printf "| %s | %s | %s | %.3f | %.2f | %.3f |\n", size, scene, arch,
               lib / (dims[1] * dims[2]), cv / (dims[1] * dims[2]), lib / cv
      }
    }
  }
}

function mean(arch, mode, size, scene, side,   k) {
  k = arch SUBSEP mode SUBSEP size SUBSEP scene SUBSEP side
  return (k in n) ? sum[k] / n[k] : ""
}

function thousands(v,   s, sign, out) {
  if (v == "") return "—"
  v = sprintf("%.0f", v)
  sign = ""
  if (v ~ /^-/) { sign = "−"; v = substr(v, 2) }
  out = ""
  while (length(v) > 3) { out = "," substr(v, length(v) - 2) out; v = substr(v, 1, length(v) - 3) }
  return sign v out
}

function signed(v) {
  if (v == "") return "—"
  return (v >= 0 ? "+" : "") thousands(v)
}

# The mean of one part of a whole frame, or 0 for a part the mode has not (no pipeline for none).
function part_mean(arch, mode, size, scene, side, part,   v) {
  v = mean(arch, "frame/" mode, size, scene, side "/" part)
  return v == "" ? 0 : v
}

function frame_table(   m, s, c, a, mode, size, scene, arch, lib, cv, total_lib, total_cv, p, row) {
  split("none edge lines circles", frame_modes, " ")
  split("intake pipeline readback", frame_parts, " ")
  print ""
  print "| Whole frame, rotation 90 | Size | Scene | Architecture | Intake, library / OpenCV | " \
        "Pipeline, library / OpenCV | Read-back, library / OpenCV | Library | OpenCV | " \
        "Library / OpenCV |"
  print "|---|---|---|---|---:|---:|---:|---:|---:|---:|"
  for (m = 1; m <= 4; m++) {
    for (s = 1; s <= n_frame_sizes; s++) {
      for (c = 1; c <= n_scenes; c++) {
        for (a = 1; a <= n_arches; a++) {
          mode = frame_modes[m]; size = frame_sizes[s]; scene = scenes[c]; arch = arches[a]
          if (mean(arch, "frame/" mode, size, scene, "library/intake") == "") continue
          row = sprintf("| %s | %s | %s | %s |", mode, size, scene, arch)
          total_lib = 0; total_cv = 0
          for (p = 1; p <= 3; p++) {
            lib = part_mean(arch, mode, size, scene, "library", frame_parts[p])
            cv = part_mean(arch, mode, size, scene, "opencv", frame_parts[p])
            total_lib += lib; total_cv += cv
            row = row (lib == 0 && cv == 0 ? " — |" : sprintf(" %s / %s (%.3f) |", thousands(lib),
                                                               thousands(cv), lib / cv))
          }
          print row sprintf(" %s | %s | %.4f |", thousands(total_lib), thousands(total_cv),
                            total_lib / total_cv)
        }
      }
    }
  }
}

function cells(arch, mode, size, scene, floor_side,   d, l) {
  d = mean(arch, mode, size, scene, floor_side)
  l = mean(arch, mode, size, scene, "library")
  if (d == "" || l == "") return " — | — | — | — |"
  return sprintf(" %s | %s | %s | %.5f |", thousands(d), thousands(l), signed(l - d), l / d)
}

END {
  split("edge lines circles", modes, " ")
  header = "| Mode | Size | Scene |"
  rule = "|---|---|---|"
  arches[1] = "x86-64"
  for (i = 1; i <= n_others; i++) arches[i + 1] = others[i]
  n_arches = n_others + 1
  for (a = 1; a <= n_arches; a++) {
    header = header sprintf(" Direct, %s | Library, %s | Library − direct | Library / direct |",
                            arches[a], arches[a])
    rule = rule "---:|---:|---:|---:|"
  }
  for (i = 1; i <= n_others; i++) {
    header = header sprintf(" %s / x86-64 |", others[i])
    rule = rule "---:|"
  }
  print header
  print rule
  for (m = 1; m <= 3; m++) {
    for (s = 1; s <= n_sizes; s++) {
      for (c = 1; c <= n_scenes; c++) {
        mode = modes[m]; size = sizes[s]; scene = scenes[c]
        if (mean("x86-64", mode, size, scene, "library") == "" &&
            (n_others == 0 || mean(others[1], mode, size, scene, "library") == "")) continue
        for (f = 1; f <= 2; f++) {
          floor_side = f == 1 ? "direct" : "same_calls"
          if (f == 2 && mode != "edge") continue
          row = sprintf("| %s | %s | %s |", f == 1 ? mode : "edge, vs the same calls", size,
                        scene)
          for (a = 1; a <= n_arches; a++) row = row cells(arches[a], mode, size, scene, floor_side)
          for (i = 1; i <= n_others; i++) {
            x = mean("x86-64", mode, size, scene, "library")
            o = mean(others[i], mode, size, scene, "library")
            row = row (x == "" || o == "" ? " — |" : sprintf(" %.2f |", o / x))
          }
          print row
        }
      }
    }
  }
  for (a = 1; a <= n_arches; a++) {
    widest = 0
    for (k in n) {
      split(k, part, SUBSEP)
      if (part[1] == arches[a] && high[k] - low[k] > widest) widest = high[k] - low[k]
    }
    spread = spread sprintf("%s%s %s", a > 1 ? ", " : "", arches[a], thousands(widest))
  }
  print ""
  print "Largest difference between two counted frames of one side: " spread " instructions."
  if (n_frame_sizes > 0) frame_table()
  if (n_camera_sizes > 0) camera_table()
  if (n_half_sizes > 0) half_turn_table()
}
