/*
 * Checks the steps that pick and weigh positions for mining. Game records are filtered by their
 * properties, positions are written to numbered files, and the search results are turned into
 * weights, difficulties and smoothed outlooks. Most tests give small inputs to one function and
 * compare worked numbers. The last one runs real searches with one Search object, to show that the
 * limits given for one call do not carry over to the next.
 */
#include <gmock/gmock.h>

#include <filesystem>

#include "commands/tools/mining/pos_queue_entry.h"
#include "commands/tools/mining/position_file_writer.h"
#include "commands/tools/mining/position_search.h"
#include "commands/tools/mining/sgf_filters.h"
#include "commands/tools/mining/surprise.h"
#include "core/global.h"
#include "core/logger.h"
#include "core/rand.h"
#include "game/location.h"
#include "nn/nn_evaluator.h"
#include "search/search.h"
#include "support/files.h"

namespace {

TEST(SgfGameFilter, JudgesTheRootProperties) {
  // The komi limit ignores the sign, and the depth counts the root, so one move needs 2. One side
  // of sufficient rank is enough for minMinRank, but playerFilter wants the rank of the named
  // player: the opponent's 9d does not make up for 1k.
  const struct {
    const char* properties;
    SgfGameFilter filter;
    bool isAccepted;
  } cases[] = {
      {"HA[200]", {.maxHandicap = 100}, true},
      {"HA[200]", {.maxHandicap = 99}, false},
      {"HA[2]", {.maxHandicap = 2}, true},
      {";B[aa]", {.maxDepth = 2}, true},
      {";B[aa]", {.maxDepth = 1}, false},
      {"KM[-7.5]", {.maxKomi = 7.5}, true},
      {"KM[-7.5]", {.maxKomi = 7.0}, false},
      {"BR[6d]WR[unread]", {.minMinRank = 5}, true},
      {"BR[5d]WR[6d]", {.minMinRank = 5}, true},
      {"BR[5d]", {.minMinRank = 5}, false},
      {"PB[Ann]PW[Bo]", {.playerFilter = {.requiredPlayerName = "Bo"}}, true},
      {"PB[Ann]PW[Bo]", {.playerFilter = {.requiredPlayerName = "bo"}}, false},
      {"PB[Ann]BR[1k]PW[Bo]WR[9d]", {.playerFilter = {.minRank = 0, .requiredPlayerName = "Ann"}}, false},
  };
  for (const auto& [properties, filter, isAccepted] : cases) {
    EXPECT_EQ(filter.accepts(Sgf::parse(std::string("(;GM[1]") + properties + ")")), isAccepted) << properties;
  }
}

TEST(PositionFileWriter, GivesEachFileOneLineMoreThanItsLimit) {
  const TempDir dir;
  Logger logger;
  // This file's name is one that the writer will use, and its old line must be replaced, not kept
  // above the new ones.
  dir.write("1.3.hintposes.txt", "left by an earlier run\n");
  PositionFileWriter writer(PositionFiles::ofHintPoses(dir.path(), {.count = 4, .idx = 3}, 2), logger);
  std::vector<std::string> lines;
  for (int i = 0; i < 5; i++) {
    const Sgf::PositionSample sample{.board = Board(3, 3), .initialTurnNumber = i};
    writer.write(sample);
    lines.push_back(sample.toJsonLine() + "\n");
  }
  // The files are read only after finish. Five samples at a limit of 2 give three lines and then
  // two, and no third file is created.
  writer.finish();
  EXPECT_EQ(Global::readFile(dir.path("0.3.hintposes.txt")), lines[0] + lines[1] + lines[2]);
  EXPECT_EQ(Global::readFile(dir.path("1.3.hintposes.txt")), lines[3] + lines[4]);
  EXPECT_FALSE(std::filesystem::exists(dir.path("2.3.hintposes.txt")));
}

TEST(SurpriseWeight, FallsWithThePolicyAndRoundsSmallWeightsAtRandom) {
  Rand rand("surprise");
  EXPECT_DOUBLE_EQ(computeSurpriseWeight(0.0, rand, false), 5.5);
  EXPECT_NEAR(computeSurpriseWeight(0.1, rand, false), 0.5, 1e-12);
  EXPECT_EQ(computeSurpriseWeight(0.3, rand, false), 0.0);
  EXPECT_EQ(computeSurpriseWeight(0.3, rand, true), 0.5);
  EXPECT_EQ(computeSurpriseWeight(-1.0, rand, true), 0.0);

  // The copy has the same state, so its draws foretell those of the function, which must take
  // exactly one per call. A weight of 0.2 with a chance of 5/22 averages 1/22, about 0.045.
  Rand twin = rand;
  for (int i = 0; i < 50; i++) {
    EXPECT_EQ(computeSurpriseWeight(0.2, rand, false), twin.nextDouble() < 5.0 / 22.0 ? 0.2 : 0.0);
  }
}

TEST(SearchVerdicts, MakeAMoveEasierForEachWeakerSearchThatFindsIt) {
  constexpr Loc MOVE = 30;
  constexpr Loc OTHER = 31;
  const auto difficulty = [](Loc quick, Loc medium, Loc full) {
    return SearchVerdicts{{quick, 0.5}, {medium, -0.5}, {full, 0.25}}.computeDifficulty(MOVE, 1.0);
  };
  // A higher number means a harder move. The full search prefers another move here, which
  // outweighs that both weaker ones found this one.
  EXPECT_DOUBLE_EQ(difficulty(MOVE, MOVE, OTHER), 4.0);
  EXPECT_DOUBLE_EQ(difficulty(MOVE, OTHER, MOVE), 1.4);
  EXPECT_DOUBLE_EQ(difficulty(OTHER, MOVE, MOVE), 1.4);
  EXPECT_DOUBLE_EQ(difficulty(MOVE, MOVE, MOVE), 0.95);
}

TEST(SmoothOutlooks, RiseForWhiteBeforeWhiteGains) {
  // Each turn counts as its first number plus a hundredth of its second: 0.1, 0.2 and 1.0. The
  // outlook before mixes halves going forward: (0.1 + 0.2) / 2 = 0.15, then (0.15 + 1.0) / 2 =
  // 0.575. The outlook after runs backward with nine tenths of the later one: 0.9 * 1.0 + 0.1 *
  // 0.2 = 0.92, then 0.9 * 0.92 + 0.1 * 0.1 = 0.838.
  const TurnValues turns[] = {{0.0, 10.0}, {0.2, 0.0}, {0.8, 20.0}};
  const Outlook expected[] = {{0.1, 0.838}, {0.15, 0.92}, {0.575, 1.0}};
  const std::vector<Outlook> outlooks = smoothOutlooks(turns);
  ASSERT_EQ(outlooks.size(), 3);
  for (size_t turn = 0; turn < outlooks.size(); turn++) {
    const auto [before, after] = outlooks[turn];
    EXPECT_NEAR(before, expected[turn].before, 1e-12);
    EXPECT_NEAR(after, expected[turn].after, 1e-12);
    // The gains are 0.738, 0.77 and 0.425, so only the first two turns exceed the margin of 0.5.
    EXPECT_EQ(isBetterFor(P_WHITE, after, before, 0.5), turn < 2);
    EXPECT_EQ(isBetterFor(P_BLACK, before, after, 0.5), turn < 2);
  }
}

TEST(PackedBoard, KeepsTheKoAndTheCaptures) {
  Board board = Board::parseBoard(4, 3, ".xo./xo.o/.xo./", '/');
  board.playMoveAssumeLegal(Location::ofString("C2", board), P_BLACK);
  // Black at C2 captures the stone at B2 and can be retaken there. Without a ko on the board, the
  // comparison below would prove nothing about keeping it.
  ASSERT_NE(board.ko_loc, Board::NULL_LOC);
  EXPECT_TRUE(PackedBoard(board).unpack().isEqualForTesting(board, /*checkNumCaptures=*/true, /*checkSimpleKo=*/true));
}

TEST(SearchPositionForRootValues, ScalesTheLimitsOfOneSearchAndPlaysOnlyLegalMoves) {
  const ConfigParser cfg(std::map<std::string, std::string>{
      {"maxVisits", "100"}, {"numSearchThreads", "1"}, {"nnCacheSizePowerOfTwo", "8"}});
  Logger logger;
  Rand rand("position search");
  const auto nnEval = loadMiningEvaluator("/dev/null", cfg, logger, rand, {.mode = Setup::MODE_ANALYSIS});
  const std::unique_ptr<Search> search = Search::create(loadMiningParams(cfg), *nnEval, "position search");
  const GamePosition start = GamePosition::startingAt(Board(7, 7), P_BLACK, Rules());
  const Loc move = Location::ofString("D4", start.board);

  EXPECT_TRUE(searchPositionForRootValues(*search, logger, start, {.factor = 0.04}));
  EXPECT_EQ(search->getRootVisits(), 5);
  // No factor is given, so the full 100 visits apply again, and the root is the position after the
  // move.
  EXPECT_TRUE(searchPositionForRootValues(*search, logger, start, {.afterMove = move}));
  EXPECT_EQ(search->getRootVisits(), 100);
  EXPECT_EQ(search->getRootBoard().colors[move], C_BLACK);
  // The point is already occupied in this position, so the move is illegal and the function
  // returns false.
  EXPECT_FALSE(searchPositionForRootValues(*search, logger, start.after(move), {.afterMove = move}));
}

}  // namespace
