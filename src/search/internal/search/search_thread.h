#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/rand.h"
#include "game/board.h"
#include "game/board_history.h"
#include "nn/nn_evaluator.h"
#include "search/selection.h"

class Logger;
class SearchCore;

// What one thread works with during one search.
struct SearchThread {
  SearchThread(const SearchCore& search, const std::string& seed, Logger& logger);

  // Moves played below the root.
  int depth() const { return static_cast<int>(history.moveHistory.size() - numRootMoves); }

  // The position that the playout has reached.
  Player pla;
  Board board;
  BoardHistory history;
  const size_t numRootMoves;

  Rand rand;
  NNResultBuf nnResultBuf;
  Logger& logger;
  double upperBoundVisitsLeft = 0.0;

  // What the playout saw of each node on its path, by depth, as it chose the next.
  NodeView& viewAt(int depth) {
    if (std::ssize(path) <= depth) path.resize(depth + 1);
    return path[depth];
  }

  std::vector<NodeView> path;
  std::vector<SearchChildStats> statsBuf;
  std::vector<uint8_t> posesWithChildBuf;  // by index in the policy's values; all zero between uses
};
