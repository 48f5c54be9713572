/*
 * Checks the starts that a GameInitializer draws: board, rules, komi, handicap, forks and stored
 * positions. Since the draws are random, many cases make a long seeded series with drawGames,
 * reduce it with valuesOf to the set of values that occurred, and compare that with the exact set
 * allowed. This catches both a value that is missing and one that should not occur. Cases with a
 * given fork or sample look at the first start only. The last case tests the weighting of stored
 * positions by itself.
 */
#include "play/game_initializer.h"

#include <gmock/gmock.h>

#include <climits>
#include <cmath>
#include <set>

#include "core/digest.h"
#include "play/game_fixtures.h"
#include "search/search_params.h"
#include "support/captured_log.h"
#include "support/errors.h"
#include "support/files.h"

namespace {

using testing::AllOf;
using testing::DoubleNear;
using testing::ElementsAre;
using testing::Ge;
using testing::HasSubstr;
using testing::Le;
using testing::Pair;
using testing::StartsWith;

// An allowed value that fails to turn up breaks a test, so this must stay large against the
// smallest chance among the cases. The fixed seed makes the outcome repeatable.
constexpr int NUM_DRAWS = 400;

class GameInitializerTest : public testing::Test {
 protected:
  std::vector<GameStart> drawGames(const std::string& changes, const GameOrigin& origin = {}) {
    // Construction and draws both happen in this method, so errorOf around a call catches a
    // refusal from either. Each call starts again from the same seed, and a test must change
    // `settings` before calling.
    GameInitializer gameInit(gameConfig(changes), log, "seed");
    std::vector<GameStart> starts;
    starts.reserve(NUM_DRAWS);
    for (int i = 0; i < NUM_DRAWS; i++) starts.push_back(gameInit.createGame(settings, origin));
    return starts;
  }

  // The values that `property` takes among the games.
  template <typename Property>
  auto valuesOf(const std::string& changes, Property property) {
    // The set drops repeats and sorts, so expectations list distinct values in ascending order.
    std::set<std::invoke_result_t<Property, const GameStart&>> values;
    for (const GameStart& start : drawGames(changes)) values.insert(property(start));
    return values;
  }

