/*
 * Scores each point for its owner, 1 for white and -1 for black, and can then tax each connected
 * region of one owner's area by two points.
 */
#include <algorithm>
#include <vector>

#include "nn/nn_inputs.h"

namespace NNInputs {
namespace {

constexpr int GROUP_TAX = 2;

// The points of one owner's area that are connected to `start`.
std::vector<Loc> collectRegion(const Board& board, std::span<const Color> area, Loc start, LocArray<bool>& visited) {
  std::vector<Loc> region = {start};
  visited[start] = true;
  // The list is also the queue of the search: it grows while it is read, hence the index.
  for (size_t i = 0; i < region.size(); i++) {
    for (Loc adj : board.neighbors(region[i])) {
      if (!board.isOnBoard(adj) || visited[adj] || area[adj] != area[start]) continue;
      visited[adj] = true;
      region.push_back(adj);
    }
  }
  return region;
}

void applyGroupTax(const Board& board, std::span<const Color> area, std::span<float> scoring) {
  LocArray<bool> visited(board.arraySize(), false);
  for (Loc start : board.points()) {
    if (visited[start] || !isPlayer(area[start])) continue;
    std::vector<Loc> territory = collectRegion(board, area, start, visited);
    // Removed only now, because the owner's stones join the territory around them. They keep their
    // full score.
    std::erase_if(territory, [&](Loc loc) { return board.colors[loc] == area[start]; });
    const int size = static_cast<int>(territory.size());
    for (Loc loc : territory) {
      // Five points keep three fifths each, three in total; a region of one or two scores nothing.
      scoring[loc] = size > GROUP_TAX ? scoring[loc] * static_cast<float>(size - GROUP_TAX) / size : 0.0f;
    }
  }
}

}  // namespace

void fillScoring(const Board& board, std::span<const Color> area, bool groupTax, std::span<float> scoring) {
  std::ranges::fill(scoring, 0.0f);
  for (Loc loc : board.points()) {
    if (isPlayer(area[loc])) scoring[loc] = area[loc] == C_WHITE ? 1.0f : -1.0f;
  }
  if (groupTax) applyGroupTax(board, area, scoring);
}

}  // namespace NNInputs
