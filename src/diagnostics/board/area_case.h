#pragma once

#include <array>
#include <vector>

#include "diagnostics/common/board_diagram.h"

// The options under which the area of every position is computed.
template <typename Options>
using AreaCombinations = std::array<Options, 8>;

// The area that some of the combinations must give. They are numbered from 1.
struct ExpectedArea {
  std::vector<int> combinations;
  const char* grid;
  int regionCount = 0;  // Only for independent life.
};

struct AreaPosition {
  BoardDiagram diagram;
  std::vector<ExpectedArea> expected;
};

struct AreaCase {
  const char* label;
  std::vector<AreaPosition> positions;
};
