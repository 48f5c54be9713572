// Construction, hashing and the questions that leave a board as it is.

#include "game/board.h"

#include <mutex>

#include "core/errors.h"
#include "core/rand.h"
#include "game/neighbor_chains.h"

// constinit rules out dynamic initialization, which could otherwise run after an early initHash
// and wipe the tables.
constinit Hash128 Board::ZOBRIST_PLAYER_HASH[4];
constinit Hash128 Board::ZOBRIST_ENCORE_HASH[3];
constinit Hash128 Board::ZOBRIST_BOARD_HASH[MAX_ARR_SIZE][4];
constinit Hash128 Board::ZOBRIST_KO_MARK_HASH[MAX_ARR_SIZE][4];
constinit Hash128 Board::ZOBRIST_KO_LOC_HASH[MAX_ARR_SIZE];
constinit Hash128 Board::ZOBRIST_SECOND_ENCORE_START_HASH[MAX_ARR_SIZE][4];
constinit Hash128 Board::ZOBRIST_SIZE_X_HASH[MAX_LEN + 1];
constinit Hash128 Board::ZOBRIST_SIZE_Y_HASH[MAX_LEN + 1];

namespace {

// Two statements fix which draw becomes which half. As arguments of one call, the draws could be
// evaluated in either order.
Hash128 drawHash(Rand& rand) {
  const uint64_t hash0 = rand.nextUInt64();
  const uint64_t hash1 = rand.nextUInt64();
  return Hash128(hash0, hash1);
}

// Hashes are printed and stored, so the seeds and the order of the draws must never change.
void fillZobristTables() {
  Rand rand("Board::initHash()");
  for (Hash128& hash : Board::ZOBRIST_PLAYER_HASH) hash = drawHash(rand);
  for (Hash128& hash : Board::ZOBRIST_ENCORE_HASH) hash = drawHash(rand);
  for (int loc = 0; loc < Board::MAX_ARR_SIZE; loc++) {
    // The entries for the other two colours stay zero.
    for (Color color : {C_BLACK, C_WHITE}) {
      Board::ZOBRIST_BOARD_HASH[loc][color] = drawHash(rand);
      Board::ZOBRIST_KO_MARK_HASH[loc][color] = drawHash(rand);
    }
    Board::ZOBRIST_KO_LOC_HASH[loc] = drawHash(rand);
  }

  rand.init("Board::initHash() for ZOBRIST_SECOND_ENCORE_START hashes");
  for (auto& hashes : Board::ZOBRIST_SECOND_ENCORE_START_HASH) {
    for (Color color : {C_BLACK, C_WHITE}) hashes[color] = drawHash(rand);
  }

  rand.init("Board::initHash() for ZOBRIST_SIZE hashes");
  for (int size = 0; size <= Board::MAX_LEN; size++) {
    Board::ZOBRIST_SIZE_X_HASH[size] = drawHash(rand);
    Board::ZOBRIST_SIZE_Y_HASH[size] = drawHash(rand);
  }
}

}  // namespace

void Board::initHash() {
  static std::once_flag filled;
  std::call_once(filled, fillZobristTables);
}

void Board::init(int xSize, int ySize) {
  if (xSize < 0 || ySize < 0 || xSize > MAX_LEN || ySize > MAX_LEN) {
    throw StringError("Board::init - invalid board size");
  }
  // Must come before pos_hash is computed below from the size tables.
  initHash();

  x_size = xSize;
  y_size = ySize;
  // For 19x19 this is 20 * 21 + 1 = 421 entries. A row takes xSize + 1 of them, so a single wall
  // column separates the end of one row from the start of the next.
  const int size = arraySize(xSize, ySize);
  colors.assign(size, C_WALL);
  for (int y = 0; y < ySize; y++) std::fill_n(&colors[Location::getLoc(0, y, xSize)], xSize, C_EMPTY);
  chain_data.assign(size, ChainData());
  chain_head.assign(size, NULL_LOC);
  next_in_chain.assign(size, NULL_LOC);

  ko_loc = NULL_LOC;
  // Starting from the sizes gives empty boards of different shapes different hashes.
  pos_hash = ZOBRIST_SIZE_X_HASH[xSize] ^ ZOBRIST_SIZE_Y_HASH[ySize];
  numBlackCaptures = 0;
  numWhiteCaptures = 0;
  adj_offsets = adjacentOffsets(xSize);
}

