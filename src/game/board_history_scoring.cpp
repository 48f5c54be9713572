// The end of a game, handicap and komi, and the text forms of a history.

#include <algorithm>
#include <ostream>

#include "core/errors.h"
#include "game/board_history.h"

namespace {

// Turns the position at the end of a game into a result, and works out the handicap and komi that
// go into it. A Board fills an Area with the owner of each point, the counting methods reduce that
// to one integer, and finishWithBoardScore adds the button, the bonuses and komi before
// setFinalScore picks the winner from the sign. Scores are white minus black throughout, so a
// positive one favours white. The handicap bonus is stored, not worked out at scoring time, so it
// must be up to date before the game is scored. The printing methods at the end only read this
// state.
constexpr int GROUP_TAX = 2;

// Per thread, and not re-entrant: a caller that has it in use and scores the game passes it on.
Area& scratchArea() {
  thread_local Area area;
  return area;
}

int whiteMinusBlackPoints(const Area& area) {
  int score = 0;
  // A white point adds 1, a black one subtracts 1, and a point owned by neither adds 0.
  for (Color owner : area) score += (owner == C_WHITE) - (owner == C_BLACK);
  return score;
}

// SEKI costs nothing per group, yet it is not the same as NONE: both counting methods ask the
// board for a different area when the rule is NONE.
int taxPerGroup(TaxRule rule) {
  switch (rule) {
    case TaxRule::NONE:
    case TaxRule::SEKI:
      return 0;
    case TaxRule::ALL:
      return GROUP_TAX;
  }
  throw asserted_unreachable();
}

}  // namespace

int BoardHistory::countAreaScoreWhiteMinusBlack(const Board& board, Area& area) const {
  if (rules.taxRule == TaxRule::NONE) {
    board.calculateArea(area, {.nonPassAliveStones = true,
                               .safeBigTerritories = true,
                               .unsafeBigTerritories = true,
                               .multiStoneSuicideLegal = rules.multiStoneSuicideLegal});
    return whiteMinusBlackPoints(area);
  }
  const int whiteMinusBlackGroups = board.calculateIndependentLifeArea(
      area, {.keepStones = true, .multiStoneSuicideLegal = rules.multiStoneSuicideLegal});
  // Under ALL, a group difference of 2 in white's favour takes 2 * 2 = 4 points off the score; a
  // negative difference adds points for white.
  return whiteMinusBlackPoints(area) - taxPerGroup(rules.taxRule) * whiteMinusBlackGroups;
}

int BoardHistory::countTerritoryAreaScoreWhiteMinusBlack(const Board& board, Area& area) const {
  const int whiteMinusBlackGroups = board.calculateIndependentLifeArea(
      area,
      {.keepTerritories = rules.taxRule == TaxRule::NONE, .multiStoneSuicideLegal = rules.multiStoneSuicideLegal});
  // The remaining stones count to make up for the point that each cost. Those of the second encore were free.
  for (Loc loc : board.points()) {
    // Only points that the area left empty are filled in. A stone on a point that already belongs
    // to the opponent therefore goes on counting for the opponent.
    if (area[loc] == C_EMPTY && (encorePhase < 2 || secondEncoreStartColors[loc] == board.colors[loc])) {
      area[loc] = board.colors[loc];
    }
  }
  return whiteMinusBlackPoints(area) - taxPerGroup(rules.taxRule) * whiteMinusBlackGroups;
}

// Overwrites whatever the caller has in `area`; the contents on entry are not used.
void BoardHistory::endAndScoreGameNow(const Board& board, Area& area) {
  switch (rules.scoringRule) {
    case ScoringRule::AREA:
      return finishWithBoardScore(countAreaScoreWhiteMinusBlack(board, area));
    case ScoringRule::TERRITORY:
      return finishWithBoardScore(countTerritoryAreaScoreWhiteMinusBlack(board, area));
  }
  throw asserted_unreachable();
}

void BoardHistory::endAndScoreGameNow(const Board& board) {
  endAndScoreGameNow(board, scratchArea());
}

