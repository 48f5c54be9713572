/*
 * Plays short openings on an empty board and checks, after each step, how many handicap stones the
 * game history counts and what bonus White gets for them. A small game class holds the board with
 * its history and combines every move with its expected result, so each check reads as a list of
 * moves. The checks cover setting the assumption before or after the moves, two rule sets with
 * different bonuses, and White passing or answering between Black's stones.
 */
#include <iostream>

#include "diagnostics/board/board_checks.h"
#include "diagnostics/common/test_common.h"
#include "game/board_history.h"

namespace {

// Written as {stones, bonus} in the checks, so {2, 1} means two handicap stones and one point for
// White.
struct Handicap {
  int stones = 0;
  int bonus = 0;
};

// A game on an empty 19 x 19 board, whose steps check the handicap that follows them.
class HandicapGame {
 public:
  explicit HandicapGame(const char* rules) : hist_(board_, P_BLACK, Rules::parseRules(rules), 0) {}

  // `where` is handed down to both assertions, so that they receive the place of the step in the
  // check and not a line of this class.
  void expect(Handicap expected, CallSite where = CallSite::current()) const {
    expectStones(expected.stones, where);
    TestCommon::assertThat(hist_.computeWhiteHandicapBonus() == expected.bonus,
                           "hist.computeWhiteHandicapBonus() == " + std::to_string(expected.bonus), where);
  }

  void assumeHandicap(Handicap expected, CallSite where = CallSite::current()) {
    // The setting also affects moves already made, because the count is asked for again
    // afterwards.
    hist_.setAssumeMultipleStartingBlackMovesAreHandicap(true);
    expect(expected, where);
  }

  // Before any move, where only the count is of interest.
  void assumeHandicap(CallSite where = CallSite::current()) {
    hist_.setAssumeMultipleStartingBlackMovesAreHandicap(true);
    expectStones(0, where);
  }

  // `point` is a coordinate such as "D16", or "pass". The move is made without a legality check,
  // so the caller must give a legal one; the same player may move several times in a row.
  void play(Player pla, const char* point, Handicap expected, CallSite where = CallSite::current()) {
    hist_.makeBoardMoveAssumeLegal(board_, Location::ofString(point, board_), pla);
    expect(expected, where);
  }

 private:
  void expectStones(int stones, CallSite where) const {
    TestCommon::assertThat(hist_.computeNumHandicapStones() == stones,
                           "hist.computeNumHandicapStones() == " + std::to_string(stones), where);
  }

  // Must stay declared before the history, whose constructor reads the board: members are
  // initialized in order of declaration.
  Board board_;
  BoardHistory hist_;
};

// Three black stones in a row count as nothing until the assumption is set, and then as {3, 3} at
// once, without another move.
void checkAssumingAfterTheMoves() {
  HandicapGame game("chinese");
  game.expect({0, 0});
  for (const char* point : {"D16", "D15", "D14"}) game.play(P_BLACK, point, {0, 0});
  game.assumeHandicap({3, 3});
}

// A single black stone is an ordinary first move and counts as 0. The second raises the count
// straight to 2, and under these rules the bonus equals the number of stones.
void checkBonusForEveryStone() {
  HandicapGame game("chinese");
  game.assumeHandicap();
  game.play(P_BLACK, "D16", {0, 0});
  game.play(P_BLACK, "D15", {2, 2});
  game.play(P_BLACK, "D14", {3, 3});
}

// Same moves as in the check before, but these rules give one point less than the number of
// stones: 2 stones give 1 and 3 give 2.
void checkBonusForAllStonesButOne() {
  HandicapGame game("aga");
  game.assumeHandicap();
  game.play(P_BLACK, "D16", {0, 0});
  game.play(P_BLACK, "D15", {2, 1});
  game.play(P_BLACK, "D14", {3, 2});
}

// A white pass does not interrupt the handicap, so the stones before and after it add up. White's
// first stone, D13, ends it: the count stays at 3 although Black plays D12 later.
void checkWhitePassingInBetween() {
  HandicapGame game("aga");
  game.assumeHandicap();
  game.play(P_BLACK, "D16", {0, 0});
  game.play(P_WHITE, "pass", {0, 0});
  game.play(P_BLACK, "D15", {2, 1});
  game.play(P_WHITE, "pass", {2, 1});
  game.play(P_BLACK, "D14", {3, 2});
  game.play(P_WHITE, "D13", {3, 2});
  game.play(P_BLACK, "D12", {3, 2});
}

// White's stone comes when Black has only one, so there is no handicap. Neither the later pass nor
// Black's two moves in a row, D13 and D12, can start one.
void checkWhiteAnsweringAtOnce() {
  HandicapGame game("chinese");
  game.assumeHandicap();
  game.play(P_BLACK, "D16", {0, 0});
  game.play(P_WHITE, "D15", {0, 0});
  game.play(P_BLACK, "D14", {0, 0});
  game.play(P_WHITE, "pass", {0, 0});
  game.play(P_BLACK, "D13", {0, 0});
  game.play(P_BLACK, "D12", {0, 0});
}

}  // namespace

void runBoardHandicapTest() {
  std::cout << "Running board handicap test" << std::endl;
  checkAssumingAfterTheMoves();
  checkBonusForEveryStone();
  checkBonusForAllStonesButOne();
  checkWhitePassingInBetween();
  checkWhiteAnsweringAtOnce();
}
