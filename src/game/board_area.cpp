// Pass-alive area and independent life.

#include <algorithm>
#include <span>
#include <utility>

#include "game/board.h"
#include "game/neighbor_chains.h"

namespace {

// Cuts a board into connected components. Keeps its storage from one board to the next.
class Components {
 public:
  // Forgets all components. From now on they may cover the locations for which isOpen holds.
  template <typename Predicate>
  void reset(const Board& board, Predicate&& isOpen) {
    const int size = board.arraySize();
    labels_.assign(size, CLOSED);
    int16_t* labels = labels_.data();
    for (int loc = 0; loc < size; loc++) labels[loc] = isOpen(loc) ? OPEN : CLOSED;
    if (points_.size() < size) points_.assign(size, Board::NULL_LOC);
    numPoints_ = 0;
    numComponents_ = 0;
  }

  bool isOpen(Loc loc) const { return labels_[loc] == OPEN; }
  // Components are numbered in the order of their flooding. Negative for a location in none.
  int indexAt(Loc loc) const { return labels_[loc]; }

  // Makes a component of the open locations connected to this one. The result is valid until the next reset.
  std::span<const Loc> flood(const Board& board, Loc start) {
    const auto label = static_cast<int16_t>(numComponents_++);
    const int stride = board.x_size + 1;
    int16_t* labels = labels_.data();
    Loc* points = points_.data() + numPoints_;
    size_t size = 0;
    points[size++] = start;
    labels[start] = label;
    for (size_t next = 0; next < size; next++) {
      const int loc = points[next];
      const std::array adjacent = {loc - stride, loc - 1, loc + 1, loc + stride};
      const std::array oldLabels = {labels[loc - stride], labels[loc - 1], labels[loc + 1], labels[loc + stride]};
      for (int dir = 0; dir < 4; dir++) {
        // A branch here would be mispredicted every other time. The walls leave room in points_ for the spare entry.
        const bool isNew = oldLabels[dir] == OPEN;
        labels[adjacent[dir]] = static_cast<int16_t>(oldLabels[dir] + isNew * (label - OPEN));
        points[size] = static_cast<Loc>(adjacent[dir]);
        size += isNew;
      }
    }
    numPoints_ += size;
    return {points, size};
  }

 private:
  static constexpr int16_t OPEN = -1;
  static constexpr int16_t CLOSED = -2;

  LocArray<int16_t> labels_;
  LocArray<Loc> points_;
  size_t numPoints_ = 0;
  int numComponents_ = 0;
};

// Benson's algorithm for one player: a chain is pass-alive when it has two vital regions that only pass-alive chains
// border. A region is a component of the points without the player's stones; it is vital to a chain that touches every
// point of it where the opponent could play.
class PassAliveFinder {
 public:
  // Adds the player's points to the area.
  void markArea(const Board& board, Player pla, AreaOptions options, Area& area);

 private:
  struct Region {
    std::span<const Loc> points;
    NeighborChains vitalTo;
    bool spoiled = false;  // Borders a chain that is not pass-alive.
  };

  void findRegions(const Board& board, Player pla, bool multiStoneSuicideLegal);
  void eliminateChains(const Board& board, Player pla);
  static void markRegion(const Board& board, Player pla, const Region& region, AreaOptions options, Area& area);

