#pragma once

#include <algorithm>
#include <array>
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

  // The nodes under another thread's evaluation that this playout turned back from rather than wait for them. Its
  // choices pass them by where there is another way on. It turns back a few times at most, and then waits.
  static constexpr size_t MAX_NODES_PASSED_BY = 4;
  bool passesBy(const SearchNode* node) const {
    return std::find(nodesPassedBy.begin(), nodesPassedBy.begin() + numNodesPassedBy, node) !=
           nodesPassedBy.begin() + numNodesPassedBy;
  }
  // Whether the playout turns back from the node, which it then passes by: not if it came back to it for want of
  // another way on, nor once it has turned back as often as it may.
  bool passBy(const SearchNode& node) {
    if (numNodesPassedBy == MAX_NODES_PASSED_BY || passesBy(&node)) return false;
    nodesPassedBy[numNodesPassedBy++] = &node;
    return true;
  }
  std::array<const SearchNode*, MAX_NODES_PASSED_BY> nodesPassedBy{};
  size_t numNodesPassedBy = 0;

  std::vector<NodeView> path;
  std::vector<SearchChildStats> statsBuf;
  std::vector<uint8_t> posesWithChildBuf;  // by index in the policy's values; all zero between uses
};
