// What the three groups of runSearchTestsV8 share.
#pragma once

#include <cstdint>
#include <string>

#include "diagnostics/search/search_harness.h"

// Masked against exact grids, policy temperature, the playout-doubling advantage with pondering, and hints.
void runV8SearchTestsExact(NNEvaluator& maskedEval, NNEvaluator& exactEval, Logger& logger);
// Value bias, ending bonus points, futile visits, hints, move choice and passing. The symmetry must be fixed.
void runV8SearchTestsMain(NNEvaluator& nnEval, Logger& logger);
// Root evaluations averaged over eight symmetries and over two.
void runSampledSymmetryTests(NNEvaluator& nnEval, Logger& logger);

// SearchParams::forTestsV8 with a limit.
inline SearchParams v8ParamsWithVisits(int64_t maxVisits) {
  SearchParams params = SearchParams::forTestsV8();
  params.maxVisits = maxVisits;
  return params;
}

// Bots on one evaluator.
struct V8Harness {
  NNEvaluator& nnEval;
  Logger& logger;

  AsyncBot makeBot(const SearchParams& params, const std::string& seed) const { return {params, nnEval, logger, seed}; }

  void runNewBot(const SearchParams& params, const std::string& seed, const GamePosition& position,
                 const SearchTestOptions& options = {}) const {
    AsyncBot bot = makeBot(params, seed);
    runBotAndPrint(bot, position, options);
  }

  // The new server draws its symmetries from a seed of its own, however many the old one drew.
  void restartServer() const {
    nnEval.killServerThreads();
    nnEval.spawnServerThreads();
  }
};
