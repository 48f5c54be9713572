/*
 * Judges games that start uneven. Everything rests on an estimate of Black's head start in points,
 * taken from komi and handicap stones. The estimate sets how large a playout-doubling advantage
 * the underdog may get, and it holds White back from resigning a handicap game too soon. No state
 * is kept here: the caller passes in the recent win-loss values and the previous advantage.
 */
#include "commands/gtp/uneven_games.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double FAIR_KOMI = 7.0;

// White, when giving a handicap, is expected to be behind: it plays on while it is catching up on schedule.
bool isTooEarlyForWhiteToResign(const Board& board, const BoardHistory& hist, double lead) {
  // On 19x19 the area is 361, minTurn is 73 and span is 143.6. If Black started 40 points ahead,
  // about half the span is left at move 145, so White plays on while its lead is above roughly
  // -0.5 * 40 - 5 - 6 = -31. Once the span is used up the limit is -11. Before minTurn White does
  // not resign at all.
  const int area = board.x_size * board.y_size;
  const double advantage = estimateBlackHandicapAdvantage(hist);
  // Without a real head start the rule steps aside, since a lead larger than the whole board is
  // practically out of reach.
  if (advantage <= 0.9) return lead > area;

  const int minTurn = area / 5 + 1;
  const int numMoves = static_cast<int>(hist.moveHistory.size());
  // The lower bound of 1 keeps the division below valid on tiny boards.
  const double span = std::max(1.0, 0.6 * area - minTurn);
  const double shareLeft = (span - std::min<double>(span, numMoves - minTurn)) / span;
  return numMoves < minTurn || lead > shareLeft * -advantage - 5.0 - 0.15 * advantage;
}

}  // namespace

// Works on a copy, because the handicap assumption must be on for the count but must not change
// the caller's history. The first stone is Black's ordinary first move, so only the others add
// points: 4 stones under area scoring with komi 0.5 and no bonus give 7 - 0.5 + 3 * 15 = 51.5.
double estimateBlackHandicapAdvantage(const BoardHistory& hist) {
  BoardHistory counted = hist;
  counted.setAssumeMultipleStartingBlackMovesAreHandicap(true);
  const int numStones = counted.computeNumHandicapStones();
  if (numStones <= 1) return FAIR_KOMI - hist.rules.komi;

  const double pointsPerStone = hist.rules.scoringRule == ScoringRule::AREA ? 15.0 : 14.0;
  return FAIR_KOMI - hist.rules.komi - counted.computeWhiteHandicapBonus() + (numStones - 1) * pointsPerStone;
}

double computeDynamicPlayoutDoublingAdvantage(const Board& board, const BoardHistory& hist, double capPerOppLead,
                                              std::span<const double> recentWinLossValues, double previous) {
  constexpr double MAX_ADVANTAGE = 2.75;
  constexpr double STEP = 0.125;
  if (capPerOppLead <= 0.0 || board.x_size <= 7 || board.y_size <= 7) return 0.0;

  // A point counts for more on a small board.
  const double scale = std::pow(361.0 / (board.x_size * board.y_size), 0.75);
  const double blackAdvantage = estimateBlackHandicapAdvantage(hist);
  const double excess = std::abs(blackAdvantage) - std::max(2.0, 4.0 / scale);
  if (excess < 0.0) return 0.0;

  const double underdogSign = blackAdvantage >= 0.0 ? 1.0 : -1.0;
  // This is the ceiling, in steps of 0.125. On 19x19 the scale is 1, so a head start of 51.5
  // leaves an excess of 47.5; with a cap of 0.045 that gives 2.1375, rounded to 2.125. It is used
  // in full until White has a stone on the board and a recent value exists.
  double advantage = std::round(std::min(excess * capPerOppLead * scale, MAX_ADVANTAGE) / STEP) * STEP;
  if (!recentWinLossValues.empty() && board.numStonesOf(P_WHITE) > 0) {
    const double winLoss = underdogSign * recentWinLossValues.back();
    // Both values are turned to the underdog's view, and the return turns the result back to
    // White's. From a previous 2.0, a value of -0.95 raises it to 2.125, -0.3 lowers it to 1.875,
    // and anything from -0.9 to -0.5 keeps it.
    double wanted = underdogSign * previous;
    if (winLoss < -0.9) wanted += STEP;
    if (winLoss > -0.5) wanted -= STEP;
    advantage = std::clamp(wanted, 0.0, advantage);
  }
  return underdogSign * advantage;
}

bool shouldResign(const Board& board, const BoardHistory& hist, Player pla, std::span<const double> recentWinLossValues,
                  double lead, const ResignSettings& settings) {
  if (pla == P_WHITE && isTooEarlyForWhiteToResign(board, hist, lead)) return false;
  // Must come before the call of last below, which is undefined for more elements than the span
  // has.
  if (std::ssize(recentWinLossValues) < settings.consecTurns) return false;
  const double sign = pla == P_WHITE ? 1.0 : -1.0;
  if (sign * lead > -settings.minScoreDifference) return false;
  return std::ranges::all_of(recentWinLossValues.last(settings.consecTurns),
                             [&](double winLoss) { return sign * winLoss < settings.threshold; });
}
