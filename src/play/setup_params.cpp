/*
 * Turns a configuration into one set of search parameters per bot, driven by tables rather than by
 * code for each key. The loaders meet in loadBots, which reads the bot count first and then walks
 * the search table once for each bot, filling a fresh SearchParams row by row. Some rows take
 * their fallback from a field filled earlier in the same walk or from the mode and engine in the
 * reader, so moving a row can change a default. The same table answers the lookups by name, which
 * lets a running program use the ranges and setters that the configuration is read with.
 */
#include <span>
#include <string>

#include "core/global.h"
#include "core/rand.h"
#include "play/setup_keys.h"

namespace Setup {
namespace {

using P = SearchParams;

// The upper bound of numBots, and so of the parameter sets that loadBots reserves room for and
// reads.
constexpr int MAX_BOTS = 4096;
// quor-set-param numSearchThreads accepts fewer than the configuration.
constexpr KeyRange SEARCH_THREADS_WHILE_RUNNING = {.min = 1, .max = 1024};
// Text, so that any seed a user once wrote down gives the same search again.
constexpr const char* SEARCH_RAND_SEED_KEY = "searchRandSeed";

// Defaults are doubles, as the bounds are, whatever the type of their field.
constexpr double NO_COUNT_LIMIT = P::NO_VISIT_LIMIT;
// Both the upper bound and the fallback of the two time rows, so leaving the key out is the same
// as writing the largest value allowed. The count rows use NO_COUNT_LIMIT in the same way.
constexpr double NO_TIME_LIMIT = P::NO_TIME_LIMIT;
// The fallback of playoutDoublingAdvantagePla: the colour that belongs to neither player, held as
// a number because fallbacks are numbers even where the key itself is a word.
constexpr double NOBODY = C_EMPTY;

using Key = SearchKey;

// Looks at the parameters read so far, so the row of rootNoiseEnabled has to stay above the row of
// rootFpuReductionMax. If it came later, this would see the field's initial value instead of the
// configured one. The reader goes unused, but the parameter is needed because the derived
// fallbacks share one signature.
std::optional<double> defaultRootFpuReductionMax(const SearchParams& params, const ParamsReader& /*reader*/) {
  // With rootNoiseEnabled on and no rootFpuReductionMax given, the reduction is 0.0; with the
  // noise off it is 0.1. A configured rootFpuReductionMax takes the place of both.
  return params.rootNoiseEnabled ? 0.0 : 0.1;
}

// Depends on the mode alone, so the place of its row in the table does not matter to the result.
std::optional<double> defaultUseNonBuggyLcb(const SearchParams& /*params*/, const ParamsReader& reader) {
  // The comparisons are joined before the choice is made: either of the two modes gives OFF, and
  // every other mode gives ON.
  return reader.mode == MODE_SELFPLAY || reader.mode == MODE_TINY_NN ? OFF : ON;
}

// Depends on whether an engine is being served at all, not on which one, unlike
// defaultFillDameBeforePass. A new value of Engine would therefore get ON here without any change
// to this function.
std::optional<double> defaultConservativePass(const SearchParams& /*params*/, const ParamsReader& reader) {
  // Engine::NONE gives OFF. Engine::GTP gives ON, and so does any further engine.
  return reader.engine == Engine::NONE ? OFF : ON;
}

// Tests for one particular engine, so a new value of Engine would get OFF here while
// defaultConservativePass gives it ON. Check both functions when adding one.
std::optional<double> defaultFillDameBeforePass(const SearchParams& /*params*/, const ParamsReader& reader) {
  // For Engine::GTP both passing defaults come out ON, and for Engine::NONE both come out OFF.
  return reader.engine == Engine::GTP ? ON : OFF;
}

// In reading order, which decides the key that is reported when several are wrong.
constexpr Key SEARCH_KEYS[] = {
    {.name = "maxPlayouts", .field = &P::maxPlayouts, .range = {1.0, NO_COUNT_LIMIT}, .fallback = NO_COUNT_LIMIT},
    {.name = "maxVisits",
     .field = &P::maxVisits,
     .range = {1.0, NO_COUNT_LIMIT},
     .fallback = NO_COUNT_LIMIT,
     .whileRunning = {.apply = [](P& params, double visits) { params.maxVisits = static_cast<int64_t>(visits); }}},
    {.name = "maxTime", .field = &P::maxTime, .range = {0.0, NO_TIME_LIMIT}, .fallback = NO_TIME_LIMIT},
    {.name = "maxPlayoutsPondering",
     .field = &P::maxPlayoutsPondering,
     .range = {1.0, NO_COUNT_LIMIT},
     .fallback = NO_COUNT_LIMIT},
    {.name = "maxVisitsPondering",
     .field = &P::maxVisitsPondering,
     .range = {1.0, NO_COUNT_LIMIT},
     .fallback = NO_COUNT_LIMIT},
    {.name = "maxTimePondering",
     .field = &P::maxTimePondering,
     .range = {0.0, NO_TIME_LIMIT},
     .fallback = NO_TIME_LIMIT},
    {.name = "lagBuffer", .field = &P::lagBuffer, .range = {0.0, 3600.0}, .fallback = 0.0},
    {.name = "searchFactorAfterOnePass", .field = &P::searchFactorAfterOnePass, .range = {0.0, 1.0}, .fallback = 1.0},
    {.name = "searchFactorAfterTwoPass", .field = &P::searchFactorAfterTwoPass, .range = {0.0, 1.0}, .fallback = 1.0},
    {.name = "numSearchThreads",
     .field = &P::numSearchThreads,
     .range = {1.0, Setup::MAX_SEARCH_THREADS},
     .whileRunning = {.range = SEARCH_THREADS_WHILE_RUNNING}},
    {.name = "winLossUtilityFactor", .field = &P::winLossUtilityFactor, .range = {0.0, 1.0}, .fallback = 1.0},
    {.name = "staticScoreUtilityFactor", .field = &P::staticScoreUtilityFactor, .range = {0.0, 1.0}, .fallback = 0.1},
    {.name = "dynamicScoreUtilityFactor", .field = &P::dynamicScoreUtilityFactor, .range = {0.0, 1.0}, .fallback = 0.3},
    {.name = "noResultUtilityForWhite", .field = &P::noResultUtilityForWhite, .range = {-1.0, 1.0}, .fallback = 0.0},
    {.name = "drawEquivalentWinsForWhite",
     .field = &P::drawEquivalentWinsForWhite,
     .range = {0.0, 1.0},
     .fallback = 0.5},
    {.name = "dynamicScoreCenterZeroWeight",
     .field = &P::dynamicScoreCenterZeroWeight,
     .range = {0.0, 1.0},
     .fallback = 0.2},
    {.name = "dynamicScoreCenterScale", .field = &P::dynamicScoreCenterScale, .range = {0.2, 5.0}, .fallback = 0.75},
    {.name = "cpuctExploration", .field = &P::cpuctExploration, .range = {0.0, 10.0}, .fallback = 0.9},
    {.name = "cpuctExplorationLog", .field = &P::cpuctExplorationLog, .range = {0.0, 10.0}, .fallback = 0.4},
    {.name = "cpuctExplorationBase", .field = &P::cpuctExplorationBase, .range = {10.0, 100000.0}, .fallback = 500.0},
    {.name = "cpuctUtilityStdevPrior", .field = &P::cpuctUtilityStdevPrior, .range = {0.0, 10.0}, .fallback = 0.25},
    {.name = "cpuctUtilityStdevPriorWeight",
     .field = &P::cpuctUtilityStdevPriorWeight,
     .range = {0.0, 100.0},
     .fallback = 1.0},
    {.name = "cpuctUtilityStdevScale", .field = &P::cpuctUtilityStdevScale, .range = {0.0, 1.0}, .fallback = 0.0},
    {.name = "fpuReductionMax", .field = &P::fpuReductionMax, .range = {0.0, 2.0}, .fallback = 0.2},
    {.name = "fpuLossProp", .field = &P::fpuLossProp, .range = {0.0, 1.0}, .fallback = 0.0},
    {.name = "fpuParentWeight", .field = &P::fpuParentWeight, .range = {0.0, 1.0}, .fallback = 0.0},
    {.name = "valueWeightExponent", .field = &P::valueWeightExponent, .range = {0.0, 1.0}, .fallback = 0.5},
    {.name = "useNoisePruning", .field = &P::useNoisePruning, .fallback = OFF},
    {.name = "noisePruneUtilityScale", .field = &P::noisePruneUtilityScale, .range = {0.001, 10.0}, .fallback = 0.15},
    {.name = "noisePruningCap", .field = &P::noisePruningCap, .range = {0.0, 1e50}, .fallback = 1e50},
    {.name = "useUncertainty", .field = &P::useUncertainty, .fallback = OFF},
    {.name = "uncertaintyCoeff", .field = &P::uncertaintyCoeff, .range = {0.0001, 1.0}, .fallback = 0.4},
    {.name = "uncertaintyExponent", .field = &P::uncertaintyExponent, .range = {0.0, 2.0}, .fallback = 0.5},
    {.name = "uncertaintyMaxWeight", .field = &P::uncertaintyMaxWeight, .range = {1.0, 100.0}, .fallback = 8.0},
    {.name = "rootNoiseEnabled", .field = &P::rootNoiseEnabled, .fallback = OFF},
    {.name = "rootDirichletNoiseTotalConcentration",
     .field = &P::rootDirichletNoiseTotalConcentration,
     .range = {0.001, 10000.0},
     .fallback = 10.83},
    {.name = "rootDirichletNoiseWeight", .field = &P::rootDirichletNoiseWeight, .range = {0.0, 1.0}, .fallback = 0.25},
    {.name = "rootPolicyTemperature",
     .field = &P::rootPolicyTemperature,
     .range = {0.01, 100.0},
     .fallback = 1.0,
     // A query's temperature holds from the start of the game.
     .whileRunning = {.apply =
                          [](P& params, double temperature) {
                            // The value arrives as a double and this field takes it as it is,
                            // whereas the setter of maxVisits has to cast to a whole number.
                            params.rootPolicyTemperature = temperature;
                            // While a configuration is read, the early temperature follows the
                            // other one only if its own key is absent. Here it is overwritten in
                            // any case: with 1.1 and 1.25 configured, setting 1.5 leaves both
                            // fields at 1.5. Without this line the early part of a game would keep
                            // the old 1.25.
                            params.rootPolicyTemperatureEarly = temperature;
                          }}},
    {.name = "rootPolicyTemperatureEarly",
     .field = &P::rootPolicyTemperatureEarly,
     .range = {0.01, 100.0},
     .fallback = SameAs<P>{&P::rootPolicyTemperature}},
    {.name = "rootFpuReductionMax",
     .field = &P::rootFpuReductionMax,
     .range = {0.0, 2.0},
     .fallback = Derived<P, ParamsReader>{defaultRootFpuReductionMax},
     .whileRunning = {.apply = [](P& params, double reduction) { params.rootFpuReductionMax = reduction; }}},
    {.name = "rootFpuLossProp",
     .field = &P::rootFpuLossProp,
     .range = {0.0, 1.0},
     .fallback = SameAs<P>{&P::fpuLossProp}},
    {.name = "rootNumSymmetriesToSample", .field = &P::rootNumSymmetriesToSample, .range = {1.0, 8.0}, .fallback = 1.0},
    {.name = "rootDesiredPerChildVisitsCoeff",
     .field = &P::rootDesiredPerChildVisitsCoeff,
     .range = {0.0, 100.0},
     .fallback = 0.0},
    {.name = "chosenMoveTemperature", .field = &P::chosenMoveTemperature, .range = {0.0, 5.0}, .fallback = 0.1},
    {.name = "chosenMoveTemperatureEarly",
     .field = &P::chosenMoveTemperatureEarly,
     .range = {0.0, 5.0},
     .fallback = 0.5},
    {.name = "chosenMoveTemperatureHalflife",
     .field = &P::chosenMoveTemperatureHalflife,
     .range = {0.1, 100000.0},
     .fallback = 19.0},
    {.name = "chosenMoveSubtract", .field = &P::chosenMoveSubtract, .range = {0.0, 1e10}, .fallback = 0.0},
    {.name = "chosenMovePrune", .field = &P::chosenMovePrune, .range = {0.0, 1e10}, .fallback = 1.0},
    {.name = "useLcbForSelection", .field = &P::useLcbForSelection, .fallback = ON},
    {.name = "lcbStdevs", .field = &P::lcbStdevs, .range = {1.0, 12.0}, .fallback = 5.0},
    {.name = "minVisitPropForLCB", .field = &P::minVisitPropForLCB, .range = {0.0, 1.0}, .fallback = 0.15},
    {.name = "useNonBuggyLcb",
     .field = &P::useNonBuggyLcb,
     .fallback = Derived<P, ParamsReader>{defaultUseNonBuggyLcb}},
    {.name = "rootEndingBonusPoints", .field = &P::rootEndingBonusPoints, .range = {-1.0, 1.0}, .fallback = 0.5},
    {.name = "rootPruneUselessMoves", .field = &P::rootPruneUselessMoves, .fallback = ON},
    {.name = "conservativePass",
     .field = &P::conservativePass,
     .fallback = Derived<P, ParamsReader>{defaultConservativePass}},
    {.name = "fillDameBeforePass",
     .field = &P::fillDameBeforePass,
     .fallback = Derived<P, ParamsReader>{defaultFillDameBeforePass}},
    {.name = "wideRootNoise", .field = &P::wideRootNoise, .range = {0.0, 5.0}, .fallback = 0.0},
    {.name = "playoutDoublingAdvantage", .field = &P::playoutDoublingAdvantage, .range = {-3.0, 3.0}, .fallback = 0.0},
    {.name = "playoutDoublingAdvantagePla",
     .field = PlayerWord<P>{&P::playoutDoublingAdvantagePla},
     .fallback = NOBODY},
    {.name = "nnPolicyTemperature", .field = &P::nnPolicyTemperature, .range = {0.01, 5.0}, .fallback = 1.0},
    {.name = "antiMirror", .field = &P::antiMirror, .fallback = OFF},
    {.name = "subtreeValueBiasFactor", .field = &P::subtreeValueBiasFactor, .range = {0.0, 1.0}, .fallback = 0.35},
    {.name = "subtreeValueBiasFreeProp", .field = &P::subtreeValueBiasFreeProp, .range = {0.0, 1.0}, .fallback = 0.8},
    {.name = "subtreeValueBiasWeightExponent",
     .field = &P::subtreeValueBiasWeightExponent,
     .range = {0.0, 1.0},
     .fallback = 0.8},
    {.name = "mutexPoolSize", .field = &P::mutexPoolSize, .range = {1.0, 16777216.0}, .fallback = 16384.0},
    {.name = "numVirtualLossesPerThread",
     .field = &P::numVirtualLossesPerThread,
     .range = {0.01, 1000.0},
     .fallback = 1.0},
    {.name = "treeReuseCarryOverTimeFactor",
     .field = &P::treeReuseCarryOverTimeFactor,
     .range = {0.0, 1.0},
     .fallback = 0.0},
    {.name = "overallocateTimeFactor", .field = &P::overallocateTimeFactor, .range = {0.01, 100.0}, .fallback = 1.0},
    {.name = "midgameTimeFactor", .field = &P::midgameTimeFactor, .range = {0.01, 100.0}, .fallback = 1.0},
    {.name = "midgameTurnPeakTime", .field = &P::midgameTurnPeakTime, .range = {0.0, 1000.0}, .fallback = 130.0},
    {.name = "endgameTurnTimeDecay", .field = &P::endgameTurnTimeDecay, .range = {0.0, 1000.0}, .fallback = 100.0},
    {.name = "obviousMovesTimeFactor", .field = &P::obviousMovesTimeFactor, .range = {0.01, 1.0}, .fallback = 1.0},
    {.name = "obviousMovesPolicyEntropyTolerance",
     .field = &P::obviousMovesPolicyEntropyTolerance,
     .range = {0.001, 2.0},
     .fallback = 0.3},
    {.name = "obviousMovesPolicySurpriseTolerance",
     .field = &P::obviousMovesPolicySurpriseTolerance,
     .range = {0.001, 2.0},
     .fallback = 0.15},
    {.name = "futileVisitsThreshold", .field = &P::futileVisitsThreshold, .range = {0.01, 1.0}, .fallback = 0.0},
};

// A table of its own because the field lies in Bots and not in SearchParams, and because the count
// must be known before the first search key is read. A configuration without numBots describes one
// bot.
constexpr SettingKey<Bots> BOT_COUNT_KEYS[] = {
    {.name = "numBots", .field = &Bots::numBots, .range = {1, MAX_BOTS}, .fallback = 1.0},
};

// Reads the whole search table for one bot. Each call starts from a fresh SearchParams, so nothing
// carries over from one bot to the next, and a fallback that copies another field copies it from
// the same bot.
SearchParams loadBotParams(const ConfigParser& cfg, const ParamsReader& reader, int botIdx) {
  SearchParams params;
  // The index is the suffix that marks a bot's own keys: "0" for the first bot and "1" for the
  // second. The reader goes along as context for the fallbacks that depend on mode or engine.
  readSettings(cfg, SEARCH_KEYS, params, {.ownSuffix = std::to_string(botIdx), .context = reader});
  return params;
}

// The common path of loadParams and loadSingleParams, which differ in the reader they pass and in
// how many bots they accept. The result holds the bots in index order, so element 1 belongs to
// suffix "1".
std::vector<SearchParams> loadBots(const ConfigParser& cfg, const ParamsReader& reader) {
  Bots bots;
  // Must come before the loop, which runs numBots times. No reader is passed, as the fallback of
  // this row is a plain number.
  readSettings(cfg, BOT_COUNT_KEYS, bots);
  bots.params.reserve(bots.numBots);
  // Bots are read in ascending order, so if the settings of several are wrong, the exception for
  // the lowest index is the one that gets out.
  for (int botIdx = 0; botIdx < bots.numBots; botIdx++) bots.params.push_back(loadBotParams(cfg, reader, botIdx));
  return bots.params;
}

}  // namespace

// Accepts any number of bots that the numBots row allows. The engine is not named here, so the two
// passing defaults follow the value that ParamsReader itself starts with.
std::vector<SearchParams> loadParams(const ConfigParser& cfg, SetupMode mode) {
  return loadBots(cfg, {.mode = mode});
}

// The span refers to a constant array that lives as long as the program, so callers may keep it.
std::span<const SettingKey<Bots>> botCountKeys() {
  return BOT_COUNT_KEYS;
}

// Spans the table that the loaders read, not a copy, so a row added there can be found by name as
// well.
std::span<const SearchKey> searchKeys() {
  return SEARCH_KEYS;
}

// The reference points into the constant table and stays valid after the call, whatever happens to
// the name passed in.
const SearchKey& searchKey(const std::string& name) {
  const SearchKey* row = findSetting(searchKeys(), name);
  if (row == nullptr) throw StringError("No search key named " + name);
  return *row;
}

// Gives the bounds that hold when a configuration is read, not the narrower ones a row may have
// while the program runs. For numSearchThreads that means an upper bound of MAX_SEARCH_THREADS and
// not 1024.
KeyRange searchKeyRange(const std::string& key) {
  const SearchKey& row = searchKey(key);
  // Equal bounds mark a row that has no range, such as a switch like antiMirror or the player word
  // of playoutDoublingAdvantagePla. A numeric row added with equal bounds would be refused here
  // too. An unknown name has already thrown in searchKey.
  if (row.range.min == row.range.max) throw StringError("No numeric search key named " + key);
  return row.range;
}

// Draws from seedRand only when the key is absent. Setting the key therefore also shifts what
// later draws from the same generator return, since one number fewer has been taken.
std::string loadSearchRandSeed(const ConfigParser& cfg, Rand& seedRand) {
  return cfg.contains(SEARCH_RAND_SEED_KEY) ? cfg.getString(SEARCH_RAND_SEED_KEY)
                                            : Global::uint64ToString(seedRand.nextUInt64());
}

// For commands that work with a single bot. Unlike loadParams it passes the engine on, so the
// passing defaults suit the engine being served.
SearchParams loadSingleParams(const ConfigParser& cfg, SetupMode mode, Engine engine) {
  const std::vector<SearchParams> bots = loadBots(cfg, {.mode = mode, .engine = engine});
  // The count is checked after all bots have been read, so with numBots = 2 an exception from the
  // second bot's settings comes before this one. The size cannot be 0, because numBots starts at
  // 1.
  if (bots.size() != 1) {
    throw StringError(
        "Config contains parameters for multiple bot configurations, but this Quorin command only supports a single "
        "configuration");
  }
  return bots.front();
}

}  // namespace Setup
