#pragma once

#include <cstdint>
#include <iosfwd>

class Logger;
class NNEvaluator;

// An evaluator's counters as logs and reports show them.
namespace EvaluatorStats {

// Rows per batch, or 0 when no batch has run, as is always so without a network.
double averageBatchSize(const NNEvaluator& nnEval);

// A line each for rows, batches and the average batch size.
void print(const NNEvaluator& nnEval, std::ostream& out);

// Whether they are due after this many games: a hundred times rarer than the progress line, and at least 1000 apart.
bool areDue(int64_t numGamesStarted, int64_t logGamesEvery);

// The model file's name, then those three lines.
void log(const NNEvaluator& nnEval, Logger& logger);
// The same for an evaluator that is about to be freed.
void logFinal(const NNEvaluator& nnEval, Logger& logger);

}  // namespace EvaluatorStats
