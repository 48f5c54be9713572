/*
 * Derives changed copies of the printing options, so calls can be chained.
 */
#include "search/print_tree_options.h"

#include "game/location.h"

TreePrintOptions TreePrintOptions::withMaxDepth(int depth) const {
  TreePrintOptions options = *this;
  options.maxDepth = depth;
  return options;
}

TreePrintOptions TreePrintOptions::withBranch(const Board& board, const std::string& moves) const {
  TreePrintOptions options = *this;
  // Replaces an earlier branch instead of extending it.
  options.branch = Location::parseSequence(moves, board);
  return options;
}
