/*
 * Reads game rules from text and writes them back. The word tables serve both directions, with a
 * word's index standing for the enum value. Parsing tries the names of rule sets first, then the
 * JSON form if the text begins with a brace, otherwise the short form. The last two fill a
 * StatedRules, whose defaults for tax and komi are settled only once the whole text has been read.
 * All the public functions that read a whole rules text end in parseAnyForm and differ in whether
 * they throw and whether the komi comes from the caller.
 */
#include "game/rules.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <ostream>
#include <string_view>
#include <vector>

#include "core/errors.h"
#include "core/global.h"

namespace {

// Limits the size of a komi in the short form, either side of zero. The JSON form applies the
// narrower user range instead.
constexpr float MAX_SHORT_FORM_KOMI = 100000.0f;

// The words of each option, in the order of its values.
template <size_t N>
using Words = std::array<std::string_view, N>;
// Indices are cast to enum values and back without a check of the order, so a change to an enum in
// the header needs the same change here.
constexpr Words<4> KO_WORDS = {"SIMPLE", "POSITIONAL", "SITUATIONAL", "SPIGHT"};
constexpr Words<2> SCORING_WORDS = {"AREA", "TERRITORY"};
constexpr Words<3> TAX_WORDS = {"NONE", "SEKI", "ALL"};
constexpr Words<3> BONUS_WORDS = {"0", "N", "N-1"};
// The index is cast to bool: "0" gives false and "1" true.
constexpr Words<2> FLAG_WORDS = {"0", "1"};

// The set sorts the words, so their order no longer matches the enum: POSITIONAL comes before
// SIMPLE.
template <size_t N>
std::set<std::string> wordSet(const Words<N>& words) {
  return {words.begin(), words.end()};
}

// Matches the whole word with its case, so "area" is refused here; callers that want to accept it
// must convert to upper case first.
template <typename Value, size_t N>
Value parseWord(const Words<N>& words, const std::string& text, const char* complaint) {
  const auto word = std::ranges::find(words, text);
  if (word == words.end()) throw IOError(complaint + Global::quoteInput(text));
  return static_cast<Value>(word - words.begin());
}

template <typename Value, size_t N>
std::string writeWord(const Words<N>& words, Value value) {
  // A negative value turns into a huge index, so the one comparison below keeps out values on both
  // sides of the table.
  const auto index = static_cast<size_t>(value);
  return std::string(index < N ? words[index] : "UNKNOWN");
}

// One rule set under all the spellings it may be asked for by.
struct NamedRules {
  std::vector<std::string_view> names;
  Rules rules;
};

// The text is compared whole, after trimming and conversion to lower case, so a name in the table
// must be in lower case to be found. The values are positional and must follow the order of the
// fields in Rules.
std::optional<Rules> findNamedRules(const std::string& text) {
  using enum KoRule;
  using enum ScoringRule;
  using enum TaxRule;
  using enum WhiteHandicapBonusRule;
  // ko, scoring, tax, suicide, button, handicap bonus, friendly pass, komi
  static const NamedRules RULE_SETS[] = {
      {{"japanese", "korean"}, {SIMPLE, TERRITORY, SEKI, false, false, ZERO, false, 6.5f}},
      {{"chinese"}, {SIMPLE, AREA, NONE, false, false, N, true, 7.5f}},
      {{"chineseogs", "chinese_ogs", "chinese-ogs", "chinesekgs", "chinese_kgs", "chinese-kgs"},
       {POSITIONAL, AREA, NONE, false, false, N, true, 7.5f}},
      {{"ancientarea", "ancient-area", "ancient_area", "ancient area", "stonescoring", "stone-scoring", "stone_scoring",
        "stone scoring"},
       {SIMPLE, AREA, ALL, false, false, ZERO, true, 7.5f}},
      {{"ancientterritory", "ancient-territory", "ancient_territory", "ancient territory"},
       {SIMPLE, TERRITORY, ALL, false, false, ZERO, false, 6.5f}},
      {{"agabutton", "aga-button", "aga_button", "aga button"},
       {SITUATIONAL, AREA, NONE, false, true, N_MINUS_ONE, true, 7.0f}},
      {{"aga", "bga", "french"}, {SITUATIONAL, AREA, NONE, false, false, N_MINUS_ONE, true, 7.5f}},
      {{"nz", "newzealand", "new zealand", "new-zealand", "new_zealand"},
       {SITUATIONAL, AREA, NONE, true, false, ZERO, true, 7.5f}},
      {{"tromp-taylor", "tromp_taylor", "tromp taylor", "tromptaylor"},
       {POSITIONAL, AREA, NONE, true, false, ZERO, false, 7.5f}},
      {{"goe", "ing"}, {POSITIONAL, AREA, NONE, true, false, ZERO, true, 7.5f}},
  };
  const std::string name = Global::toLower(Global::trim(text));
  for (const NamedRules& ruleSet : RULE_SETS) {
    if (std::ranges::count(ruleSet.names, name) > 0) return ruleSet.rules;
  }
  return std::nullopt;
}

// A yes-or-no option by its key in the JSON form. Null for any other key.
bool* findFlag(Rules& rules, const std::string& key) {
  // The pointer leads into the caller's rules, so one lookup serves both to recognise the key and
  // to set the option.
  if (key == "suicide") return &rules.multiStoneSuicideLegal;
  if (key == "hasButton") return &rules.hasButton;
  if (key == "friendlyPassOk") return &rules.friendlyPassOk;
  return nullptr;
}

// Sets an option whose value is a word, and throws IOError for an unknown key or word.
// parseJsonForm turns that into a failed parse, while updateRules lets it through to its caller.
void setWordOption(Rules& rules, const std::string& key, const std::string& word) {
  if (key == "ko") {
    rules.koRule = Rules::parseKoRule(word);
  } else if (key == "score" || key == "scoring") {
    rules.scoringRule = Rules::parseScoringRule(word);
  } else if (key == "tax") {
    rules.taxRule = Rules::parseTaxRule(word);
  } else if (key == "whiteHandicapBonus") {
    rules.whiteHandicapBonusRule = Rules::parseWhiteHandicapBonusRule(word);
  } else {
    throw IOError("Unknown rules option: " + Global::quoteInput(key));
  }
}

// What a text says. The defaults of tax and komi depend on the other options.
struct StatedRules {
  // Options that the text leaves out keep the defaults of Rules, apart from the two tracked below.
  Rules rules;
  bool hasTax = false;
  bool hasKomi = false;

