#pragma once

// The middle of a benchmark's samples: this machine is shared, and a slow spell moves a mean where
// it leaves the median alone.

#include <algorithm>
#include <vector>

namespace bench {

inline double Median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace bench
