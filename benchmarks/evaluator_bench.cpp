#include <benchmark/benchmark.h>
#include <malloc.h>

#include <memory>
#include <vector>

#include "core/rand.h"
#include "nn/score_value.h"
#include "support/played_game.h"
#include "support/seeded_model.h"
#include "support/test_evaluator.h"

namespace {

// Consecutive positions of a game, from the opening until the board is half full.
std::vector<PlayedGame> positionsOn(int boardLen) {
  std::vector<PlayedGame> positions;
  PlayedGame game(Board(boardLen, boardLen));
  for (int turn = 0; turn < boardLen * boardLen / 2; turn++) {
    positions.push_back(game.playRandomly(1, std::to_string(turn)));
  }
  return positions;
}

NNEvaluatorOptions optionsFor(int gridLen, int numThreads = 1) {
  return {.nnXLen = gridLen,
          .nnYLen = gridLen,
          .nnCacheSizePowerOfTwo = -1,
          .numThreads = numThreads,
          .gpuIdxByServerThread = std::vector(numThreads, -1),
          .doRandomize = true};
}

void evaluateInTurn(benchmark::State& state, NNEvaluator& evaluator, int boardLen) {
  const std::vector<PlayedGame> positions = positionsOn(boardLen);
  NNResultBuf buf;
  size_t next = 0;
  for (auto _ : state) {
    const PlayedGame& game = positions[next++ % positions.size()];
    evaluator.evaluate(game.board, game.hist, game.nextPla, {}, buf, /*skipCache=*/false, /*includeOwnerMap=*/false);
  }
  state.SetItemsProcessed(state.iterations());
}

// The arguments are the sides of the board and of the grid.
void evaluate(benchmark::State& state, const SeededModel::Shape& shape) {
  const auto evaluator = TestEvaluator::withModel(SeededModel::make(shape), optionsFor(state.range(1)));
  evaluateInTurn(state, *evaluator, state.range(0));
}
BENCHMARK_CAPTURE(evaluate, reference, SeededModel::REFERENCE)
    ->Args({19, 19})
    ->Args({19, 100})
    ->Args({9, 9})
    ->Args({9, 100});
BENCHMARK_CAPTURE(evaluate, tiny, SeededModel::TINY)->Args({19, 19})->Args({19, 100})->Args({9, 9})->Args({9, 100});

// Many games on four servers, as in self-play.
void evaluateInCrowd(benchmark::State& state) {
  static const auto EVALUATOR = TestEvaluator::withModel(SeededModel::make(SeededModel::TINY), optionsFor(9, 4));
  evaluateInTurn(state, *EVALUATOR, 9);
}
BENCHMARK(evaluateInCrowd)->Threads(4)->Threads(32)->UseRealTime();

void computeFeatures(benchmark::State& state) {
  const std::vector<PlayedGame> positions = positionsOn(state.range(0));
  NNInputs::Features features;
  size_t next = 0;
  for (auto _ : state) {
    const PlayedGame& game = positions[next++ % positions.size()];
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
  kept.reserve(state.max_iterations);
  const size_t bytesBefore = mallinfo2().uordblks;
  for (auto _ : state) {
    evaluator->evaluate(game.board, game.hist, game.nextPla, {}, buf, /*skipCache=*/false, /*includeOwnerMap=*/false);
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
    const double mean = scores[next++ % scores.size()];
    const double stdev = scores[next++ % scores.size()];
    benchmark::DoNotOptimize(ScoreValue::expectedWhiteScoreValue(mean, stdev, 10.0, 0.75, board));
  }
}
BENCHMARK(lookUpScoreValue);

}  // namespace
