#include "play/evaluator_stats.h"

#include <algorithm>
#include <ostream>

#include "core/global.h"
#include "core/logger.h"
#include "nn/nn_evaluator.h"

namespace EvaluatorStats {
namespace {

void logCounters(const NNEvaluator& nnEval, const std::string& prefix, Logger& logger) {
  logger.write(prefix + "NN rows: " + Global::uint64ToString(nnEval.numRowsProcessed()));
  logger.write(prefix + "NN batches: " + Global::uint64ToString(nnEval.numBatchesProcessed()));
  logger.write(prefix + "NN avg batch size: " + Global::doubleToString(nnEval.averageRowsPerBatch()));
}

}  // namespace

bool areDue(int64_t numGamesStarted, int64_t logGamesEvery) {
  return numGamesStarted % std::max<int64_t>(1000, 100 * logGamesEvery) == 0;
}

void print(const NNEvaluator& nnEval, std::ostream& out) {
  out << "NN rows: " << nnEval.numRowsProcessed() << "\n";
  out << "NN batches: " << nnEval.numBatchesProcessed() << "\n";
  out << "NN avg batch size: " << nnEval.averageRowsPerBatch() << "\n";
}

void log(const NNEvaluator& nnEval, Logger& logger) {
  logger.write(nnEval.getModelFileName());
  logCounters(nnEval, "", logger);
}

void logFinal(const NNEvaluator& nnEval, Logger& logger) {
  logger.write("Final cleanup of net: " + nnEval.getModelFileName());
  logCounters(nnEval, "Final ", logger);
}

}  // namespace EvaluatorStats
