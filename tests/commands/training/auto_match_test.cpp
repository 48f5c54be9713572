/*
 * Checks how match results are gathered from a directory and how the next pairing is chosen from
 * them. The fixture writes result lines into a temporary directory, builds the state from a list
 * of bot names, and gives it a loader that makes an evaluator without a neural net and notes the
 * file name. The tests then draw pairings and look at the bot in focus, the colors and the
 * lifetime of the networks.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "commands/training/auto_match_state.h"
#include "commands/training/match_results.h"
#include "core/config_parser.h"
#include "core/logger.h"
#include "nn/nn_evaluator.h"
#include "support/errors.h"
#include "support/files.h"

namespace {

using testing::ElementsAre;
using testing::FieldsAre;

TEST(MatchResults, CountsWhatEveryRunWroteAndSkipsTheRest) {
  const TempDir dir;
  MatchResultsFile file(dir.path());
  file.write("a", "a", "b", P_BLACK);
  file.write("a", "b", "a", P_WHITE);
  file.write("b", "a", "b", C_EMPTY);
  // Only the first line counts: a space before it, a trailing comma and a carriage return do no
  // harm. The others are dropped for a winner of 2, a fifth field, an unknown bot, a space before
  // the second field or a missing winner.
  dir.write("earlier.results.csv", " b,b,a,0,\r\n\na,a,b,2\na,a,b,0,0\na,a,c,0\nc,a,b,0\na, a,b,0\na,a,b,");
  // Neither of these two files counts: the first lacks the full ending, and a directory that has
  // the ending is not searched.
  dir.write("other.csv", "a,a,b,0\n");
  dir.write("nested.results.csv/inner.results.csv", "a,a,b,0\n");

  const MatchResults results = MatchResults::read(dir.path(), {"a", "b"});
  EXPECT_THAT(results.numGames, ElementsAre(4, 4));
  EXPECT_THAT(results.numFocus, ElementsAre(2, 2));
  // Black picks the row and White the column. With "a" as Black, a win and a draw give 1.5 to 0.5;
  // with "b" as Black, one win for each side gives 1 to 1.
  EXPECT_THAT(results.winMatrix, ElementsAre(FieldsAre(0, 0), FieldsAre(1.5, 0.5), FieldsAre(1, 1), FieldsAre(0, 0)));
}

class AutoMatchStateTest : public testing::Test {
 protected:
  // Each bot's model file is the first letter of its name.
  AutoMatchState makeState(const std::vector<std::string>& names, int matchRepFactor = 1) {
    TournamentBots bots;
    for (const std::string& name : names) {
      bots.specs.push_back({.botName = name});
      bots.nnModelFiles.push_back(name.substr(0, 1));
    }
    const ConfigParser cfg(ConfigParser::KeyValues{
        {"numGamesTotal", "1"}, {"logGamesEvery", "1"}, {"matchRepFactor", std::to_string(matchRepFactor)}});
    return AutoMatchState(cfg, dir.path(), bots, [this](const std::string& file) {
      loaded.insert(file);
      return std::make_unique<NNEvaluator>(
          NNEvaluatorOptions{.modelFileName = file, .nnCacheSizePowerOfTwo = -1, .debugSkipNeuralNet = true});
    });
  }

  void addResults(const std::string& line, int count) {
    std::string lines;
    for (int i = 0; i < count; i++) lines += line + "\n";
    // The line is also the file name, so a second call with the same line would replace the first
    // file, not add to it.
    dir.write(line + ".results.csv", lines);
  }

  TempDir dir;
  Logger logger;
  // A multiset, so that loading one file twice shows as two entries.
  std::multiset<std::string> loaded;
};

TEST_F(AutoMatchStateTest, PlansForTheLeastPlayedBotAgainstItsEqual) {
  // "new" is as strong as "peer", and "weak" is several thousand points below both.
  addResults("peer,new,peer,=", 200);
  // Winner 0 is Black, so "peer" beats "middle" every time and "middle" loses to "weak" only once
  // in 20001 games. "new" has just 200 games, the fewest of the four, and must be in focus in each
  // pairing.
  addResults("peer,peer,middle,0", 20000);
  addResults("weak,middle,weak,0", 20000);
  addResults("weak,middle,weak,1", 1);
  AutoMatchState state = makeState({"weak", "new", "middle", "peer"}, 10);

  int numAgainstPeer = 0;
  int numAsBlack = 0;
  for (int i = 0; i < 100; i++) {
    const AutoMatchPairing pairing = state.getNextPairing(logger);
    EXPECT_EQ(pairing.focusIdx, 1);
    const bool asBlack = pairing.blackIdx == 1;
    // Whichever color "new" has, that side must get the network of its own model file.
    EXPECT_EQ((asBlack ? pairing.blackNet : pairing.whiteNet)->getModelFileName(), "n");
    numAsBlack += asBlack;
    numAgainstPeer += (asBlack ? pairing.whiteIdx : pairing.blackIdx) == 3;
  }
  EXPECT_GE(numAgainstPeer, 80);
  EXPECT_THAT(numAsBlack, testing::AllOf(testing::Gt(15), testing::Lt(85)));
}

TEST_F(AutoMatchStateTest, KeepsANetworkLoadedForAsLongAsGamesNeedIt) {
  AutoMatchState state = makeState({"x1", "x2"});
  std::weak_ptr<NNEvaluator> net;
  int numFocusOnFirst = 0;
  for (int i = 0; i < 10; i++) {
    // The pairing of the previous round is gone by now, so from the second round on only the state
    // can be keeping the network alive.
    EXPECT_EQ(net.expired(), i == 0);
    const AutoMatchPairing pairing = state.getNextPairing(logger);
    EXPECT_EQ(pairing.blackNet, pairing.whiteNet);
    net = pairing.blackNet;
    numFocusOnFirst += pairing.focusIdx == 0;
  }
  EXPECT_EQ(numFocusOnFirst, 5);
  // Ten games, five with each bot in focus, use up what the state had planned. It lets the network
  // go, and the next request has to load "x" again.
  EXPECT_TRUE(net.expired());
  EXPECT_THAT(loaded, ElementsAre("x"));

  state.getNextPairing(logger);
  EXPECT_THAT(loaded, ElementsAre("x", "x"));
}

TEST_F(AutoMatchStateTest, RefusesBotsThatCannotBeRated) {
  // Names are fields of comma-separated result lines, so a comma would split one, and the results
  // of two bots of the same name could not be told apart.
  EXPECT_EQ(errorOf([&] { makeState({"a", "b,c"}); }), "Bot names for matchauto cannot contain a comma: b,c");
  EXPECT_EQ(errorOf([&] { makeState({"a", "b", "a"}); }), "Bot names for matchauto must all be different: a");
  EXPECT_EQ(errorOf([&] { makeState({"a"}).getNextPairing(logger); }), "Negative relative probabilities for matchauto");
}

}  // namespace
