// When a game ends, and what each ko rule forbids.

#include "diagnostics/common/test_common.h"
#include "diagnostics/rules/ko_data.h"
#include "diagnostics/rules/rules_checks.h"
#include "diagnostics/rules/rules_harness.h"
#include "diagnostics/rules/scripted_game.h"

namespace {

// Fills the two middle columns of a 4x4 board, black at 1 and white at 2, which leaves each side
// one empty column behind its wall. After these eight moves black is to move.
constexpr const char* TWO_WALLS = "B (1,1), W (2,2), B (1,2), W (2,1), B (1,3), W (2,3), B (1,0), W (2,0)";
// W (5,2) would be the sixth move and close the cycle, so the game can be examined just before
// that.
constexpr const char* TRIPLE_KO_BUT_ONE_MOVE = "B (3,1), W (1,2), B (5,1), W (3,2), B (1,1)";

// Returns with black to move right after white's pass, so a pass by black would be the second in a
// row.
ScriptedGame takeKoAndPass(std::ostream& out, const Board& board, KoRule koRule) {
  ScriptedGame game(out, board, P_BLACK, plainTerritoryRules(koRule));
  game.play("B (5,1)");
  game.printIllegal(P_WHITE, "After black ko capture:");
  game.play("W pass");
  game.printIllegal(P_BLACK, "After black ko capture and one pass:");
  return game;
}

// Starts right after takeKoAndPass and leaves black to move. `play` insists on legal moves, so the
// ones here have to be legal under positional, situational and Spight ko alike; the differences
// between the rules show in the lists printed on the way.
void sendTwoUnderSuperko(ScriptedGame& game) {
  game.play("B (3,2)");
  game.say("Beginning sending two returning one cycle");
  game.play("W (2,0)");
  game.printIllegal(P_BLACK, "After white sends two?");
  game.play("B (0,0)");
  game.printIllegal(P_WHITE, "Can white recapture?");
  game.play("W (5,0)");
  game.printIllegal(P_BLACK, "After white recaptures the other ko instead");
  game.play("B pass");
  game.printIllegal(P_WHITE, "After white recaptures the other ko instead and black passes");
  game.play("W (1,0)");
  game.printIllegal(P_BLACK, "After white now returns 1");
  game.play("B pass");
  game.printIllegal(P_WHITE, "After white now returns 1 and black passes");
  game.play("W (2,0)");
  game.printIllegal(P_BLACK, "After white sends 2 again");
}

void playUnderSuperko(std::ostream& out, KoRule koRule) {
  ScriptedGame game = takeKoAndPass(out, KoData::KO_BOARD.parse(), koRule);
  // A copy with its own board and history: black's pass takes it into the first encore while
  // `game` stays in the main phase, as the last assertion confirms.
  ScriptedGame variation = game;
  variation.play("B pass");
  const BoardHistory& tmphist = variation.hist;
  testAssert(tmphist.encorePhase == 1);
  testAssert(tmphist.isGameFinished == false);

  sendTwoUnderSuperko(game);
  game.assertOpenInPhase(0);
}

// Needs white to move at the start of the first encore. The first pair of passes leads to the
// second encore and the second pair ends the game, with encorePhase still at 2.
void passOutTheEncore(ScriptedGame& game) {
  const BoardHistory& hist = game.hist;
  game.assertOpenInPhase(1);
  game.play("W pass, B pass, W pass, B pass");
  testAssert(hist.encorePhase == 2);
  game.printResult();
}

}  // namespace

// Each side holds 8 of the 16 points, so the komi of 0.5 decides for white. A pass after the end
// keeps that result. White's later stone at (3,2) lies in its own area, so the area score does not
// change either.
void RulesCases::areaRules(std::ostringstream& out) {
  ScriptedGame game(out, Board(4, 4), P_BLACK, withSuicide(plainAreaRules(KoRule::POSITIONAL)));
  game.play(TWO_WALLS);
  game.assertFinished(false);
  game.play("B pass");
  game.assertFinished(false);
  game.play("W pass");
  game.assertScored(P_WHITE, 0.5f);
  game.play("B pass");
  game.assertScored(P_WHITE, 0.5f);

  // A stone played after the end opens the game again.
  game.play("W (3,2)");
  game.assertFinished(false);
  game.play("B pass");
  game.assertFinished(false);
  game.play("W pass");
  game.assertScored(P_WHITE, 0.5f);
  game.printBoard();
  TestCommon::expect("Area rules", out, KoData::AREA_RULES);
}

