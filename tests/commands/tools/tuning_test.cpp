/*
 * Replays the stored benchmark games move by move, runs the thread tuner against a simulated
 * machine, and checks how a typed memory size becomes cache sizes. The simulation hands the tuner
 * two callbacks, one recording each thread cap it reserves and one recording each thread count it
 * measures, so the tests can compare its path as well as its answer. Speeds are computed and not
 * timed, which keeps the expected sequences exact.
 */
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
  struct Shape {
    size_t textLength;
    size_t numMoves;
    int numCaptured;
    int numStonesAtEnd;
  };
  // Indexed by board size minus 9, so the rows must stay in order of size. Without passes every
  // move adds one stone, so the stones at the end equal moves minus captures, as in 74 - 14 = 60
  // for 9x9.
  const Shape shapes[] = {{474, 74, 14, 60},    {487, 76, 18, 58},    {589, 93, 7, 86},     {781, 125, 24, 101},
                          {919, 148, 29, 119},  {835, 134, 15, 119},  {1213, 197, 47, 150}, {1369, 223, 31, 192},
                          {1627, 266, 49, 217}, {1603, 262, 26, 236}, {1687, 276, 29, 247}};
  for (int size = 9; size <= 19; size++) {
    const Shape& shape = shapes[size - 9];
    const std::string text = getBenchmarkSGFData(size);
    EXPECT_EQ(text.size(), shape.textLength) << size;
    const CompactSgf sgf = CompactSgf::parse(text);
    EXPECT_EQ(sgf.xSize, size);
    EXPECT_EQ(sgf.komi, 7.5f);
    EXPECT_EQ(sgf.moves.size(), shape.numMoves);
    Board board(size, size);
    BoardHistory hist(board, P_BLACK, Rules(), 0);
    for (const auto [loc, pla] : sgf.moves) {
      // An ASSERT, because the next line plays the move unchecked and an illegal one would spoil
      // the rest of the replay.
      ASSERT_TRUE(pla == hist.presumedNextMovePla && board.isOnBoard(loc) && hist.isLegal(board, loc, pla)) << board;
      hist.makeBoardMoveAssumeLegal(board, loc, pla);
    }
    EXPECT_EQ(board.numBlackCaptures + board.numWhiteCaptures, shape.numCaptured) << size;
    EXPECT_EQ(board.numStonesOnBoard(), shape.numStonesAtEnd) << size;
  }
  EXPECT_THROW(getBenchmarkSGFData(8), StringError);
  EXPECT_THROW(getBenchmarkSGFData(20), StringError);
}

// Tunes for a machine on which each thread adds the same speed until the cores run out.
struct SimulatedTuning {
  explicit SimulatedTuning(int numCores) {
    const auto measure = [&](int numThreads) {
      // The tuner has to reserve before it measures: caps.back() needs an entry, and no count may
      // exceed the latest cap.
      EXPECT_LE(numThreads, caps.back());
      measured.push_back(numThreads);
      // At one second per run, 8 cores give 8000 visits per second with 8 threads and no more with
      // 10 or 20.
      return PlayUtils::BenchmarkResults{
          .numThreads = numThreads, .totalVisits = 1000 * std::min(numThreads, numCores), .totalSeconds = 1.0};
    };
    const auto results =
        autoTuneThreads({.reserve = [&](int cap) { caps.push_back(cap); }, .measure = measure}, 5.0, out);
    EXPECT_TRUE(std::ranges::is_sorted(results, {}, &PlayUtils::BenchmarkResults::numThreads));
    // findStrongest returns an index into results, not a thread count.
    best = results[PlayUtils::findStrongest(results, 5.0)].numThreads;
  }

  std::vector<int> caps;
  std::vector<int> measured;
  std::ostringstream out;
  int best = 0;
};

TEST(AutoTuneThreads, HomesInOnThePeakAndMeasuresNothingTwice) {
  const SimulatedTuning tuning(8);
  // The order is that of the search. By its end 8 and both its neighbours in the list of
  // candidates, 6 and 10, have been measured.
  EXPECT_THAT(tuning.measured, ElementsAre(5, 12, 10, 20, 8, 6));
  EXPECT_THAT(tuning.out.str(), HasSubstr("to test: 1, 2, 3, 4, 5, 6, 8, 10, 12, 16, 20, 24, 32, \n\n"));
  for (int numCores : {1, 3, 8, 20, 32, 80, 160}) EXPECT_EQ(SimulatedTuning(numCores).best, numCores);
}

TEST(AutoTuneThreads, RaisesTheCapWhileTheBestIsNearIt) {
  EXPECT_THAT(SimulatedTuning(20).caps, ElementsAre(32));
  // A best of 20 leaves the cap of 32 alone, while 24 is close enough to raise it to 96 and to
  // print a new list that starts at 16.
  const SimulatedTuning tuning(24);
  EXPECT_THAT(tuning.caps, ElementsAre(32, 96));
  EXPECT_THAT(tuning.out.str(), HasSubstr("to test: 16, 20, 24, 32, 40, 48, 64, 80, 96, \n\n"));
  // Each cap is twice the one before plus 32, as in 2 * 96 + 32 = 224. The speed still grows at
  // every cap here, so the raising ends only at 8160.
  EXPECT_THAT(SimulatedTuning(100000).caps, ElementsAre(32, 96, 224, 480, 992, 2016, 4064, 8160));
}

TEST(GenconfigAnswers, SizesTheCacheToTheMemory) {
  // A bare number counts as gigabytes, and an empty answer gives the same sizes as 4 GB. Four
  // times the memory adds 2 to both powers, as from 1gb to 4 GB, except at the ends, where 10, 10
  // and 38, 24 break the usual distance of 4.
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
