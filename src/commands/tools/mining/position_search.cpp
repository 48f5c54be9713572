/*
 * Prepares search parameters and an evaluator for mining, and runs single searches for its
 * callers. A search places the position in the caller's Search, scales its limits through
 * ScaledLimits, runs, and reads the root values. The same Search serves one call after another, so
 * its parameters are put back each time, while the tree stays for the caller to read.
 */
#include "commands/tools/mining/position_search.h"

#include "commands/command_line.h"
#include "commands/stop_signal.h"
#include "core/logger.h"
#include "nn/nn_evaluator.h"
#include "play/play_utils.h"
#include "search/search.h"

namespace {

constexpr int64_t KOMI_VISITS = 10;

// Scales the limits of a search for as long as it lives, and leaves the tree alone.
class ScaledLimits {
 public:
  ScaledLimits(Search& search, double factor) : search_(search), ownParams_(search.getParams()) {
    if (factor == 1.0) return;
    const auto scale = [factor](int64_t limit) {
      // The added 1 keeps a small limit from becoming 0: 10 at a factor of 0.0125 gives 0 + 1.
      return static_cast<int64_t>(static_cast<double>(limit) * factor) + 1;
    };
    SearchParams params = ownParams_;
    params.maxVisits = scale(params.maxVisits);
    params.maxPlayouts = scale(params.maxPlayouts);
    search_.setParamsNoClearing(params);
  }
  // Also runs when the search throws, so a reduced limit cannot leak into the next search.
  ~ScaledLimits() { search_.setParamsNoClearing(ownParams_); }
  ScaledLimits(const ScaledLimits&) = delete;
  ScaledLimits& operator=(const ScaledLimits&) = delete;

 private:
  Search& search_;
  const SearchParams ownParams_;
};

}  // namespace

void addEngineFlags(QuorinCommandLine& commandLine) {
  commandLine.addConfigFileArg("", "");
  commandLine.addModelFileArg();
  commandLine.addOverrideConfigArg();
}

SearchParams loadMiningParams(const ConfigParser& cfg) {
  SearchParams params = Setup::loadSingleParams(cfg, Setup::MODE_ANALYSIS);
  params.chosenMoveTemperature = 0.0;
  params.chosenMoveTemperatureEarly = 0.0;
  params.rootNoiseEnabled = false;
  params.rootDesiredPerChildVisitsCoeff = 0.0;
  params.rootPolicyTemperature = 1.0;
  params.rootPolicyTemperatureEarly = 1.0;
  params.rootFpuReductionMax = params.fpuReductionMax * 0.5;
  // The dynamic part is centred anew by every search.
  params.staticScoreUtilityFactor += params.dynamicScoreUtilityFactor;
  // Cleared only after it has been added to the static factor: 0.1 and 0.3 become 0.4 and 0, which
  // keeps the sum of the two weights.
  params.dynamicScoreUtilityFactor = 0.0;
  return params;
}

std::unique_ptr<NNEvaluator> loadMiningEvaluator(const std::string& modelFile, const ConfigParser& cfg, Logger& logger,
                                                 Rand& seedRand, const Setup::EvaluatorNeeds& needs) {
  Setup::initializeSession(cfg);
  auto nnEval = Setup::initializeNNEvaluator({.name = modelFile, .file = modelFile}, cfg, logger, seedRand, needs);
  logger.write("Loaded neural net");
  return nnEval;
}

void makeKomiEven(Search& search, Logger& logger, GamePosition& position, Rand& rand) {
  PlayUtils::adjustKomiToEven({.botB = search, .numVisits = KOMI_VISITS, .logger = logger}, position.board,
                              position.hist, position.pla, rand);
}

std::optional<ReportedSearchValues> searchPositionForRootValues(Search& search, Logger& logger,
                                                                const GamePosition& position, PositionSearch request) {
  if (request.afterMove != Board::NULL_LOC) {
    if (!position.isLegal(request.afterMove)) return std::nullopt;
    // The nested request has no move, so this goes one level deep and no further.
    return searchPositionForRootValues(search, logger, position.after(request.afterMove), {.factor = request.factor});
  }
  search.setPosition(position.pla, position.board, position.hist);
  const ScaledLimits limits(search, request.factor);
  search.runWholeSearch(position.pla, logger);
  // A stopped search may have been cut short, and its values would not compare with those of full
  // ones.
  if (StopSignal::received()) return std::nullopt;
  return search.getRootValuesRequireSuccess();
}
