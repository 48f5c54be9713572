#pragma once

#include <numeric>
#include <span>
#include <vector>

#include "core/rand.h"

namespace Play {

// An index drawn in proportion to its weight; the last one if all are 0. There must be at least one.
inline size_t chooseIndexByWeight(Rand& rand, std::span<const double> weights) {
  std::vector<double> cumulative(weights.size());
  std::partial_sum(weights.begin(), weights.end(), cumulative.begin());
  return rand.nextIndexCumulative(cumulative);
}

}  // namespace Play