// For a width of 19 the offsets are -20, -1, 1, 20, then -21, -19, 19, 21.
std::array<int16_t, 8> Board::adjacentOffsets(int xSize) {
  const auto offset = [xSize](int dx, int dy) { return static_cast<int16_t>(dx + dy * (xSize + 1)); };
  return {offset(0, -1),  offset(-1, 0), offset(1, 0),  offset(0, 1),
          offset(-1, -1), offset(1, -1), offset(-1, 1), offset(1, 1)};
}

int Board::numStonesOf(Player pla) const {
  // A narrow counter lets the compiler count many points at a time; the history asks after every move.
  int16_t count = 0;
  // A player has at most 100 * 100 = 10000 stones, which fits in 16 bits.
  for (Color color : colors) count = static_cast<int16_t>(count + (color == pla));
  return count;
}

bool Board::isAdjacentToChain(Loc loc, Loc chainLoc) const {
  // The colour test comes first because chain_head may be stale at an empty point.
  return isPlayer(colors[chainLoc]) && isLibertyOf(loc, chain_head[chainLoc]);
}

// With no empty neighbour, the move survives only by joining a chain that has a liberty besides
// loc, or by capturing a chain whose last liberty is loc. The pass is answered first because its
// neighbours would lie outside the arrays.
bool Board::isSuicide(Loc loc, Player pla) const {
  if (loc == PASS_LOC || isAdjacentToPla(loc, C_EMPTY)) return false;
  bool survives = false;
  for (Loc adj : neighbors(loc)) {
    survives |= anyOf(allOf(colors[adj] == pla, getNumLiberties(adj) > 1), isInAtari(adj, opponentOf(pla)));
  }
  return !survives;
}

bool Board::isIllegalSuicide(Loc loc, Player pla, bool isMultiStoneSuicideLegal) const {
  // A suicide with a friendly neighbour removes at least two stones, so the multi-stone rule can
  // allow it.
  return isSuicide(loc, pla) && !(isMultiStoneSuicideLegal && isAdjacentToPla(loc, pla));
}

bool Board::wouldBeCapture(Loc loc, Player pla) const {
  if (colors[loc] != C_EMPTY) return false;
  // An empty loc is a liberty of the chains next to it, so a chain in atari has its last liberty
  // here.
  return std::ranges::any_of(neighbors(loc), [&](Loc adj) { return isInAtari(adj, opponentOf(pla)); });
}

// A ko shape needs enemy stones or walls on all sides and exactly one capturable neighbour. A
// chain in atari that touches loc twice also ends the search, rightly, since it has more than one
// stone.
Loc Board::getKoCaptureLoc(Loc loc, Player pla) const {
  if (colors[loc] != C_EMPTY) return NULL_LOC;
  Loc captured = NULL_LOC;
  for (Loc adj : neighbors(loc)) {
    if (colors[adj] == C_WALL) continue;
    if (colors[adj] != opponentOf(pla)) return NULL_LOC;
    if (getNumLiberties(adj) == 1) {
      if (captured != NULL_LOC) return NULL_LOC;
      captured = adj;
    }
  }
  return captured != NULL_LOC && getChainSize(captured) == 1 ? captured : NULL_LOC;
}

Hash128 Board::getPosHashAfterMove(Loc loc, Player pla) const {
  if (loc == PASS_LOC) return pos_hash;
  // In a suicide the new stone never enters the hash, and pla's neighbouring chains are XORed out
  // instead. A lone stone's suicide therefore returns pos_hash unchanged.
  const bool suicide = isSuicide(loc, pla);
  const Color removed = suicide ? pla : opponentOf(pla);
  Hash128 hash = suicide ? pos_hash : pos_hash ^ ZOBRIST_BOARD_HASH[loc][pla];
  // A chain that touches loc on two sides must be handled once, because a second XOR would put its
  // stones back.
  for (Loc head : NeighborChains(*this, loc, removed)) {
    if (chain_data[head].num_liberties > 1) continue;
    forEachStoneInChain(head, [&](Loc stone) { hash ^= ZOBRIST_BOARD_HASH[stone][removed]; });
  }
  return hash;
}

Hash128 Board::getSituationHashWithSimpleKo(Player nextPla) const {
  const Hash128 hash = pos_hash ^ ZOBRIST_PLAYER_HASH[nextPla];
  // Entry 0 of the ko table is a drawn value like the others, so it has to be skipped when there
  // is no ko point.
  return ko_loc == NULL_LOC ? hash : hash ^ ZOBRIST_KO_LOC_HASH[ko_loc];
}
