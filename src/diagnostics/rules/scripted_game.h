#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "core/call_site.h"
#include "game/board_history.h"

// What most cases play under: a komi of 0.5, and no suicide unless the case allows it.
constexpr Rules plainRules(KoRule ko, ScoringRule scoring, TaxRule tax) {
  return {.koRule = ko, .scoringRule = scoring, .taxRule = tax, .multiStoneSuicideLegal = false, .komi = 0.5f};
}
constexpr Rules plainAreaRules(KoRule ko) {
  return plainRules(ko, ScoringRule::AREA, TaxRule::NONE);
}
constexpr Rules plainTerritoryRules(KoRule ko) {
  return plainRules(ko, ScoringRule::TERRITORY, TaxRule::SEKI);
}
constexpr Rules withSuicide(Rules rules) {
  rules.multiStoneSuicideLegal = true;
  return rules;
}

// A game whose moves a check writes out, such as "B (1,2), W pass", and which prints into the check's stream.
// The players need not alternate. A copy goes on by itself, printing into the same stream.
class ScriptedGame {
 public:
  ScriptedGame(std::ostream& out, const Board& start, Player firstPla, const Rules& rules)
      : board(start), hist(start, firstPla, rules, 0), out_(out) {}

  std::vector<Move> parseMoves(std::string_view moves) const;

  // These go through makeMoveAssertLegal.
  void play(std::string_view moves, CallSite where = CallSite::current());
  void playPreventingEncore(std::string_view moves, CallSite where = CallSite::current());
  void playPrintingBlocks(std::string_view moves, CallSite where = CallSite::current());
  void playPrintingScores(std::string_view moves, CallSite where = CallSite::current());

  void say(std::string_view line) const;
  // What the ko rules bar to pla, under a heading if there is one.
  void printIllegal(Player pla, std::string_view heading = {}) const;
  void printBoard() const;
  void printBoardAndBlocks() const;
  void printScore() const;
  void printResult() const;
  void printDebugInfo() const;

  void assertFinished(bool finished, CallSite where = CallSite::current()) const;
  // Asserts that the game goes on, in this encore phase.
  void assertOpenInPhase(int phase, CallSite where = CallSite::current()) const;
  void assertScored(Player winner, float score, CallSite where = CallSite::current()) const;

  Board board;
  BoardHistory hist;

 private:
  std::ostream& out_;
};
