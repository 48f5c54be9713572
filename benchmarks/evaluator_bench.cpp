/*
 * Measures what evaluating a position costs, along with feature filling, stored results and score
 * lookups. Benchmarks that need varied positions walk a Positions sequence, whose random games are
 * generated before timing starts, and hand each position to an evaluator or straight to the
 * feature code. Evaluators get their options from optionsFor(). Measures that are not plain times,
 * a ratio and a byte count, leave through counters.
 */
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <array>
#include <ctime>
#include <memory>
#include <vector>

#include "core/rand.h"
#include "nn/score_value.h"
#include "support/played_game.h"
#include "support/seeded_model.h"
#include "support/test_evaluator.h"

namespace {

// Leads through games from the opening until the board is half full. As in a search, each position follows from one
// that was seen before, and there are too many for anything to remember them all.
class Positions {
 public:
  // Needs a boardLen of at least 2, since next() divides by movesPerGame_. For 9 that is 81 / 2 =
  // 40, for 19 it is 180.
  explicit Positions(int boardLen)
      : start_(Board(boardLen, boardLen)), game_(start_), movesPerGame_(boardLen * boardLen / 2) {
    constexpr size_t NUM_POSITIONS = 4000;
    while (moves_.size() < NUM_POSITIONS) {
      // The running total serves as the seed, so it differs from game to game. next() relies on a
      // game adding exactly movesPerGame_ moves: its resets then fall on the borders between
      // games, also after wrapping round moves_.
      const PlayedGame game = PlayedGame(start_).playRandomly(movesPerGame_, std::to_string(moves_.size()));
      moves_.insert(moves_.end(), game.hist.moveHistory.begin(), game.hist.moveHistory.end());
    }
  }

  // Returns a reference to game_, which the next call changes. On 9x9, calls 1 to 40 extend one
  // game and call 41 begins from start_ again.
  const PlayedGame& next() {
    if (numPlayed_ % movesPerGame_ == 0) game_ = start_;
    const Move move = moves_[numPlayed_++ % moves_.size()];
    game_.hist.makeBoardMoveAssumeLegal(game_.board, move.loc, move.pla);
    game_.nextPla = opponentOf(move.pla);
    return game_;
  }

 private:
  const PlayedGame start_;
  PlayedGame game_;
  const int movesPerGame_;
  std::vector<Move> moves_;
  size_t numPlayed_ = 0;
};

NNEvaluatorOptions optionsFor(int gridLen, int numThreads = 1) {
  return {.nnXLen = gridLen,
          .nnYLen = gridLen,
          .nnCacheSizePowerOfTwo = -1,
          .numThreads = numThreads,
          .gpuIdxByServerThread = std::vector(numThreads, -1),
          .doRandomize = true};
}

void evaluate(NNEvaluator& evaluator, const PlayedGame& game, NNResultBuf& buf) {
  evaluator.evaluate(game.board, game.hist, game.nextPla, {}, buf, /*skipCache=*/false, /*includeOwnerMap=*/false);
}

// The two grids take turns on the same positions, so that whatever else the machine does slows both alike.
void compareGrids(benchmark::State& state, const SeededModel::Shape& shape) {
  struct Grid {
    std::unique_ptr<NNEvaluator> evaluator;
    NNResultBuf buf{};
    // Processor time of the whole process, so work done on the evaluator's server threads counts
    // too.
    std::clock_t time = 0;
  };
  const int boardLen = state.range(0);
  const ModelDesc model = SeededModel::make(shape);
  Grid own{TestEvaluator::withModel(model, optionsFor(boardLen))};
  Grid largest{TestEvaluator::withModel(model, optionsFor(Board::MAX_LEN))};
  Positions positions(boardLen);
  for (auto _ : state) {
    // Each grid goes first once per iteration, so neither gains from always coming second, when
    // the position is already in the processor's caches.
    for (const auto& order : {std::array{&own, &largest}, std::array{&largest, &own}}) {
      const PlayedGame& game = positions.next();
      for (Grid* grid : order) {
        const std::clock_t start = std::clock();
        evaluate(*grid->evaluator, game, grid->buf);
        grid->time += std::clock() - start;
      }
    }
  }
  // A ratio of times: 2 s against 5 s gives 0.4, so the board-sized grid took 40% of the other's
  // time.
  state.counters["relativeSpeed"] = static_cast<double>(own.time) / static_cast<double>(largest.time);
}
BENCHMARK_CAPTURE(compareGrids, reference, SeededModel::REFERENCE)->Arg(19)->Arg(9);
BENCHMARK_CAPTURE(compareGrids, tiny, SeededModel::TINY)->Arg(19)->Arg(9);

// Games of 9x9 on four servers, as in self-play.
void evaluateInCrowd(benchmark::State& state) {
  // Static, so the first thread to arrive builds it and all threads, at each thread count, share
  // it; positions and buf belong to one thread.
  static const auto EVALUATOR = TestEvaluator::withModel(SeededModel::make(SeededModel::TINY), optionsFor(9, 4));
  Positions positions(9);
  NNResultBuf buf;
  for (auto _ : state) evaluate(*EVALUATOR, positions.next(), buf);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(evaluateInCrowd)->Threads(1)->Threads(4)->Threads(32)->UseRealTime();

void computeFeatures(benchmark::State& state) {
  Positions positions(state.range(0));
  NNInputs::Features features;
  for (auto _ : state) {
    const PlayedGame& game = positions.next();
    NNInputs::computeFeatures(NNInputs::LATEST_INPUTS_VERSION, game.board, game.hist, game.nextPla, {}, features);
  }
}
BENCHMARK(computeFeatures)->Arg(19)->Arg(9);

// What the allocator hands out for each result that is kept, its own overhead included.
void keepResults(benchmark::State& state) {
  const auto evaluator = TestEvaluator::withoutNetwork(optionsFor(100));
  const PlayedGame game(Board(19, 19));
  NNResultBuf buf;
  std::vector<std::shared_ptr<NNOutput>> kept;
  // Reserved before the heap is first read, so that growth of the vector is not counted as
  // results.
  kept.reserve(state.max_iterations);
  const size_t bytesBefore = mallinfo2().uordblks;
  for (auto _ : state) {
    evaluate(*evaluator, game, buf);
    kept.push_back(buf.result);
  }
  state.counters["bytes"] = static_cast<double>(mallinfo2().uordblks - bytesBefore) / kept.size();
}
BENCHMARK(keepResults)->Iterations(5000);

void lookUpScoreValue(benchmark::State& state) {
  const Board board(19, 19);
  Rand rand("scores");
  std::vector<double> scores(1024);
  for (double& score : scores) score = rand.nextDouble(20.0);
  size_t next = 0;
  for (auto _ : state) {
    // 1024 is even, so the same pairs of mean and stdev return after 512 iterations.
    const double mean = scores[next++ % scores.size()];
    const double stdev = scores[next++ % scores.size()];
    benchmark::DoNotOptimize(ScoreValue::expectedWhiteScoreValue(mean, stdev, 10.0, 0.75, board));
  }
}
BENCHMARK(lookUpScoreValue);

}  // namespace
