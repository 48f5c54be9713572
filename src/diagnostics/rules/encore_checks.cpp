// Ko-recapture blocks and passes for ko.

#include "diagnostics/common/test_common.h"
#include "diagnostics/rules/encore_data.h"
#include "diagnostics/rules/rules_checks.h"
#include "diagnostics/rules/scripted_game.h"

namespace {

// The passes take the game into the first encore, where W (3,3) captures the black stone at (3,2).
// The stone at (3,3) is then blocked from recapture and black is to move. The board after the
// capture is printed here, so it opens the callers' expected texts.
ScriptedGame takeCenterKo(std::ostream& out) {
  ScriptedGame game(out, EncoreData::CENTER_KO_BOARD.parse(), P_WHITE, plainTerritoryRules(KoRule::POSITIONAL));
  game.play("W pass, B pass");
  game.playPrintingBlocks("W (3,3)");
  return game;
}

// Inequality is not transitive, so each of the three pairs needs its own test.
void assertAllDiffer(Hash128 hasha, Hash128 hashb, Hash128 hashc) {
  testAssert(hasha != hashb);
  testAssert(hasha != hashc);
  testAssert(hashb != hashc);
}

// White's (5,0) captures the stone at (6,0). While the block on (5,0) stands, black's (6,0) is a
// pass for ko: it lifts the block and leaves the stones. Black's next (6,0) is a real capture.
// Plain passes and moves elsewhere do not lift the block.
void fightKoInFirstEncore(ScriptedGame& game) {
  const BoardHistory& hist = game.hist;
  game.play("B pass, W (6,2), B (4,0), W (6,1), B (6,0), W (5,0)");
  game.printIllegal(P_BLACK, "Black can't retake");
  game.play("B (2,2), W (1,2)");
  game.printIllegal(P_BLACK, "Ko threat shouldn't work in the encore");
  game.play("B pass, W (0,6)");
  game.printIllegal(P_BLACK, "Regular pass shouldn't work in the encore");
  game.say("Pass for ko! (Should not affect the board stones)");
  game.play("B (6,0)");
  game.printBoard();
  game.play("W (0,5)");
  const Hash128 hashd = hist.koHashHistory.back();

  game.play("B (6,0)");
  game.printIllegal(P_WHITE, "Now black can retake, and white's retake isn't legal");
  const Hash128 afterRetake = hist.koHashHistory.back();
  game.play("W (5,0)");
  const Hash128 afterPassForKo = hist.koHashHistory.back();
  game.play("B pass");
  assertAllDiffer(afterRetake, afterPassForKo, hist.koHashHistory.back());
  game.printIllegal(P_WHITE, "White's retake is legal after passing for ko");

  game.play("W (5,0)");
  game.printIllegal(P_BLACK, "Black's retake is illegal again");
  game.play("B (6,0), W pass");
  // White has retaken, black has passed for ko and white has passed, so stones, blocks and turn
  // are those of `hashd`. Black already captured at (6,0) from there, which is why the move is now
  // illegal rather than blocked.
  testAssert(hashd == hist.koHashHistory[hist.koHashHistory.size()-1]);
  game.printIllegal(P_BLACK, "And is still illegal due to only-once");
  game.play("B (1,1), W (2,3)");
  game.printIllegal(P_BLACK, "But a ko threat fixes that");
  game.play("B (6,0)");
  game.printIllegal(P_WHITE, "White illegal now");
  game.assertOpenInPhase(1);

  // The two passes change neither the stones nor the turn, so the difference in hash has to come
  // from the phase and the dropped block.
  const Hash128 beforePasses = hist.koHashHistory.back();
  game.play("W pass, B pass");
  game.assertOpenInPhase(2);
  assertAllDiffer(beforePasses, afterPassForKo, hist.koHashHistory.back());
}

// Needs white to move, with black's stone at (6,0) the last to have taken the ko. Its block ended
// with the first encore, so white can retake at once.
void fightKoInSecondEncore(ScriptedGame& game) {
  const BoardHistory& hist = game.hist;
  game.printIllegal(P_WHITE, "Legal again in second encore");
  game.play("W (5,0), B (1,0), W (2,2)");
  game.printIllegal(P_BLACK, "Lastly, try black ko threat one more time");

  const Hash128 hashd = hist.koHashHistory.back();
  game.play("B (6,0)");
  const Hash128 hashe = hist.koHashHistory.back();
  game.play("W pass");
  const Hash128 hashf = hist.koHashHistory.back();
  game.printIllegal(P_BLACK, "And a pass for ko");

  game.say("And repeat with white");
  // Black retakes, white passes for ko, black passes and white retakes. That restores the stones,
  // block and turn of `hashd`, so the next two moves must lead to `hashe` and `hashf` again.
  game.play("B (6,0), W (5,0), B pass, W (5,0)");
  testAssert(hashd == hist.koHashHistory[hist.koHashHistory.size()-1]);
  game.play("B (6,0)");
  testAssert(hashe == hist.koHashHistory[hist.koHashHistory.size()-1]);
  game.play("W pass");
  testAssert(hashf == hist.koHashHistory[hist.koHashHistory.size()-1]);
  game.printIllegal(P_BLACK, "And see the only-once for black");
}

}  // namespace