  // Must run after the whole text is read, since the scoring or the button may be stated after the
  // tax or the komi. With nothing but "scoreTERRITORY" the tax becomes SEKI and the komi 6.5.
  Rules withDefaults() const {
    Rules result = rules;
    const bool territory = rules.scoringRule == ScoringRule::TERRITORY;
    if (!hasTax) result.taxRule = territory ? TaxRule::SEKI : TaxRule::NONE;
    // Territory scoring decides before the button does: area scoring with a button gets 7.0, but
    // territory scoring with one still gets 6.5.
    if (!hasKomi) result.komi = territory ? 6.5f : rules.hasButton ? 7.0f : 7.5f;
    return result;
  }
};

// Checks the range before the number is narrowed to float. 7.5 passes and 7.25 does not; a value
// of another type makes get throw, which parseJsonForm catches.
float komiOfJson(const nlohmann::json& value) {
  const auto komi = value.get<double>();
  if (komi < Rules::MIN_USER_KOMI || komi > Rules::MAX_USER_KOMI ||
      !Rules::komiIsIntOrHalfInt(static_cast<float>(komi))) {
    throw IOError("Komi value is not a half-integer or is too extreme");
  }
  return static_cast<float>(komi);
}

// Gives null for malformed JSON, a value of the wrong type, an unknown key or a bad komi alike, so
// the particular reason does not reach the caller.
std::optional<StatedRules> parseJsonForm(const std::string& text) {
  try {
    const nlohmann::json object = nlohmann::json::parse(text);
    StatedRules stated;
    for (const auto& [key, value] : object.items()) {
      if (key == "komi") {
        stated.rules.komi = komiOfJson(value);
      } else if (bool* flag = findFlag(stated.rules, key)) {
        *flag = value.get<bool>();
      } else {
        // The handicap bonus has to be a string even for zero: "0" is accepted, while the number 0
        // makes get throw.
        setWordOption(stated.rules, key, value.get<std::string>());
      }
    }
    stated.hasTax = object.contains("tax");
    stated.hasKomi = object.contains("komi");
    return stated;
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;
  } catch (const IOError&) {
    return std::nullopt;
  }
}

// Each function takes one piece off the front of the text, with the whitespace after it, or returns false.
class ShortFormReader {
 public:
  // Only a view is kept, so the text must outlive the reader. Skipping nothing still drops the
  // whitespace at the front.
  explicit ShortFormReader(std::string_view text) : rest_(text) { skip(0); }

