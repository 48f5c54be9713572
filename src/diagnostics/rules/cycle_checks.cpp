// Sending two and returning one, and encore fights over two kos at once.

#include "core/test_common.h"
#include "diagnostics/rules/double_ko_data_1.h"
#include "diagnostics/rules/double_ko_data_2.h"
#include "diagnostics/rules/ko_data.h"
#include "diagnostics/rules/rules_checks.h"
#include "diagnostics/rules/scripted_game.h"

namespace {

// These three moves bring the whole position back.
constexpr const char* CYCLE = "B (4,3), W (4,5), B (4,4)";

// Callers use designated initializers, which must follow the order of declaration, so moving a
// member breaks them. koRule has no default: left out, it silently becomes the enumerator with
// value zero.
struct SendTwoSetup {
  KoRule koRule;
  bool initialPass = false;
  bool button = false;
};

// Leaves black to move, in the same position with or without the initial pass.
ScriptedGame startSendingTwo(std::ostream& out, SendTwoSetup setup) {
  const Rules rules{.koRule = setup.koRule,
                    .taxRule = TaxRule::SEKI,
                    .multiStoneSuicideLegal = false,
                    .hasButton = setup.button,
                    .komi = setup.button ? 0.5f : 0.0f};
  // The open board leaves (2,2) for black's first move. After B (2,2) and W pass the stones match
  // the closed board and black is to move again, but the history now holds a pass by white in this
  // position.
  const BoardDiagram& diagram = setup.initialPass ? KoData::SEND_TWO_OPEN_BOARD : KoData::SEND_TWO_CLOSED_BOARD;
  ScriptedGame game(out, diagram.parse(), P_BLACK, rules);
  if (setup.initialPass) game.play("B (2,2), W pass");
  return game;
}

// Needs black to move in the starting position. The cycle restores the stones with white to move,
// and the pass gives the turn back to black, so an open game can go through this again.
// `passEndsGame` also picks what is printed: the result, or the moves black may not make.
void cycleAndPass(ScriptedGame& game, bool passEndsGame) {
  const BoardHistory& hist = game.hist;
  game.play(CYCLE);
  testAssert(!hist.isGameFinished);
  game.play("W pass");
  if (passEndsGame) {
    testAssert(hist.isGameFinished);
    game.printResult();
  } else {
    testAssert(!hist.isGameFinished);
    game.printIllegal(P_BLACK);
  }
}

// The first two passes end the main phase. The third falls in the first encore and hands black the
// move for (8,3), so `moves` has to start with white. Boards are printed from `moves` on; the
// opening leaves no text.
ScriptedGame fightFirstDoubleKo(std::ostream& out, const char* moves) {
  Rules rules = plainRules(KoRule::SITUATIONAL, ScoringRule::TERRITORY, TaxRule::NONE);
  rules.komi = 6.5f;
  ScriptedGame game(out, DoubleKoData::BOARD_1.parse(), P_WHITE, rules);
  game.play("W pass, B pass, W pass, B (8,3)");
  game.playPrintingBlocks(moves);
  const BoardHistory& hist = game.hist;
  testAssert(!hist.isGameFinished);
  return game;
}

// Each pair of passes moves the game on by one phase and leaves black to move, so `encorePhase`
// can be 0, 1 or 2; a third pair would end the game. `moves` follows W (6,0) and starts with
// black.
ScriptedGame fightSecondDoubleKo(std::ostream& out, int encorePhase, const char* moves) {
  Rules rules = withSuicide(plainRules(KoRule::SIMPLE, ScoringRule::TERRITORY, TaxRule::ALL));
  rules.komi = 6.5f;
  ScriptedGame game(out, DoubleKoData::BOARD_2.parse(), P_BLACK, rules);
  for (int phase = 0; phase < encorePhase; phase++) game.play("B pass, W pass");
  game.playPrintingBlocks("B (7,2), W (6,0)");
  game.playPrintingBlocks(moves);
  return game;
}

}  // namespace

// The setup holds white's first pass. After the cycle white passes in the same position again, and
// that ends the game although black has not passed.
void RulesCases::sendingTwoUnderSimpleKo(std::ostringstream& out) {
  ScriptedGame plain = startSendingTwo(out, {.koRule = KoRule::SIMPLE, .initialPass = true});
  cycleAndPass(plain, /*passEndsGame=*/true);
  TestCommon::expect("Sending two returning one initial pass WITHOUT button, simple", out, KoData::SEND_TWO_RESULT);

  // The initial pass only takes the button, so it needs another round to pass twice in the same situation.
  ScriptedGame withButton = startSendingTwo(out, {.koRule = KoRule::SIMPLE, .initialPass = true, .button = true});
  cycleAndPass(withButton, /*passEndsGame=*/false);
  cycleAndPass(withButton, /*passEndsGame=*/true);
  TestCommon::expect("Sending two returning one initial pass WITH button, simple", out,
                     KoData::SEND_TWO_RESULT_WITH_BUTTON);
}

