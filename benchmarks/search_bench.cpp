#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "core/logger.h"
#include "core/thread_group.h"
#include "multiply_adds.h"
#include "nn/backend/nn_backend.h"
#include "search/search.h"
#include "support/network_row.h"
#include "support/played_game.h"
#include "support/seeded_model.h"
#include "support/test_evaluator.h"

namespace {

using Clock = std::chrono::steady_clock;

// Without a cache, so that every visit costs an evaluation.
NNEvaluatorOptions evaluatorOptions(int gridLen, int numThreads) {
  return {.nnXLen = gridLen,
          .nnYLen = gridLen,
          .nnCacheSizePowerOfTwo = -1,
          .numThreads = numThreads,
          .gpuIdxByServerThread = std::vector(numThreads, -1),
          .randSeed = "bench",
          .doRandomize = true};
}

// A search made as the code being measured makes it. Code from before the search became an interface made one by its
// constructor, which `scripts/bench --against` may build this program with.
template <typename Contract = Search>
std::unique_ptr<Contract> createSearch(const SearchParams& params, NNEvaluator& evaluator,
                                       const std::string& randSeed) {
  if constexpr (requires { Contract::create(params, evaluator, randSeed); }) {
    return Contract::create(params, evaluator, randSeed);
  } else {
    return std::make_unique<Contract>(params, evaluator, randSeed);
  }
}

// An early middle game, with the settings that cost the search most in play.
std::unique_ptr<Search> makeSearch(NNEvaluator& evaluator, int boardLen, int numThreads, int64_t numVisits,
                                   const std::string& randSeed = "bench") {
  SearchParams params = SearchParams::forTestsV8();
  params.useUncertainty = true;
  params.useNoisePruning = true;
  params.subtreeValueBiasFactor = 0.35;
  params.numVirtualLossesPerThread = 1;
  params.numSearchThreads = numThreads;
  params.maxVisits = numVisits;

  const PlayedGame game = PlayedGame(Board(boardLen, boardLen)).playRandomly(boardLen * boardLen / 6, "opening");
  auto search = createSearch(params, evaluator, randSeed);
  search->setPosition(game.nextPla, game.board, game.hist);
  return search;
}

void searchRepeatedly(benchmark::State& state, Search& search) {
  Logger logger;
  int64_t numVisits = 0;
  for (auto _ : state) {
    // Freeing the last search's tree happens on one thread before the next search begins, and is not part of it.
    state.PauseTiming();
    search.clearSearch();
    state.ResumeTiming();
    search.runWholeSearch(search.getRootPla(), logger);
    numVisits += search.getLastSearchNumPlayouts();
  }
  state.SetItemsProcessed(numVisits);
}

// With a network of the given shape, or with random outputs if there is none.
std::unique_ptr<NNEvaluator> evaluatorFor(const SeededModel::Shape* shape, int boardLen, int numThreads) {
  if (shape == nullptr) return TestEvaluator::withoutNetwork(evaluatorOptions(boardLen, numThreads));
  auto evaluator = TestEvaluator::withModel(SeededModel::make(*shape), evaluatorOptions(boardLen, numThreads));
  // The network packs its weights for a board's tiles when it first sees such a board, once, which is not search.
  const PlayedGame empty{Board(boardLen, boardLen)};
  NNResultBuf warmUp;
  evaluator->evaluate(empty.board, empty.hist, empty.nextPla, {.symmetry = 0}, warmUp, false, false);
  return evaluator;
}

void bareNetwork(benchmark::State& state) {
  const LoadedModel model{SeededModel::make(SeededModel::REFERENCE)};
  const ComputeContext context(model, {.vectorWidth = NNBackend::widestVectorWidth()});
  ComputeHandle handle(context);
  Rand rand("positions");
  std::vector<NetworkRow> rows = {NetworkRow(model.desc, 19, 19, rand)};
  const std::vector<NNBatchRow> batch = viewsOf(rows);
  handle.getOutput(batch);
  for (auto _ : state) handle.getOutput(batch);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(bareNetwork)->UseRealTime()->Unit(benchmark::kMillisecond);

// The visits of a search, of one thread or of eight, by its network and board: enough that starting and ending a
// search count for little, and that one on eight threads is not over before its threads have spread over the tree.
// They are arguments, so that a benchmark's name says what it measures, and builds compare only the same searches.
constexpr int64_t REFERENCE_VISITS = 1200;
constexpr int64_t VISITS_9 = 40'000;
constexpr int64_t VISITS_19 = 20'000;

// Arguments: the side of the board, the visits and the number of threads. However many threads it has, a search makes
// the same visits, so that they grow the same tree.
void searchWithNetwork(benchmark::State& state, const SeededModel::Shape& shape) {
  const auto boardLen = static_cast<int>(state.range(0));
  const auto numThreads = static_cast<int>(state.range(2));
  const auto evaluator = evaluatorFor(&shape, boardLen, numThreads);
  searchRepeatedly(state, *makeSearch(*evaluator, boardLen, numThreads, state.range(1)));
}
BENCHMARK_CAPTURE(searchWithNetwork, reference, SeededModel::REFERENCE)
    ->ArgNames({"side", "visits", "threads"})
    ->ArgsProduct({{19}, {REFERENCE_VISITS}, {1, 8}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(searchWithNetwork, tiny, SeededModel::TINY)
    ->ArgNames({"side", "visits", "threads"})
    ->ArgsProduct({{9}, {VISITS_9}, {1, 8}})
    ->ArgsProduct({{19}, {VISITS_19}, {1, 8}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// What the machine lets eight cores make when they share no tree, against which one search on eight threads can be
// judged: eight one-thread searches of the same visits at once, each with its own seed, through one evaluator of eight
// servers, as the search on eight threads has. Each is timed on its own, and a search that ends before the others
// goes on with an untimed one until they end, so that every core stays busy while any is timed. Arguments: the side
// of the board and the visits of each search.
void separateSearches(benchmark::State& state, const SeededModel::Shape* shape) {
  constexpr int NUM_SEARCHES = 8;
  const auto boardLen = static_cast<int>(state.range(0));
  const int64_t visitsEach = state.range(1);
  const auto evaluator = evaluatorFor(shape, boardLen, NUM_SEARCHES);
  std::vector<std::unique_ptr<Search>> timed, untimed;
  for (int i = 0; i < NUM_SEARCHES; i++) {
    timed.push_back(makeSearch(*evaluator, boardLen, 1, visitsEach, "bench" + std::to_string(i)));
    untimed.push_back(makeSearch(*evaluator, boardLen, 1, SearchParams::NO_VISIT_LIMIT, "more" + std::to_string(i)));
  }
  int64_t numVisits = 0;
  for (auto _ : state) {
    for (int i = 0; i < NUM_SEARCHES; i++) {
      timed[i]->clearSearch();
      untimed[i]->clearSearch();
    }
    std::atomic<int> numTimedLeft = NUM_SEARCHES;
    std::atomic<bool> allTimed = false;
    std::vector<double> visitsPerSecond(NUM_SEARCHES);
    ThreadGroup threads;
    for (int i = 0; i < NUM_SEARCHES; i++) {
      threads.spawn([&, i] {
        Logger logger;
        const Clock::time_point start = Clock::now();
        timed[i]->runWholeSearch(timed[i]->getRootPla(), logger);
        const std::chrono::duration<double> seconds = Clock::now() - start;
        visitsPerSecond[i] = static_cast<double>(timed[i]->getLastSearchNumPlayouts()) / seconds.count();
        if (--numTimedLeft == 0) allTimed = true;
        if (!allTimed) untimed[i]->runWholeSearch(logger, allTimed, {});
      });
    }
    threads.join();
    double totalVisitsPerSecond = 0;
    int64_t iterationVisits = 0;
    for (int i = 0; i < NUM_SEARCHES; i++) {
      totalVisitsPerSecond += visitsPerSecond[i];
      iterationVisits += timed[i]->getLastSearchNumPlayouts();
    }
    state.SetIterationTime(static_cast<double>(iterationVisits) / totalVisitsPerSecond);
    numVisits += iterationVisits;
  }
  state.SetItemsProcessed(numVisits);
}
BENCHMARK_CAPTURE(separateSearches, reference, &SeededModel::REFERENCE)
    ->ArgNames({"side", "visits"})
    ->Args({19, REFERENCE_VISITS})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(separateSearches, tiny, &SeededModel::TINY)
    ->ArgNames({"side", "visits"})
    ->Args({9, VISITS_9})
    ->Args({19, VISITS_19})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(separateSearches, withoutNetwork, nullptr)
    ->ArgNames({"side", "visits"})
    ->Args({9, VISITS_9})
    ->Args({19, VISITS_19})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// What the machine gives eight cores for work that shares nothing, not even memory, against which the searches' eight
// threads against one can be judged: one core's peak of multiply-adds in registers, on each of the given number of
// threads at once. All run for the same time, so that a slow core does less rather than hold the others up, as in a
// search. Argument: the number of threads.
void multiplyAddsOnThreads(benchmark::State& state) {
  constexpr std::chrono::milliseconds RUN_TIME{20};  // beside which starting a thread costs little
  const auto numThreads = static_cast<int>(state.range(0));
  int64_t numMultiplyAdds = 0;
  for (auto _ : state) {
    const Clock::time_point end = Clock::now() + RUN_TIME;
    std::vector<int64_t> counts(numThreads);
    ThreadGroup threads;
    for (int i = 0; i < numThreads; i++) {
      threads.spawn([end, &count = counts[i]] {
        while (Clock::now() < end) count += runPeakMultiplyAdds256();
      });
    }
    threads.join();
    for (const int64_t count : counts) numMultiplyAdds += count;
  }
  state.SetItemsProcessed(numMultiplyAdds);
}
BENCHMARK(multiplyAddsOnThreads)->Arg(1)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);

// Arguments: the sides of the board and of the grid, the visits and the number of threads, which make the same visits.
void searchWithoutNetwork(benchmark::State& state) {
  const auto numThreads = static_cast<int>(state.range(3));
  const auto evaluator = evaluatorFor(nullptr, static_cast<int>(state.range(1)), numThreads);
  searchRepeatedly(state, *makeSearch(*evaluator, static_cast<int>(state.range(0)), numThreads, state.range(2)));
}
BENCHMARK(searchWithoutNetwork)
    ->ArgNames({"side", "grid", "visits", "threads"})
    ->Args({9, 9, VISITS_9, 1})
    ->Args({9, 9, VISITS_9, 8})
    ->Args({9, 100, VISITS_9, 1})
    ->Args({19, 19, VISITS_19, 1})
    ->Args({19, 19, VISITS_19, 8})
    ->Args({19, 100, VISITS_19, 1})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

size_t allocatedBytes() {
  const struct mallinfo2 heap = mallinfo2();
  return heap.uordblks + heap.hblkhd;
}

// What the allocator hands out for a large tree on 19x19, its own overhead included. The argument is the grid's side.
void growTree(benchmark::State& state) {
  constexpr int NUM_VISITS = 200'000;
  const auto evaluator = TestEvaluator::withoutNetwork(evaluatorOptions(static_cast<int>(state.range(0)), 1));
  const size_t bytesBefore = allocatedBytes();
  const auto search = makeSearch(*evaluator, 19, 1, NUM_VISITS);
  searchRepeatedly(state, *search);
  state.counters["bytes"] = static_cast<double>(allocatedBytes() - bytesBefore) / NUM_VISITS;
}
BENCHMARK(growTree)->Arg(19)->Arg(100)->Iterations(1)->Repetitions(1)->Unit(benchmark::kSecond);

}  // namespace