  CapturedLog log;
  PlaySettings settings;
  const TempDir dir;
};

TEST_F(GameInitializerTest, RefusesContradictoryConfigurations) {
  // Each row is laid over the values of gameConfig. That is why komiAuto=true alone clashes with
  // the komiMean given there, and why two board sizes clash with its single weight. The last row
  // is refused only in createGame, because drawGames passes no search parameters.
  const std::pair<const char*, const char*> cases[] = {
      {"komiMean=", "Must specify either komiMean=<komi value> or komiAuto=True in config"},
      {"komiMean=;komiAuto=false", "Must specify either komiMean=<komi value> or komiAuto=True in config"},
      {"komiAuto=true", "Must specify only one of komiMean=<komi value> or komiAuto=True in config"},
      {"scoringRules=TERRITORY;hasButtons=false,true", "If scoringRules does not include AREA, hasButtons must be"},
      {"bSizes=9,19", "bSizes and bSizeRelProbs must have same number of values in "},
      {"hintPosesDir=hints", "Could not find key 'hintPosesProb'"},
      {"drawRandRadius=0.1", "GameInitializer::createGame called in a mode that doesn't support specifying"},
  };
  for (const auto& row : cases) EXPECT_THAT(errorOf([&] { drawGames(row.first); }), StartsWith(row.second));
}

TEST_F(GameInitializerTest, DrawsEveryAllowedSizeAndRuleAndNoOther) {
  const auto size = [](const GameStart& s) { return std::pair(s.position.board.x_size, s.position.board.y_size); };
  const std::string sizes = "bSizes=5,7,9;bSizeRelProbs=1,2,0";
  EXPECT_THAT(valuesOf(sizes, size), ElementsAre(Pair(5, 5), Pair(7, 7)));
  EXPECT_THAT(valuesOf(sizes + ";allowRectangleProb=0.5", size),
              ElementsAre(Pair(5, 5), Pair(5, 7), Pair(7, 5), Pair(7, 7)));
  const GameInitializer squares(gameConfig(sizes), log);
  // Size 9 is allowed because it is listed, yet its weight of 0 keeps it from being drawn and from
  // counting as the largest side. A 5 x 7 board is refused because this configuration does not set
  // allowRectangleProb.
  EXPECT_TRUE(squares.isAllowedBSize(9, 9));
  EXPECT_FALSE(squares.isAllowedBSize(5, 7));
  EXPECT_EQ(squares.getLargestBoardSide(), 7);

  // The button goes with area scoring, so hasButtons=true leaves the territory games without one
  // instead of being refused.
  EXPECT_THAT(valuesOf("scoringRules=AREA,TERRITORY;hasButtons=true;koRules=SIMPLE;taxRules=SEKI,ALL",
                       [](const GameStart& s) { return s.position.hist.rules.toStringNoKomi(); }),
              ElementsAre("koSIMPLEscoreAREAtaxALLsui1button1", "koSIMPLEscoreAREAtaxSEKIsui1button1",
                          "koSIMPLEscoreTERRITORYtaxALLsui1", "koSIMPLEscoreTERRITORYtaxSEKIsui1"));
}

TEST_F(GameInitializerTest, HandicapAndKomiFollowTheBoardSize) {
  const auto extraBlack = [](const GameStart& s) { return s.extraBlackAndKomi.extraBlack; };
  // The upper limit grows with the board: none at 10, two at 15, five at 19. Zero appears at 15
  // only because half of those games have no handicap.
  EXPECT_THAT(valuesOf("handicapProb=1;bSizes=10", extraBlack), ElementsAre(0));
  EXPECT_THAT(valuesOf("handicapProb=0.5;bSizes=15", extraBlack), ElementsAre(0, 1, 2));
  EXPECT_THAT(valuesOf("handicapProb=1;bSizes=19", extraBlack), ElementsAre(1, 2, 3, 4, 5));
  // A fixed number overrides the limit by size: the board here is 5 x 5, smaller than the 10 x 10
  // that got none.
  EXPECT_THAT(valuesOf("handicapProb=1;numExtraBlackFixed=3", extraBlack), ElementsAre(3));

  const auto komi = [](const GameStart& s) { return s.position.hist.rules.komi; };
  EXPECT_THAT(valuesOf("", komi), ElementsAre(7.5f));
  // 7.25 lies midway between two half points, and both neighbours must occur.
  EXPECT_THAT(valuesOf("komiMean=7.25", komi), ElementsAre(7.0f, 7.5f));
  // Three deviations of 0.63 on a board 5/19 as wide stay within half a point.
  EXPECT_THAT(valuesOf("komiStdev=0.63", komi), ElementsAre(7.0f, 7.5f, 8.0f));
}

TEST_F(GameInitializerTest, AutomaticKomiAndAsymmetricGamesAskForCompensation) {
  settings.handicapAsymmetricPlayoutProb = 1.0;
  // A ratio of 8 is three doublings, since 2 * 2 * 2 = 8, hence the bound of 3.0 on the advantage
  // below.
  settings.maxAsymmetricRatio = 8.0;
  settings.minAsymmetricCompensateKomiProb = 1.0;
  for (const GameStart& start : drawGames("komiMean=;komiAuto=true;handicapProb=0.5;numExtraBlackFixed=2")) {
    const bool isHandicap = start.extraBlackAndKomi.extraBlack > 0;
    // Exactly one of the two kinds of compensation is asked for: on the actual position with a
    // handicap, on the empty board without one.
    EXPECT_EQ(start.extraBlackAndKomi.compensateKomi, isHandicap);
    EXPECT_EQ(start.extraBlackAndKomi.compensateKomiForEmptyBoard, !isHandicap);
    // Only the handicap probability was raised, so the other games favour nobody and their
    // advantage must be exactly 0.
    EXPECT_EQ(start.gameProps.playoutDoublingAdvantagePla, isHandicap ? P_WHITE : C_EMPTY);
    EXPECT_THAT(start.gameProps.playoutDoublingAdvantage, AllOf(Ge(0.0), Le(isHandicap ? 3.0 : 0.0)));
  }
}

TEST_F(GameInitializerTest, SelfplayVariesTheUtilitiesWithinTheirRanges) {
  GameInitializer gameInit(gameConfig("noResultStdev=1;drawRandRadius=0.25"), log, "seed");
  std::set<double> noResults;
  std::set<double> draws;
  for (int i = 0; i < NUM_DRAWS; i++) {
    // createGame writes its draws into the parameters and varies the draw value around the one it
    // is given. Reusing one object would let the values wander from game to game.
    SearchParams params{.drawEquivalentWinsForWhite = 0.9};
    gameInit.createGame(settings, {}, params);
    noResults.insert(params.noResultUtilityForWhite);
    draws.insert(params.drawEquivalentWinsForWhite);
  }
  // The extremes must fall between 0.9 and 1.0 in size, so the range is nearly filled but does not
  // pass 1 on either side.
  EXPECT_THAT(std::pair(*noResults.begin(), *noResults.rbegin()),
              Pair(DoubleNear(-0.95, 0.05), DoubleNear(0.95, 0.05)));
  // The low end is 0.9 - 0.25 = 0.65. The high end would be 1.15, but a draw cannot be worth more
  // than a whole win, so it stops at 1.
  EXPECT_THAT(std::pair(*draws.begin(), *draws.rbegin()), Pair(DoubleNear(0.66, 0.01), DoubleNear(0.99, 0.01)));
}

TEST_F(GameInitializerTest, AForkKeepsItsRulesAndKomi) {
  InitialPosition fork{positionOf(".../.X./", {.taxRule = TaxRule::ALL, .komi = -2.0f}, P_WHITE), ForkKind::HINT};
  // White's move makes Black the next player and gives the fork a history of one move, which is
  // where the hintTurn of 1 below comes from.
  fork.position.play(locOf(fork.position, "A1"));
  settings.normalAsymmetricPlayoutProb = 1.0;
  // The configuration asks for a komi of 7.5 and two extra stones, and the settings for uneven
  // playouts. The fork must take none of these, but it does accept the komi compensation.
  const GameStart start = drawGames("handicapProb=1;numExtraBlackFixed=2;handicapCompensateKomiProb=1", {&fork})[0];
  EXPECT_EQ(start.position.hist.rules, fork.position.hist.rules);
  EXPECT_EQ(start.position.pla, P_BLACK);
  EXPECT_EQ(start.extraBlackAndKomi.extraBlack, 0);
  EXPECT_TRUE(start.extraBlackAndKomi.compensateKomi);
  EXPECT_TRUE(start.gameProps.isFork && start.gameProps.isHintFork && !start.gameProps.allowPolicyInit);
  EXPECT_EQ(start.gameProps.hintTurn, 1);
  EXPECT_EQ(start.gameProps.playoutDoublingAdvantage, 0.0);
}

TEST_F(GameInitializerTest, AStoredPositionTakesTheDrawnKomiAndKeepsItsHintOnlyIfItReplays) {
  const GamePosition empty = positionOf(".../.../");
  Sgf::PositionSample sample{.board = empty.board,
                             .moves = {{locOf(empty, "A1"), P_BLACK}, {locOf(empty, "B1"), P_BLACK}},
                             .initialTurnNumber = 40,
                             .hintLoc = locOf(empty, "C2")};
  const GameStart hinted = drawGames("komiMean=2", {.startPosSample = &sample})[0];
  EXPECT_EQ(hinted.position.hist.rules.komi, 2.0f);
  EXPECT_EQ(hinted.position.hist.initialTurnNumber, 40);
  EXPECT_EQ(hinted.position.pla, P_WHITE);
  EXPECT_TRUE(hinted.gameProps.isHintPosition && !hinted.gameProps.allowPolicyInit);
  EXPECT_TRUE(hinted.gameProps.hintAppliesTo(hinted.position.board, hinted.position.hist));

  // The second move now falls on an occupied point, so the replay stops after one move. The hint
  // was meant for the full position and is dropped, while the shortened position is still used.
  sample.moves[1].loc = sample.moves[0].loc;
  const GameStart cutShort = drawGames("", {.startPosSample = &sample})[0];
  EXPECT_EQ(cutShort.position.numMoves(), 1);
  EXPECT_TRUE(cutShort.gameProps.isStartPosition && !cutShort.gameProps.isHintPosition);
  EXPECT_EQ(cutShort.gameProps.hintLoc, Board::NULL_LOC);
}

TEST_F(GameInitializerTest, LoadsStartPositionsFromSgfFiles) {
  const std::string excluded = "(;SZ[13];B[aa])";
  dir.write("sgfs/a.sgf", "(;SZ[7];B[aa];W[bb])");
  dir.write("sgfs/deeper/b.sgf", "(;SZ[7];B[aa];W[cc])");
  dir.write("sgfs/broken.sgf", "(;SZ[7");
  dir.write("sgfs/excluded.sgf", excluded);
  // An exclude is the first 32 hex digits of the SHA-256 of a file's content, so it does not
  // depend on the name or folder.
  const std::string excludes = dir.write("excludes.txt", Sha2::sha256Hex(excluded).substr(0, 32));
  const std::string keys = "startPosesFromSgfDir=" + dir.path("sgfs") + ";startPosesSgfExcludes=" + excludes +
                           ";startPosesProb=1;startPosesTurnWeightLambda=0;startPosesLoadProb=";

  // The excluded game is on 13 x 13, so a largest side of 7 shows that it was left out. The
  // ordinary games have side 5.
  EXPECT_EQ(GameInitializer(gameConfig(keys + "1"), log).getLargestBoardSide(), 7);
  // Both valid games begin with the same move, and that shared position is kept once: one position
  // with one stone and two with two stones make 3. A lambda of 0 gives them equal weight, so the
  // sums are 3 as well.
  EXPECT_THAT(log.text(), AllOf(StartsWith(": Found 4 sgf files\n: Loaded 1 excludes\n: Invalid SGF "),
                                HasSubstr(": Kept 3 start positions\n: Excluded 1/4 sgf files\n"
                                          ": Cumulative unnormalized probability for start poses: 3\n"
                                          ": Effective sample size for start poses: 3\n")));
  const auto stones = [](const GameStart& s) { return s.position.board.numStonesOnBoard(); };
  EXPECT_THAT(valuesOf(keys + "1", stones), ElementsAre(1, 2));
  // With nothing loaded, the games begin on empty boards although startPosesProb is 1.
  EXPECT_THAT(valuesOf(keys + "0", stones), ElementsAre(0));
  EXPECT_THAT(log.text(), HasSubstr("No start positions loaded, disabling start position logic"));
}

TEST_F(GameInitializerTest, SkipsHintsThatAreMalformedOrWeighLessThanNothing) {
  const auto line = [](int side, double weight) {
    // The width tells which line a game came from, so each line below uses its own.
    return Sgf::PositionSample{.board = Board(side, 2), .moves = {}, .hintLoc = Board::PASS_LOC, .weight = weight}
               .toJsonLine() +
           "\n";
  };
  // Weight 0 is valid, so 8 and 6 both count as loaded, but 6 is not drawn. The line of width 9 is
  // refused for its negative weight, and a bad line does not stop the lines after it.
  dir.write("0.hintposes.txt", line(8, 2.0) + "nonsense\n\n" + line(9, -1.0) + line(6, 0.0));
  const auto width = [](const GameStart& s) { return s.position.board.x_size; };
  EXPECT_THAT(valuesOf("hintPosesProb=0.5;hintPosesDir=" + dir.path(), width), ElementsAre(5, 8));
  EXPECT_THAT(log.text(),
              AllOf(HasSubstr("ERROR parsing hintpos: Error parsing position sample json"),
                    HasSubstr("ERROR parsing hintpos: Negative weight"), HasSubstr("Loaded 2 hint positions")));
}

TEST(PositionPool, WeightsFallWithTheTurnWhateverItsNumber) {
  std::vector<Sgf::PositionSample> samples(2);
  samples[0].initialTurnNumber = -1;
  samples[1].moves.resize(1);
  samples[1].weight = 2.0;
  // Turns count from the earliest, here -1. The second sample is at turn 1, two later, so its
  // weight is 2 * 2^-2 = 0.5 and the running sum is 1.5. The effective size is 1.5^2 / (1^2 +
  // 0.5^2) = 1.8.
  const PositionPool::Weights weights = PositionPool::computeStartPosWeights(samples, std::log(2.0));
  EXPECT_THAT(weights.cumulative, ElementsAre(1.0, DoubleNear(1.5, 1e-12)));
  EXPECT_NEAR(weights.effectiveSampleSize, 1.8, 1e-12);

  // The distance between these turns does not fit an int, so it must be computed in a wider type.
  // At lambda 1 the later weight vanishes to 0 and the sum stays 1.
  samples[0].initialTurnNumber = INT_MIN;
  samples[1].initialTurnNumber = INT_MAX;
  EXPECT_THAT(PositionPool::computeStartPosWeights(samples, 1.0).cumulative, ElementsAre(1.0, 1.0));
  // A negative lambda makes weights grow with the turn, and over this distance the exponential
  // overflows to infinity, which must be reported.
  EXPECT_EQ(errorOf([&] { PositionPool::computeStartPosWeights(samples, -1.0); }),
            "startPos found bad unnormalized probability: inf");
}

}  // namespace