// After the cycle and white's pass, B (4,3) would bring back the position that followed the first
// B (4,3), with white to move as before, and situational superko forbids that. `expect` compares
// just what was printed since the last one, so the same line can be expected again.
void RulesCases::sendingTwoUnderSuperko(std::ostringstream& out) {
  ScriptedGame plain = startSendingTwo(out, {.koRule = KoRule::SITUATIONAL});
  cycleAndPass(plain, /*passEndsGame=*/false);
  TestCommon::expect("Sending two returning one NO initial pass WITHOUT button, SSK", out, "Illegal: (4,3) X");

  // Taking the button allows the cycle once more.
  ScriptedGame withButton = startSendingTwo(out, {.koRule = KoRule::SITUATIONAL, .button = true});
  // White's pass takes the button here, so black has no illegal move and the text begins at the
  // dashes.
  cycleAndPass(withButton, /*passEndsGame=*/false);
  withButton.say("--");
  cycleAndPass(withButton, /*passEndsGame=*/false);
  TestCommon::expect("Sending two returning one NO initial pass WITH button, SSK", out, "--\nIllegal: (4,3) X");

  // The setup's pass has already taken the button, so one round is enough to make (4,3) illegal,
  // as without a button.
  ScriptedGame buttonTaken = startSendingTwo(out, {.koRule = KoRule::SITUATIONAL, .initialPass = true, .button = true});
  cycleAndPass(buttonTaken, /*passEndsGame=*/false);
  TestCommon::expect("Sending two returning one initial pass WITH button, SSK", out, "Illegal: (4,3) X");
}

void RulesCases::doubleKoDeath1(std::ostringstream& out) {
  fightFirstDoubleKo(out, "W (7,0), B (7,0), W (8,3)").printDebugInfo();
  TestCommon::expect("Double ko death 1a", out, DoubleKoData::DEATH_1A);

  fightFirstDoubleKo(out, "W (7,0), B (7,0), W (8,2)").printDebugInfo();
  TestCommon::expect("Double ko death 1b", out, DoubleKoData::DEATH_1B);

  fightFirstDoubleKo(out, "W (7,0), B (7,0), W (8,3), B (6,0), W (8,2), B (8,3), W pass").printIllegal(P_BLACK);
  TestCommon::expect("Double ko death 1c", out, DoubleKoData::DEATH_1C);
}

void RulesCases::doubleKoDeath2(std::ostringstream& out) {
  fightSecondDoubleKo(out, 1, "B (8,3), W (7,1), B (6,1), W (8,2)").printDebugInfo();
  TestCommon::expect("Double ko death 2a", out, DoubleKoData::DEATH_2A);

  ScriptedGame longFight = fightSecondDoubleKo(out, 1, "B (8,3), W (7,1), B (7,1), W (8,3), B (6,1), W (8,2)");
  longFight.playPrintingBlocks("B (5,0), W (7,2), B (5,0), W (7,1)");
  longFight.printIllegal(P_BLACK);
  longFight.playPrintingBlocks("B (7,2), W pass");
  longFight.printIllegal(P_BLACK);
  longFight.printDebugInfo();
  TestCommon::expect("Double ko death 2b", out, DoubleKoData::DEATH_2B);

  // The last move goes through `play`, which prints no board, so B (7,1) shows up in the debug
  // info alone.
  ScriptedGame shortFight = fightSecondDoubleKo(out, 2, "B (8,3), W (7,1)");
  shortFight.play("B (7,1)");
  shortFight.printDebugInfo();
  TestCommon::expect("Double ko death 2c", out, DoubleKoData::DEATH_2C);

  fightSecondDoubleKo(out, 1, "B (8,3), W (7,1), B (6,1), W (7,2), B (6,1), W (8,2), B (5,0)").printDebugInfo();
  TestCommon::expect("Double ko death 2d", out, DoubleKoData::DEATH_2D);

  fightSecondDoubleKo(out, 2, "B (5,0), W (7,1)").printDebugInfo();
  TestCommon::expect("Double ko death 2e", out, DoubleKoData::DEATH_2E);

  fightSecondDoubleKo(out, 2, "B (5,0), W (7,2)").printDebugInfo();
  TestCommon::expect("Double ko death 2f", out, DoubleKoData::DEATH_2F);
}
