#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "core/branch_free.h"
#include "core/hash.h"
#include "game/loc_array.h"
#include "game/location.h"
#include "game/types.h"

// What is known of one chain of stones. Kept at the chain's head.
struct ChainData {
  Player owner = C_EMPTY;
  int16_t num_locs = 0;
  int16_t num_liberties = 0;
};

// What Board::undo needs to take a move back.
struct MoveRecord {
  static constexpr uint8_t SUICIDE = 16;

  Player pla = C_EMPTY;
  Loc loc = 0;
  Loc ko_loc = 0;       // Before the move.
  uint8_t capDirs = 0;  // Bit i: the chain in direction i of adj_offsets was captured. Or SUICIDE alone.
};

// The owner of each location: C_BLACK, C_WHITE, or C_EMPTY for nobody. The functions that fill an area size it
// themselves, so one that is kept between calls costs no allocation.
using Area = LocArray<Color>;

// What Board::calculateArea counts besides pass-alive chains and the small regions that they enclose.
struct AreaOptions {
  bool nonPassAliveStones = false;    // All other stones, for their own colour.
  bool safeBigTerritories = false;    // Empty regions of any size that only pass-alive chains border.
  bool unsafeBigTerritories = false;  // Empty regions that only one colour borders.
  bool multiStoneSuicideLegal = false;
};

// What Board::calculateIndependentLifeArea keeps of the groups that have no independent life.
struct IndependentLifeOptions {
  bool keepTerritories = false;
  bool keepStones = false;
  bool multiStoneSuicideLegal = false;
};

struct LibertyBounds {
  int lower = 0;
  int upper = 0;
};

// The stones on a rectangular Go board, with their chains, exact liberty counts, the simple-ko point and a Zobrist
// hash. Superko and the end of the game belong to BoardHistory.
//
// A value type whose storage follows its own size: assigning a board to one of the same size allocates nothing.
// The fields are for reading; change a board through its functions. Const functions are safe for concurrent use.
class Board {
 public:
  static constexpr int MAX_LEN = 100;
  static constexpr int DEFAULT_LEN = 19;
  // The arraySize() of the largest board.
  static constexpr int MAX_ARR_SIZE = (MAX_LEN + 1) * (MAX_LEN + 2) + 1;
  // Both are walls on every board.
  static constexpr Loc NULL_LOC = 0;
  static constexpr Loc PASS_LOC = 1;

  // Zobrist tables: zero until initHash, constant afterwards.
  static Hash128 ZOBRIST_PLAYER_HASH[4];
  static Hash128 ZOBRIST_ENCORE_HASH[3];
  static Hash128 ZOBRIST_BOARD_HASH[MAX_ARR_SIZE][4];
  static Hash128 ZOBRIST_KO_MARK_HASH[MAX_ARR_SIZE][4];
  static Hash128 ZOBRIST_KO_LOC_HASH[MAX_ARR_SIZE];
  static Hash128 ZOBRIST_SECOND_ENCORE_START_HASH[MAX_ARR_SIZE][4];
  static Hash128 ZOBRIST_SIZE_X_HASH[MAX_LEN + 1];
  static Hash128 ZOBRIST_SIZE_Y_HASH[MAX_LEN + 1];

  // Fills the tables on the first call. Safe for concurrent use; making a board calls it too.
  static void initHash();

  // An empty board. Throws StringError unless both sizes are 0 to MAX_LEN.
  Board() : Board(DEFAULT_LEN, DEFAULT_LEN) {}
  Board(int xSize, int ySize) { init(xSize, ySize); }
  void init(int xSize, int ySize);

  // ---- Geometry

  // The length of an array indexed by the locations of a board: its points and all their eight neighbours.
  static constexpr int arraySize(int xSize, int ySize) { return (xSize + 1) * (ySize + 2) + 1; }
  int arraySize() const { return colors.size(); }
  // Takes any value, also one outside the arrays.
  bool isOnBoard(Loc loc) const { return colors.contains(loc) && colors[loc] != C_WALL; }
  // for (Loc loc : board.points()) visits the points row by row.
  PointRange points() const { return {x_size, y_size}; }
  // Up, left, right and down from a point of the board; some may be walls.
  std::array<Loc, 4> neighbors(Loc loc) const {
    return {static_cast<Loc>(loc + adj_offsets[0]), static_cast<Loc>(loc - 1), static_cast<Loc>(loc + 1),
            static_cast<Loc>(loc + adj_offsets[3])};
  }

  // ---- Stones and chains. Unless a function says otherwise, its locations must be points of the board.

