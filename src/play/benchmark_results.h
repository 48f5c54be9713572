// Measures the search's speed at one thread count, and rates thread counts against each other in Elo.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <span>
#include <string>

class CompactSgf;
class Logger;
class NNEvaluator;
struct SearchParams;

namespace PlayUtils {

struct BenchmarkResults {
  int numThreads = 0;
  int totalPositionsSearched = 0;
  int totalPositions = 0;
  int64_t totalVisits = 0;
  double totalSeconds = 0.0;
  int64_t numNNEvals = 0;
  int64_t numNNBatches = 0;
  double avgBatchSize = 0.0;

  // What this speed gains, less what this many threads cost, in searches of the given length. Always finite; only the
  // difference between two runs means anything.
  double computeEloEffect(double secondsPerGameMove) const;

  // One line each, without a line end. Rates read 0.00 while no time has elapsed.
  std::string toStringNotDone() const;
  std::string toString() const;
  // A null baseline marks this run as the baseline.
  std::string toStringWithElo(const BenchmarkResults* baseline, double secondsPerGameMove) const;
};

// Where and how a run reports its progress and its result.
struct BenchmarkReport {
  std::ostream& out;
  bool printElo = false;
  const BenchmarkResults* baseline = nullptr;
  double secondsPerGameMove = 0.0;
};

// Times cold searches of up to `numPositionsToTest` positions of the record's main line. The sample depends on the
// moves alone, so every run on a record does the same work. Clears the evaluator's cache and counters, so nobody else
// may use it meanwhile. An illegal move is shown on standard error and throws StringError.
BenchmarkResults runBenchmark(const SearchParams& params, const CompactSgf& sgf, int numPositionsToTest,
                              NNEvaluator& nnEval, Logger& logger, const BenchmarkReport& report);

// The index of the strongest run, the first among equals; 0 for an empty list.
size_t findStrongest(std::span<const BenchmarkResults> results, double secondsPerGameMove);

// Compares every run with the first and marks the strongest as recommended.
void printEloRecommendations(std::ostream& out, std::span<const BenchmarkResults> results, double secondsPerGameMove);

}  // namespace PlayUtils
