/*
 * Plays demonstration games with random evaluations and checks the status lines that they write.
 * The first tests take an opening by itself: it gets an orientation at random, is fed moves
 * through addMove, and offers its next step through nextMove. The rest use Demo, which joins a
 * player to a string stream and a pause callback that records durations and does not wait. Its
 * play method runs one game from a seed and splits the output into fields, which the tests look up
 * by position.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <set>

#include "commands/tools/demo_opening.h"
#include "commands/tools/demo_player.h"
#include "core/global.h"
#include "search/async_bot.h"
#include "support/captured_log.h"
#include "support/errors.h"
#include "support/test_evaluator.h"

namespace {

using Fields = std::vector<std::string>;
using testing::ElementsAre;

constexpr PatternMove FREE = std::nullopt;

Loc at(int x, int y) {
  return Location::getLoc(x, y, DemoOpening::BOARD_LEN);
}

TEST(DemoOpening, ComesInEveryOrientation) {
  Rand rand("orientations");
  std::set<Loc> firstMoves;
  // The board is 19 wide, so mirroring turns 3 into 15 and 2 into 16; with the two axes swapped as
  // well, one point has eight images. The fixed seed makes the 100 draws repeatable.
  for (int i = 0; i < 100; i++) firstMoves.insert(DemoOpening({at(3, 2)}, rand).nextMove()->value());
  EXPECT_THAT(firstMoves, testing::UnorderedElementsAre(at(3, 2), at(15, 2), at(3, 16), at(15, 16), at(2, 3), at(2, 15),
                                                        at(16, 3), at(16, 15)));
}

TEST(DemoOpening, TurnsAwayFromAFreeMoveAndEndsWhenNoOrientationFits) {
  Rand rand("free moves");
  const auto afterFreeMove = [&](Loc loc) {
    DemoOpening opening({at(9, 9), FREE, at(9, 3)}, rand);
    opening.addMove(at(9, 9));
    // nextMove returns a pointer: a free step is a pointer to an empty optional, while the end of
    // the opening is a null pointer.
    EXPECT_EQ(*opening.nextMove(), FREE);
    opening.addMove(loc);
    return opening;
  };
  EXPECT_EQ(afterFreeMove(at(10, 8)).nextMove(), nullptr);

  // The third step has four images, and at(9, 3) is missing from the expected set, as the free
  // move at(10, 4) lies diagonally next to it.
  std::set<Loc> thirdMoves;
  for (int i = 0; i < 50; i++) {
    DemoOpening opening = afterFreeMove(at(10, 4));
    const Loc third = opening.nextMove()->value();
    thirdMoves.insert(third);
    opening.addMove(third);
    EXPECT_EQ(opening.nextMove(), nullptr);
  }
  EXPECT_THAT(thirdMoves, testing::UnorderedElementsAre(at(9, 15), at(3, 9), at(15, 9)));
}

// The places of a status line's fields.
enum Field { KOMI = 4, WINNER, RESIGNED, SCORE, NUM_MOVES = 9, BOARD = 12, NUM_CANDIDATES };

// A demonstration with random evaluations and no waiting.
struct Demo {
  explicit Demo(const DemoSettings& settings = {})
      : player(settings, bot, logger, {out, [this](std::chrono::seconds duration) { onPause(duration.count()); }}) {}

  static SearchParams quickParams() {
    SearchParams params;
    params.maxVisits = 3;
    return params;
  }

  void onPause(int64_t seconds) {
    // Recorded before the throw, so the pause that stops the game is the last in the list. The
    // exception leaves playGame and is caught by errorOf in play.
    pauses.push_back(seconds);
    if (seconds == stopAtPauseOf) throw StringError("stopped");
  }

  std::vector<Fields> play(const std::string& seed) {
    out.str("");
    pauses.clear();
    Rand rand(seed);
    EXPECT_EQ(errorOf([&] { player.playGame(rand); }), stopAtPauseOf ? "stopped" : "(nothing was thrown)");
    std::vector<Fields> lines;
    for (const std::string& line : Global::split(Global::trim(out.str()), '\n')) {
      lines.push_back(Global::split(Global::trim(line), ' '));
    }
    return lines;
  }

  std::unique_ptr<NNEvaluator> evaluator = TestEvaluator::withoutNetwork();
  CapturedLog logger;
  AsyncBot bot{quickParams(), *evaluator, logger, "demo"};
  std::ostringstream out;
  std::vector<int64_t> pauses;
  int64_t stopAtPauseOf = 0;
  // Declared last because it is built from the bot, logger and stream above, and its callback
  // writes to pauses.
  DemoPlayer player;
};

// Seeds whose game is on 9x9, and on 19x19 with an opening that has free moves.
const std::string SMALL_GAME = "4";
const std::string GAME_WITH_OPENING = "5";

TEST(Demo, AnOpeningBecomesTheStartPositionStoneByStone) {
  Demo demo;
  demo.stopAtPauseOf = 2;
  const std::vector<Fields> lines = demo.play(GAME_WITH_OPENING);
  ASSERT_THAT(demo.pauses, ElementsAre(1, 1, 1, 1, 1, 2));
  for (size_t i = 0; i < lines.size(); i++) {
    // One line follows each of the five stones, and any further line still shows five: three of x,
    // which starts, and two of o. They are set up as a position, so the move count stays 0.
    const size_t numStones = std::min<size_t>(i + 1, 5);
    EXPECT_EQ(std::ranges::count(lines[i][BOARD], 'x'), (numStones + 1) / 2);
    EXPECT_EQ(std::ranges::count(lines[i][BOARD], 'o'), numStones / 2);
    EXPECT_EQ(lines[i][NUM_MOVES], "0");
  }
  EXPECT_EQ(demo.bot.getSearch().getRootPla(), P_WHITE);
  const float komi = demo.bot.getSearch().getRootHist().rules.komi;
  EXPECT_TRUE(Rules::komiIsIntOrHalfInt(komi));
  EXPECT_EQ(std::stof(lines.back()[KOMI]), komi);
}

TEST(Demo, EveryGameIsPlayedToItsScoreWithALineForEachMove) {
  Demo demo;
  for (int game = 0; game < 2; game++) {
    const std::vector<Fields> lines = demo.play(SMALL_GAME);
    EXPECT_THAT(demo.pauses, ElementsAre(2, 10));
    std::set<size_t> moveCounts;
    for (const Fields& line : lines) {
      const size_t numMoves = std::stoul(line[NUM_MOVES]);
      moveCounts.insert(numMoves);
      // The fields before the values vary in number: 6 for each candidate, and 81 for the 9x9
      // board. With two candidates the values start at 13 + 1 + 12 + 81 = 107.
      const size_t valuesStart = NUM_CANDIDATES + 1 + 6 * std::stoul(line[NUM_CANDIDATES]) + 81;
      ASSERT_EQ(line.size(), valuesStart + 2 + 3 * numMoves);
      EXPECT_EQ(line[valuesStart], line[NUM_MOVES]);
      // The loop variable refers into the vector, so comparing addresses picks out the last line,
      // the only one with a winner.
      EXPECT_EQ(line[WINNER] == "-", &line != &lines.back());
    }
    const Fields& last = lines.back();
    // A game of n moves must show each count from 0 to n, which makes n + 1 different counts.
    EXPECT_EQ(moveCounts.size(), std::stoul(last[NUM_MOVES]) + 1);
    EXPECT_EQ(last[WINNER], std::stod(last[SCORE]) > 0 ? "White" : "Black");
    EXPECT_EQ(last[RESIGNED], "0");
    EXPECT_EQ(last[NUM_CANDIDATES], "0");
  }
}

TEST(Demo, TheLosingSideResignsOnItsOwnTurnAndNotEarly) {
  Demo demo({.allowResignation = true, .resignThreshold = 0.0, .resignScoreThreshold = 0.0});
  const Fields last = demo.play(SMALL_GAME).back();
  ASSERT_EQ(last[RESIGNED], "1");
  const int numMoves = std::stoi(last[NUM_MOVES]);
  // With both thresholds at 0, a side that is slightly behind could resign at once, so this shows
  // that early turns are exempt.
  EXPECT_GE(numMoves, 14);
  // After an even number of moves it is Black's turn, so Black resigned and White won.
  EXPECT_EQ(last[WINNER], numMoves % 2 == 0 ? "White" : "Black");
  const double whiteExpectedScore = std::stod(last[last.size() - 2]);
  EXPECT_EQ(last[WINNER], whiteExpectedScore > 0 ? "White" : "Black");
}

TEST(Demo, EndsWhenItsLinesCannotBeWritten) {
  Demo demo;
  demo.out.setstate(std::ios::badbit);
  Rand rand(SMALL_GAME);
  // Calls the player directly, as play expects either a stop or no exception.
  EXPECT_EQ(errorOf([&] { demo.player.playGame(rand); }), "Could not write the status line");
}

}  // namespace
