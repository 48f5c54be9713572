#pragma once

#include <vector>

#include "diagnostics/board/board_diagram.h"

// The area that some of the eight combinations of options must give. Combinations are numbered from 1.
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
