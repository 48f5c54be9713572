// Playing and undoing moves. The order in which these functions link the stones of a chain decides the order in which
// the ladder reader tries its moves, and so what it can read within its budget: it is part of their behaviour.

#include <algorithm>

#include "game/board.h"
#include "game/neighbor_chains.h"

namespace {

// Visits the connected points for which isPending holds, in depth-first order; visiting a point must end its being
// pending. Keeps its own stack, since a chain may wind through thousands of points. The stack is per thread and not
// re-entrant, so neither callback may flood.
template <typename Predicate, typename Visitor>
void floodDepthFirst(const Board& board, Loc start, Predicate&& isPending, Visitor&& visit) {
  thread_local std::vector<Loc> scratch;
  std::vector<Loc>& stack = scratch;
  stack.clear();
  stack.push_back(start);
  while (!stack.empty()) {
    const Loc loc = stack.back();
    stack.pop_back();
    if (!isPending(loc)) continue;
    visit(loc);
    const auto [up, left, right, down] = board.neighbors(loc);
    for (Loc adj : {down, right, left, up}) {
      if (isPending(adj)) stack.push_back(adj);
    }
  }
}

}  // namespace

bool Board::playMove(Loc loc, Player pla, bool isMultiStoneSuicideLegal) {
  if (!isLegal(loc, pla, isMultiStoneSuicideLegal)) return false;
  playMoveAssumeLegal(loc, pla);
  return true;
}

void Board::playMoveAssumeLegal(Loc loc, Player pla) {
  ko_loc = NULL_LOC;
  if (loc == PASS_LOC) return;
  assert(colors[loc] == C_EMPTY && isPlayer(pla));

  colors[loc] = pla;
  pos_hash ^= ZOBRIST_BOARD_HASH[loc][pla];
  chain_head[loc] = loc;
  next_in_chain[loc] = loc;
  chain_data[loc] = {.owner = pla, .num_locs = 1, .num_liberties = static_cast<int16_t>(countNeighbors(loc, C_EMPTY))};

  const Player opp = opponentOf(pla);
  NeighborChains touched;
  int numCaptured = 0;
  Loc lastCapture = NULL_LOC;
  for (Loc adj : neighbors(loc)) {
    const Loc head = chain_head[adj];
    if (colors[adj] == pla && head != chain_head[loc]) {
      chain_data[head].num_liberties--;
      mergeChains(adj, loc);
    } else if (colors[adj] == opp && touched.insert(head) && --chain_data[head].num_liberties == 0) {
      numCaptured += removeChain(adj);
      lastCapture = adj;
    }
  }

  const ChainData& chain = chain_data[chain_head[loc]];
  if (numCaptured == 1 && chain.num_locs == 1 && chain.num_liberties == 1) ko_loc = lastCapture;
  numCapturesOf(opp) += numCaptured;
  if (chain.num_liberties == 0) numCapturesOf(pla) += removeChain(loc);
}

MoveRecord Board::playMoveRecorded(Loc loc, Player pla) {
  MoveRecord record{.pla = pla, .loc = loc, .ko_loc = ko_loc};
  if (loc != PASS_LOC) {
    const std::array<Loc, 4> adjacent = neighbors(loc);
    for (int dir = 0; dir < 4; dir++) record.capDirs |= isInAtari(adjacent[dir], opponentOf(pla)) << dir;
  }
  playMoveAssumeLegal(loc, pla);
  if (colors[loc] == C_EMPTY) record.capDirs = MoveRecord::SUICIDE;
  return record;
}

void Board::undo(MoveRecord record) {
  ko_loc = record.ko_loc;
  const Loc loc = record.loc;
  if (loc == PASS_LOC) return;

  const Player pla = record.pla;
  if (record.capDirs == MoveRecord::SUICIDE) {
    restoreChain(loc, pla);
  } else if (record.capDirs != 0) {
    const std::array<Loc, 4> adjacent = neighbors(loc);
    for (int dir = 0; dir < 4; dir++) {
      // A chain that touched the move on two sides is back after the first of them.
      if ((record.capDirs & (1 << dir)) && colors[adjacent[dir]] == C_EMPTY)
        restoreChain(adjacent[dir], opponentOf(pla));
    }
  }

  liftStone(loc, pla);
  const int numJoined = countNeighbors(loc, pla);
  if (numJoined == 1) unlinkFromChain(loc);
  if (numJoined > 1) splitChainAround(loc, pla);
}

bool Board::setStone(Loc loc, Color color) {
  if (!isOnBoard(loc) || (color != C_EMPTY && !isPlayer(color))) return false;
  if (colors[loc] == color) return true;
  if (colors[loc] == C_EMPTY) {
    playMoveAssumeLegal(loc, color);
  } else {
    removeSingleStone(loc);
    if (color != C_EMPTY && !isSuicide(loc, color)) playMoveAssumeLegal(loc, color);
  }
  ko_loc = NULL_LOC;
  return true;
}

