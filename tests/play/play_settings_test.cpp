/*
 * PlaySettings are loaded from config text by the match loader and the self-play loader, and the
 * tests compare their defaults, the handling of an older key name and the error reported first.
 * The self-play tests start from one complete set of keys and override only what a case needs.
 * Checking the unused keys afterwards shows which names the loader really read.
 */
#include "play/play_settings.h"

#include <gmock/gmock.h>

#include "core/config_parser.h"
#include "support/errors.h"

namespace {

using testing::ElementsAre;
using testing::StartsWith;

// Overrides are applied last and so replace the base values. An override with nothing after the
// equals sign takes the key away, which is how the error cases below produce a missing key.
ConfigParser selfplayConfig(const std::string& overrides = "") {
  ConfigParser cfg(ConfigParser::parseCommaSeparated(
      "initGamesWithPolicy=true, compensateAfterPolicyInitProb=0.2, forkSidePositionProb=0.02, earlyForkGameProb=0.04,"
      "earlyForkGameExpectedMoveProp=0.025, forkGameProb=0.01, forkGameMinChoices=3, earlyForkGameMaxChoices=12,"
      "forkGameMaxChoices=36, cheapSearchProb=0.75, cheapSearchVisits=100, cheapSearchTargetWeight=0.25,"
      "reduceVisits=true, reduceVisitsThreshold=0.9, reduceVisitsThresholdLookback=3, reducedVisitsMin=50,"
      "reducedVisitsWeight=0.125, policySurpriseDataWeight=0.5, valueSurpriseDataWeight=0.5,"
      "handicapAsymmetricPlayoutProb=0.5, normalAsymmetricPlayoutProb=0.01, maxAsymmetricRatio=8,"
      "minAsymmetricCompensateKomiProb=0.4"));
  cfg.overrideKeys(ConfigParser::parseCommaSeparated(overrides));
  return cfg;
}

TEST(PlaySettings, TheTwoLoadersHaveDefaultsOfTheirOwn) {
  const PlaySettings match = PlaySettings::loadForMatch(ConfigParser(
      ConfigParser::parseCommaSeparated("allowResignation=true,resignThreshold=-0.9,resignConsecTurns=3")));
  EXPECT_TRUE(match.allowResignation);
  EXPECT_EQ(match.resignThreshold, -0.9);
  EXPECT_EQ(match.resignConsecTurns, 3.0);
  EXPECT_EQ(match.compensateKomiVisits, 100);
  EXPECT_FALSE(match.forSelfPlay);

  const ConfigParser cfg = selfplayConfig();
  const PlaySettings selfplay = PlaySettings::loadForSelfplay(cfg);
  // A base key that the loader did not read would be listed here.
  EXPECT_THAT(cfg.unusedKeys(), ElementsAre());
  EXPECT_TRUE(selfplay.forSelfPlay);
  // This key is not in the base text, so 0.04 is the loader's own default. The komi visits below
  // likewise default to 20, against 100 for a match.
  EXPECT_EQ(selfplay.policyInitAreaProp, 0.04);
  EXPECT_EQ(selfplay.compensateKomiVisits, 20);
  EXPECT_EQ(selfplay.estimateLeadVisits, 6);
  // The base text gives this value only under the older name, forkSidePositionProb.
  EXPECT_EQ(selfplay.sidePositionProb, 0.02);
  EXPECT_EQ(selfplay.cheapSearchTargetWeight, 0.25f);
  EXPECT_EQ(selfplay.forkGameMaxChoices, 36);
}

TEST(PlaySettings, TheOlderSidePositionKeyYieldsToTheNewer) {
  const ConfigParser cfg = selfplayConfig("sidePositionProb=0.05");
  EXPECT_EQ(PlaySettings::loadForSelfplay(cfg).sidePositionProb, 0.05);
  EXPECT_THAT(cfg.unusedKeys(), ElementsAre("forkSidePositionProb"));
}

TEST(PlaySettings, ReportsTheFirstBadKey) {
  // Each case pairs an override with the start of its message. The second one breaks two keys, and
  // the out-of-range value is reported ahead of the missing reduceVisits. In the last, 0.6 and the
  // base value 0.5 add up to 1.1, which only a check across both fields can catch.
  const std::pair<const char*, const char*> cases[] = {
      {"forkSidePositionProb=", "Could not find key 'sidePositionProb'"},
      {"earlyForkGameProb=0.6,reduceVisits=", "Key 'earlyForkGameProb' must be in the range 0 to 0.5"},
      {"reduceVisitsThreshold=1", "Key 'reduceVisitsThreshold' must be in the range 0 to 0.999999"},
      {"cheapSearchVisits=2.5", "Could not parse '2.5' as int for key 'cheapSearchVisits'"},
      {"policySurpriseDataWeight=0.6", "policySurpriseDataWeight + valueSurpriseDataWeight > 1.0"},
  };
  for (const auto& [overrides, message] : cases) {
    // Built outside the lambda, so that only errors from the loader itself are caught.
    const ConfigParser cfg = selfplayConfig(overrides);
    EXPECT_THAT(errorOf([&] { PlaySettings::loadForSelfplay(cfg); }), StartsWith(message));
  }
}

}  // namespace
