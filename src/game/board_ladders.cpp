// Counting liberties and reading ladders.

#include <algorithm>
#include <optional>

#include "game/board.h"
#include "game/neighbor_chains.h"

namespace {

// False when `buf` holds the location already, from bufStart on.
bool appendIfNew(std::vector<Loc>& buf, size_t bufStart, Loc loc) {
  if (std::find(buf.begin() + static_cast<ptrdiff_t>(bufStart), buf.end(), loc) != buf.end()) return false;
  buf.push_back(loc);
  return true;
}

// The first liberty, other than `except`, that a walk along the chain from loc meets. There must be one.
Loc firstLiberty(const Board& board, Loc loc, Loc except = Board::NULL_LOC) {
  for (Loc stone = loc;; stone = board.next_in_chain[stone]) {
    for (Loc adj : board.neighbors(stone)) {
      if (board.colors[adj] == C_EMPTY && adj != except) return adj;
    }
  }
}

std::array<Loc, 2> bothLiberties(const Board& board, Loc loc) {
  const Loc first = firstLiberty(board, loc);
  return {first, firstLiberty(board, loc, first)};
}

// A depth-first search that plays and undoes moves on the board. Its stack is a list of its own, since a ladder on the
// largest board may be thousands of moves deep.
class LadderReader {
 public:
  // Whether the chain through `target` is captured.
  bool read(Board& board, Loc target, bool defenderFirst);

 private:
  static constexpr int MAX_MOVES_PLAYED = 25000;

  // A position whose moves are being tried. They lie at the end of moves_ while it is the deepest one.
  struct Frame {
    size_t movesStart = 0;
    size_t nextMove = 0;
    MoveRecord played;
  };

  // Each of these either knows at a glance whether the chain is captured, or appends the moves to try to moves_.
  std::optional<bool> expand(Player mover);
  std::optional<bool> expandDefender();
  std::optional<bool> expandAttacker();

  bool isCaughtInDoubleKo(Loc liberty0, Loc liberty1);
  Loc takeNextLegalMove(Frame& frame, Player mover) const;