  bool atEnd() const { return rest_.empty(); }

  // Takes a key and its value. After a failure the key may already be gone and the flags changed,
  // so the caller has to give up the parse.
  bool takeOption(StatedRules& stated) {
    Rules& rules = stated.rules;
    // Has to come before "ko", which is a prefix of it: "komi7.5" would otherwise lose its "ko"
    // and fail to find a ko rule in "mi7.5".
    if (take("komi")) return stated.hasKomi = takeKomi(rules.komi);
    if (take("ko")) return takeWord(KO_WORDS, rules.koRule);
    if (take("scoring") || take("score")) return takeWord(SCORING_WORDS, rules.scoringRule);
    if (take("tax")) return stated.hasTax = takeWord(TAX_WORDS, rules.taxRule);
    if (take("sui")) return takeWord(FLAG_WORDS, rules.multiStoneSuicideLegal);
    if (take("button")) return takeWord(FLAG_WORDS, rules.hasButton);
    if (take("whb")) return takeWord(BONUS_WORDS, rules.whiteHandicapBonusRule);
    if (take("fpok")) return takeWord(FLAG_WORDS, rules.friendlyPassOk);
    return false;
  }

 private:
  // The length must not exceed what is left. The callers pass the size of a piece they have just
  // found at the front.
  void skip(size_t length) {
    rest_.remove_prefix(length);
    while (!rest_.empty() && Global::isWhitespace(rest_.front())) rest_.remove_prefix(1);
  }

  // Consumes nothing when the piece is absent, which lets takeOption and takeWord try one
  // candidate after another. Case matters.
  bool take(std::string_view piece) {
    if (!rest_.starts_with(piece)) return false;
    skip(piece.size());
    return true;
  }

  template <typename Value, size_t N>
  bool takeWord(const Words<N>& words, Value& value) {
    // Backwards, so that "N-1" is tried before "N".
    for (size_t index = N; index-- > 0;) {
      if (take(words[index])) {
        value = static_cast<Value>(index);
        return true;
      }
    }
    return false;
  }

  bool takeKomi(float& komi) {
    // The number ends at a letter because the next option may follow directly, as in
    // "komi7.5taxNONE". Exponents and words such as "nan" therefore never reach the conversion.
    const auto end = std::ranges::find_if(rest_, [](char c) { return Global::isAlpha(c) || Global::isWhitespace(c); });
    const std::string number(rest_.begin(), end);
    skip(number.size());
    return Global::tryStringToFloat(number, komi) && std::abs(komi) <= MAX_SHORT_FORM_KOMI;
  }

