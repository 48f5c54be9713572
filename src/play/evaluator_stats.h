#pragma once

#include <cstdint>
#include <string>

class Logger;
class NNEvaluator;

// An evaluator's counters in the log of a long run of games.
namespace EvaluatorStats {

// Whether they are due after this many games: a hundred times rarer than the progress line, and at least 1000 apart.
bool areDue(int64_t numGamesStarted, int64_t logGamesEvery);

// The model file's name, then a line each for rows, batches and the average batch size.
void log(const NNEvaluator& nnEval, Logger& logger);
// The same for an evaluator that is about to be freed.
void logFinal(const NNEvaluator& nnEval, Logger& logger);

}  // namespace EvaluatorStats
