// A frame's work split into parts, each counted on its own between the markers (markers.h).
#pragma once

#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "markers.h"

namespace count_support {

struct Part {
  std::string name;
  std::function<void()> run;
};

inline void runParts(const std::vector<Part>& parts) {
  for (const Part& part : parts) part.run();
}

// Runs the parts `warmup` times uncounted, then `frames` times each part between the markers,
// printing its label, "HEAD SIDE/PART FRAME", on stdout in the order of the counts.
inline void countParts(const std::string& head, const std::string& side,
                       const std::vector<Part>& parts, int warmup, int frames) {
  for (int i = 0; i < warmup; ++i) runParts(parts);
  for (int i = 0; i < frames; ++i) {
    for (const Part& part : parts) {
      const std::string label = head + " " + side + "/" + part.name + " " + std::to_string(i);
      vistaloom_count_start();
      part.run();
      vistaloom_count_stop(label.c_str());
      std::cout << label << "\n";
    }
  }
}

}  // namespace count_support