  std::string_view rest_;
};

std::optional<StatedRules> parseShortForm(const std::string& text) {
  ShortFormReader reader(text);
  StatedRules stated;
  // The body runs at least once, so an empty text is refused instead of standing for the default
  // rules. An option may be repeated, and the last one counts.
  do {
    if (!reader.takeOption(stated)) return std::nullopt;
  } while (!reader.atEnd());
  return stated;
}

// With a komi given, the text may not state one.
std::optional<Rules> parseAnyForm(const std::string& text, std::optional<float> komi) {
  std::optional<Rules> rules = findNamedRules(text);
  if (!rules) {
    const std::optional<StatedRules> stated = text.starts_with('{') ? parseJsonForm(text) : parseShortForm(text);
    // Only a komi written out in the text clashes with a given one. A named set also carries a
    // komi, but that is simply replaced: "japanese" with 0.5 is accepted, "koSIMPLEkomi6.5" with
    // 0.5 is not.
    if (!stated || (komi && stated->hasKomi)) return std::nullopt;
    rules = stated->withDefaults();
  }
  if (komi) rules->komi = *komi;
  return rules;
}

Rules parseOrThrow(const std::string& text, std::optional<float> komi) {
  const std::optional<Rules> rules = parseAnyForm(text, komi);
  if (!rules) throw IOError("Could not parse rules: " + Global::quoteInput(text));
  return *rules;
}

// Writes the result only on success, which keeps the promise that the try functions leave their
// output alone.
bool tryParse(const std::string& text, std::optional<float> komi, Rules& result) {
  const std::optional<Rules> rules = parseAnyForm(text, komi);
  if (rules) result = *rules;
  return rules.has_value();
}

// The keys must stay the ones that findFlag and setWordOption know, or the JSON written here could
// not be read back.
nlohmann::json jsonWithoutKomi(const Rules& rules) {
  return {{"ko", Rules::writeKoRule(rules.koRule)},
          {"scoring", Rules::writeScoringRule(rules.scoringRule)},
          {"tax", Rules::writeTaxRule(rules.taxRule)},
          {"suicide", rules.multiStoneSuicideLegal},
          {"hasButton", rules.hasButton},
          {"whiteHandicapBonus", Rules::writeWhiteHandicapBonusRule(rules.whiteHandicapBonusRule)},
          {"friendlyPassOk", rules.friendlyPassOk}};
}

}  // namespace

// Fields not named here keep their defaults. The komi is thus 7.5, where the rule set named
// "japanese" has 6.5.
Rules Rules::getSimpleTerritory() {
  return {.koRule = KoRule::SIMPLE,
          .scoringRule = ScoringRule::TERRITORY,
          .taxRule = TaxRule::SEKI,
          .multiStoneSuicideLegal = false};
}

// Compares copies with the komi set to zero, so a field added to Rules takes part without a change
// here.
bool Rules::equalsIgnoringKomi(const Rules& other) const {
  const auto withoutKomi = [](Rules rules) {
    rules.komi = 0.0f;
    return rules;
  };
  return withoutKomi(*this) == withoutKomi(other);
}

bool Rules::gameResultWillBeInteger() const {
  // The button shifts the result by half a point, so it swaps the two cases: a komi of 7 gives
  // whole results without a button, 7.5 gives them with one.
  return (std::trunc(komi) == komi) != hasButton;
}

bool Rules::komiIsIntOrHalfInt(float komi) {
  // Doubling makes half-integers whole: 7.5 becomes 15, but 7.25 becomes 14.5. Infinity equals its
  // own truncation, so it has to be excluded separately.
  return std::isfinite(komi) && std::trunc(komi * 2.0) == komi * 2.0;
}

std::set<std::string> Rules::koRuleStrings() {
  return wordSet(KO_WORDS);
}
std::set<std::string> Rules::scoringRuleStrings() {
  return wordSet(SCORING_WORDS);
}
std::set<std::string> Rules::taxRuleStrings() {
  return wordSet(TAX_WORDS);
}
std::set<std::string> Rules::whiteHandicapBonusRuleStrings() {
  return wordSet(BONUS_WORDS);
}

KoRule Rules::parseKoRule(const std::string& text) {
  return parseWord<KoRule>(KO_WORDS, text, "Rules::parseKoRule: Invalid ko rule: ");
}

ScoringRule Rules::parseScoringRule(const std::string& text) {
  return parseWord<ScoringRule>(SCORING_WORDS, text, "Rules::parseScoringRule: Invalid scoring rule: ");
}

TaxRule Rules::parseTaxRule(const std::string& text) {
  return parseWord<TaxRule>(TAX_WORDS, text, "Rules::parseTaxRule: Invalid tax rule: ");
}