void RulesCases::territoryRules(std::ostringstream& out) {
  ScriptedGame game(out, Board(4, 4), P_BLACK, withSuicide(plainTerritoryRules(KoRule::POSITIONAL)));
  game.play(TWO_WALLS);
  // White's stone comes between black's two passes, so they are not consecutive and the main phase
  // goes on.
  game.play("B pass, W (3,2), B pass");
  game.assertOpenInPhase(0);
  // In each round white's pass is the second in a row and starts the next phase. Black's pass then
  // counts as the first of the new phase.
  for (int phase : {1, 2}) {
    game.play("W pass");
    game.assertOpenInPhase(phase);
    game.play("B pass");
    game.assertOpenInPhase(phase);
  }

  // `score` is seen from white's side, so -0.5 is a win for black. In the first call black has 4
  // points and white has 4 less the stone at (3,2), plus 0.5 komi: 3.5 - 4 = -0.5. The later calls
  // begin with a finished game, which their first stone reopens in the second encore.
  const auto playToTheEnd = [&game, &hist = game.hist](const char* moves, Player winner, float score) {
    game.play(moves);
    testAssert(hist.encorePhase == 2);
    game.assertScored(winner, score);
    game.printBoard();
  };
  playToTheEnd("W pass", P_BLACK, -0.5f);
  playToTheEnd("B (3,1), W pass, B pass", P_BLACK, -0.5f);
  playToTheEnd("W (0,1), B pass, W pass", P_WHITE, 3.5f);
  playToTheEnd("B (0,2), W (3,0), B pass, W pass", P_BLACK, -0.5f);
  TestCommon::expect("Territory rules", out, KoData::TERRITORY_RULES);
}

void RulesCases::simpleKo(std::ostringstream& out) {
  ScriptedGame game = takeKoAndPass(out, KoData::KO_BOARD.parse(), KoRule::SIMPLE);
  const Board& board = game.board;
  const BoardHistory& hist = game.hist;
  // White has just passed, so black's pass would end the phase, but under territory rules two
  // encores still come before the end of the game.
  testAssert(hist.passWouldEndPhase(board,P_BLACK));
  testAssert(!hist.passWouldEndGame(board,P_BLACK));
  game.play("B (2,3)");
  game.assertOpenInPhase(0);
  game.printIllegal(P_WHITE, "After black ko capture and one pass and black other move:");
  game.play("W (5,0)");
  game.printIllegal(P_BLACK, "White recapture:");

  game.play("B (3,2)");
  game.say("Beginning sending two returning one cycle");
  // The list after each move is for the side that moves next.
  for (const auto [loc, pla] : game.parseMoves("W (2,0), B (0,0), W (1,0), B pass, W (2,0), B (0,0), W (1,0)")) {
    makeMoveAssertLegal(game.hist, game.board, loc, pla);
    game.printIllegal(opponentOf(pla));
  }
  // Still the main phase. The pass below ends it without one from white, and passOutTheEncore then
  // starts in phase 1.
  game.assertOpenInPhase(0);
  // Black has passed in this situation before.
  game.play("B pass");
  game.printIllegal(P_WHITE);
  passOutTheEncore(game);
  TestCommon::expect("Simple ko rules", out, KoData::SIMPLE_KO);
}

void RulesCases::positionalKo(std::ostringstream& out) {
  playUnderSuperko(out, KoRule::POSITIONAL);
  TestCommon::expect("Positional ko rules", out, KoData::POSITIONAL_KO);
}

void RulesCases::situationalKo(std::ostringstream& out) {
  playUnderSuperko(out, KoRule::SITUATIONAL);
  TestCommon::expect("Situational ko rules", out, KoData::SITUATIONAL_KO);
}

void RulesCases::spightKo(std::ostringstream& out) {
  Board board = KoData::KO_BOARD.parse();
  // simpleKo plays this stone as a move. Here it belongs to the starting position, so it has to be
  // set before the game is built from the board.
  board.setStone(Location::getLoc(2, 3, board.x_size), C_BLACK);
  ScriptedGame game = takeKoAndPass(out, board, KoRule::SPIGHT);
  ScriptedGame variation = game;
  variation.play("B pass");
  const BoardHistory& tmphist = variation.hist;
  // Under Spight ko these two passes in a row leave the main phase open, whereas in
  // playUnderSuperko they lead to the first encore.
  testAssert(tmphist.encorePhase == 0);
  testAssert(tmphist.isGameFinished == false);
  variation.printIllegal(P_WHITE, "If black were to pass as well??");

  sendTwoUnderSuperko(game);
  game.play("B (0,0)");
  game.printIllegal(P_WHITE, "Can white recapture?");
  game.play("W pass");
  game.printIllegal(P_WHITE, "After pass");
  game.assertOpenInPhase(0);
  game.play("B pass");
  game.printIllegal(P_WHITE, "After pass");
  passOutTheEncore(game);
  TestCommon::expect("Spight ko rules", out, KoData::SPIGHT_KO);
}

