#include <nlohmann/json.hpp>

#include <cmath>

#include "search/search_fixture.h"
#include "search/tree_surgery.h"
#include "support/errors.h"

namespace {

using testing::DoubleNear;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

struct Child {
  const char* move;
  float prior;
  int visits;
  double selfUtility = 0.0;
  double stdev = 0.5;
};

// Only winning counts, so that expectations can be worked out by hand.
constexpr SearchParams PLAIN{.staticScoreUtilityFactor = 0, .valueWeightExponent = 0, .maxVisits = 1};

// Trees of one level with made-up statistics.
class ConstructedTree : public SearchFixture {
 protected:
  std::unique_ptr<Search> build(const std::vector<Child>& children, const SearchParams& params = PLAIN,
                                Player pla = P_WHITE, const Rules& rules = {}) {
    auto search = makeSearch(PlayedGame(Board(5, 5), rules, pla), params);
    search->setAlwaysIncludeOwnerMap(true);
    run(*search);
    // However long that took, the tree below stands for no time searched.
    TreeSurgery::setTimeCarriedOver(*search, 0);
    SearchNode& root = TreeSurgery::root(*search);
    rootOutput = std::make_shared<NNOutput>(*search->getRootNNOutput());
    std::ranges::fill(rootOutput->policyProbs.values(), NNPolicy::ILLEGAL);
    std::ranges::fill(rootOutput->whiteOwnerMap->values(), 0.0f);
    TreeSurgery::setOutput(root, rootOutput);
    NodeStats rootStats;
    addSamples(rootStats, 1, 0.0, 0.0);

    for (const Child& child : children) {
      SearchNode& node = TreeSurgery::addChild(root, Location::ofString(child.move, search->getRootBoard()));
      rootOutput->policyProbs.values()[TreeSurgery::read(node).policyIdx] = child.prior;
      NodeStats childStats;
      for (NodeStats* stats : {&childStats, &rootStats}) {
        addSamples(*stats, child.visits, fromSideOf(pla, child.selfUtility), child.stdev);
      }
      TreeSurgery::setStats(node, childStats);
    }
    TreeSurgery::setStats(root, rootStats);
    return search;
  }

  static void addSamples(NodeStats& stats, int count, double utility, double stdev) {
    for (int i = 0; i < count; i++) {
      const double sample = utility + (i % 2 == 0 ? stdev : -stdev);
      stats.addSample({.win = (sample + 1) / 2, .scoreMean = 2, .scoreMeanSq = 13, .lead = 1}, sample, 1.0);
    }
    stats.visits += count;
  }

  void runOnePlayout(Search& search) {
    changeParams(search, [&](SearchParams& params) { params.maxVisits = search.getRootVisits() + 1; });
    run(search);
  }

  static std::vector<double> valuesOf(const Search& search, double scaleMaxToAtLeast = 0) {
    std::vector<double> values;
    for (const auto& selection : search.getPlaySelectionValues(scaleMaxToAtLeast)) values.push_back(selection.value);
    return values;
  }

  static std::string choice(Search& search) {
    return Location::toString(search.getChosenMoveLoc(), search.getRootBoard());
  }