WhiteHandicapBonusRule Rules::parseWhiteHandicapBonusRule(const std::string& text) {
  return parseWord<WhiteHandicapBonusRule>(BONUS_WORDS, text,
                                           "Rules::parseWhiteHandicapBonusRule: Invalid whiteHandicapBonus rule: ");
}

std::string Rules::writeKoRule(KoRule rule) {
  return writeWord(KO_WORDS, rule);
}
std::string Rules::writeScoringRule(ScoringRule rule) {
  return writeWord(SCORING_WORDS, rule);
}
std::string Rules::writeTaxRule(TaxRule rule) {
  return writeWord(TAX_WORDS, rule);
}
std::string Rules::writeWhiteHandicapBonusRule(WhiteHandicapBonusRule rule) {
  return writeWord(BONUS_WORDS, rule);
}

Rules Rules::parseRules(const std::string& text) {
  return parseOrThrow(text, std::nullopt);
}

Rules Rules::parseRulesWithoutKomi(const std::string& text, float komi) {
  return parseOrThrow(text, komi);
}

bool Rules::tryParseRules(const std::string& text, Rules& rules) {
  return tryParse(text, std::nullopt, rules);
}

bool Rules::tryParseRulesWithoutKomi(const std::string& text, Rules& rules, float komi) {
  return tryParse(text, komi, rules);
}

// The value may be in any case, but the key must match exactly. No defaults are applied again: a
// change of scoring to TERRITORY leaves the old tax and komi in place.
Rules Rules::updateRules(const std::string& key, const std::string& value, const Rules& oldRules) {
  const std::string option = Global::trim(key);
  const std::string word = Global::trim(Global::toUpper(value));
  Rules rules = oldRules;
  if (bool* flag = findFlag(rules, option)) {
    *flag = Global::stringToBool(word);
  } else {
    setWordOption(rules, option, word);
  }
  return rules;
}

std::string Rules::toString() const {
  return toStringNoKomi() + "komi" + Global::floatToString(komi);
}

// Ko, scoring, tax and suicide are written every time, the tax because its default on reading
// depends on the scoring. The other three appear only when they differ from the defaults in Rules,
// which the parser fills in again; changing those defaults would change what older texts mean.
std::string Rules::toStringNoKomi() const {
  std::string text =
      "ko" + writeKoRule(koRule) + "score" + writeScoringRule(scoringRule) + "tax" + writeTaxRule(taxRule);
  text += multiStoneSuicideLegal ? "sui1" : "sui0";
  if (hasButton) text += "button1";
  if (whiteHandicapBonusRule != WhiteHandicapBonusRule::ZERO) {
    text += "whb" + writeWhiteHandicapBonusRule(whiteHandicapBonusRule);
  }
  if (friendlyPassOk) text += "fpok1";
  return text;
}

std::string Rules::toNiceStringNoKomi() const {
  // Each name must be one that findNamedRules knows once in lower case, or parseRules would throw.
  // Sets that are not listed, such as the one with a button, come out in the short form.
  for (const char* name : {"TrompTaylor", "Japanese", "Chinese", "Chinese-OGS", "AGA", "StoneScoring", "NewZealand"}) {
    if (equalsIgnoringKomi(parseRules(name))) return name;
  }
  return toStringNoKomi();
}

std::string Rules::toJson() const {
  nlohmann::json object = jsonWithoutKomi(*this);
  object["komi"] = komi;
  return object.dump();
}

std::string Rules::toJsonNoKomi() const {
  return jsonWithoutKomi(*this).dump();
}

std::string Rules::toJsonNoKomiOmitDefaults() const {
  nlohmann::json object = jsonWithoutKomi(*this);
  const nlohmann::json defaults = jsonWithoutKomi(Rules());
  // Only these three may be dropped. The other options stay even at their default values, so that
  // a reader sees them spelled out.
  for (const char* key : {"hasButton", "whiteHandicapBonus", "friendlyPassOk"}) {
    if (object[key] == defaults[key]) object.erase(key);
  }
  return object.dump();
}

std::ostream& operator<<(std::ostream& out, const Rules& rules) {
  return out << rules.toString();
}
