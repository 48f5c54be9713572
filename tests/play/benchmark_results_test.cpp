/*
 * Tests the figures and texts of a search benchmark and the run that gathers them. The first tests
 * fill results by hand to check rates, Elo differences and the recommendation list. The last one
 * searches positions of a short game with a small seeded model and counts the visits and
 * evaluations.
 */
#include "play/benchmark_results.h"

#include <gmock/gmock.h>

#include <cmath>
#include <sstream>

#include "core/logger.h"
#include "fileio/compact_sgf.h"
#include "search/search_params.h"
#include "support/errors.h"
#include "support/seeded_model.h"
#include "support/test_evaluator.h"

namespace {

using PlayUtils::BenchmarkResults;
using testing::EndsWith;
using testing::StartsWith;

TEST(BenchmarkResults, RatesDoublingsAgainstThreads) {
  // 160 visits a second make 800 in a move, where a thread costs 7 Elo.
  const BenchmarkResults slow{.numThreads = 1, .totalVisits = 160, .totalSeconds = 1.0};
  const BenchmarkResults crowded{.numThreads = 11, .totalVisits = 160, .totalSeconds = 1.0};
  const BenchmarkResults fast{.numThreads = 2,
                              .totalPositionsSearched = 3,
                              .totalPositions = 4,
                              .totalVisits = 640,
                              .totalSeconds = 2.0,
                              .numNNEvals = 601,
                              .numNNBatches = 400,
                              .avgBatchSize = 1.5};
  EXPECT_EQ(fast.toStringWithElo(&slow, 5.0),
            "numSearchThreads =  2: 3 / 4 positions, visits/s = 320.00 nnEvals/s = 300.50 nnBatches/s = 200.00 "
            "avgBatchSize = 1.50 (2.0 secs) (EloDiff +247)");

  std::ostringstream out;
  // The first entry is the baseline. `fast` is listed twice to show that a tie marks only the
  // earlier one as recommended.
  PlayUtils::printEloRecommendations(out, std::vector{slow, fast, crowded, fast}, 5.0);
  EXPECT_THAT(out.str(), EndsWith("if you intend to do a 5 second search: \n"
                                  "numSearchThreads =  1: (baseline)\n"
                                  "numSearchThreads =  2:  +247 Elo (recommended)\n"
                                  "numSearchThreads = 11:   -70 Elo\n"
                                  "numSearchThreads =  2:  +247 Elo\n\n"));
}

TEST(BenchmarkResults, StaysFiniteWhenNoTimeHasPassed) {
  // The seconds stay at zero, so a plain division would give infinity or NaN. The rates must come
  // out as 0 instead.
  const BenchmarkResults run{.numThreads = 8, .totalVisits = 5};
  EXPECT_EQ(run.toStringNotDone(), "numSearchThreads =  8: 0 / 0 positions, visits/s = 0.00 (0.0 secs)");
  EXPECT_TRUE(std::isfinite(run.computeEloEffect(5.0)));
  EXPECT_THAT(run.toStringWithElo(&run, 5.0),
              EndsWith("nnEvals/s = 0.00 nnBatches/s = 0.00 avgBatchSize = 0.00 (0.0 secs) (EloDiff +0)"));
}

TEST(RunBenchmark, SearchesEachSampledPositionColdAndStopsAtAnIllegalMove) {
  const auto nnEval = TestEvaluator::withModel(SeededModel::make());
  Logger logger;
  std::ostringstream out;
  const auto run = [&](const std::string& moves, int numPositions) {
    return PlayUtils::runBenchmark({.maxVisits = 1}, CompactSgf::parse("(;SZ[9]KM[7]" + moves + ")"), numPositions,
                                   *nnEval, logger, {.out = out});
  };
  // The game has four moves, so asking for ten positions yields four. At one visit each, every
  // search needs one evaluation. The second run would count fewer if results of the first were
  // still remembered, so equal counts show a cold start.
  for (const auto& [asked, expected] : {std::pair{2, 2}, {10, 4}}) {
    const BenchmarkResults results = run(";B[cc];W[gg];B[cg];W[gc]", asked);
    EXPECT_EQ(results.totalPositionsSearched, expected);
    EXPECT_EQ(results.totalVisits, expected);
    EXPECT_EQ(results.numNNEvals, expected);
  }
  // The text starts with a carriage return and ends in padding, so that each update overwrites the
  // one before on the same terminal line.
  EXPECT_THAT(out.str(), StartsWith("\rnumSearchThreads =  1: 0 / 2 positions, visits/s = 0.00 (0.0 secs)      \r"));

  testing::internal::CaptureStderr();
  EXPECT_EQ(errorOf([&] { run(";B[cc];W[cc];B[dd]", 3); }), "Illegal move in SGF");
  // Moves are counted from 1, and the second one falls on the occupied point cc, which is C7 on a
  // 9x9 board.
  EXPECT_THAT(testing::internal::GetCapturedStderr(), EndsWith("\nSGF Illegal move 2 for O: C7\n"));
}

}  // namespace
