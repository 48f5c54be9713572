/*
 * Builds the settings for a match or for self-play from tables that tie each configuration key to
 * a member, its allowed range and sometimes a fallback. Both loaders start from the struct's
 * defaults and read one table, so a member that the table does not mention keeps its default.
 * Self-play then marks itself as such and checks a rule that spans two keys, which a range for a
 * single key cannot express.
 */
#include "play/play_settings.h"

#include <span>

#include "core/config_parser.h"
#include "play/key_table.h"

namespace {

using S = PlaySettings;

constexpr KeyRange ZERO_TO_ONE = {0.0, 1.0};
// Shared by the early and the ordinary fork chance: with each at most 0.5, their sum cannot exceed
// 1.
constexpr KeyRange FORK_PROB = {0.0, 0.5};
constexpr KeyRange FORK_CHOICES = {1, 100};
// For the side searches that look for a komi or a lead, whose limit is far below that of the
// searches that choose moves.
constexpr KeyRange QUICK_VISITS = {1, 10000};
constexpr KeyRange VISITS = {1, 10000000};

using Key = SettingKey<S>;

// In reading order, which decides the key that is reported when several are wrong.
constexpr Key MATCH_KEYS[] = {
    {.name = "allowResignation", .field = &S::allowResignation},
    {.name = "resignThreshold", .field = &S::resignThreshold, .range = {-1.0, 0.0}},
    {.name = "resignConsecTurns", .field = WholeNumber<S>{&S::resignConsecTurns}, .range = {1, 100}},
    {.name = "compensateKomiVisits", .field = &S::compensateKomiVisits, .range = QUICK_VISITS, .fallback = 100.0},
};

// An entry without a fallback must be present in the configuration unless its alias is. Where a
// fallback is given, it wins over the default in the struct: without its key, estimateLeadVisits
// becomes 6 here, not 10. There are no resignation keys, so allowResignation stays false in
// self-play, which cannot be combined with it.
constexpr Key SELFPLAY_KEYS[] = {
    {.name = "initGamesWithPolicy", .field = &S::initGamesWithPolicy},
    {.name = "policyInitAreaProp", .field = &S::policyInitAreaProp, .range = ZERO_TO_ONE, .fallback = 0.04},
    {.name = "startPosesPolicyInitAreaProp",
     .field = &S::startPosesPolicyInitAreaProp,
     .range = ZERO_TO_ONE,
     .fallback = 0.0},
    {.name = "compensateAfterPolicyInitProb", .field = &S::compensateAfterPolicyInitProb, .range = ZERO_TO_ONE},
    {.name = "sidePositionProb", .field = &S::sidePositionProb, .range = ZERO_TO_ONE, .alias = "forkSidePositionProb"},
    {.name = "compensateKomiVisits", .field = &S::compensateKomiVisits, .range = QUICK_VISITS, .fallback = 20.0},
    {.name = "estimateLeadVisits", .field = &S::estimateLeadVisits, .range = QUICK_VISITS, .fallback = 6.0},
    {.name = "estimateLeadProb", .field = &S::estimateLeadProb, .range = ZERO_TO_ONE, .fallback = 0.0},
    {.name = "fancyKomiVarying", .field = &S::fancyKomiVarying, .fallback = OFF},
    {.name = "earlyForkGameProb", .field = &S::earlyForkGameProb, .range = FORK_PROB},
    {.name = "earlyForkGameExpectedMoveProp", .field = &S::earlyForkGameExpectedMoveProp, .range = ZERO_TO_ONE},
    {.name = "forkGameProb", .field = &S::forkGameProb, .range = FORK_PROB},
    {.name = "forkGameMinChoices", .field = &S::forkGameMinChoices, .range = FORK_CHOICES},
    {.name = "earlyForkGameMaxChoices", .field = &S::earlyForkGameMaxChoices, .range = FORK_CHOICES},
    {.name = "forkGameMaxChoices", .field = &S::forkGameMaxChoices, .range = FORK_CHOICES},
    {.name = "cheapSearchProb", .field = &S::cheapSearchProb, .range = ZERO_TO_ONE},
    {.name = "cheapSearchVisits", .field = &S::cheapSearchVisits, .range = VISITS},
    {.name = "cheapSearchTargetWeight", .field = &S::cheapSearchTargetWeight, .range = ZERO_TO_ONE},
    {.name = "reduceVisits", .field = &S::reduceVisits},
    {.name = "reduceVisitsThreshold", .field = &S::reduceVisitsThreshold, .range = {0.0, 0.999999}},
    {.name = "reduceVisitsThresholdLookback", .field = &S::reduceVisitsThresholdLookback, .range = {0, 1000}},
    {.name = "reducedVisitsMin", .field = &S::reducedVisitsMin, .range = VISITS},
    {.name = "reducedVisitsWeight", .field = &S::reducedVisitsWeight, .range = ZERO_TO_ONE},
    {.name = "policySurpriseDataWeight", .field = &S::policySurpriseDataWeight, .range = ZERO_TO_ONE},
    {.name = "valueSurpriseDataWeight", .field = &S::valueSurpriseDataWeight, .range = ZERO_TO_ONE},
    {.name = "scaleDataWeight", .field = &S::scaleDataWeight, .range = {0.01, 10.0}, .fallback = 1.0},
    {.name = "handicapAsymmetricPlayoutProb", .field = &S::handicapAsymmetricPlayoutProb, .range = ZERO_TO_ONE},
    {.name = "normalAsymmetricPlayoutProb", .field = &S::normalAsymmetricPlayoutProb, .range = ZERO_TO_ONE},
    {.name = "maxAsymmetricRatio", .field = &S::maxAsymmetricRatio, .range = {1.0, 100.0}},
    {.name = "minAsymmetricCompensateKomiProb", .field = &S::minAsymmetricCompensateKomiProb, .range = ZERO_TO_ONE},
    {.name = "sekiForkHackProb", .field = &S::sekiForkHackProb, .range = ZERO_TO_ONE, .fallback = 0.0},
};

// The settings are local until every key has been read, so a key that throws leaves the caller
// with no half-filled result.
PlaySettings load(const ConfigParser& cfg, std::span<const Key> keys) {
  PlaySettings settings;
  readSettings(cfg, keys, settings);
  return settings;
}

}  // namespace

// Leaves forSelfPlay false, so a game with these settings skips the training recorder. The table
// limits the resignation threshold to -1 to 0, which agrees with the check made during play, and
// asks for at least one turn in a row.
PlaySettings PlaySettings::loadForMatch(const ConfigParser& cfg) {
  return load(cfg, MATCH_KEYS);
}

// The spans point at constant arrays with static storage, so they stay valid for the whole run.
PlaySettings::KeyTables PlaySettings::keyTables() {
  return {.match = MATCH_KEYS, .selfplay = SELFPLAY_KEYS};
}

PlaySettings PlaySettings::loadForSelfplay(const ConfigParser& cfg) {
  PlaySettings settings = load(cfg, SELFPLAY_KEYS);
  // Set by hand because no key in the table controls it.
  settings.forSelfPlay = true;
  // Each weight may be up to 1 on its own, but together they are shares of one total. Weights of
  // 0.5 and 0.5 pass, as exactly 1 is allowed, while 0.75 and 0.5 add up to 1.25 and are refused.
  if (settings.policySurpriseDataWeight + settings.valueSurpriseDataWeight > 1.0) {
    throw StringError("policySurpriseDataWeight + valueSurpriseDataWeight > 1.0");
  }
  return settings;
}
