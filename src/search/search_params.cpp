/*
 * Supplies a fixed set of search settings for self-checks, and guards the settings that cannot
 * change freely once a search and its evaluator are built.
 */
#include "search/search_params.h"

#include "core/errors.h"

SearchParams SearchParams::forTestsV8() {
  // Fields not named here keep the header's defaults, so changing a default there changes these
  // settings too. The names must follow the order of declaration.
  return {.staticScoreUtilityFactor = 0.1,
          .dynamicScoreUtilityFactor = 0.3,
          .dynamicScoreCenterZeroWeight = 0.2,
          .dynamicScoreCenterScale = 0.75,
          .cpuctExploration = 0.9,
          .cpuctExplorationLog = 0.4,
          .rootPolicyTemperature = 1.1,
          .rootPolicyTemperatureEarly = 1.2,
          .rootFpuReductionMax = 0.1,
          .useLcbForSelection = true,
          .lcbStdevs = 5.0,
          .minVisitPropForLCB = 0.15,
          .useNonBuggyLcb = true,
          .rootEndingBonusPoints = 0.5,
          .rootPruneUselessMoves = true,
          .conservativePass = true};
}

void SearchParams::failIfParamsDifferOnUnchangeableParameter(const SearchParams& initial, const SearchParams& changed) {
  // Fewer threads fit the capacity already set aside: going from 8 to 4 passes, from 4 to 8
  // throws.
  if (changed.numSearchThreads > initial.numSearchThreads) {
    throw StringError(
        "Cannot increase number of search threads after initialization since this is used to initialize neural net "
        "buffer capacity");
  }
  // Unlike the thread count, this may not shrink either.
  if (changed.mutexPoolSize != initial.mutexPoolSize) {
    throw StringError("Cannot change mutex pool size after initialization");
  }
}