void BoardHistory::endGameIfAllPassAlive(const Board& board) {
  Area& area = scratchArea();
  board.calculateArea(area, {.multiStoneSuicideLegal = rules.multiStoneSuicideLegal});
  // One point without an owner is enough to leave the game running and the result untouched.
  if (std::ranges::count_if(area, isPlayer) < board.x_size * board.y_size) return;

  // The tax needs a count of groups, which this area does not give, so the position is counted
  // afresh. The scratch area is handed on because this method already holds it.
  if (rules.taxRule == TaxRule::ALL) {
    endAndScoreGameNow(board, area);
  } else {
    finishWithBoardScore(whiteMinusBlackPoints(area));
  }
}

void BoardHistory::setWinnerByResignation(Player pla) {
  // Must come before the winner is set, because clearing the result also resets the winner to
  // C_EMPTY. The score stays 0 and isScored false.
  clearResult();
  isGameFinished = true;
  isResignation = true;
  winner = pla;
}

void BoardHistory::setKomi(float newKomi) {
  const float change = newKomi - rules.komi;
  rules.komi = newKomi;
  // Shifts the stored score, since the board is not at hand to count again. Raising komi from 6.5
  // to 7.5 turns -0.5 into 0.5, and the winner from black to white. A resignation is left alone,
  // as setFinalScore would replace its winner.
  if (isGameFinished && isScored) setFinalScore(finalWhiteMinusBlackScore + change);
}

void BoardHistory::takeButton(Player pla) {
  hasButton = false;
  whiteBonusScore += pla == P_WHITE ? 0.5f : -0.5f;
}

void BoardHistory::clearResult() {
  isPastNormalPhaseEnd = false;
  isGameFinished = false;
  isScored = false;
  isNoResult = false;
  isResignation = false;
  // Resets the winner as well, since a score of zero gives C_EMPTY. The bonus scores and the
  // button are not part of the result and keep their values.
  setFinalScore(0.0f);
}

void BoardHistory::setFinalScore(float whiteMinusBlack) {
  finalWhiteMinusBlackScore = whiteMinusBlack;
  winner = whiteMinusBlack > 0.0f ? P_WHITE : whiteMinusBlack < 0.0f ? P_BLACK : C_EMPTY;
}

void BoardHistory::finishWithBoardScore(int boardScore) {
  // A button that is still there goes to the player to move. This has to happen before the sum
  // below, which reads whiteBonusScore; hasButton is then false, so scoring again does not award
  // it twice.
  if (hasButton) takeButton(presumedNextMovePla);
  clearResult();
  isGameFinished = true;
  isScored = true;
  // With no bonuses, a board score of -7 and a komi of 7.5 give 0.5, a win for white.
  setFinalScore(static_cast<float>(boardScore) + whiteBonusScore + whiteHandicapBonusScore + rules.komi);
}

int BoardHistory::numHandicapStonesOnBoard(const Board& board) {
  return numHandicapStonesOnBoardHelper(board, 0);
}

int BoardHistory::numHandicapStonesOnBoardHelper(const Board& board, int extraBlackMoves) {
  if (board.numStonesOf(P_WHITE) > 0) return 0;
  const int numStones = board.numStonesOf(P_BLACK) + extraBlackMoves;
  // A single black stone is an ordinary first move and counts as no handicap. One stone on the
  // board and one extra move make 2.
  return numStones >= 2 ? numStones : 0;
}

// The stones that black plays before white's first. White may pass between them.
int BoardHistory::numStartingBlackMoves() const {
  int count = 0;
  for (size_t i = 0; i < moveHistory.size(); i++) {
    const auto [loc, pla] = moveHistory[i];
    if (pla == P_BLACK) {
      count += loc != Board::PASS_LOC && loc != Board::NULL_LOC;
      continue;
    }
    // Two white moves in a row: the moves set up a position rather than a handicap.
    if (i + 1 < moveHistory.size() && moveHistory[i + 1].pla != P_BLACK) return 0;
    // A white pass lets the count go on, while a white stone ends it: black, white pass, black,
    // white stone gives 2.
    if (loc != Board::PASS_LOC) break;
  }
  return count;
}

