/*
 * Finds how many search threads play strongest by running benchmark searches. autoTuneThreads
 * narrows a range of counts through the callbacks it is given, and widens the range while the best
 * lies near its top. ThreadTuner does measurements on one record: it owns the model evaluator, can
 * replace it when more threads must be served, and restarts its server threads before each
 * measurement. The evaluator has to be made, by the recreate or ensure method, before anything is
 * measured.
 */
#include "commands/tools/thread_tuner.h"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <thread>

#include "core/rand.h"
#include "play/setup.h"
#include "search/search.h"

using PlayUtils::BenchmarkResults;

namespace {

constexpr int LAST_THREAD_CAP = 5000;
constexpr int WARM_UP_VISITS = 5;
constexpr int DEFAULT_DEVICE = -1;
// Lets the work of loading a model die down before anything is timed.
constexpr std::chrono::milliseconds PAUSE_AFTER_LOADING{200};

// The counts within the bounds that are 1, 3 or 5 times a power of two, ascending.
std::vector<int> listCandidates(int min, int max) {
  std::vector<int> candidates;
  // A number has only one odd part, so no count appears twice. From 16 to 96 the list is 16, 20,
  // 24, 32, 40, 48, 64, 80, 96.
  for (int base : {1, 3, 5}) {
    for (int count = base; count <= max; count *= 2) {
      if (count >= min) candidates.push_back(count);
    }
  }
  std::ranges::sort(candidates);
  return candidates;
}

// Asks for as few strengths as it takes to find the peak, supposing that there is only one.
void ternarySearch(const std::vector<int>& candidates, const std::function<double(int)>& strengthOf) {
  int low = 0;
  int high = static_cast<int>(candidates.size()) - 1;
  while (low <= high) {
    // Of 13 candidates the first probes are at indexes 4 and 8. If 8 is stronger, 0 to 4 drop out;
    // otherwise, also on a tie, 8 to 12 do. The added 1 makes the range shrink even when a third
    // rounds to 0.
    const int third = (high - low) / 3;
    const double lowerStrength = strengthOf(candidates[low + third]);
    const double upperStrength = strengthOf(candidates[high - third]);
    if (upperStrength > lowerStrength) {
      low += third + 1;
    } else {
      high -= third + 1;
    }
  }
}

// Whether more threads than `cap` might be better still.
bool isBestNearCap(const std::vector<BenchmarkResults>& results, double secondsPerGameMove, int cap) {
  const BenchmarkResults& best = results[PlayUtils::findStrongest(results, secondsPerGameMove)];
  // With a cap of 32, a best of 24 counts as near, since 72 exceeds 64, and 20 does not, since 60
  // falls short. Without a positive Elo effect the cap is not raised.
  return best.computeEloEffect(secondsPerGameMove) > 0.0 && 3 * best.numThreads > 2 * cap;
}

}  // namespace

std::vector<BenchmarkResults> autoTuneThreads(const ThreadTrials& trials, double secondsPerGameMove,
                                              std::ostream& out) {
  std::vector<BenchmarkResults> results;
  const auto getCachedBenchmarkResult = [&](int numThreads) {
    // The results stay sorted by thread count, with one entry for each. The ternary search asks
    // for some counts again, and the rounds overlap, so a repeat must not cost another benchmark.
    const auto place = std::ranges::lower_bound(results, numThreads, {}, &BenchmarkResults::numThreads);
    if (place != results.end() && place->numThreads == numThreads) return *place;
    return *results.insert(place, trials.measure(numThreads));
  };

  out << "Automatically trying different numbers of threads to home in on the best: \n" << std::endl;
  // The new minimum comes from the old cap. Were the first cap 32, the ranges would be 1 to 32, 16
  // to 96 and 48 to 224.
  for (int min = 1, cap = FIRST_THREAD_CAP;; min = cap / 2, cap = 2 * cap + FIRST_THREAD_CAP) {
    // Comes before the round's measurements, since its candidates go up to the cap.
    trials.reserve(cap);
    const std::vector<int> candidates = listCandidates(min, cap);
    out << "\nPossible numbers of threads to test: ";
    for (int numThreads : candidates) out << numThreads << ", ";
    out << "\n" << std::endl;

    ternarySearch(candidates, [&](int n) { return getCachedBenchmarkResult(n).computeEloEffect(secondsPerGameMove); });
    if (cap >= LAST_THREAD_CAP || !isBestNearCap(results, secondsPerGameMove, cap)) break;
    out << "\n\nOptimal number of threads is fairly high, increasing the search limit and trying again.\n" << std::endl;
  }

  out << "\n\nOrdered summary of results: \n\n";
  for (size_t i = 0; i < results.size(); i++) {
    // Elo is shown against the smallest count tested, which is first in the sorted list.
    out << results[i].toStringWithElo(i == 0 ? nullptr : &results.front(), secondsPerGameMove) << "\n";
  }
  out << std::endl;
  return results;
}

