/*
 * Turns the move text of a check into moves, makes them on a board and its history together, and
 * prints or asserts what comes of them. The playing methods share parseMoves and differ in the
 * call that makes the move and in what they print after it. The printing methods leave the game as
 * it is and append to the caller's stream, so the order of calls is the order of the expected
 * text. CallSite values are handed down so that a failed assertion points to the check and not to
 * this code.
 */
#include "diagnostics/rules/scripted_game.h"

#include <ostream>
#include <sstream>

#include "core/global.h"
#include "diagnostics/common/test_common.h"
#include "diagnostics/rules/rules_harness.h"

// Reads pairs of words, a player and a point, split at whitespace. A point must therefore be
// written without inner spaces, as "(1,2)". Empty text gives no moves, and a last player without a
// point is dropped, because the loop ends when either read fails.
std::vector<Move> ScriptedGame::parseMoves(std::string_view moves) const {
  std::vector<Move> result;
  // The braces matter: with parentheses in their place this line would declare a function.
  std::istringstream words{std::string(moves)};
  for (std::string player, point; words >> player >> point;) {
    // "B (1,2), W pass" yields the points "(1,2)," and "pass", so the separator has to go before
    // the point is looked up.
    if (point.ends_with(',')) point.pop_back();
    // The board is needed to turn a point into a location, so the result fits only boards of the
    // same size as this game's.
    result.push_back({Location::ofString(point, board), PlayerIO::parsePlayer(player)});
  }
  return result;
}

// The whole text is parsed before the first move is made. Board and history advance in the same
// call; moving a stone on one alone would put them out of step.
void ScriptedGame::play(std::string_view moves, CallSite where) {
  for (const auto [loc, pla] : parseMoves(moves)) makeMoveAssertLegal(hist, board, loc, pla, where);
}

// Differs from play only in preventEncore, with which passes that would open an encore leave the
// game in its normal phase.
void ScriptedGame::playPreventingEncore(std::string_view moves, CallSite where) {
  for (const auto [loc, pla] : parseMoves(moves)) {
    makeMoveAssertLegalPreventEncore(hist, board, loc, pla, /*preventEncore=*/true, where);
  }
}

// Prints after each move and not before the first, so the starting position is missing from the
// output unless the check prints it.
void ScriptedGame::playPrintingBlocks(std::string_view moves, CallSite where) {
  for (const auto [loc, pla] : parseMoves(moves)) {
    makeMoveAssertLegal(hist, board, loc, pla, where);
    printBoardAndBlocks();
  }
}

// One score line per move, passes included. For the score of the starting position, call
// printScore first.
void ScriptedGame::playPrintingScores(std::string_view moves, CallSite where) {
  for (const auto [loc, pla] : parseMoves(moves)) {
    makeMoveAssertLegal(hist, board, loc, pla, where);
    printScore();
  }
}

// Works in a const method because out_ is a reference: constness covers the reference, not the
// stream behind it. An empty line prints a blank one.
void ScriptedGame::say(std::string_view line) const {
  out_ << line << "\n";
}

// An empty heading prints nothing at all, unlike say(""), which would add a blank line to the
// expected text.
void ScriptedGame::printIllegal(Player pla, std::string_view heading) const {
  if (!heading.empty()) say(heading);
  printIllegalAndKoRecapBlocked(out_, board, hist, pla);
}

void ScriptedGame::printBoard() const {
  out_ << board << "\n";
}

void ScriptedGame::printBoardAndBlocks() const {
  printBoard();
  printKoRecapBlockedAt(out_, board, hist);
}

// The game itself stays where it was, since board and hist are const here, so further moves can
// follow a printed score.
void ScriptedGame::printScore() const {
  out_ << "Score: " << scoreByPassingOut(hist, board) << "\n";
}

void ScriptedGame::printResult() const {
  printGameResult(out_, hist);
}

void ScriptedGame::printDebugInfo() const {
  hist.printDebugInfo(out_, board);
}

void ScriptedGame::assertFinished(bool finished, CallSite where) const {
  TestCommon::assertThat(hist.isGameFinished == finished, "hist.isGameFinished == " + Global::boolToString(finished),
                         where);
}

// The phase is 0 in normal play and 1 or 2 in the encores. It is compared first, so a game in the
// wrong phase is reported as such even if it has also ended.
void ScriptedGame::assertOpenInPhase(int phase, CallSite where) const {
  TestCommon::assertThat(hist.encorePhase == phase, "hist.encorePhase == " + std::to_string(phase), where);
  assertFinished(false, where);
}

// Checks that the game has ended before looking at winner and score, which say nothing about a
// game still going on.
void ScriptedGame::assertScored(Player winner, float score, CallSite where) const {
  assertFinished(true, where);
  TestCommon::assertThat(hist.winner == winner, winner == P_WHITE ? "hist.winner == P_WHITE" : "hist.winner == P_BLACK",
                         where);
  // Exact comparison of floats works here because scores are multiples of 0.5, which a float holds
  // without rounding.
  TestCommon::assertThat(hist.finalWhiteMinusBlackScore == score,
                         "hist.finalWhiteMinusBlackScore == " + Global::floatToString(score) + "f", where);
}
