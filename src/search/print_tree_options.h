#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/board.h"
#include "game/types.h"

// How much of a tree Search::printTree shows.
struct TreePrintOptions {
  [[nodiscard]] TreePrintOptions withMaxDepth(int depth) const;
  // Throws StringError if the text is not a sequence of moves on this board.
  [[nodiscard]] TreePrintOptions withBranch(const Board& board, const std::string& moves) const;

  int maxDepth = 1;  // levels below the end of the branch
  int maxChildrenToShow = 100000;
  int64_t minVisitsToShow = 1;
  int64_t minVisitsToExpand = 1;
  double minVisitsPropToShow = 0.0;  // these two are shares of the start node's visits
  double minVisitsPropToExpand = 0.0;
  int maxPVDepth = 7;  // moves of a variation after its first
  bool printSqs = false;
  std::vector<Loc> branch{};  // moves to follow from the start node before expanding
};