void RulesCases::suicideKo(std::ostringstream& out) {
  for (KoRule koRule : {KoRule::POSITIONAL, KoRule::SITUATIONAL, KoRule::SPIGHT}) {
    ScriptedGame game(out, KoData::SUICIDE_KO_BOARD.parse(), P_BLACK, withSuicide(plainAreaRules(koRule)));
    // One text covers all three rules in the order of the loop, with a row of dashes before each.
    game.say(std::string(30, '-'));
    game.play("B (4,0), W pass");
    game.printIllegal(P_BLACK, "After black suicide and white pass");
    game.play("B (4,0), W (0,0), B (5,0), W (1,0), B pass");
    game.printIllegal(P_WHITE, "After a little looping");
    game.play("W (0,0), B (4,0)");
    game.printIllegal(P_WHITE, "Filling in a bit more");
    // Unchecked, because two of the three rules forbid the first of these.
    for (const auto [loc, pla] : game.parseMoves("W (0,1), B (5,0), W (1,0), B (4,0)")) {
      game.hist.makeBoardMoveAssumeLegal(game.board, loc, pla);
    }
    game.printIllegal(P_WHITE, "Looped some more");
    game.printBoard();
  }
  TestCommon::expect("Suicide ko testing", out, KoData::SUICIDE_KO);
}

// The same four moves go round twice. The seventh move leaves the game open, and the eighth ends
// it without a result: simple ko does not forbid the repetition.
void RulesCases::eternalLife(std::ostringstream& out) {
  ScriptedGame game(out, KoData::ETERNAL_LIFE_BOARD.parse(), P_BLACK, plainAreaRules(KoRule::SIMPLE));
  game.play("B (2,4), W (4,4), B (3,4), W (5,4), B (2,4), W (4,4), B (3,4)");
  game.assertFinished(false);
  game.play("W (5,4)");
  game.assertFinished(true);
  game.printResult();
  TestCommon::expect("Eternal life", out, KoData::NO_RESULT);
}

// Two rounds of six moves. The game is still open after the eleventh and over with the twelfth,
// which closes the second round.
void RulesCases::tripleKoSimple(std::ostringstream& out) {
  ScriptedGame game(out, KoData::TRIPLE_KO_BOARD.parse(), P_BLACK, plainAreaRules(KoRule::SIMPLE));
  game.play(TRIPLE_KO_BUT_ONE_MOVE);
  game.play("W (5,2)");
  game.play(TRIPLE_KO_BUT_ONE_MOVE);
  game.assertFinished(false);
  game.play("W (5,2)");
  game.assertFinished(true);
  game.printResult();
  TestCommon::expect("Triple ko simple", out, KoData::NO_RESULT);
}

// Superko judges the closing move before it is played, so the outcome here is white's list of
// illegal moves, not an end of the game.
void RulesCases::tripleKoSuperko(std::ostringstream& out) {
  ScriptedGame game(out, KoData::TRIPLE_KO_BOARD.parse(), P_BLACK, plainAreaRules(KoRule::POSITIONAL));
  game.play(TRIPLE_KO_BUT_ONE_MOVE);
  game.printIllegal(P_WHITE);
  TestCommon::expect("Triple ko superko", out, KoData::TRIPLE_KO_SUPERKO);
}

void RulesCases::tripleKoEncore(std::ostringstream& out) {
  ScriptedGame game(out, KoData::TRIPLE_KO_BOARD.parse(), P_BLACK, plainTerritoryRules(KoRule::POSITIONAL));
  // The passes come first so that the captures fall in the first encore, where they leave
  // recapture blocks.
  game.play("B pass, W pass");
  game.play(TRIPLE_KO_BUT_ONE_MOVE);
  game.printBoardAndBlocks();
  TestCommon::expect("Triple ko encore", out, KoData::TRIPLE_KO_ENCORE);
}
