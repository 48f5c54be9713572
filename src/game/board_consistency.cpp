// Checking a board's incremental bookkeeping against a recount.

#include "core/errors.h"
#include "game/board.h"

namespace {

// Recounts a board's derived state from its stones and throws StringError at the first mismatch.
// One pass over the array rebuilds the position hash and walks each chain once, comparing its
// stones with the stored chain data; the ko point and neighbour offsets follow. The equality test
// runs this on both boards first, so a corrupt board throws instead of comparing unequal.
void require(bool condition, const char* complaint) {
  if (!condition) throw StringError(std::string("Board::checkConsistency(): ") + complaint);
}

bool liesInside(const Board& board, Loc loc) {
  const int x = Location::getX(loc, board.x_size);
  const int y = Location::getY(loc, board.x_size);
  return x >= 0 && x < board.x_size && y >= 0 && y < board.y_size;
}

}  // namespace

void Board::checkConsistency() const {
  LocArray<bool> visited(arraySize(), false);
  Hash128 hash = ZOBRIST_SIZE_X_HASH[x_size] ^ ZOBRIST_SIZE_Y_HASH[y_size];
  for (int loc = 0; loc < arraySize(); loc++) {
    if (!liesInside(*this, loc)) {
      require(colors[loc] == C_WALL, "Non-WALL value outside of board legal area");
    } else if (colors[loc] != C_EMPTY) {
      require(isPlayer(colors[loc]), "Non-(black,white,empty) value within board legal area");
      // The walk marks the whole chain, so later stones of it are skipped. A stone cut off from
      // its list starts its own walk, which then misses the head.
      if (!visited[loc]) checkChainConsistency(loc, visited);
      hash ^= ZOBRIST_BOARD_HASH[loc][colors[loc]];
    }
  }
  require(hash == pos_hash, "Pos hash does not match expected");

  if (ko_loc != NULL_LOC) {
    require(liesInside(*this, ko_loc), "Invalid simple ko loc");
    // A ko point is where a lone stone was just taken, so an empty neighbour means ko_loc is
    // stale.
    require(!isAdjacentToPla(ko_loc, C_EMPTY), "Simple ko loc has immediate liberties");
  }
  require(adj_offsets == adjacentOffsets(x_size), "Corrupted adj_offsets array");
}

void Board::checkChainConsistency(Loc loc, LocArray<bool>& visited) const {
  const Loc head = chain_head[loc];
  int numStones = 0;
  int numPseudoLiberties = 0;
  bool metHead = false;
  forEachStoneInChain(loc, [&](Loc stone) {
    visited[stone] = true;
    require(colors[stone] == colors[loc], "Chain is not all the same color");
    require(chain_head[stone] == head, "Chain does not all have the same head");
    numStones++;
    // An empty point counts once per stone touching it, so this is only an upper bound: three
    // stones in an L on open board give 8, but have 7 liberties.
    numPseudoLiberties += countNeighbors(stone, C_EMPTY);
    metHead |= stone == head;
    // Throwing here breaks off a walk whose links loop without returning to loc.
    require(numStones <= MAX_LEN * MAX_LEN, "Chain exceeds size of board - broken circular list?");
    require(colors.contains(next_in_chain[stone]), "Chain location is outside of board bounds, data corruption?");
  });
  require(metHead, "Chain loop does not contain head");

  const ChainData& chain = chain_data[head];
  require(chain.owner == colors[loc], "Chain data owner does not match stones");
  require(chain.num_locs == numStones, "Chain data num_locs does not match actual stone count");
  require(chain.num_liberties <= numPseudoLiberties, "Chain data liberties exceeds pseudoliberties");
  require(chain.num_liberties > 0, "Chain data liberties is nonpositive");

  // Per thread, and not re-entrant: only findLiberties writes it, and reads nothing of its own.
  thread_local std::vector<Loc> liberties;
  liberties.clear();
  require(findLiberties(loc, liberties) == chain.num_liberties, "FindLiberties found a different number of libs");
}

bool Board::isEqualForTesting(const Board& other, bool checkNumCaptures, bool checkSimpleKo) const {
  checkConsistency();
  other.checkConsistency();
  if (checkSimpleKo && ko_loc != other.ko_loc) return false;
  if (checkNumCaptures && (numBlackCaptures != other.numBlackCaptures || numWhiteCaptures != other.numWhiteCaptures)) {
    return false;
  }
  // Chain heads and list order are not compared, so they may differ between equal boards.
  return x_size == other.x_size && y_size == other.y_size && pos_hash == other.pos_hash && colors == other.colors;
}
