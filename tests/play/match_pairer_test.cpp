/*
 * A MatchPairer is asked for games until it has none left, and the resulting list is compared with
 * the pairs, colours and repetitions expected. Each game is written as two letters, Black's first.
 * The bots and the exclusion flags both come from one string of names, and the remaining settings
 * come from config text.
 */
#include "play/match_pairer.h"

#include <gmock/gmock.h>

#include "play/game_fixtures.h"
#include "support/captured_log.h"
#include "support/errors.h"

namespace {

using testing::AnyOf;
using testing::ElementsAre;
using testing::EndsWith;

class MatchPairerTest : public testing::Test {
 protected:
  // Each bot is named by a letter, and each game by Black's and White's. A capital marks an excluded bot.
  std::vector<std::string> pairAll(const std::string& names, const std::string& keys,
                                   MatchPairer::Mode mode = MatchPairer::Mode::MATCH) {
    std::vector<BotSpec> bots;
    std::vector<bool> excluded;
    for (char name : names) {
      bots.push_back({.botName = {name}});
      // Capitals sort before 'a' in ASCII. The flags share their index with bots.
      excluded.push_back(name < 'a');
    }
    // Semicolons separate the keys because a value such as secondaryBots contains commas itself.
    MatchPairer pairer(gameConfig("logGamesEvery=5;" + keys), bots, mode, excluded);
    std::vector<std::string> games;
    // The loop ends only on an empty result, so the keys passed in must limit the number of games.
    while (const std::optional<Matchup> matchup = pairer.getMatchup(log)) {
      // The index counts excluded bots too, so it points into the full list of names.
      EXPECT_EQ(names[matchup->black.botIdx], matchup->black.botName[0]);
      games.push_back(matchup->black.botName + matchup->white.botName);
    }
    return games;
  }

  CapturedLog log;
};

TEST_F(MatchPairerTest, EveryRoundPlaysEachAllowedPairWithBothColours) {
  // C is excluded, and b and d are both secondary, so they don't meet. That leaves five pairs, or
  // ten games a round with both colours. The index 4096 matches no bot and changes nothing.
  const std::vector<std::string> games = pairAll("abCde", "numGamesTotal=20;secondaryBots=1,3,4096");
  ASSERT_EQ(games.size(), 20u);
  for (std::span<const std::string> round : {std::span(games).first(10), std::span(games).last(10)}) {
    EXPECT_THAT(std::vector(round.begin(), round.end()),
                testing::UnorderedElementsAre("ab", "ba", "ad", "da", "ae", "ea", "be", "eb", "de", "ed"));
  }
  EXPECT_EQ(log.text(), ": Started 5 games\n: Started 10 games\n: Started 15 games\n: Started 20 games\n");
}

TEST_F(MatchPairerTest, RepetitionsAlternateColoursUnlessOneBotHasPriority) {
  EXPECT_THAT(pairAll("ab", "numGamesTotal=6;matchRepFactor=3"),
              AnyOf(ElementsAre("ab", "ba", "ab", "ba", "ab", "ba"), ElementsAre("ba", "ab", "ba", "ab", "ba", "ab")));
  // Priority gives b Black in each match game, but gating still plays both colours.
  EXPECT_THAT(pairAll("ab", "numGamesTotal=3;blackPriority1=1"), ElementsAre("ba", "ba", "ba"));
  EXPECT_THAT(pairAll("ab", "numGamesPerGating=2;blackPriority1=1", MatchPairer::Mode::GATEKEEPER),
              testing::UnorderedElementsAre("ab", "ba"));
}

TEST_F(MatchPairerTest, OnlyALoneIncludedBotPlaysItself) {
  EXPECT_THAT(pairAll("a", "numGamesTotal=2"), ElementsAre("aa", "aa"));
  EXPECT_THAT(errorOf([&] { pairAll("A", "numGamesTotal=2"); }), EndsWith(": no matchups generated"));
  // One included bot remains here, yet it doesn't play itself because the list holds another bot.
  EXPECT_THAT(errorOf([&] { pairAll("aB", "numGamesTotal=2"); }), EndsWith(": no matchups generated"));
  EXPECT_THAT(errorOf([&] { pairAll("", "numGamesTotal=2"); }), EndsWith(": no bots to match up"));
}

}  // namespace