  Components components_;
  std::vector<Region> regions_;
  LocArray<int16_t> numVitalRegions_;  // By chain head, unspoiled regions only.
  std::vector<Loc> aliveChains_;
  std::vector<Loc> dyingChains_;  // Found dead, but their regions are still to be spoiled.
};

void PassAliveFinder::markArea(const Board& board, Player pla, AreaOptions options, Area& area) {
  if (board.numStonesOf(pla) == 0) return;
  findRegions(board, pla, options.multiStoneSuicideLegal);

  eliminateChains(board, pla);
  for (Loc head : aliveChains_) board.forEachStoneInChain(head, [&](Loc stone) { area[stone] = pla; });
  for (const Region& region : regions_) markRegion(board, pla, region, options, area);
}

void PassAliveFinder::findRegions(const Board& board, Player pla, bool multiStoneSuicideLegal) {
  const Color* colors = board.colors.data();
  components_.reset(board, [colors, pla](int loc) { return (colors[loc] != pla) & (colors[loc] != C_WALL); });
  regions_.clear();
  for (int start = 0; start < board.arraySize(); start++) {
    if (!(components_.isOpen(start) & (colors[start] == C_EMPTY))) continue;
    Region region{.points = components_.flood(board, start), .vitalTo = NeighborChains(board, start, pla)};
    for (Loc loc : region.points.subspan(1)) {
      if (region.vitalTo.empty()) break;
      // With suicide the opponent can clear away their own stones, so those points count too.
      if (multiStoneSuicideLegal || colors[loc] == C_EMPTY) {
        region.vitalTo.keepIf([&](Loc head) { return board.isLibertyOf(loc, head); });
      }
    }
    regions_.push_back(region);
  }
}

// Looks only at the chains that begin with two vital regions, which for most of a game are few or none.
void PassAliveFinder::eliminateChains(const Board& board, Player pla) {
  numVitalRegions_.assign(board.arraySize(), 0);
  aliveChains_.clear();
  for (const Region& region : regions_) {
    for (Loc head : region.vitalTo) {
      if (++numVitalRegions_[head] == 2) aliveChains_.push_back(head);
    }
  }

  const auto isDead = [&](Loc head) { return numVitalRegions_[head] < 2; };
  const auto touchesDeadChain = [&](Loc loc) {
    bool touches = false;
    for (Loc adj : board.neighbors(loc)) touches |= allOf(board.colors[adj] == pla, isDead(board.chain_head[adj]));
    return touches;
  };
  const auto spoil = [&](Region& region) {
    if (std::exchange(region.spoiled, true)) return;
    for (Loc head : region.vitalTo) {
      if (--numVitalRegions_[head] == 1) dyingChains_.push_back(head);
    }
  };

  for (Region& region : regions_) {
    if (aliveChains_.empty() || std::ranges::any_of(region.points, touchesDeadChain)) spoil(region);
  }
  while (!dyingChains_.empty()) {
    const Loc head = dyingChains_.back();
    dyingChains_.pop_back();
    board.forEachStoneInChain(head, [&](Loc stone) {
      for (Loc adj : board.neighbors(stone)) {
        if (const int index = components_.indexAt(adj); index >= 0) spoil(regions_[index]);
      }
    });
  }
  std::erase_if(aliveChains_, isDead);
}

void PassAliveFinder::markRegion(const Board& board, Player pla, const Region& region, AreaOptions options,
                                 Area& area) {
  const auto hasNoStones = [&] {
    return std::ranges::all_of(region.points, [&](Loc loc) { return board.colors[loc] == C_EMPTY; });
  };
  // The opponent needs two points away from the surrounding stones to make two eyes.
  const auto isTooSmallToLiveIn = [&] {
    return std::ranges::count_if(region.points, [&](Loc loc) { return !board.isAdjacentToPla(loc, pla); }) < 2;
  };

  if (!region.spoiled && (isTooSmallToLiveIn() || (options.safeBigTerritories && hasNoStones()))) {
    for (Loc loc : region.points) area[loc] = pla;
  } else if (options.unsafeBigTerritories && hasNoStones()) {
    for (Loc loc : region.points) {
      if (area[loc] == C_EMPTY) area[loc] = pla;
    }
  }
}

// A group in atari, or one that touches a point that belongs to nobody, counts as being in seki.
bool isSekiPoint(const Board& board, const Area& basicArea, Loc loc) {
  if (board.colors[loc] == basicArea[loc] && board.getNumLiberties(loc) == 1) return true;
  return std::ranges::any_of(board.neighbors(loc),
                             [&](Loc adj) { return board.colors[adj] == C_EMPTY && basicArea[adj] == C_EMPTY; });
}

// What calculateIndependentLifeArea works in, kept from one board to the next.
struct IndependentLifeScratch {
  Area basicArea;
  Components components;
};

// Copies pla's components of the basic area that are not in seki into the result, and returns their number.
int markIndependentLife(const Board& board, const Area& basicArea, Player pla, Components& components, Area& result) {
  components.reset(board, [owners = basicArea.data(), pla](int loc) { return owners[loc] == pla; });

  int count = 0;
  for (Loc start : board.points()) {
    if (!components.isOpen(start)) continue;
    const std::span<const Loc> group = components.flood(board, start);
    if (std::ranges::any_of(group, [&](Loc loc) { return isSekiPoint(board, basicArea, loc); })) continue;
    for (Loc loc : group) result[loc] = pla;
    count++;
  }
  return count;
}

}  // namespace

void Board::calculateArea(Area& result, AreaOptions options) const {
  result.assign(arraySize(), C_EMPTY);
  // Per thread, and not re-entrant: the finder calls only its own helpers and the board's.
  thread_local PassAliveFinder finder;
  finder.markArea(*this, P_BLACK, options, result);
  finder.markArea(*this, P_WHITE, options, result);
  if (options.nonPassAliveStones) {
    std::ranges::transform(result, colors, result.begin(), [](Color owner, Color color) {
      return static_cast<Color>(owner | color * ((owner == C_EMPTY) & (color != C_WALL)));
    });
  }
}

int Board::calculateIndependentLifeArea(Area& result, IndependentLifeOptions options) const {
  // Per thread, and not re-entrant: calculateArea works in a scratch of its own.
  thread_local IndependentLifeScratch scratch;
  Area& basicArea = scratch.basicArea;
  calculateArea(basicArea, {.nonPassAliveStones = true,
                            .safeBigTerritories = true,
                            .unsafeBigTerritories = true,
                            .multiStoneSuicideLegal = options.multiStoneSuicideLegal});

  result.assign(arraySize(), C_EMPTY);
  const int numBlackGroups = markIndependentLife(*this, basicArea, P_BLACK, scratch.components, result);
  const int numWhiteGroups = markIndependentLife(*this, basicArea, P_WHITE, scratch.components, result);
  for (Loc loc : points()) {
    const bool keep = basicArea[loc] == colors[loc] ? options.keepStones : options.keepTerritories;
    if (keep) result[loc] = basicArea[loc];
  }
  return numWhiteGroups - numBlackGroups;
}

bool Board::isNonPassAliveSelfConnection(Loc loc, Player pla, const Area& area) const {
  if (colors[loc] != C_EMPTY || area[loc] == pla) return false;
  const std::array<Loc, 4> adjacent = neighbors(loc);
  const auto unsettled =
      std::ranges::find_if(adjacent, [&](Loc adj) { return colors[adj] == pla && area[adj] == C_EMPTY; });
  if (unsettled == adjacent.end()) return false;
  return std::ranges::any_of(adjacent,
                             [&](Loc adj) { return colors[adj] == pla && chain_head[adj] != chain_head[*unsettled]; });
}
