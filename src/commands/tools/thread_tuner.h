// Finding the best number of search threads, for the benchmark and genconfig subcommands.
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/config_parser.h"
#include "core/logger.h"
#include "fileio/compact_sgf.h"
#include "nn/nn_evaluator.h"
#include "play/benchmark_results.h"
#include "search/search_params.h"

class Rand;

// The most threads that the first stage of the automatic search tries.
constexpr int FIRST_THREAD_CAP = 32;
constexpr int DEFAULT_BENCHMARK_VISITS = 80;
constexpr int DEFAULT_BENCHMARK_POSITIONS = 10;
constexpr double DEFAULT_SECONDS_PER_GAME_MOVE = 5.0;
constexpr double MAX_SECONDS_PER_GAME_MOVE = 1e6;

struct ThreadTrials {
  // Called before each stage with the most threads that it may try.
  std::function<void(int maxThreads)> reserve;
  // Called at most once for each count.
  std::function<PlayUtils::BenchmarkResults(int numThreads)> measure;
};

// Homes in on the strongest thread count by ternary search, and raises the cap while the best lies close to it.
// Returns all that was measured, in order of thread count.
std::vector<PlayUtils::BenchmarkResults> autoTuneThreads(const ThreadTrials& trials, double secondsPerGameMove,
                                                         std::ostream& out);

// What one measurement searches, and the thinking time for which it is rated.
struct BenchmarkWorkload {
  int64_t visits = DEFAULT_BENCHMARK_VISITS;
  int numPositions = DEFAULT_BENCHMARK_POSITIONS;
  double secondsPerGameMove = DEFAULT_SECONDS_PER_GAME_MOVE;
};

// Measures a configuration and a model on one game record, and reports on standard output.
class ThreadTuner {
 public:
  // Reads the search parameters, and loads no model yet. The configuration must outlive the tuner.
  ThreadTuner(const ConfigParser& cfg, std::string modelFile, CompactSgf sgf);

  // Reaches standard output until the first measurement.
  Logger& logger() { return logger_; }
  int configuredNumThreads() const { return params_.numSearchThreads; }

  // Loads the model anew, for searches of up to that many threads. Must precede any measurement.
  void recreateEvaluatorForThreads(int maxThreads);
  // The same, unless the present evaluator will do.
  void ensureEvaluatorForThreads(int maxThreads);

  // One result for each count, in order. With printElo, each is compared with the first.
  std::vector<PlayUtils::BenchmarkResults> testThreadList(std::span<const int> threadCounts,
                                                          const BenchmarkWorkload& workload, bool printElo);
  // A single measurement, reported without a comparison.
  PlayUtils::BenchmarkResults measure(int numThreads, const BenchmarkWorkload& workload);

 private:
  PlayUtils::BenchmarkResults measure(int numThreads, const BenchmarkWorkload& workload,
                                      const PlayUtils::BenchmarkReport& report);
  SearchParams paramsFor(int numThreads, int64_t visits) const;
  void warmUpEvaluator(Rand& seedRand);
  void prepareEvaluatorForThreads(int numThreads);

  const ConfigParser& cfg_;
  const std::string modelFile_;
  const CompactSgf sgf_;
  Logger logger_;
  SearchParams params_;
  std::unique_ptr<NNEvaluator> nnEval_;
  int numThreadsServed_ = 0;
};
