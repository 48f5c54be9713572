/*
 * Decides once, at the root, whether the opponent has been copying moves through the center, and
 * if so bends the search to expect more copying and to look for ways to break it. The constructor
 * stores who mirrors, how much that player would win by if it went on, and the number of moves at
 * the root. The const methods then adjust priors and child utilities from that state. At the
 * mirroring player's turns they favor the reflected move, and at the other player's turns they
 * favor moves that fight for the center.
 */
#include "search/anti_mirror.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/location.h"

namespace {

// The square examined around the center is 7 by 7.
constexpr int CENTER_RADIUS = 3;

Loc mirrorOf(Loc loc, const Board& board) {
  return Location::getMirrorLoc(loc, board.x_size, board.y_size);
}

Loc centerOf(const Board& board) {
  return Location::getCenterLoc(board.x_size, board.y_size);
}

// The index must be at least 1.
bool mirrorsMoveBefore(const std::vector<Move>& moves, size_t idx, const Board& board) {
  return moves[idx].loc == mirrorOf(moves[idx - 1].loc, board);
}

// Often over the whole game, often of late, and on the last turn.
bool isMirroring(const Board& board, const std::vector<Move>& moves, Player pla) {
  constexpr double DECAY = 0.75;
  int numMoves = 0;
  int numMirrored = 0;
  double recentMoves = 0.0;
  double recentMirrored = 0.0;
  bool lastMirrored = false;
  for (size_t i = 1; i < moves.size(); i++) {
    if (moves[i].pla != pla) continue;
    lastMirrored = mirrorsMoveBefore(moves, i, board);
    numMoves++;
    numMirrored += lastMirrored;
    recentMoves = (recentMoves + 1.0) * DECAY;
    recentMirrored = (recentMirrored + lastMirrored) * DECAY;
  }
  return numMirrored >= 0.5 * numMoves + 7.0 && recentMirrored >= 0.45 * recentMoves && lastMirrored;
}

// Black's margin at the end of a game that was mirrored throughout.
double blackMarginByMirroring(const Board& board, const BoardHistory& history) {
  const int numHandicapStones = history.computeNumHandicapStones();
  int points = 0;
  if (history.rules.scoringRule == ScoringRule::AREA) {
    const bool hasCenter = centerOf(board) != Board::NULL_LOC;
    const bool blackMovesLast = hasCenter == (numHandicapStones == 0 || numHandicapStones % 2 == 1);
    points = std::max(numHandicapStones - 1, 0) + blackMovesLast;
  }
  return static_cast<double>(points - history.computeWhiteHandicapBonus()) - history.rules.komi;
}

// Symmetric here means that each stone faces one of the other color and each empty point an empty
// one. A board with a side of 6 or less cannot hold the square, and the center itself is skipped
// because it is its own reflection.
bool isCenterSymmetric(const Board& board) {
  if (std::min(board.x_size, board.y_size) <= 2 * CENTER_RADIUS) return false;
  for (int dy = -CENTER_RADIUS; dy <= CENTER_RADIUS; dy++) {
    for (int dx = -CENTER_RADIUS; dx <= CENTER_RADIUS; dx++) {
      const Loc loc = Location::getLoc(board.x_size / 2 + dx, board.y_size / 2 + dy, board.x_size);
      const Loc mirror = mirrorOf(loc, board);
      const Color expected = isPlayer(board.colors[mirror]) ? opponentOf(board.colors[mirror]) : C_EMPTY;
      if (loc != mirror && board.colors[loc] != expected) return false;
    }
  }
  return true;
}

// Where the reflection is illegal the mirroring player is expected to pass.
bool isMirrorReply(Loc move, const AntiMirror::Position& position) {
  const std::vector<Move>& moves = position.history.moveHistory;
  if (moves.empty() || moves.back().loc == Board::PASS_LOC) return false;
  const Loc mirror = mirrorOf(moves.back().loc, position.board);
  // A negative policy value marks an illegal move.
  return move == (position.policy.atLoc(mirror) < 0 ? Board::PASS_LOC : mirror);
}

// Besides the central points, this accepts moves touching the enemy chain that holds the center,
// or within one step of the center itself, diagonals included.
bool contestsCenter(Loc move, Player pla, const Board& board) {
  if (move == Board::PASS_LOC) return false;
  if (Location::isCentral(move, board.x_size, board.y_size)) return true;
  const Loc center = centerOf(board);
  return center != Board::NULL_LOC && board.colors[center] == opponentOf(pla) &&
         (board.isAdjacentToChain(move, center) || Location::euclideanDistanceSquared(move, center, board.x_size) <= 2);
}

float raiseTowardOne(float prior, float share) {
  return share * (1.0f - prior) + prior;
}

}  // namespace

