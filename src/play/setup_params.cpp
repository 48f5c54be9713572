#include <algorithm>
#include <variant>

#include "play/key_table.h"
#include "play/setup.h"

namespace Setup {
namespace {

using P = SearchParams;

constexpr int MAX_BOTS = 4096;

// Defaults are doubles, as the bounds are, whatever the type of their field.
constexpr double NO_COUNT_LIMIT = P::NO_VISIT_LIMIT;
constexpr double NO_TIME_LIMIT = P::NO_TIME_LIMIT;
constexpr double NOBODY = C_EMPTY;
constexpr std::monostate REQUIRED;

// A default that follows from the mode, or from the same bot's keys further up the table.
using DerivedDefault = double (*)(const SearchParams& params, SetupMode mode);

template <double P::*FIELD>
double sameAs(const SearchParams& params, SetupMode /*mode*/) {
  return params.*FIELD;
}

double defaultRootFpuReductionMax(const SearchParams& params, SetupMode /*mode*/) {
  return params.rootNoiseEnabled ? 0.0 : 0.1;
}

double defaultUseNonBuggyLcb(const SearchParams& /*params*/, SetupMode mode) {
  return mode == MODE_SELFPLAY || mode == MODE_TINY_NN ? OFF : ON;
}

struct SearchKey {
  const char* name;
  std::variant<double P::*, float P::*, int P::*, uint32_t P::*, int64_t P::*, bool P::*, Player P::*> field;
  std::variant<double, DerivedDefault, std::monostate> fallback;
  KeyRange range = {};
};

// In reading order, which decides the key that is reported when several are wrong.
constexpr SearchKey SEARCH_KEYS[] = {
    {"maxPlayouts", &P::maxPlayouts, NO_COUNT_LIMIT, {1.0, NO_COUNT_LIMIT}},
    {"maxVisits", &P::maxVisits, NO_COUNT_LIMIT, {1.0, NO_COUNT_LIMIT}},
    {"maxTime", &P::maxTime, NO_TIME_LIMIT, {0.0, NO_TIME_LIMIT}},
    {"maxPlayoutsPondering", &P::maxPlayoutsPondering, NO_COUNT_LIMIT, {1.0, NO_COUNT_LIMIT}},
    {"maxVisitsPondering", &P::maxVisitsPondering, NO_COUNT_LIMIT, {1.0, NO_COUNT_LIMIT}},
    {"maxTimePondering", &P::maxTimePondering, NO_TIME_LIMIT, {0.0, NO_TIME_LIMIT}},
    {"lagBuffer", &P::lagBuffer, 0.0, {0.0, 3600.0}},
    {"searchFactorAfterOnePass", &P::searchFactorAfterOnePass, 1.0, {0.0, 1.0}},
    {"searchFactorAfterTwoPass", &P::searchFactorAfterTwoPass, 1.0, {0.0, 1.0}},
    {"numSearchThreads", &P::numSearchThreads, REQUIRED, {1.0, Setup::MAX_SEARCH_THREADS}},
    {"winLossUtilityFactor", &P::winLossUtilityFactor, 1.0, {0.0, 1.0}},
    {"staticScoreUtilityFactor", &P::staticScoreUtilityFactor, 0.1, {0.0, 1.0}},
    {"dynamicScoreUtilityFactor", &P::dynamicScoreUtilityFactor, 0.3, {0.0, 1.0}},
    {"noResultUtilityForWhite", &P::noResultUtilityForWhite, 0.0, {-1.0, 1.0}},
    {"drawEquivalentWinsForWhite", &P::drawEquivalentWinsForWhite, 0.5, {0.0, 1.0}},
    {"dynamicScoreCenterZeroWeight", &P::dynamicScoreCenterZeroWeight, 0.2, {0.0, 1.0}},
    {"dynamicScoreCenterScale", &P::dynamicScoreCenterScale, 0.75, {0.2, 5.0}},
    {"cpuctExploration", &P::cpuctExploration, 0.9, {0.0, 10.0}},
    {"cpuctExplorationLog", &P::cpuctExplorationLog, 0.4, {0.0, 10.0}},
    {"cpuctExplorationBase", &P::cpuctExplorationBase, 500.0, {10.0, 100000.0}},
    {"cpuctUtilityStdevPrior", &P::cpuctUtilityStdevPrior, 0.25, {0.0, 10.0}},
    {"cpuctUtilityStdevPriorWeight", &P::cpuctUtilityStdevPriorWeight, 1.0, {0.0, 100.0}},
    {"cpuctUtilityStdevScale", &P::cpuctUtilityStdevScale, 0.0, {0.0, 1.0}},
    {"fpuReductionMax", &P::fpuReductionMax, 0.2, {0.0, 2.0}},
    {"fpuLossProp", &P::fpuLossProp, 0.0, {0.0, 1.0}},
    {"fpuParentWeight", &P::fpuParentWeight, 0.0, {0.0, 1.0}},
    {"valueWeightExponent", &P::valueWeightExponent, 0.5, {0.0, 1.0}},
    {"useNoisePruning", &P::useNoisePruning, OFF},
    {"noisePruneUtilityScale", &P::noisePruneUtilityScale, 0.15, {0.001, 10.0}},
    {"noisePruningCap", &P::noisePruningCap, 1e50, {0.0, 1e50}},
    {"useUncertainty", &P::useUncertainty, OFF},
    {"uncertaintyCoeff", &P::uncertaintyCoeff, 0.4, {0.0001, 1.0}},
    {"uncertaintyExponent", &P::uncertaintyExponent, 0.5, {0.0, 2.0}},
    {"uncertaintyMaxWeight", &P::uncertaintyMaxWeight, 8.0, {1.0, 100.0}},
    {"rootNoiseEnabled", &P::rootNoiseEnabled, OFF},
    {"rootDirichletNoiseTotalConcentration", &P::rootDirichletNoiseTotalConcentration, 10.83, {0.001, 10000.0}},
    {"rootDirichletNoiseWeight", &P::rootDirichletNoiseWeight, 0.25, {0.0, 1.0}},
    {"rootPolicyTemperature", &P::rootPolicyTemperature, 1.0, {0.01, 100.0}},
    {"rootPolicyTemperatureEarly", &P::rootPolicyTemperatureEarly, sameAs<&P::rootPolicyTemperature>, {0.01, 100.0}},
    {"rootFpuReductionMax", &P::rootFpuReductionMax, defaultRootFpuReductionMax, {0.0, 2.0}},
    {"rootFpuLossProp", &P::rootFpuLossProp, sameAs<&P::fpuLossProp>, {0.0, 1.0}},
    {"rootNumSymmetriesToSample", &P::rootNumSymmetriesToSample, 1.0, {1.0, 8.0}},
    {"rootDesiredPerChildVisitsCoeff", &P::rootDesiredPerChildVisitsCoeff, 0.0, {0.0, 100.0}},
    {"chosenMoveTemperature", &P::chosenMoveTemperature, 0.1, {0.0, 5.0}},
    {"chosenMoveTemperatureEarly", &P::chosenMoveTemperatureEarly, 0.5, {0.0, 5.0}},
    {"chosenMoveTemperatureHalflife", &P::chosenMoveTemperatureHalflife, 19.0, {0.1, 100000.0}},
    {"chosenMoveSubtract", &P::chosenMoveSubtract, 0.0, {0.0, 1e10}},
    {"chosenMovePrune", &P::chosenMovePrune, 1.0, {0.0, 1e10}},
    {"useLcbForSelection", &P::useLcbForSelection, ON},
    {"lcbStdevs", &P::lcbStdevs, 5.0, {1.0, 12.0}},
    {"minVisitPropForLCB", &P::minVisitPropForLCB, 0.15, {0.0, 1.0}},
    {"useNonBuggyLcb", &P::useNonBuggyLcb, defaultUseNonBuggyLcb},
    {"rootEndingBonusPoints", &P::rootEndingBonusPoints, 0.5, {-1.0, 1.0}},
    {"rootPruneUselessMoves", &P::rootPruneUselessMoves, ON},
    {"conservativePass", &P::conservativePass, OFF},
    {"fillDameBeforePass", &P::fillDameBeforePass, OFF},
    {"wideRootNoise", &P::wideRootNoise, 0.0, {0.0, 5.0}},
    {"playoutDoublingAdvantage", &P::playoutDoublingAdvantage, 0.0, {-3.0, 3.0}},
    {"playoutDoublingAdvantagePla", &P::playoutDoublingAdvantagePla, NOBODY},
    {"nnPolicyTemperature", &P::nnPolicyTemperature, 1.0, {0.01, 5.0}},
    {"antiMirror", &P::antiMirror, OFF},
    {"subtreeValueBiasFactor", &P::subtreeValueBiasFactor, 0.35, {0.0, 1.0}},
    {"subtreeValueBiasFreeProp", &P::subtreeValueBiasFreeProp, 0.8, {0.0, 1.0}},
    {"subtreeValueBiasWeightExponent", &P::subtreeValueBiasWeightExponent, 0.8, {0.0, 1.0}},
    {"mutexPoolSize", &P::mutexPoolSize, 16384.0, {1.0, 16777216.0}},
    {"numVirtualLossesPerThread", &P::numVirtualLossesPerThread, 1.0, {0.01, 1000.0}},
    {"treeReuseCarryOverTimeFactor", &P::treeReuseCarryOverTimeFactor, 0.0, {0.0, 1.0}},
    {"overallocateTimeFactor", &P::overallocateTimeFactor, 1.0, {0.01, 100.0}},
    {"midgameTimeFactor", &P::midgameTimeFactor, 1.0, {0.01, 100.0}},
    {"midgameTurnPeakTime", &P::midgameTurnPeakTime, 130.0, {0.0, 1000.0}},
    {"endgameTurnTimeDecay", &P::endgameTurnTimeDecay, 100.0, {0.0, 1000.0}},
    {"obviousMovesTimeFactor", &P::obviousMovesTimeFactor, 1.0, {0.01, 1.0}},
    {"obviousMovesPolicyEntropyTolerance", &P::obviousMovesPolicyEntropyTolerance, 0.3, {0.001, 2.0}},
    {"obviousMovesPolicySurpriseTolerance", &P::obviousMovesPolicySurpriseTolerance, 0.15, {0.001, 2.0}},
    {"futileVisitsThreshold", &P::futileVisitsThreshold, 0.0, {0.01, 1.0}},
};

// `name` is the key as it stands in the configuration, with or without the bot's number.
template <typename T>
T readValue(const ConfigParser& cfg, const std::string& name, const SearchKey& key) {
  if constexpr (std::is_same_v<T, Player>) {
    return parsePlayer(key.name, cfg.getString(name));
  } else {
    return readKey<T>(cfg, name, key.range);
  }
}

std::optional<double> getDefault(const SearchKey& key, const SearchParams& params, SetupMode mode) {
  if (const auto* value = std::get_if<double>(&key.fallback)) return *value;
  if (const auto* derive = std::get_if<DerivedDefault>(&key.fallback)) return (*derive)(params, mode);
  return std::nullopt;
}

SearchParams loadBotParams(const ConfigParser& cfg, SetupMode mode, int botIdx) {
  SearchParams params;
  for (const SearchKey& key : SEARCH_KEYS) {
    const std::string ownName = key.name + std::to_string(botIdx);
    const std::string name = cfg.contains(ownName) ? ownName : key.name;
    const std::optional<double> fallback = cfg.contains(name) ? std::nullopt : getDefault(key, params, mode);
    const auto assign = [&]<typename T>(T P::*field) {
      params.*field = fallback ? static_cast<T>(*fallback) : readValue<T>(cfg, name, key);
    };
    std::visit(assign, key.field);
  }
  return params;
}

}  // namespace

std::vector<SearchParams> loadParams(const ConfigParser& cfg, SetupMode mode) {
  const int numBots = readKeyOr(cfg, "numBots", {.min = 1, .max = MAX_BOTS}, 1);
  std::vector<SearchParams> bots;
  bots.reserve(numBots);
  for (int botIdx = 0; botIdx < numBots; botIdx++) bots.push_back(loadBotParams(cfg, mode, botIdx));
  return bots;
}

KeyRange searchKeyRange(const std::string& key) {
  const auto isNamed = [&](const SearchKey& row) { return row.name == key; };
  const SearchKey* row = std::find_if(std::begin(SEARCH_KEYS), std::end(SEARCH_KEYS), isNamed);
  if (row == std::end(SEARCH_KEYS) || row->range.min == row->range.max) {
    throw StringError("No numeric search key named " + key);
  }
  return row->range;
}

SearchParams loadSingleParams(const ConfigParser& cfg, SetupMode mode) {
  const std::vector<SearchParams> bots = loadParams(cfg, mode);
  if (bots.size() != 1) {
    throw StringError(
        "Config contains parameters for multiple bot configurations, but this Quorin command only supports a single "
        "configuration");
  }
  return bots.front();
}

}  // namespace Setup