int BoardHistory::computeNumHandicapStones() const {
  return numHandicapStonesOnBoardHelper(initialBoard,
                                        assumeMultipleStartingBlackMovesAreHandicap ? numStartingBlackMoves() : 0);
}

int BoardHistory::computeWhiteHandicapBonus() const {
  switch (rules.whiteHandicapBonusRule) {
    case WhiteHandicapBonusRule::ZERO:
      return 0;
    case WhiteHandicapBonusRule::N:
      return computeNumHandicapStones();
    case WhiteHandicapBonusRule::N_MINUS_ONE:
      // Three handicap stones give 2. The maximum keeps a game without handicap at 0 instead of
      // -1.
      return std::max(0, computeNumHandicapStones() - 1);
  }
  throw asserted_unreachable();
}

void BoardHistory::setAssumeMultipleStartingBlackMovesAreHandicap(bool assume) {
  assumeMultipleStartingBlackMovesAreHandicap = assume;
  // The stored bonus depends on the flag, so the two change together. A final score that is
  // already set does not change.
  whiteHandicapBonusScore = static_cast<float>(computeWhiteHandicapBonus());
}

float BoardHistory::drawEquivalentKomiAdjustment(double drawEquivalentWinsForWhite) const {
  // Maps 0 to 1 onto -0.5 to 0.5, so a draw worth half a win shifts nothing. Without integer
  // results there are no draws to weigh.
  return rules.gameResultWillBeInteger() ? static_cast<float>(drawEquivalentWinsForWhite - 0.5) : 0.0f;
}

float BoardHistory::selfKomi(Player pla, double drawEquivalentWinsForWhite) const {
  if (!isPlayer(pla)) return 0.0f;
  // With no bonuses, a komi of 7 and draws worth a full win to white, this is 7.5 for white and
  // -7.5 for black.
  const float whiteKomi =
      whiteBonusScore + whiteHandicapBonusScore + rules.komi + drawEquivalentKomiAdjustment(drawEquivalentWinsForWhite);
  return pla == P_WHITE ? whiteKomi : -whiteKomi;
}

void BoardHistory::printBasicInfo(std::ostream& out, const Board& board) const {
  Board::printBoard(out, board, Board::NULL_LOC, &moveHistory);
  out << "Next player: " << PlayerIO::playerToString(presumedNextMovePla) << "\n";
  // The phase and the handicap bonus are printed only when they are not zero.
  if (encorePhase > 0) out << "Game phase: " << encorePhase << "\n";
  out << "Rules: " << rules.toJson() << "\n";
  if (whiteHandicapBonusScore != 0.0f) out << "Handicap bonus score: " << whiteHandicapBonusScore << "\n";
  out << "B stones captured: " << board.numBlackCaptures << "\n";
  out << "W stones captured: " << board.numWhiteCaptures << "\n";
}

void BoardHistory::printDebugInfo(std::ostream& out, const Board& board) const {
  out << board << "\n";
  out << "Initial pla " << PlayerIO::playerToString(initialPla) << "\n";
  out << "Encore phase " << encorePhase << "\n";
  out << "Turns this phase " << numTurnsThisPhase << "\n";
  out << "Rules " << rules << "\n";
  out << "Ko recap block hash " << koRecapBlockHash << "\n";
  out << "White bonus score " << whiteBonusScore << "\n";
  out << "White handicap bonus score " << whiteHandicapBonusScore << "\n";
  out << "Has button " << hasButton << "\n";
  out << "Presumed next pla " << PlayerIO::playerToString(presumedNextMovePla) << "\n";
  out << "Past normal phase end " << isPastNormalPhaseEnd << "\n";
  out << "Game result " << isGameFinished << " " << PlayerIO::playerToString(winner) << " " << finalWhiteMinusBlackScore
      << " " << isScored << " " << isNoResult << " " << isResignation << "\n";
  out << "Last moves ";
  for (const Move& move : moveHistory) out << Location::toString(move.loc, board) << " ";
  out << "\n";
}
