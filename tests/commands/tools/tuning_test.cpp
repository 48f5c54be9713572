#include <gmock/gmock.h>

#include <algorithm>
#include <sstream>

#include "commands/tools/benchmark_records.h"
#include "commands/tools/genconfig_answers.h"
#include "commands/tools/thread_tuner.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

TEST(BenchmarkRecords, AreLegalAlternatingGamesWithoutPasses) {
  const size_t numMoves[] = {74, 76, 93, 125, 148, 134, 197, 223, 266, 262, 276};
  for (int size = 9; size <= 19; size++) {
    const CompactSgf sgf = CompactSgf::parse(getBenchmarkSGFData(size));
    EXPECT_EQ(sgf.xSize, size);
    EXPECT_EQ(sgf.moves.size(), numMoves[size - 9]);
    Board board(size, size);
    BoardHistory hist(board, P_BLACK, Rules(), 0);
    for (const auto [loc, pla] : sgf.moves) {
      ASSERT_TRUE(pla == hist.presumedNextMovePla && board.isOnBoard(loc) && hist.isLegal(board, loc, pla)) << board;
      hist.makeBoardMoveAssumeLegal(board, loc, pla);
    }
  }
  EXPECT_THROW(getBenchmarkSGFData(8), StringError);
  EXPECT_THROW(getBenchmarkSGFData(20), StringError);
}

// Tunes for a machine on which each thread adds the same speed until the cores run out.
struct SimulatedTuning {
  explicit SimulatedTuning(int numCores) {
    const auto measure = [&](int numThreads) {
      EXPECT_LE(numThreads, caps.back());
      measured.push_back(numThreads);
      return PlayUtils::BenchmarkResults{
          .numThreads = numThreads, .totalVisits = 1000 * std::min(numThreads, numCores), .totalSeconds = 1.0};
    };
    const auto results =
        autoTuneThreads({.reserve = [&](int cap) { caps.push_back(cap); }, .measure = measure}, 5.0, out);
    EXPECT_TRUE(std::ranges::is_sorted(results, {}, &PlayUtils::BenchmarkResults::numThreads));
    best = results[PlayUtils::findStrongest(results, 5.0)].numThreads;
  }

  std::vector<int> caps;
  std::vector<int> measured;
  std::ostringstream out;
  int best = 0;
};

TEST(AutoTuneThreads, HomesInOnThePeakAndMeasuresNothingTwice) {
  const SimulatedTuning tuning(8);
  EXPECT_THAT(tuning.measured, ElementsAre(5, 12, 10, 20, 8, 6));
  EXPECT_THAT(tuning.out.str(), HasSubstr("to test: 1, 2, 3, 4, 5, 6, 8, 10, 12, 16, 20, 24, 32, \n\n"));
  for (int numCores : {1, 3, 8, 20, 32, 80, 160}) EXPECT_EQ(SimulatedTuning(numCores).best, numCores);
}

TEST(AutoTuneThreads, RaisesTheCapWhileTheBestIsNearIt) {
  EXPECT_THAT(SimulatedTuning(20).caps, ElementsAre(32));
  const SimulatedTuning tuning(24);
  EXPECT_THAT(tuning.caps, ElementsAre(32, 96));
  EXPECT_THAT(tuning.out.str(), HasSubstr("to test: 16, 20, 24, 32, 40, 48, 64, 80, 96, \n\n"));
  EXPECT_THAT(SimulatedTuning(100000).caps, ElementsAre(32, 96, 224, 480, 992, 2016, 4064, 8160));
}

TEST(GenconfigAnswers, SizesTheCacheToTheMemory) {
  const std::tuple<const char*, int, int> cases[] = {
      {"0.001", 10, 10}, {"0.5", 17, 13},  {"1gb", 18, 14}, {"", 20, 16},
      {"4 GB", 20, 16},  {"16Gb", 22, 18}, {"64", 24, 20},  {"999999", 38, 24},
  };
  for (const auto& [answer, cachePower, mutexPower] : cases) {
    const GenconfigAnswers::CacheSize size = GenconfigAnswers::parseRamAnswer(answer);
    EXPECT_EQ(size.nnCacheSizePowerOfTwo, cachePower) << answer;
    EXPECT_EQ(size.nnMutexPoolSizePowerOfTwo, mutexPower) << answer;
  }
}

}  // namespace
