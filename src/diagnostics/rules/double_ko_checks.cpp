// Encore fights over two kos at once.

#include "diagnostics/common/test_common.h"
#include "diagnostics/rules/rules_checks.h"
#include "diagnostics/rules/scripted_game.h"
#include "diagnostics/rules/simple_double_ko_data.h"
#include "diagnostics/rules/situational_double_ko_data.h"

namespace {

// White's and black's passes end the main phase; the third pass gives black the move in the first
// encore. None of that is printed: the text begins with the board after the first of `moves`,
// which must be white's.
ScriptedGame fightUnderSuperko(std::ostream& out, const char* moves) {
  Rules rules = plainRules(KoRule::SITUATIONAL, ScoringRule::TERRITORY, TaxRule::NONE);
  rules.komi = 6.5f;
  ScriptedGame game(out, SituationalDoubleKoData::BOARD.parse(), P_WHITE, rules);
  game.play("W pass, B pass, W pass, B (8,3)");
  game.playPrintingBlocks(moves);
  return game;
}

// The empty line at the end goes into the compared text as well.
void printDebugLines(const ScriptedGame& game) {
  game.printDebugInfo();
  game.say("");
}

// Callers pass a temporary game, which lives until this call returns, so the reference to its
// history stays valid. A fight that has ended fails at the assertion, before the texts are
// compared.
void printOpenGame(const ScriptedGame& game) {
  const BoardHistory& hist = game.hist;
  testAssert(!hist.isGameFinished);
  printDebugLines(game);
}

// Each B pass, W pass pair moves the game on by one phase: 1 reaches the first encore and 2 the
// second, with black to move. A third pair would end the game. `moves` must start with black, as W
// (6,0) comes before it.
ScriptedGame fightUnderSimpleKo(std::ostream& out, int encorePhase, const char* moves) {
  Rules rules = withSuicide(plainRules(KoRule::SIMPLE, ScoringRule::TERRITORY, TaxRule::ALL));
  rules.komi = 6.5f;
  ScriptedGame game(out, SimpleDoubleKoData::BOARD.parse(), P_BLACK, rules);
  for (int phase = 0; phase < encorePhase; phase++) game.play("B pass, W pass");
  game.playPrintingBlocks("B (7,2), W (6,0)");
  game.playPrintingBlocks(moves);
  return game;
}

}  // namespace

void RulesCases::doubleKoDeath1a(std::ostringstream& out) {
  printOpenGame(fightUnderSuperko(out, "W (7,0), B (7,0), W (8,3)"));
  TestCommon::expect("Double ko death 1a", out, SituationalDoubleKoData::DEATH_1A);
}

void RulesCases::doubleKoDeath1b(std::ostringstream& out) {
  printOpenGame(fightUnderSuperko(out, "W (7,0), B (7,0), W (8,2)"));
  TestCommon::expect("Double ko death 1b", out, SituationalDoubleKoData::DEATH_1B);
}

void RulesCases::doubleKoDeath1c(std::ostringstream& out) {
  const ScriptedGame game = fightUnderSuperko(out, "W (7,0), B (7,0), W (8,3), B (6,0), W (8,2), B (8,3), W pass");
  game.printIllegal(P_BLACK);
  game.say("");
  TestCommon::expect("Double ko death 1c", out, SituationalDoubleKoData::DEATH_1C);
}

void RulesCases::doubleKoDeath2a(std::ostringstream& out) {
  printDebugLines(fightUnderSimpleKo(out, 1, "B (8,3), W (7,1), B (6,1), W (8,2)"));
  TestCommon::expect("Double ko death 2a", out, SimpleDoubleKoData::DEATH_2A);
}

// The two lists show what black may not play at different points of one fight: after W (7,1), and
// after B (7,2) and W pass. Reordering the calls reorders the compared text.
void RulesCases::doubleKoDeath2b(std::ostringstream& out) {
  ScriptedGame game = fightUnderSimpleKo(out, 1, "B (8,3), W (7,1), B (7,1), W (8,3), B (6,1), W (8,2)");
  game.playPrintingBlocks("B (5,0), W (7,2), B (5,0), W (7,1)");
  game.printIllegal(P_BLACK);
  game.playPrintingBlocks("B (7,2), W pass");
  game.printIllegal(P_BLACK);
  printDebugLines(game);
  TestCommon::expect("Double ko death 2b", out, SimpleDoubleKoData::DEATH_2B);
}

// B (7,1) is kept out of the move string because `play` prints no board for it.
void RulesCases::doubleKoDeath2c(std::ostringstream& out) {
  ScriptedGame game = fightUnderSimpleKo(out, 2, "B (8,3), W (7,1)");
  game.play("B (7,1)");
  printDebugLines(game);
  TestCommon::expect("Double ko death 2c", out, SimpleDoubleKoData::DEATH_2C);
}

void RulesCases::doubleKoDeath2d(std::ostringstream& out) {
  printDebugLines(fightUnderSimpleKo(out, 1, "B (8,3), W (7,1), B (6,1), W (7,2), B (6,1), W (8,2), B (5,0)"));
  TestCommon::expect("Double ko death 2d", out, SimpleDoubleKoData::DEATH_2D);
}

void RulesCases::doubleKoDeath2e(std::ostringstream& out) {
  printDebugLines(fightUnderSimpleKo(out, 2, "B (5,0), W (7,1)"));
  TestCommon::expect("Double ko death 2e", out, SimpleDoubleKoData::DEATH_2E);
}

void RulesCases::doubleKoDeath2f(std::ostringstream& out) {
  printDebugLines(fightUnderSimpleKo(out, 2, "B (5,0), W (7,2)"));
  TestCommon::expect("Double ko death 2f", out, SimpleDoubleKoData::DEATH_2F);
}
