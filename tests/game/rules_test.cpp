/*
 * Checks how rule sets pass between text, JSON and the Rules struct. Known inputs are parsed and
 * compared with the short form that toString writes, combinations of options are written and
 * parsed again, and malformed texts must raise an IOError that quotes them.
 */
#include "game/rules.h"

#include <gtest/gtest.h>

#include "support/errors.h"

TEST(Rules, ParsesEachFormWithItsDefaults) {
  struct Case {
    const char* text;
    const char* shortForm;
    // Null stands for a rule set without a special name, for which toNiceStringNoKomi must return
    // the same as toStringNoKomi.
    const char* niceName = nullptr;
  };
  // Case, outer whitespace and the separator inside a name don't matter. A text without komi gets
  // one that follows from its other options: 7.5 for area scoring, 7 with a button, 6.5 for
  // territory. Territory scoring also turns the tax to SEKI unless the text names a tax, as the
  // last case does.
  constexpr Case CASES[] = {
      {" KOREAN\n", "koSIMPLEscoreTERRITORYtaxSEKIsui0komi6.5", "Japanese"},
      {"chinese", "koSIMPLEscoreAREAtaxNONEsui0whbNfpok1komi7.5", "Chinese"},
      {"chinese_kgs", "koPOSITIONALscoreAREAtaxNONEsui0whbNfpok1komi7.5", "Chinese-OGS"},
      {"ancient area", "koSIMPLEscoreAREAtaxALLsui0fpok1komi7.5", "StoneScoring"},
      {"ancient-territory", "koSIMPLEscoreTERRITORYtaxALLsui0komi6.5"},
      {"aga-button", "koSITUATIONALscoreAREAtaxNONEsui0button1whbN-1fpok1komi7"},
      {"french", "koSITUATIONALscoreAREAtaxNONEsui0whbN-1fpok1komi7.5", "AGA"},
      {"nz", "koSITUATIONALscoreAREAtaxNONEsui1fpok1komi7.5", "NewZealand"},
      {"Tromp Taylor", "koPOSITIONALscoreAREAtaxNONEsui1komi7.5", "TrompTaylor"},
      {"ing", "koPOSITIONALscoreAREAtaxNONEsui1fpok1komi7.5"},
      {"koSPIGHT scoring TERRITORY", "koSPIGHTscoreTERRITORYtaxSEKIsui1komi6.5"},
      {"button1", "koPOSITIONALscoreAREAtaxNONEsui1button1komi7"},
      {"komi-7.3taxALL", "koPOSITIONALscoreAREAtaxALLsui1komi-7.3"},
      {"{}", "koPOSITIONALscoreAREAtaxNONEsui1komi7.5", "TrompTaylor"},
      {R"({"score":"TERRITORY","tax":"NONE","komi":-150})", "koPOSITIONALscoreTERRITORYtaxNONEsui1komi-150"},
  };
  for (const Case& known : CASES) {
    const Rules rules = Rules::parseRules(known.text);
    EXPECT_EQ(rules.toString(), known.shortForm);
    EXPECT_EQ(rules.toNiceStringNoKomi(), known.niceName != nullptr ? known.niceName : rules.toStringNoKomi());
  }
}

TEST(Rules, ReadsBackWhatItWrites) {
  for (int ko = 0; ko < 4; ko++) {
    for (int scoring = 0; scoring < 2; scoring++) {
      for (int tax = 0; tax < 3; tax++) {
        for (int bonus = 0; bonus < 3; bonus++) {
          for (int flags = 0; flags < 8; flags++) {
            // The three low bits of flags drive the booleans, so flags = 5 means suicide and
            // friendly pass on, button off.
            Rules rules{.koRule = static_cast<KoRule>(ko),
                        .scoringRule = static_cast<ScoringRule>(scoring),
                        .taxRule = static_cast<TaxRule>(tax),
                        .multiStoneSuicideLegal = (flags & 1) != 0,
                        .hasButton = (flags & 2) != 0,
                        .whiteHandicapBonusRule = static_cast<WhiteHandicapBonusRule>(bonus),
                        .friendlyPassOk = (flags & 4) != 0,
                        .komi = 0.5f};
            ASSERT_EQ(Rules::parseRules(rules.toJson()), rules) << rules.toJson();
            // Komi runs from -150 to 150 in steps of 0.5. Halves are exact in a float, so plain
            // equality holds after the trip through text.
            for (int halves = -300; halves <= 300; halves++) {
              rules.komi = static_cast<float>(halves) / 2.0f;
              ASSERT_EQ(Rules::parseRules(rules.toString()), rules) << rules.toString();
            }
          }
        }
      }
    }
  }
  EXPECT_EQ(Rules::writeTaxRule(static_cast<TaxRule>(3)), "UNKNOWN");
  EXPECT_EQ(Rules::writeKoRule(static_cast<KoRule>(-1)), "UNKNOWN");
}