  bool isEmpty() const { return numStonesOnBoard() == 0; }
  int numStonesOnBoard() const { return numStonesOf(P_BLACK) + numStonesOf(P_WHITE); }
  int numStonesOf(Player pla) const;
  // Of the chain through a stone.
  int getChainSize(Loc loc) const { return chain_data[chain_head[loc]].num_locs; }
  int getNumLiberties(Loc loc) const { return chain_data[chain_head[loc]].num_liberties; }
  // 0 at an empty point. Has no branch, which a scan of the whole board would often mispredict.
  int getNumLibertiesOrZero(Loc loc) const {
    const int stoneMask = -static_cast<int>(colors[loc] != C_EMPTY);
    return chain_data[chain_head[loc] & stoneMask].num_liberties & stoneMask;
  }
  // Calls visit(Loc) for each stone of the chain through a stone, beginning with that one.
  template <typename Visitor>
  void forEachStoneInChain(Loc loc, Visitor&& visit) const {
    Loc stone = loc;
    do {
      visit(stone);
      stone = next_in_chain[stone];
    } while (stone != loc);
  }

  int countNeighbors(Loc loc, Color color) const {
    const auto [up, left, right, down] = neighbors(loc);
    return (colors[up] == color) + (colors[left] == color) + (colors[right] == color) + (colors[down] == color);
  }
  bool isAdjacentToPla(Loc loc, Color color) const { return countNeighbors(loc, color) > 0; }
  // False when chainLoc is empty.
  bool isAdjacentToChain(Loc loc, Loc chainLoc) const;
  // Whether loc is next to the chain with this head. Does not look at loc itself.
  bool isLibertyOf(Loc loc, Loc head) const {
    const Color color = colors[head];
    bool touches = false;
    for (Loc adj : neighbors(loc)) touches |= allOf(colors[adj] == color, chain_head[adj] == head);
    return touches;
  }

  // ---- Legality under simple ko. A lone stone's suicide is never legal.

  // These two take any location and any player. A pass is legal for black and white.
  bool isLegal(Loc loc, Player pla, bool isMultiStoneSuicideLegal) const {
    return !isKoBanned(loc) && isLegalIgnoringKo(loc, pla, isMultiStoneSuicideLegal);
  }
  bool isLegalIgnoringKo(Loc loc, Player pla, bool isMultiStoneSuicideLegal) const {
    if (!isPlayer(pla)) return false;
    if (loc == PASS_LOC) return true;
    return colors.contains(loc) && colors[loc] == C_EMPTY &&
           (isAdjacentToPla(loc, C_EMPTY) || !isIllegalSuicide(loc, pla, isMultiStoneSuicideLegal));
  }
  bool isKoBanned(Loc loc) const { return loc == ko_loc; }
  // False for a pass.
  bool isSuicide(Loc loc, Player pla) const;
  bool isIllegalSuicide(Loc loc, Player pla, bool isMultiStoneSuicideLegal) const;

  // ---- What a move would do

  // These three give false or NULL_LOC for a location that is not empty, such as the pass.
  bool wouldBeCapture(Loc loc, Player pla) const;
  bool wouldBeKoCapture(Loc loc, Player pla) const { return getKoCaptureLoc(loc, pla) != NULL_LOC; }
  // The single stone that the move would take in a ko shape.
  Loc getKoCaptureLoc(Loc loc, Player pla) const;
  // Takes a pass too.
  Hash128 getPosHashAfterMove(Loc loc, Player pla) const;
  // The position with its simple-ko point and the player to move.
  Hash128 getSituationHashWithSimpleKo(Player nextPla) const;

  // ---- Changing the board

  // False, and no change, unless the move is legal.
  bool playMove(Loc loc, Player pla, bool isMultiStoneSuicideLegal);
  // The move must be a pass or on an empty point. A suicide removes the chain.
  void playMoveAssumeLegal(Loc loc, Player pla);
  MoveRecord playMoveRecorded(Loc loc, Player pla);
  // Records must be undone in reverse order. Restores everything but the order of the stones within chains.
  void undo(MoveRecord record);
  // Sets up a position: places, replaces or removes a stone, capturing as a move would, and clears the ko point
  // unless the point already has that colour.
  // False, and no change, for a location off the board or a colour other than empty, black and white.
  bool setStone(Loc loc, Color color);
  void setSimpleKoLoc(Loc loc) { ko_loc = loc; }
  void clearSimpleKoLoc() { ko_loc = NULL_LOC; }

  // ---- Liberties and ladders

