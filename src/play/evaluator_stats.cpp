/*
 * Formats an evaluator's row and batch counters for streams and logs. One helper builds the three
 * lines, so print, log and logFinal show the same figures and differ only in where they go and
 * what surrounds them.
 */
#include "play/evaluator_stats.h"

#include <algorithm>
#include <array>
#include <ostream>
#include <string>

#include "core/global.h"
#include "core/logger.h"
#include "nn/nn_evaluator.h"

namespace EvaluatorStats {
namespace {

std::array<std::string, 3> describeCounters(const NNEvaluator& nnEval) {
  return {"NN rows: " + Global::uint64ToString(nnEval.numRowsProcessed()),
          "NN batches: " + Global::uint64ToString(nnEval.numBatchesProcessed()),
          "NN avg batch size: " + Global::doubleToString(averageBatchSize(nnEval))};
}

}  // namespace

double averageBatchSize(const NNEvaluator& nnEval) {
  // With no batches there is nothing to average over, so the evaluator isn't asked.
  return nnEval.numBatchesProcessed() > 0 ? nnEval.averageRowsPerBatch() : 0.0;
}

void print(const NNEvaluator& nnEval, std::ostream& out) {
  for (const std::string& line : describeCounters(nnEval)) out << line << "\n";
}

bool areDue(int64_t numGamesStarted, int64_t logGamesEvery) {
  // With logGamesEvery 50 the interval is 5000 games; with 5 it is 1000, not 500. The lower bound
  // also keeps the divisor from being zero. A count of 0 is due.
  return numGamesStarted % std::max<int64_t>(1000, 100 * logGamesEvery) == 0;
}

void log(const NNEvaluator& nnEval, Logger& logger) {
  logger.write(nnEval.getModelFileName());
  for (const std::string& line : describeCounters(nnEval)) logger.write(line);
}

void logFinal(const NNEvaluator& nnEval, Logger& logger) {
  logger.write("Final cleanup of net: " + nnEval.getModelFileName());
  for (const std::string& line : describeCounters(nnEval)) logger.write("Final " + line);
}

}  // namespace EvaluatorStats
