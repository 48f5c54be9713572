#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

class Logger;
class NNEvaluator;

// An evaluator's counters, for logs.
namespace EvaluatorStats {

// Whether they are due after this many games: a hundred times rarer than the progress line, and at least 1000 apart.
bool areDue(int64_t numGamesStarted, int64_t logGamesEvery);

// A line each for rows, batches and the average batch size.
void print(const NNEvaluator& nnEval, std::ostream& out);
// The model file's name, then those three.
void log(const NNEvaluator& nnEval, Logger& logger);
// The same for an evaluator that is about to be freed.
void logFinal(const NNEvaluator& nnEval, Logger& logger);

}  // namespace EvaluatorStats
