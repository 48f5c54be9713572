#pragma once

#include <iosfwd>
#include <set>
#include <string>

enum class KoRule { SIMPLE, POSITIONAL, SITUATIONAL, SPIGHT };
enum class ScoringRule { AREA, TERRITORY };
// Which empty points do not count: none, the eyes of groups in seki, or those and two points of every group.
enum class TaxRule { NONE, SEKI, ALL };
// White's points for N handicap stones, written "0", "N" and "N-1".
enum class WhiteHandicapBonusRule { ZERO, N, N_MINUS_ONE };

// The rules of one game. The defaults are Tromp-Taylor rules; name what differs:
//   Rules{.koRule = KoRule::SIMPLE, .komi = 6.5f}
//
// There are three text forms: the name of a rule set ("japanese"), a JSON object, and the short form
// ("koPOSITIONALscoreAREAtaxNONEsui1komi7.5"). Parsing functions throw IOError; those named try... return false
// instead and leave their output alone.
struct Rules {
  // The range of komi that users may ask for.
  static constexpr float MIN_USER_KOMI = -150.0f;
  static constexpr float MAX_USER_KOMI = 150.0f;

  KoRule koRule = KoRule::POSITIONAL;
  ScoringRule scoringRule = ScoringRule::AREA;
  TaxRule taxRule = TaxRule::NONE;
  bool multiStoneSuicideLegal = true;
  bool hasButton = false;  // The first player to pass gains half a point.
  WhiteHandicapBonusRule whiteHandicapBonusRule = WhiteHandicapBonusRule::ZERO;
  bool friendlyPassOk = false;
  float komi = 7.5f;

  // Japanese rules with a komi of 7.5.
  static Rules getSimpleTerritory();

  bool operator==(const Rules&) const = default;
  bool equalsIgnoringKomi(const Rules& other) const;
  // Whether a draw is possible.
  bool gameResultWillBeInteger() const;
  static bool komiIsIntOrHalfInt(float komi);

  // The words for single values, in upper case. A value out of range is written "UNKNOWN".
  static std::set<std::string> koRuleStrings();
  static std::set<std::string> scoringRuleStrings();
  static std::set<std::string> taxRuleStrings();
  static std::set<std::string> whiteHandicapBonusRuleStrings();
  static KoRule parseKoRule(const std::string& text);
  static ScoringRule parseScoringRule(const std::string& text);
  static TaxRule parseTaxRule(const std::string& text);
  static WhiteHandicapBonusRule parseWhiteHandicapBonusRule(const std::string& text);
  static std::string writeKoRule(KoRule rule);
  static std::string writeScoringRule(ScoringRule rule);
  static std::string writeTaxRule(TaxRule rule);
  static std::string writeWhiteHandicapBonusRule(WhiteHandicapBonusRule rule);

  // Read any of the three forms. The ...WithoutKomi functions refuse a komi in the text and set the given one.
  static Rules parseRules(const std::string& text);
  static Rules parseRulesWithoutKomi(const std::string& text, float komi);
  static bool tryParseRules(const std::string& text, Rules& rules);
  static bool tryParseRulesWithoutKomi(const std::string& text, Rules& rules, float komi);
  // A copy of oldRules with one option changed. The keys are those of the JSON form, except "komi".
  static Rules updateRules(const std::string& key, const std::string& value, const Rules& oldRules);

  std::string toString() const;
  std::string toStringNoKomi() const;
  // The name of a well-known rule set if these rules are one, otherwise toStringNoKomi().
  std::string toNiceStringNoKomi() const;
  std::string toJson() const;
  std::string toJsonNoKomi() const;
  // Leaves out the button, the handicap bonus and the friendly pass where they have their default values.
  std::string toJsonNoKomiOmitDefaults() const;
};

// The short form.
std::ostream& operator<<(std::ostream& out, const Rules& rules);