  // Append to `buf` the points that it does not yet hold from `bufStart` on, and return how many those were:
  // the liberties of the chain through loc, or the moves that capture a chain next to it.
  int findLiberties(Loc loc, std::vector<Loc>& buf, size_t bufStart = 0) const;
  int findLibertyGainingCaptures(Loc loc, std::vector<Loc>& buf, size_t bufStart = 0) const;
  // The liberties of the chain that a move would form, captures included, counted no further than maxLibs.
  int getNumLibertiesAfterPlay(Loc loc, Player pla, int maxLibs) const;
  // Cheap bounds on the same number.
  LibertyBounds getBoundNumLibertiesAfterPlay(Loc loc, Player pla) const;
  // Twice an estimate of the liberties that a move would gain by joining its neighbours.
  int countHeuristicConnectionLibertiesX2(Loc loc, Player pla) const;

  // Whether the chain through loc (any location) is caught in a ladder. Reads by playing and undoing moves on this
  // board. A ladder that takes more than 25000 moves to read counts as not caught.
  bool searchIsLadderCaptured(Loc loc, bool defenderFirst);
  // The same for a chain of exactly two liberties with the attacker to move. When the answer is true,
  // `workingMoves` is set to the liberties that work; otherwise it is left alone.
  bool searchIsLadderCapturedAttackerFirst2Libs(Loc loc, std::vector<Loc>& workingMoves);

  // ---- Areas

  // The pass-alive area of both players, by Benson's algorithm, and what the options add.
  void calculateArea(Area& result, AreaOptions options) const;
  // The groups that are neither in seki nor in atari, with their territory, and what the options add. Returns the
  // number of white groups of that kind minus the number of black ones.
  int calculateIndependentLifeArea(Area& result, IndependentLifeOptions options) const;
  // Whether a move at loc, outside pla's area, would join a chain that is not pass-alive to another of pla's.
  bool isNonPassAliveSelfConnection(Loc loc, Player pla, const Area& area) const;

  // ---- Checks

  // Throws StringError at the first broken invariant.
  void checkConsistency() const;
  // Checks both boards' consistency, then compares sizes, stones and hash, and whatever else is asked for.
  bool isEqualForTesting(const Board& other, bool checkNumCaptures, bool checkSimpleKo) const;

  // ---- Text

  // A diagram under a "HASH: " line. An empty markLoc shows as '@'; the last three moves of `hist` (may be null)
  // are numbered.
  static void printBoard(std::ostream& out, const Board& board, Loc markLoc, const std::vector<Move>* hist);
  // One character for each point, and the delimiter after each row.
  std::string toStringSimple(char lineDelimiter) const;
  // Reads either form, without the hash line. Throws StringError.
  static Board parseBoard(int xSize, int ySize, const std::string& text, char lineDelimiter = '\n');

  int x_size = 0;
  int y_size = 0;
  LocArray<Color> colors;          // C_WALL off the board.
  LocArray<ChainData> chain_data;  // Meaningful only at the head of a chain.
  LocArray<Loc> chain_head;        // Meaningful only at a stone, but everywhere a valid index.
  LocArray<Loc> next_in_chain;     // The stones of a chain form a circular list.
  Loc ko_loc = NULL_LOC;           // Where simple ko forbids the next move.
  Hash128 pos_hash;                // Of the sizes and the stones only.
  int numBlackCaptures = 0;        // Black stones removed so far, by capture or suicide.
  int numWhiteCaptures = 0;
  // Up, left, right, down, then up-left, up-right, down-left, down-right.
  std::array<int16_t, 8> adj_offsets{};

 private:
  static std::array<int16_t, 8> adjacentOffsets(int xSize);

  // Colours are too irregular for branch prediction, so the hot tests join their conditions with allOf and anyOf, and
  // read stale chain data freely.
  bool isInAtari(Loc loc, Player owner) const { return allOf(colors[loc] == owner, getNumLiberties(loc) == 1); }
  int& numCapturesOf(Player owner) { return owner == P_BLACK ? numBlackCaptures : numWhiteCaptures; }

  void mergeChains(Loc a, Loc b);
  int removeChain(Loc loc);
  void removeSingleStone(Loc loc);
  int countLibertiesNotOf(Loc loc, Loc head) const;
  void changeSurroundingLiberties(Loc loc, Color color, int delta);
  void liftStone(Loc loc, Player pla);
  void startChain(Loc head, Player owner);
  void addToChain(Loc stone, Loc head);
  void restoreChain(Loc head, Player owner);
  void splitChainAround(Loc loc, Player owner);
  void unlinkFromChain(Loc loc);
  void checkChainConsistency(Loc loc, LocArray<bool>& visited) const;
};

// Board::printBoard with no mark and no moves.
std::ostream& operator<<(std::ostream& out, const Board& board);