TEST(Rules, ReportsEveryBadTextTheSameWay) {
  const std::string deep = R"({"ko":)" + std::string(100000, '[') + std::string(100000, ']') + "}";
  // Text and JSON differ in what they accept: komi-7.3 is fine as text, but 7.3 is refused in
  // JSON, and a space before a brace is refused although a name may have one.
  for (const std::string text :
       {"", "kosimple", "ko", "sui2", "komi", "komi200000", "komi1e2", " {}", "{", R"({"ko":1})", R"({"Ko":"SIMPLE"})",
        R"({"suicide":"true"})", R"({"komi":7.3})", R"({"komi":200})", R"({"komi":1e300})", R"({"komi":true})"}) {
    EXPECT_EQ(errorOf<IOError>([&] { Rules::parseRules(text); }), "Could not parse rules: " + text);
  }
  // The message keeps the first 100 bytes, 6 before the brackets and 94 of them, then gives the
  // full length: 6 + 200000 + 1 = 200007.
  EXPECT_EQ(errorOf<IOError>([&] { Rules::parseRules(deep); }),
            R"(Could not parse rules: {"ko":)" + std::string(94, '[') + "\u2026 (200007 bytes)");
}

TEST(Rules, TakesKomiFromTheCallerWhenAskedTo) {
  Rules rules = Rules::parseRulesWithoutKomi("japanese", 0.5f);
  // A text that states its own komi is refused here, and the failed call must leave rules as they
  // were.
  for (const char* text : {"sui1komi7", R"({"komi":7})"})
    EXPECT_FALSE(Rules::tryParseRulesWithoutKomi(text, rules, 3.0f));
  EXPECT_EQ(rules.toString(), "koSIMPLEscoreTERRITORYtaxSEKIsui0komi0.5");
}

TEST(Rules, WritesJsonWithSortedKeys) {
  const Rules rules{.hasButton = true, .komi = 7.0f};
  EXPECT_EQ(rules.toJson(), R"({"friendlyPassOk":false,"hasButton":true,"ko":"POSITIONAL","komi":7.0,"scoring":"AREA",)"
                            R"("suicide":true,"tax":"NONE","whiteHandicapBonus":"0"})");
  // Komi is left out, and so are friendlyPassOk and whiteHandicapBonus at their defaults. The ko,
  // scoring, suicide and tax rules are written even at theirs.
  EXPECT_EQ(rules.toJsonNoKomiOmitDefaults(),
            R"({"hasButton":true,"ko":"POSITIONAL","scoring":"AREA","suicide":true,"tax":"NONE"})");
}

TEST(Rules, UpdatesOneOption) {
  // One option changes and the others stay: tax remains NONE here, whereas parsing a text with
  // territory scoring makes it SEKI.
  EXPECT_EQ(Rules::updateRules(" scoring ", "territory ", Rules()), Rules{.scoringRule = ScoringRule::TERRITORY});
  EXPECT_EQ(Rules::updateRules("suicide", "False", Rules()), Rules{.multiStoneSuicideLegal = false});
  const auto errorOfUpdate = [](const char* key, const char* value) {
    return errorOf<IOError>([&] { Rules::updateRules(key, value, Rules()); });
  };
  EXPECT_EQ(errorOfUpdate("komi", "7"), "Unknown rules option: komi");
  // Values are upper-cased before they are parsed, so the message shows YES for yes.
  EXPECT_EQ(errorOfUpdate("hasButton", "yes"), "could not parse bool: YES");
  EXPECT_EQ(errorOfUpdate("ko", "super"), "Rules::parseKoRule: Invalid ko rule: SUPER");
}