void Board::mergeChains(Loc a, Loc b) {
  Loc head = chain_head[a];
  Loc absorbed = chain_head[b];
  if (chain_data[head].num_locs < chain_data[absorbed].num_locs) std::swap(head, absorbed);

  // Relabelling as we go makes a liberty that several absorbed stones share count once.
  int numNewLiberties = 0;
  Loc last = absorbed;
  forEachStoneInChain(absorbed, [&](Loc stone) {
    numNewLiberties += countLibertiesNotOf(stone, head);
    chain_head[stone] = head;
    last = stone;
  });

  chain_data[head].num_locs += chain_data[absorbed].num_locs;
  chain_data[head].num_liberties += numNewLiberties;
  next_in_chain[last] = next_in_chain[head];
  next_in_chain[head] = absorbed;
}

// Returns the number of stones removed.
int Board::removeChain(Loc loc) {
  const Player owner = colors[loc];
  const int size = getChainSize(loc);
  forEachStoneInChain(loc, [&](Loc stone) { liftStone(stone, owner); });
  return size;
}

void Board::removeSingleStone(Loc loc) {
  const Player owner = colors[loc];
  removeChain(loc);
  // Playing a stone changes the links of stones on the board only, so those still to be played keep theirs.
  for (Loc stone = next_in_chain[loc]; stone != loc;) {
    const Loc next = next_in_chain[stone];
    playMoveAssumeLegal(stone, owner);
    stone = next;
  }
}

// The empty neighbours of loc that the chain with this head does not touch.
int Board::countLibertiesNotOf(Loc loc, Loc head) const {
  int count = 0;
  for (Loc adj : neighbors(loc)) count += colors[adj] == C_EMPTY && !isLibertyOf(adj, head);
  return count;
}

void Board::changeSurroundingLiberties(Loc loc, Color color, int delta) {
  std::array<Loc, 4> heads = neighbors(loc);
  for (Loc& head : heads) head = static_cast<Loc>(chain_head[head] * (colors[head] == color));
  // Reading all before writing any changes a chain once however often it is listed. NULL_LOC absorbs the rest.
  std::array<int16_t, 4> liberties{};
  for (int dir = 0; dir < 4; dir++) liberties[dir] = static_cast<int16_t>(chain_data[heads[dir]].num_liberties + delta);
  for (int dir = 0; dir < 4; dir++) chain_data[heads[dir]].num_liberties = liberties[dir];
}

// Empties a point and tells the opponent's chains. The stone's own chain is the caller's concern.
void Board::liftStone(Loc loc, Player pla) {
  colors[loc] = C_EMPTY;
  pos_hash ^= ZOBRIST_BOARD_HASH[loc][pla];
  changeSurroundingLiberties(loc, opponentOf(pla), +1);
}

void Board::startChain(Loc head, Player owner) {
  chain_data[head] = {.owner = owner};
  next_in_chain[head] = head;
}

// Links a stone in right after the head. The head itself comes first.
void Board::addToChain(Loc stone, Loc head) {
  chain_head[stone] = head;
  chain_data[head].num_locs++;
  next_in_chain[stone] = next_in_chain[head];
  next_in_chain[head] = stone;
}

// Fills the hole that a removed chain left. It has no liberty until the move that removed it is lifted.
void Board::restoreChain(Loc head, Player owner) {
  startChain(head, owner);
  const auto isHole = [&](Loc loc) { return colors[loc] == C_EMPTY; };
  floodDepthFirst(*this, head, isHole, [&](Loc stone) {
    colors[stone] = owner;
    pos_hash ^= ZOBRIST_BOARD_HASH[stone][owner];
    addToChain(stone, head);
    changeSurroundingLiberties(stone, opponentOf(owner), -1);
  });
  numCapturesOf(owner) -= chain_data[head].num_locs;
}

// The stone lifted from loc may have been all that held its chain together: builds each piece anew.
void Board::splitChainAround(Loc loc, Player owner) {
  forEachStoneInChain(loc, [&](Loc stone) { chain_head[stone] = NULL_LOC; });
  const auto isLoose = [&](Loc stone) { return colors[stone] == owner && chain_head[stone] == NULL_LOC; };
  for (Loc head : neighbors(loc)) {
    if (!isLoose(head)) continue;
    startChain(head, owner);
    floodDepthFirst(*this, head, isLoose, [&](Loc stone) {
      chain_data[head].num_liberties += countLibertiesNotOf(stone, head);
      addToChain(stone, head);
    });
  }
}

// The stone lifted from loc was an end of its chain, which stays whole.
void Board::unlinkFromChain(Loc loc) {
  Loc head = chain_head[loc];
  if (head == loc) {
    head = next_in_chain[loc];
    chain_data[head] = chain_data[loc];
    forEachStoneInChain(loc, [&](Loc stone) { chain_head[stone] = head; });
  }

  Loc previous = head;
  while (next_in_chain[previous] != loc) previous = next_in_chain[previous];
  next_in_chain[previous] = next_in_chain[loc];

  chain_data[head].num_locs--;
  chain_data[head].num_liberties += 1 - countLibertiesNotOf(loc, head);
}