ThreadTuner::ThreadTuner(const ConfigParser& cfg, std::string modelFile, CompactSgf sgf)
    : cfg_(cfg), modelFile_(std::move(modelFile)), sgf_(std::move(sgf)) {
  logger_.setLogToStdout(true);
  logger_.write("Loading model and initializing benchmark...");
  params_ = Setup::loadSingleParams(cfg, Setup::MODE_BENCHMARK);
  Setup::initializeSession(cfg);
}

void ThreadTuner::recreateEvaluatorForThreads(int maxThreads) {
  // Released first, so that two caches never exist at once.
  nnEval_.reset();
  Rand seedRand;
  nnEval_ = Setup::initializeNNEvaluator({.name = modelFile_, .file = modelFile_}, cfg_, logger_, seedRand,
                                         {.mode = Setup::MODE_BENCHMARK,
                                          .expectedConcurrentEvals = std::min(maxThreads, 2),
                                          .maxConcurrentEvals = 2 * maxThreads + 16,
                                          .defaultNNXLen = sgf_.xSize,
                                          .defaultNNYLen = sgf_.ySize});
  numThreadsServed_ = maxThreads;
  warmUpEvaluator(seedRand);
  std::cout.flush();
  std::this_thread::sleep_for(PAUSE_AFTER_LOADING);
  std::cout << std::endl;
}

void ThreadTuner::ensureEvaluatorForThreads(int maxThreads) {
  // A smaller request keeps the present evaluator, which spares loading the model again.
  if (numThreadsServed_ < maxThreads) recreateEvaluatorForThreads(maxThreads);
}

std::vector<BenchmarkResults> ThreadTuner::testThreadList(std::span<const int> threadCounts,
                                                          const BenchmarkWorkload& workload, bool printElo) {
  if (threadCounts.size() > 1) std::cout << "Testing different numbers of threads: " << std::endl;
  std::vector<BenchmarkResults> results;
  for (int numThreads : threadCounts) {
    // The first count listed is the baseline for the others. Its address is taken anew each round
    // because push_back may move it.
    results.push_back(measure(numThreads, workload,
                              {.out = std::cout,
                               .printElo = printElo,
                               .baseline = results.empty() ? nullptr : &results.front(),
                               .secondsPerGameMove = workload.secondsPerGameMove}));
  }
  std::cout << std::endl;
  return results;
}

BenchmarkResults ThreadTuner::measure(int numThreads, const BenchmarkWorkload& workload) {
  return measure(numThreads, workload, {.out = std::cout});
}

BenchmarkResults ThreadTuner::measure(int numThreads, const BenchmarkWorkload& workload,
                                      const PlayUtils::BenchmarkReport& report) {
  prepareEvaluatorForThreads(numThreads);
  return PlayUtils::runBenchmark(paramsFor(numThreads, workload.visits), sgf_, workload.numPositions, *nnEval_, logger_,
                                 report);
}

// Makes the visit count, not time, the limit, so that different thread counts are given the same
// amount of work. Factors of 1.0 scale nothing down after a pass.
SearchParams ThreadTuner::paramsFor(int numThreads, int64_t visits) const {
  SearchParams params = params_;
  params.numSearchThreads = numThreads;
  params.maxVisits = visits;
  params.maxPlayouts = visits;
  params.maxTime = SearchParams::NO_TIME_LIMIT;
  params.searchFactorAfterOnePass = 1.0;
  params.searchFactorAfterTwoPass = 1.0;
  return params;
}

void ThreadTuner::warmUpEvaluator(Rand& seedRand) {
  // An empty board of the record's size gives the evaluator the same dimensions as the benchmark
  // will.
  const Board board(sgf_.xSize, sgf_.ySize);
  const std::unique_ptr<Search> search =
      Search::create(paramsFor(1, WARM_UP_VISITS), *nnEval_, std::to_string(seedRand.nextUInt64()));
  search->setPosition(P_BLACK, board, BoardHistory(board, P_BLACK, Rules(), 0));
  search->runWholeSearch(P_BLACK, logger_);
}

// One server thread for each search thread, as the gtp engine has by default.
void ThreadTuner::prepareEvaluatorForThreads(int numThreads) {
  // The thread list is changed while no server thread runs, and the new threads are there before
  // the warm-up needs them.
  nnEval_->killServerThreads();
  // The logger may be reconfigured only while no thread uses it.
  logger_.setLogToStdout(false);
  nnEval_->setNumThreads(std::vector<int>(numThreads, DEFAULT_DEVICE));
  nnEval_->spawnServerThreads();
  Rand seedRand;
  // Done after the restart, so the new threads' first evaluations fall outside the benchmark.
  warmUpEvaluator(seedRand);
}
