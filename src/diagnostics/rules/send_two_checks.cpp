// When sending two and returning one ends the game, and when it is barred.

#include "diagnostics/common/test_common.h"
#include "diagnostics/rules/rules_checks.h"
#include "diagnostics/rules/scripted_game.h"
#include "diagnostics/rules/send_two_data.h"

namespace {

// These three moves bring the whole position back.
constexpr const char* CYCLE = "B (4,3), W (4,5), B (4,4)";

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
  const BoardDiagram& diagram = setup.initialPass ? SendTwoData::OPEN_BOARD : SendTwoData::CLOSED_BOARD;
  ScriptedGame game(out, diagram.parse(), P_BLACK, rules);
  if (setup.initialPass) game.play("B (2,2), W pass");
  return game;
}

// Plays the cycle and then a white pass, asserting that the game goes on until that pass.
void cycleAndPass(ScriptedGame& game) {
  const BoardHistory& hist = game.hist;
  game.play(CYCLE);
  testAssert(!hist.isGameFinished);
  game.play("W pass");
}

void assertFinishedAndPrintResult(ScriptedGame& game) {
  const BoardHistory& hist = game.hist;
  testAssert(hist.isGameFinished);
  game.printResult();
  game.say("");
}

// What black may not play after the cycle and the pass, in a game that goes on.
void printBarredAndAssertOpen(ScriptedGame& game) {
  const BoardHistory& hist = game.hist;
  game.printIllegal(P_BLACK);
  testAssert(!hist.isGameFinished);
}

}  // namespace

void RulesCases::sendingTwoWithPass(std::ostringstream& out) {
  ScriptedGame game = startSendingTwo(out, {.koRule = KoRule::SIMPLE, .initialPass = true});
  cycleAndPass(game);
  assertFinishedAndPrintResult(game);
  TestCommon::expect("Sending two returning one initial pass WITHOUT button, simple", out, SendTwoData::RESULT);
}

void RulesCases::sendingTwoWithPassAndButton(std::ostringstream& out) {
  // The initial pass only takes the button, so it needs another round to pass twice in the same situation.
  ScriptedGame game = startSendingTwo(out, {.koRule = KoRule::SIMPLE, .initialPass = true, .button = true});
  const BoardHistory& hist = game.hist;
  cycleAndPass(game);
  testAssert(!hist.isGameFinished);
  cycleAndPass(game);
  assertFinishedAndPrintResult(game);
  TestCommon::expect("Sending two returning one initial pass WITH button, simple", out,
                     SendTwoData::RESULT_WITH_BUTTON);
}

void RulesCases::sendingTwoUnderSuperko(std::ostringstream& out) {
  ScriptedGame game = startSendingTwo(out, {.koRule = KoRule::SITUATIONAL});
  cycleAndPass(game);
  printBarredAndAssertOpen(game);
  game.say("");
  TestCommon::expect("Sending two returning one NO initial pass WITHOUT button, SSK", out, SendTwoData::CYCLE_BARRED);
}

void RulesCases::sendingTwoUnderSuperkoWithButton(std::ostringstream& out) {
  // Taking the button allows the cycle once more.
  ScriptedGame game = startSendingTwo(out, {.koRule = KoRule::SITUATIONAL, .button = true});
  const BoardHistory& hist = game.hist;
  cycleAndPass(game);
  printBarredAndAssertOpen(game);
  game.say("--");
  testAssert(!hist.isGameFinished);
  cycleAndPass(game);
  game.printIllegal(P_BLACK);
  game.say("");
  TestCommon::expect("Sending two returning one NO initial pass WITH button, SSK", out,
                     SendTwoData::SECOND_CYCLE_BARRED);
}

void RulesCases::sendingTwoUnderSuperkoWithPassAndButton(std::ostringstream& out) {
  ScriptedGame game = startSendingTwo(out, {.koRule = KoRule::SITUATIONAL, .initialPass = true, .button = true});
  cycleAndPass(game);
  printBarredAndAssertOpen(game);
  game.say("");
  TestCommon::expect("Sending two returning one initial pass WITH button, SSK", out, SendTwoData::CYCLE_BARRED);
}