  Board* board_ = nullptr;
  Loc target_ = Board::NULL_LOC;
  Player defender_ = C_EMPTY;
  std::vector<Frame> frames_;
  std::vector<Loc> moves_;
};

bool LadderReader::read(Board& board, Loc target, bool defenderFirst) {
  board_ = &board;
  target_ = target;
  defender_ = board.colors[target];
  frames_.clear();
  moves_.clear();

  const size_t maxDepth = board.x_size * board.y_size * 3 / 2;
  Player mover = defenderFirst ? defender_ : opponentOf(defender_);
  for (int numPlayed = 0; numPlayed < MAX_MOVES_PLAYED; numPlayed++) {
    frames_.push_back({.movesStart = moves_.size(), .nextMove = moves_.size(), .played = {}});
    std::optional<bool> captured = frames_.size() > maxDepth ? true : expand(mover);

    // Back up to the deepest position that has a move left to try.
    Loc move = Board::NULL_LOC;
    while (captured || (move = takeNextLegalMove(frames_.back(), mover)) == Board::NULL_LOC) {
      const bool result = captured.value_or(mover == defender_);
      moves_.resize(frames_.back().movesStart);
      frames_.pop_back();
      if (frames_.empty()) return result;

      board.undo(frames_.back().played);
      mover = opponentOf(mover);
      const bool moveWorked = result != (mover == defender_);
      captured = moveWorked ? std::optional(result) : std::nullopt;
    }

    frames_.back().played = board.playMoveRecorded(move, mover);
    mover = opponentOf(mover);
  }

  for (; !frames_.empty(); frames_.pop_back()) board.undo(frames_.back().played);
  return false;
}

Loc LadderReader::takeNextLegalMove(Frame& frame, Player mover) const {
  while (frame.nextMove < moves_.size()) {
    const Loc move = moves_[frame.nextMove++];
    if (board_->isLegal(move, mover, /*isMultiStoneSuicideLegal=*/false)) return move;
  }
  return Board::NULL_LOC;
}

std::optional<bool> LadderReader::expand(Player mover) {
  const int liberties = board_->getNumLiberties(target_);
  if (mover == defender_) {
    // A ladder that depends on a ko does not work.
    if (liberties >= 2 || board_->ko_loc != Board::NULL_LOC) return false;
    return expandDefender();
  }
  if (liberties != 2) return liberties < 2;
  return expandAttacker();
}

std::optional<bool> LadderReader::expandDefender() {
  const size_t start = moves_.size();
  board_->findLibertyGainingCaptures(target_, moves_, start);
  appendIfNew(moves_, start, firstLiberty(*board_, target_));

  const LibertyBounds bounds = board_->getBoundNumLibertiesAfterPlay(moves_.back(), defender_);
  if (bounds.lower >= 3) return false;
  if (moves_.size() == start + 1 && bounds.upper <= 1) return true;
  return std::nullopt;
}

std::optional<bool> LadderReader::expandAttacker() {
  auto [liberty0, liberty1] = bothLiberties(*board_, target_);
  const int space0 = board_->countNeighbors(liberty0, C_EMPTY);
  const int space1 = board_->countNeighbors(liberty1, C_EMPTY);
  if (space0 == 0 && space1 == 0 && isCaughtInDoubleKo(liberty0, liberty1)) return true;

  // Extending on a liberty with three empty neighbours escapes, unless the other liberty is one of them.
  const int distance = std::abs(liberty0 - liberty1);
  const bool adjacent = distance == 1 || distance == board_->x_size + 1;
  if (!adjacent && (space0 >= 3 || space1 >= 3)) {
    if (space0 >= 3 && space1 >= 3) return false;
    moves_.push_back(space0 >= 3 ? liberty0 : liberty1);
    return std::nullopt;
  }

  // Block first on the side where the defender would gain more.
  const int gain0 = board_->countHeuristicConnectionLibertiesX2(liberty0, defender_) + 2 * space0;
  const int gain1 = board_->countHeuristicConnectionLibertiesX2(liberty1, defender_) + 2 * space1;
  if (gain1 > gain0) std::swap(liberty0, liberty1);
  moves_.push_back(liberty0);
  moves_.push_back(liberty1);
  return std::nullopt;
}

// Both liberties are kos for the attacker to take, filling either does not help, and there is nothing to capture.
bool LadderReader::isCaughtInDoubleKo(Loc liberty0, Loc liberty1) {
  for (Loc liberty : {liberty0, liberty1}) {
    if (!board_->wouldBeKoCapture(liberty, opponentOf(defender_))) return false;
    if (board_->getNumLibertiesAfterPlay(liberty, defender_, 3) > 2) return false;
  }
  const size_t start = moves_.size();
  const int numCaptures = board_->findLibertyGainingCaptures(target_, moves_, start);
  moves_.resize(start);
  return numCaptures == 0;
}

}  // namespace

int Board::findLiberties(Loc loc, std::vector<Loc>& buf, size_t bufStart) const {
  int numFound = 0;
  forEachStoneInChain(loc, [&](Loc stone) {
    for (Loc adj : neighbors(stone)) numFound += colors[adj] == C_EMPTY && appendIfNew(buf, bufStart, adj);
  });
  return numFound;
}

int Board::findLibertyGainingCaptures(Loc loc, std::vector<Loc>& buf, size_t bufStart) const {
  const Player opp = opponentOf(colors[loc]);
  int numFound = 0;
  forEachStoneInChain(loc, [&](Loc stone) {
    for (Loc adj : neighbors(stone)) {
      if (!isInAtari(adj, opp)) continue;
      // Looking among the moves found is cheaper than walking a long chain once for each stone that touches it.
      const auto capturesIt = [&](Loc move) { return isLibertyOf(move, chain_head[adj]); };
      if (std::any_of(buf.end() - numFound, buf.end(), capturesIt)) continue;
      numFound += appendIfNew(buf, bufStart, firstLiberty(*this, adj));
    }
  });
  return numFound;
}