// While the stone at (2,1) stands, a black play at (3,2) would take two stones, so the shape is no
// ko. W (1,1) captures it and the ko is back, still blocked.
void RulesCases::ownThrowInKeepsBlock(std::ostringstream& out) {
  takeCenterKo(out).playPrintingBlocks("B (2,1), W (1,1)");
  TestCommon::expect("Encore - own throwin that temporarily breaks the ko shape should not clear the ko recap block",
                     out, EncoreData::OWN_THROW_IN);
}

void RulesCases::blockAllowsOtherCaptures(std::ostringstream& out) {
  takeCenterKo(out).playPrintingBlocks("B (2,1), W (0,0), B (3,2)");
  TestCommon::expect("Encore - ko recap block does not stop non-ko-capture", out, EncoreData::NON_KO_CAPTURE);
}

// The first B (3,2) lifts the block, the second captures, and B (3,3) fills the ko. White's
// unprinted moves then leave the five black stones a single liberty at (5,3).
void RulesCases::fillingKoIsAllowed(std::ostringstream& out) {
  ScriptedGame game = takeCenterKo(out);
  game.playPrintingBlocks("B (3,2), W pass, B (3,2), W pass, B (3,3)");
  game.play("W (1,3), B pass, W (2,4), B pass, W (3,5), B pass, W (4,4)");
  game.playPrintingBlocks("B pass, W (5,3)");
  TestCommon::expect("Encore - once only rule doesn't prevent the opponent moving there (filling ko)", out,
                     EncoreData::FILLING_KO);
}

void RulesCases::passForKo(std::ostringstream& out) {
  ScriptedGame game(out, EncoreData::PASS_FOR_KO_BOARD.parse(), P_BLACK, plainTerritoryRules(KoRule::POSITIONAL));
  game.play("B pass, W pass");
  game.assertOpenInPhase(1);
  fightKoInFirstEncore(game);
  fightKoInSecondEncore(game);
  TestCommon::expect("Pass for ko", out, EncoreData::PASS_FOR_KO);
}

void RulesCases::twoStepKo(std::ostringstream& out) {
  ScriptedGame game(out, EncoreData::TWO_STEP_KO_BOARD.parse(), P_WHITE,
                    withSuicide(plainTerritoryRules(KoRule::SITUATIONAL)));
  game.play("W pass, B pass");
  game.assertOpenInPhase(1);
  game.play("W (0,1)");
  game.printIllegal(P_BLACK, "After first cap");
  game.play("B pass, W (1,0)");
  game.printIllegal(P_BLACK, "After second cap");

  // `pla` need not be the side to move: after B (0,0) it is white's turn, yet black's list is
  // printed.
  const auto playAndShow = [&game](const char* moves, Player pla, const char* heading) {
    game.play(moves);
    game.printIllegal(pla, heading);
    game.printBoard();
  };
  playAndShow("B (0,0)", P_BLACK, "Just after black pass for ko");
  playAndShow("W pass, B (0,0)", P_WHITE, "After first cap");
  playAndShow("W pass, B (0,2)", P_WHITE, "After second pass for ko");
  playAndShow("W pass, B (0,2)", P_WHITE, "After second cap");
  // White's (0,1) is a pass for ko. The stones are again those of the starting board, where white
  // has already captured at (0,1), so that move is listed as illegal.
  playAndShow("W (0,1), B pass", P_WHITE, "After pass for ko");
  TestCommon::expect("Two step ko in encore", out, EncoreData::TWO_STEP_KO);
}

void RulesCases::throwInKeepsBlock(std::ostringstream& out) {
  ScriptedGame game(out, EncoreData::THROW_IN_BOARD.parse(), P_BLACK,
                    withSuicide(plainTerritoryRules(KoRule::SITUATIONAL)));
  game.play("B pass, W pass, B pass, W pass");
  game.assertOpenInPhase(2);
  game.play("B (0,2)");
  game.printIllegal(P_WHITE);
  game.play("W (1,0), B (2,0)");
  game.printBoard();
  game.printIllegal(P_WHITE);
  TestCommon::expect("Throw in that destroys the ko momentarily does not clear ko recap block", out,
                     EncoreData::THROW_IN);
}

void RulesCases::fillAfterPassForKo(std::ostringstream& out) {
  ScriptedGame game(out, EncoreData::FILL_AFTER_PASS_FOR_KO_BOARD.parse(), P_BLACK,
                    plainTerritoryRules(KoRule::SIMPLE));
  game.play("B pass, W pass");
  game.assertOpenInPhase(1);
  game.play("B (8,3), W (4,6), B (4,7), W (4,7)");
  game.printBoard();
  TestCommon::expect("Test case failing in search before", out, EncoreData::FILL_AFTER_PASS_FOR_KO);
}