  const std::vector<Child> three = {{"A1", 0.5f, 100, 0.2}, {"B1", 0.3f, 50, 0.1}, {"pass", 0.1f, 10, -0.5}};
  std::shared_ptr<NNOutput> rootOutput;
};

// Plainly, A1 is worth 0.2 + 0.5 * 12.25 / 101 = 0.261 and B1 0.172. The untried A5 starts from the root's 0.166, loses
// 0.2 * sqrt(0.8) and gains 0.02 * 12.25, which makes 0.232. C1 is a child whose move is illegal, and counts for
// nothing.
TEST_F(ConstructedTree, TheNextPlayoutTakesTheMoveOfHighestSelectionValue) {
  const struct {
    SearchParams params;
    const char* move;
    int virtualLossesOfFirst = 0;
  } cases[] = {
      {{}, "A1"},
      {{}, "A5", 1},
      {{.numVirtualLossesPerThread = 1}, "A1", 1},
      {{.fpuReductionMax = 0}, "A1"},
      {{.rootFpuReductionMax = 0.15}, "A5"},
      {{.rootFpuReductionMax = 0.15, .rootFpuLossProp = 0.02}, "A1"},
      {{.cpuctExplorationLog = 0.5}, "A1"},
      {{.cpuctExplorationLog = 1}, "A5"},
      {{.cpuctUtilityStdevScale = 1}, "A5"},
      {{.cpuctUtilityStdevPrior = 0.5, .cpuctUtilityStdevScale = 1}, "A1"},
      {{.cpuctExploration = 2}, "A5"},
      {{.cpuctExploration = 2, .futileVisitsThreshold = 0.5}, "A1"},
      {{.rootDesiredPerChildVisitsCoeff = 50}, "A1"},
      {{.rootDesiredPerChildVisitsCoeff = 60}, "B1"},
  };
  for (const auto& c : cases) {
    for (const Player pla : {P_BLACK, P_WHITE}) {
      const auto search = build({three[0], three[1], {"C1", NNPolicy::ILLEGAL, 0}}, PLAIN, pla);
      rootOutput->policyProbs.values()[0] = 0.02f;
      TreeSurgery::addVirtualLosses(*read(search->getRootNode()).children.front(), c.virtualLossesOfFirst);
      search->setParamsNoClearing(c.params);
      runOnePlayout(*search);
      const SearchNode* child = childAt(*search, c.move);
      EXPECT_TRUE(child && read(child).output) << &c - cases;
    }
  }
}

// A root without a legal move takes its own evaluation once more, at a weight of 0.2 / (0.2 / 8 + error).
TEST_F(ConstructedTree, WeighsAnEvaluationByItsPredictedError) {
  for (const auto& [error, weight] : {std::pair(0.0f, 8.0), {0.375f, 0.5}}) {
    const auto search = build({});
    rootOutput->shorttermWinlossError = error;
    changeParams(*search, [](SearchParams& params) { params.useUncertainty = true; });
    runOnePlayout(*search);
    EXPECT_NEAR(read(search->getRootNode()).stats.weightSum, 1 + weight, 1e-9);
  }
}

// At the first turn the early temperature holds alone, and one of 2 turns odds of 4 to 1 into 2 to 1.
TEST_F(ConstructedTree, FlattensTheRootPolicyByItsTemperature) {
  const auto search = build({{"A5", 0.8f, 2}, {"B5", 0.2f, 2}});
  changeParams(*search, [](SearchParams& params) { params.rootPolicyTemperatureEarly = 2; });
  runOnePlayout(*search);
  EXPECT_THAT(search->getRootNNOutput()->getPolicyProbsMaybeNoised().values().first(3),
              ElementsAre(testing::FloatEq(2.0f / 3), testing::FloatEq(1.0f / 3), NNPolicy::ILLEGAL));
}

// The favourite's selection value is 0.2 + 0.5 * 12.65 / 101 = 0.2626, which the others reach at weights 22.3 and 0.7.
TEST_F(ConstructedTree, DiscountsVisitsThatOnlyExplorationPaidFor) {
  for (const Player pla : {P_BLACK, P_WHITE}) EXPECT_THAT(valuesOf(*build(three, PLAIN, pla)), ElementsAre(100, 23, 1));
  EXPECT_THAT(valuesOf(*build(three), 200), ElementsAre(200, 46, 2));

  SearchParams params = PLAIN;
  params.chosenMoveSubtract = 1;
  params.chosenMovePrune = 30;
  EXPECT_THAT(valuesOf(*build(three, params)), ElementsAre(99, 22, 0));
}

TEST_F(ConstructedTree, TheBestLowerBoundWinsIfItHasEnoughWeight) {
  const Child heavy = {"A1", 0.5f, 100, 0.2};
  const Child sure = {"B1", 0.3f, 50, 0.3, 0.1};
  const Child rare = {"C1", 0.1f, 4, 0.9, 0.0};
  SearchParams params = PLAIN;
  EXPECT_EQ(choice(*build({heavy, sure, rare}, params)), "A1");
  params.useLcbForSelection = true;
  EXPECT_EQ(choice(*build({heavy, sure, rare}, params, P_BLACK)), "B1");
  EXPECT_EQ(choice(*build({sure, heavy, rare}, params)), "A1");
  params.useNonBuggyLcb = true;
  EXPECT_EQ(choice(*build({sure, heavy, rare}, params)), "B1");
}

TEST_F(ConstructedTree, FillsDameBeforePassingOnlyUnderTerritoryScoring) {
  SearchParams params = PLAIN;
  params.fillDameBeforePass = true;
  const Rules territory = Rules::getSimpleTerritory();
  const Child pass = {"pass", 0.5f, 100, 0.2};
  EXPECT_EQ(choice(*build({pass, {"A1", 0.3f, 50, 0.15}}, params, P_BLACK, territory)), "A1");
  EXPECT_EQ(choice(*build({pass, {"A1", 0.3f, 50, 0.15}}, params, P_BLACK)), "pass");
  EXPECT_EQ(choice(*build({pass, {"A1", 0.3f, 50, -0.1}}, params, P_BLACK, territory)), "pass");
  EXPECT_EQ(choice(*build({pass, {"A1", 0.3f, 10, 0.15}}, params, P_BLACK, territory)), "pass");

  const auto search = build({pass, {"A1", 0.3f, 50, 0.15}}, params, P_BLACK, territory);
  std::ranges::fill(rootOutput->whiteOwnerMap->values(), 1.0f);
  EXPECT_EQ(choice(*search), "pass");
}

TEST_F(ConstructedTree, PenalisesAnEarlyPassAndMovesInSettledTerritory) {
  SearchParams params = PLAIN;
  params.rootEndingBonusPoints = 3;
  const auto search = build(three, params, P_WHITE, Rules::getSimpleTerritory());
  rootOutput->whiteOwnerMap->values()[20] = -0.975f;
  std::ostringstream out;
  search->printRootEndingScoreValueBonus(out);
  EXPECT_EQ(out.str(),
            "A1 visits 100 utilityNoBonus 20.00c utilityWithBonus 20.00c endingScoreBonus -1.50\n"
            "B1 visits 50 utilityNoBonus 10.00c utilityWithBonus 10.00c endingScoreBonus 0.00\n"
            "pass visits 10 utilityNoBonus -50.00c utilityWithBonus -50.00c endingScoreBonus -2.00\n");
}

TEST(ChooseIndexWithTemperature, SharpensTheOddsAndDrawsNothingWhenGreedy) {
  const std::vector<double> values = {1, 0, 3, 3};
  Rand rand("choice");
  EXPECT_EQ(Search::chooseIndexWithTemperature(rand, values, 1e-4), 2);
  EXPECT_EQ(rand.nextUInt64(), Rand("choice").nextUInt64());

  std::vector<double> counts(values.size());
  for (int i = 0; i < 19000; i++) counts[Search::chooseIndexWithTemperature(rand, values, 0.5)]++;
  EXPECT_THAT(counts, ElementsAre(DoubleNear(1000, 120), 0, DoubleNear(9000, 300), DoubleNear(9000, 300)));
}

// The second child is 0.1 worse than the first and has 40 more than twice its share: it loses (1 - e^(-2/3)) * 40.
TEST_F(ConstructedTree, PrunesWeightThatNoiseGaveToAWorseMove) {
  SearchParams params = PLAIN;
  params.useNoisePruning = true;
  const auto records = build({{"A1", 0.5f, 100, 0.2}, {"B1", 0.025f, 50, 0.1}}, params)->getAnalysisData(0, true, 0);
  EXPECT_NEAR(records[0].weightFactor, 100, 1e-9);
  EXPECT_NEAR(records[1].weightFactor, 30.537, 1e-3);
}

// The children are 0.387 deviations from their mean, where the t distribution with 3 degrees of freedom is 0.6378.
TEST_F(ConstructedTree, ShiftsWeightToTheBetterMove) {
  SearchParams params = PLAIN;
  params.valueWeightExponent = 1;
  const auto records =
      build({{"A1", 0.5f, 100, 0.2}, {"B1", 0.5f, 100, 0.0}}, params, P_BLACK)->getAnalysisData(0, true, 0);
  EXPECT_NEAR(records[0].weightFactor, 127.56, 0.02);
  EXPECT_NEAR(records[1].weightFactor, 72.44, 0.02);
}

TEST_F(ConstructedTree, ShowsUnweightedAndUntriedMovesAtTheFirstPlayUtility) {
  SearchParams params = PLAIN;
  params.valueWeightExponent = 0.5;
  const auto search = build({{"A1", 0.21f, 2, 0.3}, {"B1", 0.04f, 0}}, params);
  rootOutput->policyProbs.values()[0] = rootOutput->policyProbs.values()[1] = 0.1f;

  const std::vector<AnalysisData> records = search->getAnalysisData(10, true, 5);
  std::vector<std::string> moves;
  for (const AnalysisData& data : records) {
    moves.push_back(Location::toString(data.move, search->getRootBoard()));
    // The parent's 0.2, less 0.2 * sqrt(0.25).
    EXPECT_NEAR(data.utility, data.order == 0 ? 0.3 : 0.1, 1e-6);
    EXPECT_NEAR(data.weightFactor, data.order == 0 ? 2 : 0, 1e-6);
    EXPECT_NEAR(data.scoreStdev, 3, 1e-6);
  }
  EXPECT_THAT(moves, ElementsAre("A1", "B5", "A5", "B1"));

  std::ostringstream out;
  search->printRootEndingScoreValueBonus(out);
  EXPECT_THAT(out.str() + treeText(*search, {.minVisitsToShow = 0, .printSqs = true}), Not(HasSubstr("nan")));
}

// The parent's -0.8, less 2 * sqrt(0.6) for the priors of its children, is past a sure loss: a win rate shows the loss,
// and the utility what the search compares. An untried child and an untried move of the policy alike, for either side.
TEST_F(ConstructedTree, ShowsMovesWithoutWeightInALostGameAsLosses) {
  SearchParams params = PLAIN;
  params.rootFpuReductionMax = 2;
  for (const Player pla : {P_WHITE, P_BLACK}) {
    const auto search = build({{"A1", 0.5f, 4, -1.0, 0.0}, {"B1", 0.1f, 0}}, params, pla);
    rootOutput->policyProbs.values()[0] = 0.1f;

    const std::vector<AnalysisData> records = search->getAnalysisData(3, false, 0);
    ASSERT_EQ(records.size(), 3U);
    for (const AnalysisData& data : records) {
      EXPECT_EQ(data.winLossValue, fromSideOf(pla, -1.0)) << Location::toString(data.move, search->getRootBoard());
      if (data.numVisits == 0) {
        EXPECT_NEAR(data.utility, fromSideOf(pla, -0.8 - 2 * std::sqrt(0.6)), 1e-6);
      }
    }
    nlohmann::json out;
    ASSERT_TRUE(search->getAnalysisJson(search->getRootBoard(), search->getRootHist(), {.perspective = pla}, out));
    EXPECT_EQ(out["moveInfos"][1]["move"], "B1");
    EXPECT_EQ(out["moveInfos"][1]["winrate"], 0.0);
  }
}

// Too few visits for a bound give it the widest radius, which as a win rate reaches a sure loss for the mover and no
// further. The bound of a move with enough visits lies inside.
TEST_F(ConstructedTree, BoundsTheWinRateOfAFewVisitsByALoss) {
  for (const Player pla : {P_WHITE, P_BLACK}) {
    const auto search = build({{"A1", 0.5f, 100, 0.2}, {"B1", 0.3f, 1, 0.1}}, PLAIN, pla);
    const std::vector<AnalysisData> records = search->getAnalysisData(0, false, 0);
    ASSERT_EQ(records.size(), 2U);
    EXPECT_EQ(records[1].getWinrateWithLcbMargin(search->getParams(), pla), pla == P_WHITE ? 0.0 : 1.0);
    nlohmann::json out;
    ASSERT_TRUE(search->getAnalysisJson(search->getRootBoard(), search->getRootHist(), {.perspective = pla}, out));
    EXPECT_EQ(out["moveInfos"][1]["lcb"], 0.0);
    EXPECT_GT(out["moveInfos"][0]["lcb"], 0.0);
    EXPECT_LT(out["moveInfos"][0]["lcb"], out["moveInfos"][0]["winrate"]);
  }
}

TEST_F(ConstructedTree, PrintsTheTreeWithinItsLimits) {
  const auto search = build({{"A1", 0.5f, 2, 0.3}, {"pass", 0.25f, 2, 0.3}, {"B1", 0.04f, 0}});
  const std::string root = ": T -24.00c W -24.00c S  -0.00c ( -2.0 L  -1.0) N       5  --  A1\n";
  const std::string values = ": T -30.00c W -30.00c S  -0.00c ( -2.0 L  -1.0) LCB  200.00c ";
  const std::string first = "A1  " + values + "P 50.00% WF   2.0 PSV       2 N       2  --  A1\n";
  const std::string second = "pss " + values + "P 25.00% WF   2.0 PSV       1 N       2  --  pass\n";
  const auto text = [&](const TreePrintOptions& options) { return treeText(*search, options, P_BLACK); };
  EXPECT_EQ(text({}), root + "---White(v)---\n" + first + second);
  EXPECT_EQ(text({.minVisitsPropToShow = 0.9}), root + "---White(v)---\n" + first);
  EXPECT_EQ(text({.maxDepth = 0}), root);
  EXPECT_EQ(text(TreePrintOptions().withBranch(search->getRootBoard(), "pass")), root + second + "---Black(^)---\n");
  EXPECT_EQ(text(TreePrintOptions().withBranch(search->getRootBoard(), "E5")), root);
}

TEST_F(ConstructedTree, ReportsNothingBeforeTheRootIsEvaluated) {
  const PlayedGame game(Board(5, 5));
  const auto search = makeSearch(game, PLAIN);
  EXPECT_EQ(treeText(*search), "");
  EXPECT_EQ(errorOf([&] { search->getRootValuesRequireSuccess(); }), "Bug? Bot search root was null");

  search->beginSearch(false);
  EXPECT_EQ(treeText(*search), ": N       0  --  \n");
  EXPECT_EQ(errorOf([&] { search->getRootValuesRequireSuccess(); }), "Bug? Bot search returned no root values");
  EXPECT_EQ(search->getChosenMoveLoc(), Board::NULL_LOC);
  nlohmann::json out;
  EXPECT_FALSE(search->getAnalysisJson(game.board, game.hist, {}, out));
  EXPECT_EQ(out.dump(), R"({"moveInfos":[]})");
}

TEST_F(ConstructedTree, WritesJsonFromTheSideAskedFor) {
  const auto search = build(three, PLAIN, P_BLACK);
  std::ranges::fill(rootOutput->whiteOwnerMap->values(), 0.5f);
  for (const Player perspective : {C_EMPTY, P_BLACK, P_WHITE}) {
    nlohmann::json out;
    ASSERT_TRUE(search->getAnalysisJson(
        search->getRootBoard(), search->getRootHist(),
        {.perspective = perspective, .includePolicy = true, .includeOwnership = true, .includePVVisits = true}, out));
    const double sign = perspective == P_WHITE ? 1 : -1;
    const nlohmann::json& best = out["moveInfos"][0];
    EXPECT_EQ(best["pv"].dump() + best["pvVisits"].dump(), R"(["A1"][100])");
    EXPECT_NEAR(best["winrate"], 0.5 - 0.1 * sign, 1e-9);
    EXPECT_GT(sign * (best["lcb"].get<double>() - best["winrate"].get<double>()), 0.05);
    EXPECT_EQ(best["scoreLead"], sign);
    EXPECT_EQ(best["scoreSelfplay"], 2 * sign);
    EXPECT_EQ(out["rootInfo"]["visits"], 161);
    EXPECT_EQ(out["ownership"], std::vector(25, 0.5 * sign));
    EXPECT_EQ(out["policy"].size(), 26U);
    EXPECT_EQ(out["policy"][20], 0.5);
  }
}

// The children's share, 30 of 31, is split 4 to 1 by squared weight.
TEST_F(ConstructedTree, AveragesOwnershipOverTheHeavyNodes) {
  const auto search = build({{"A1", 0.5f, 20}, {"B1", 0.3f, 10}, {"C1", 0.1f, 2}});
  for (int i = 0; i < 3; i++) {
    auto output = std::make_shared<NNOutput>(*rootOutput);
    output->whiteOwnerMap->values()[i] = 1.0f;
    TreeSurgery::setOutput(*read(search->getRootNode()).children[i], output);
  }
  const std::vector<double> ownership = search->getAverageTreeOwnership(3.0);
  EXPECT_THAT(std::span(ownership).first(3), ElementsAre(DoubleNear(24.0 / 31, 1e-9), DoubleNear(6.0 / 31, 1e-9), 0));
}

TEST(AnalysisData, CutsAVariationWhereTheEncoreBegins) {
  const PlayedGame game(Board(5, 5), Rules::getSimpleTerritory());
  const AnalysisData data{.pv = {Board::PASS_LOC, Board::PASS_LOC, Location::getLoc(0, 0, 5)}, .pvVisits = {9, 5, 2}};
  EXPECT_EQ(data.getPVLenUpToPhaseEnd(game.board, game.hist, P_BLACK), 1);
  std::ostringstream out;
  data.writePVUpToPhaseEnd(out, game.board, game.hist, P_BLACK);
  data.writePVVisitsUpToPhaseEnd(out << '|', game.board, game.hist, P_BLACK);
  data.writePV(out << '|', game.board);
  EXPECT_EQ(out.str(), "pass pass|9 5|pass pass A5");
}

TEST_F(ConstructedTree, SpendsTimeByTheTurnAndStopsOnceTheMoveIsDecided) {
  const TimeControls clock = TimeControls::absoluteTime(219);
  const auto search = build({{"A1", 0.5f, 1000, 0.2}, {"B1", 0.3f, 50, 0.1}});
  const auto limitAfter = [&](double timeUsed) { return search->recomputeSearchTimeLimit(clock, timeUsed, 1, 1051); };
  const double recommended = clock.getTime(search->getRootBoard(), 0).recommendedTime;
  EXPECT_EQ(limitAfter(0), recommended);

  changeParams(*search, [](SearchParams& params) { params.futileVisitsThreshold = 0.5; });
  EXPECT_EQ(limitAfter(0.6 * recommended), recommended);
  EXPECT_LT(limitAfter(0.8 * recommended), 0.8 * recommended);

  changeParams(*search, [](SearchParams& params) {
    params.midgameTimeFactor = 2;
    params.midgameTurnPeakTime = params.endgameTurnTimeDecay = 0;
  });
  EXPECT_EQ(limitAfter(0), 2 * recommended);
  TreeSurgery::setInitialTurnNumber(*search, 1);
  EXPECT_EQ(limitAfter(0), recommended);

  TreeSurgery::setTimeCarriedOver(*search, recommended);
  changeParams(*search, [](SearchParams& params) { params.futileVisitsThreshold = 0; });
  EXPECT_NEAR(limitAfter(0), recommended * std::log(2.0) / 6, 1e-9);
}

}  // namespace