int Board::getNumLibertiesAfterPlay(Loc loc, Player pla, int maxLibs) const {
  const Player opp = opponentOf(pla);
  NeighborChains captured(*this, loc, opp);
  captured.keepIf([&](Loc head) { return chain_data[head].num_liberties == 1; });

  // Per thread, and not re-entrant: the stone visits below only collect.
  thread_local std::vector<Loc> scratch;
  std::vector<Loc>& liberties = scratch;
  liberties.clear();
  const auto collectAround = [&](Loc stone) {
    if (std::ssize(liberties) >= maxLibs) return;
    for (Loc adj : neighbors(stone)) {
      const bool isFree = colors[adj] == C_EMPTY || (colors[adj] == opp && captured.contains(chain_head[adj]));
      if (isFree && adj != loc) appendIfNew(liberties, 0, adj);
    }
  };
  collectAround(loc);
  for (Loc head : NeighborChains(*this, loc, pla)) forEachStoneInChain(head, collectAround);
  return std::min(static_cast<int>(liberties.size()), maxLibs);
}

LibertyBounds Board::getBoundNumLibertiesAfterPlay(Loc loc, Player pla) const {
  const int numEmpty = countNeighbors(loc, C_EMPTY);
  int numCapturedSides = 0;
  int numCapturedStones = 0;
  int maxJoinedLiberties = 0;
  int sumJoinedLiberties = 0;
  for (Loc adj : neighbors(loc)) {
    const int joined = (colors[adj] == pla) * (getNumLiberties(adj) - 1);
    maxJoinedLiberties = std::max(maxJoinedLiberties, joined);
    sumJoinedLiberties += joined;
    const bool captures = isInAtari(adj, opponentOf(pla));
    numCapturedSides += captures;
    numCapturedStones += captures * getChainSize(adj);
  }
  return {.lower = numCapturedSides + std::max(numEmpty, maxJoinedLiberties),
          .upper = numCapturedStones + sumJoinedLiberties + numEmpty};
}

int Board::countHeuristicConnectionLibertiesX2(Loc loc, Player pla) const {
  int total = 0;
  for (Loc adj : neighbors(loc)) total += (colors[adj] == pla) * std::max(0, 2 * getNumLiberties(adj) - 3);
  return total;
}

bool Board::searchIsLadderCaptured(Loc loc, bool defenderFirst) {
  if (!colors.contains(loc) || !isPlayer(colors[loc])) return false;
  if (getNumLiberties(loc) > (defenderFirst ? 1 : 2)) return false;

  const Loc savedKoLoc = ko_loc;
  if (defenderFirst) ko_loc = NULL_LOC;
  // Per thread, and not re-entrant: the reader plays and undoes moves, and reads no second ladder while it reads one.
  thread_local LadderReader reader;
  const bool captured = reader.read(*this, loc, defenderFirst);
  ko_loc = savedKoLoc;
  return captured;
}

bool Board::searchIsLadderCapturedAttackerFirst2Libs(Loc loc, std::vector<Loc>& workingMoves) {
  if (!colors.contains(loc) || !isPlayer(colors[loc]) || getNumLiberties(loc) != 2) return false;

  const Player attacker = opponentOf(colors[loc]);
  bool anyWorks = false;
  for (Loc move : bothLiberties(*this, loc)) {
    if (!isLegal(move, attacker, /*isMultiStoneSuicideLegal=*/false)) continue;
    const MoveRecord record = playMoveRecorded(move, attacker);
    const bool works = searchIsLadderCaptured(loc, /*defenderFirst=*/true);
    undo(record);
    if (!works) continue;
    if (!anyWorks) workingMoves.clear();
    workingMoves.push_back(move);
    anyWorks = true;
  }
  return anyWorks;
}
