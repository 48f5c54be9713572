/*
 * Builds the rules of a game from a configuration, either from the one key "rules" or from a key
 * for each rule, and refuses a mix of the two. The individual keys are read in a fixed order
 * because later steps use earlier results: the scoring rule decides the default tax, whether a
 * button is allowed and, with the button, the komi. The parsers for players at the end stand apart
 * from this and turn words into colours.
 */
#include "core/global.h"
#include "play/setup_keys.h"

namespace Setup {
namespace {

// Serves both the check in loadSingleRules and the key sets of getRulesConfigKeys. A new rule key
// has to be added here, or it could stand beside "rules" unnoticed.
constexpr const char* INDIVIDUAL_RULE_KEYS[] = {
    "koRule",  "scoringRule",        "multiStoneSuicideLegal", "hasButton",
    "taxRule", "whiteHandicapBonus", "friendlyPassOk",         "whiteBonusPerHandicapStone",
};

// The bool keys, each table in reading order, which decides the key that is reported when several are wrong. The
// rules named by words are read between them.
constexpr SettingKey<Rules> SUICIDE_AND_BUTTON_KEYS[] = {
    {.name = "multiStoneSuicideLegal", .field = &Rules::multiStoneSuicideLegal},
    {.name = "hasButton", .field = &Rules::hasButton, .fallback = OFF},
};

constexpr SettingKey<Rules> FRIENDLY_PASS_KEYS[] = {
    {.name = "friendlyPassOk", .field = &Rules::friendlyPassOk, .fallback = OFF},
};

// Needs the scoring rule already read, since that decides the default. A configured taxRule wins
// under either kind of scoring.
TaxRule readTaxRule(const ConfigParser& cfg, ScoringRule scoringRule) {
  if (cfg.contains("taxRule")) return Rules::parseTaxRule(cfg.getString("taxRule", Rules::taxRuleStrings()));
  return scoringRule == ScoringRule::TERRITORY ? TaxRule::SEKI : TaxRule::NONE;
}

// Two keys can express this rule, by word or as 0 or 1, and giving both is an error even if they
// agree.
WhiteHandicapBonusRule readWhiteHandicapBonusRule(const ConfigParser& cfg) {
  if (!cfg.contains("whiteHandicapBonus")) {
    // A missing key counts as 0, so 1 gives N, while 0 or neither key gives ZERO.
    const bool hasBonus = readKeyOr(cfg, "whiteBonusPerHandicapStone", {.min = 0, .max = 1}, 0) == 1;
    return hasBonus ? WhiteHandicapBonusRule::N : WhiteHandicapBonusRule::ZERO;
  }
  if (cfg.contains("whiteBonusPerHandicapStone")) {
    throw StringError("May specify only one of whiteBonusPerHandicapStone and whiteHandicapBonus in config");
  }
  return Rules::parseWhiteHandicapBonusRule(
      cfg.getString("whiteHandicapBonus", Rules::whiteHandicapBonusRuleStrings()));
}

// Territory gives 6.5, area with a button 7.0 and area without one 7.5.
float getUsualKomi(const Rules& rules) {
  if (rules.scoringRule == ScoringRule::TERRITORY) return 6.5f;
  return rules.hasButton ? 7.0f : 7.5f;
}

Rules readIndividualRules(const ConfigParser& cfg) {
  Rules rules;
  rules.koRule = Rules::parseKoRule(cfg.getString("koRule", Rules::koRuleStrings()));
  rules.scoringRule = Rules::parseScoringRule(cfg.getString("scoringRule", Rules::scoringRuleStrings()));
  readSettings(cfg, SUICIDE_AND_BUTTON_KEYS, rules);
  // Stays below the line that reads scoringRule: taken earlier, the default would rest on the
  // initial value of that field.
  rules.taxRule = readTaxRule(cfg, rules.scoringRule);
  // Can be tested only once both keys are read. Leaving hasButton out turns it off, so territory
  // scoring passes without naming it.
  if (rules.hasButton && rules.scoringRule != ScoringRule::AREA) {
    throw StringError("Config specifies hasButton=true on a scoring system other than AREA");
  }
  rules.whiteHandicapBonusRule = readWhiteHandicapBonusRule(cfg);
  readSettings(cfg, FRIENDLY_PASS_KEYS, rules);
  // Komi has no key here; it follows from the scoring rule and the button, so both must be final.
  rules.komi = getUsualKomi(rules);
  return rules;
}

}  // namespace

std::array<std::span<const SettingKey<Rules>>, 2> ruleKeyTables() {
  return {SUICIDE_AND_BUTTON_KEYS, FRIENDLY_PASS_KEYS};
}

Rules loadSingleRules(const ConfigParser& cfg) {
  if (!cfg.contains("rules")) return readIndividualRules(cfg);
  // The first key in the array's order that is present is the one named in the error.
  for (const std::string key : INDIVIDUAL_RULE_KEYS) {
    if (cfg.contains(key)) throw StringError("Cannot both specify 'rules' and individual rules like " + key);
  }
  return Rules::parseRules(cfg.getString("rules"));
}

ConfigParser::MutexKeySets getRulesConfigKeys() {
  const std::set<std::string> individualKeys(std::begin(INDIVIDUAL_RULE_KEYS), std::end(INDIVIDUAL_RULE_KEYS));
  return {{individualKeys, {"rules"}}};
}

Player parsePlayer(const std::string& field, const std::string& value) {
  Player pla = C_EMPTY;
  if (!PlayerIO::tryParsePlayer(value, pla)) {
    throw StringError("Could not parse player in field " + field + ", should be BLACK or WHITE");
  }
  return pla;
}

// Returns C_EMPTY for "sideToMove" in any mix of cases, so callers must take that as a perspective
// that changes with the turn and not as a missing setting.
Player parseReportAnalysisWinratesAs(const ConfigParser& cfg, Player defaultPerspective) {
  if (!cfg.contains("reportAnalysisWinratesAs")) return defaultPerspective;
  const std::string value = cfg.getString("reportAnalysisWinratesAs");
  Player perspective = C_EMPTY;
  if (!PlayerIO::tryParsePlayer(value, perspective) && Global::toLower(value) != "sidetomove") {
    throw StringError("Could not parse config value for reportAnalysisWinratesAs: " + Global::quoteInput(value));
  }
  return perspective;
}

}  // namespace Setup