// The suspect is the player who is not to move at the root, as a copier answers the other side's
// move. The advantage is turned to that player's view, so a positive one means that mirroring to
// the end wins.
AntiMirror::AntiMirror(const Board& rootBoard, const BoardHistory& rootHistory, Player rootPla) {
  if (!isMirroring(rootBoard, rootHistory.moveHistory, opponentOf(rootPla))) return;
  mirroringPla_ = opponentOf(rootPla);
  const double blackMargin = blackMarginByMirroring(rootBoard, rootHistory);
  mirrorAdvantage_ = mirroringPla_ == P_BLACK ? blackMargin : -blackMargin;
  mirrorCenterIsSymmetric_ = isCenterSymmetric(rootBoard);
  numRootMoves_ = rootHistory.moveHistory.size();
}

float AntiMirror::applyAntiMirrorToPolicy(float prior, Loc move, const Position& position) const {
  if (position.pla == mirroringPla_) {
    return isMirrorReply(move, position) ? raiseTowardOne(prior, 0.5f / depthDivisor(position)) : prior;
  }
  if (!contestsCenter(move, position.pla, position.board)) return prior;
  // Unlikely moves gain a smaller share: a prior of 0.01 gives a rarity of 3 and a share of 1/9,
  // and ends near 0.12. The tiny addend keeps the logarithm finite for a prior of 0.
  const float rarity = 1.0f - std::log10(prior + 1e-30f);
  return raiseTowardOne(prior, 1.0f / (rarity * rarity));
}

// The bonus for a mirror reply applies only while every reply since the root was a mirror too. One
// move below the root the depth factor is 1, and it shrinks from there.
double AntiMirror::applyAntiMirrorToChildValue(double selfUtility, Loc move, double childWeight,
                                               double totalChildWeight, const Position& position) const {
  const Board& board = position.board;
  if (position.pla == mirroringPla_) {
    if (!isMirrorReply(move, position) || !hasMirroredSinceRoot(position)) return selfUtility;
    return selfUtility + mirrorMoveBonus(move, childWeight, totalChildWeight, board) * (2.0f / depthDivisor(position));
  }
  const bool attacksCenter =
      move != Board::PASS_LOC && holdsCenter(board) && board.isAdjacentToChain(move, centerOf(board));
  return attacksCenter ? selfUtility + 0.1 : selfUtility;
}

// The deeper the position, the less sure it is that the mirroring goes on.
float AntiMirror::depthDivisor(const Position& position) const {
  return std::sqrt(static_cast<float>(position.history.moveHistory.size() - numRootMoves_)) + 1.0f;
}

// The root player's move sits at the root count and the answer one after it, so every second move
// from there is checked. It holds trivially before the first answer.
bool AntiMirror::hasMirroredSinceRoot(const Position& position) const {
  const std::vector<Move>& moves = position.history.moveHistory;
  for (size_t i = numRootMoves_ + 1; i < moves.size(); i += 2) {
    if (!mirrorsMoveBefore(moves, i, position.board)) return false;
  }
  return true;
}

// Counts only when mirroring does not lose, since otherwise the center stone does not need to be
// attacked.
bool AntiMirror::holdsCenter(const Board& board) const {
  const Loc center = centerOf(board);
  return center != Board::NULL_LOC && board.colors[center] == mirroringPla_ && mirrorAdvantage_ >= 0;
}

// Large while the mirror move has less than a fair share of the weight, which is the greater the more mirroring pays.
double AntiMirror::mirrorMoveBonus(Loc move, double childWeight, double totalChildWeight, const Board& board) const {
  constexpr double TOKEN_BONUS = 0.02;
  // True while the child has less than 1/n of the weight, so a larger n stops the large bonus
  // sooner.
  const auto hasLessThanOneIn = [&](double n) { return n * childWeight < totalChildWeight; };
  if (holdsCenter(board)) {
    if (move != Board::PASS_LOC && mirrorCenterIsSymmetric_) {
      const double distance = std::sqrt(Location::euclideanDistanceSquared(centerOf(board), move, board.x_size));
      // Reflections close to the center are pushed hardest. At distance 4 the limit is 1/2.75,
      // about 36% of the weight. Beyond a distance of 8.5 this limit falls below a fifth, and the
      // one after it takes over.
      if (hasLessThanOneIn(0.5 * distance + 0.75)) return 1.0;
    }
    return hasLessThanOneIn(5.0) ? 1.0 : TOKEN_BONUS;
  }
  // Without the center, the large bonus needs a clear advantage: up to a fifth of the weight from
  // 8.5 points, up to an eighth from 6.5. Below that, a small bonus lasts up to a twentieth.
  if (mirrorAdvantage_ >= 6.5) return hasLessThanOneIn(mirrorAdvantage_ >= 8.5 ? 5.0 : 8.0) ? 1.0 : TOKEN_BONUS;
  return hasLessThanOneIn(20.0) ? 0.2 : TOKEN_BONUS;
}
