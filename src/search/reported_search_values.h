#pragma once

#include <cstdint>

// The values of one search node, all from white's side.
struct ReportedSearchValues {
  double winValue = 0.0;
  double lossValue = 0.0;
  double noResultValue = 0.0;
  double staticScoreValue = 0.0;
  double dynamicScoreValue = 0.0;
  double expectedScore = 0.0;
  double expectedScoreStdev = 0.0;
  double lead = 0.0;
  double winLossValue = 0.0;  // within [-1, 1]
  double utility = 0.0;       // 0 for the network's raw values
  int64_t visits = 0;         // 1 for the network's raw values
};
