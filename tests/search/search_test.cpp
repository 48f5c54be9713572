/*
 * Runs whole searches on small boards and checks what must hold whatever the random evaluations
 * say: visit counts, limits, tree reuse, value bias entries and recovery from failures. Many tests
 * search once, change the parameters, the position or the tree itself, and search again, since
 * what is kept between searches is where the rules are subtle. Tests on several threads accept a
 * range of visits, as threads may overshoot a limit together. A few tests need no search and check
 * the tables and the root noise directly.
 */
#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <future>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/fancy_math.h"
#include "search/anti_mirror.h"
#include "search/distribution_table.h"
#include "search/search_fixture.h"
#include "search/subtree_value_bias_table.h"
#include "support/errors.h"

namespace {

using testing::HasSubstr;

class SearchTest : public SearchFixture {
 protected:
  const PlayedGame empty{Board(7, 7)};
};

TEST_F(SearchTest, AccountsForEveryVisitOnAnyNumberOfThreads) {
  for (const int numThreads : {1, 8}) {
    const auto search = searched(PlayedGame(Board(4, 4)), elaborateParams(1500, numThreads));
    // The tree starts empty, so the root's visits all come from this search. Each thread may still
    // finish a playout when the limit is reached, so 8 threads end with 1500 to 1507 visits, and
    // one thread with exactly 1500.
    EXPECT_EQ(search->getRootVisits(), search->getLastSearchNumPlayouts());
    EXPECT_GE(search->getRootVisits(), 1500);
    EXPECT_LT(search->getRootVisits(), 1500 + numThreads);
    expectVisitsAddUp(*search);
  }
  EXPECT_EQ(log.str(), "");
}

// Threads that back up one node at once leave its recomputation to one of them, which must take in every child as it
// stands when the search ends. Unweighted, each node's sums are its own evaluation's plus its children's. The threads
// meet most at the end of a search, so there are many short ones.
TEST_F(SearchTest, EachNodeEndsWithItsChildrenAsTheyStandOnManyThreads) {
  const auto search =
      makeSearch(PlayedGame(Board(5, 5)), {.valueWeightExponent = 0, .numSearchThreads = 8, .maxVisits = 500});
  for (int i = 0; i < 30; i++) {
    search->clearSearch();
    run(*search);
    TreeSurgery::forEachNode(*search, [](const SearchNode& node) {
      const TreeSurgery::NodeRecord record = TreeSurgery::read(node);
      // A node without an output has no evaluation of its own to add, and one without children has
      // nothing to recompute.
      if (!record.output || record.children.empty()) return;
      const NodeStats& stats = record.stats;
      // Starts from the node's own evaluation at its own weight, to which the children's sums are
      // then added.
      NodeStats sum{.winValueSum = record.ownWeight * LeafValue::of(*record.output).win, .weightSum = record.ownWeight};
      for (const SearchNode* child : record.children) {
        sum.winValueSum += read(child).stats.winValueSum;
        sum.weightSum += read(child).stats.weightSum;
      }
      EXPECT_NEAR(stats.weightSum, sum.weightSum, 1e-9 * sum.weightSum);
      // The tolerance follows the weight and not the win sum itself, since rounding errors grow
      // with the weight even where wins and losses nearly cancel.
      EXPECT_NEAR(stats.winValueSum, sum.winValueSum, 1e-9 * sum.weightSum);
    });
    expectVisitsAddUp(*search);
  }
}

// Above all a test for the thread sanitiser. Every node shares the one mutex, which no thread holds while it evaluates,
// and with this many threads on a small board, many playouts come to a node that another thread is evaluating.
TEST_F(SearchTest, SearchesOnSixtyFourThreadsThatShareOneMutex) {
  SearchParams params = elaborateParams(3000, 64);
  params.mutexPoolSize = 1;
  const auto search = makeSearch(PlayedGame(Board(5, 5)), params);
  for (int i = 0; i < 3; i++) {
    search->clearSearch();
    run(*search);
    EXPECT_EQ(search->getRootVisits(), search->getLastSearchNumPlayouts());
    EXPECT_LT(search->getRootVisits(), 3000 + 64);
    expectVisitsAddUp(*search);
  }
  EXPECT_EQ(log.str(), "");
}

TEST_F(SearchTest, WithoutWeightingTheRootIsTheMeanOfAllEvaluations) {
  const auto search = searched(PlayedGame(Board(19, 19)), {.valueWeightExponent = 0, .maxVisits = 300});
  double winSum = 0;
  double leadSum = 0;
  // Dividing by 300 below is right because each visit here made one new node with an evaluation. A
  // node where the game had ended would have no output to read.
  TreeSurgery::forEachNode(*search, [&](const SearchNode& node) {
    winSum += TreeSurgery::read(node).output->whiteWinProb;
    leadSum += TreeSurgery::read(node).output->whiteLead;
  });
  const ReportedSearchValues values = search->getRootValuesRequireSuccess();
  EXPECT_NEAR(values.winValue, winSum / 300, 1e-9);
  EXPECT_NEAR(values.lead, leadSum / 300, 1e-9);
  // The raw values come from the root's own evaluation alone, hence the single visit.
  const ReportedSearchValues raw = search->getRootRawNNValuesRequireSuccess();
  EXPECT_EQ(raw.lead, search->getRootNNOutput()->whiteLead);
  EXPECT_EQ(raw.utility, 0);
  EXPECT_EQ(raw.visits, 1);
}

TEST_F(SearchTest, ObeysItsLimitsAndTheirFactors) {
  // Factors multiply the limit: 3 playouts * 0.5 = 1.5 gives 2, and 40 visits become 20 after one
  // pass and 10 after two. The two passes need not follow each other directly, as A1 is played
  // between them. Even a factor of 0 leaves 1 playout, and having no time leaves 2, so there is
  // always an evaluated root to choose a move from.
  const struct {
    const char* moves;
    SearchParams params;
    SearchRequest request;
    int64_t numPlayouts;
  } cases[] = {
      {"", {.maxVisits = 1}, {}, 1},
      {"", {.maxPlayouts = 3}, {.searchFactor = 0.5}, 2},
      {"", {.maxVisits = 5, .maxVisitsPondering = 9}, {.pondering = true}, 9},
      {"", {.maxTime = 0}, {}, 2},
      {"", {}, {.timeControls = TimeControls::absoluteTime(0)}, 2},
      {"pass", {.maxVisits = 40, .searchFactorAfterOnePass = 0.5, .searchFactorAfterTwoPass = 0.25}, {}, 20},
      {"pass A1 pass", {.maxVisits = 40, .searchFactorAfterOnePass = 0.5, .searchFactorAfterTwoPass = 0.25}, {}, 10},
      {"pass", {.maxVisits = 40, .searchFactorAfterOnePass = 0}, {}, 1},
  };
  for (const auto& [moves, params, request, numPlayouts] : cases) {
    const auto search = makeSearch(PlayedGame(empty).play(moves), params);
    std::atomic<bool> shouldStopNow = false;
    search->runWholeSearch(logger, shouldStopNow, request);
    EXPECT_EQ(search->getLastSearchNumPlayouts(), numPlayouts);
    // Even the smallest searches must come up with a move that can be played.
    EXPECT_TRUE(search->isLegalStrict(search->getChosenMoveLoc(), search->getRootPla())) << numPlayouts;
  }
}

// On three points in a row, whoever takes the middle one takes the board.
TEST_F(SearchTest, FindsTheWinningMoveByTheRulesAlone) {
  for (const Player pla : {P_BLACK, P_WHITE}) {
    // Runs both plain and elaborate parameters, as noise and the other additions must not hide a
    // win that the rules decide.
    for (const SearchParams& params : {SearchParams{.maxVisits = 2000}, elaborateParams(2000, 4)}) {
      const auto search = searched(PlayedGame(Board(3, 1), {.komi = 0.5f}, pla), params);
      EXPECT_EQ(Location::toString(search->getChosenMoveLoc(), search->getRootBoard()), "B1");
      // The values are turned to the side of the player to move, so one bound serves both colours.
      EXPECT_GT(fromSideOf(pla, search->getRootValuesRequireSuccess().winLossValue), 0.8);
    }
  }
}

TEST_F(SearchTest, AConservativePassDoesNotEndTheGame) {
  const PlayedGame game = PlayedGame(Board(3, 3)).play("pass");
  for (const bool conservativePass : {false, true}) {
    const auto search = makeSearch(game, {.conservativePass = conservativePass, .maxVisits = 300});
    run(*search);
    ASSERT_NE(childAt(*search, "pass"), nullptr);
    // The opponent has just passed, so a second pass normally ends the game and its node gets no
    // evaluation. With a conservative pass the game goes on, and the node is evaluated like any
    // other.
    EXPECT_EQ(read(childAt(*search, "pass")).output != nullptr, conservativePass);
  }
}

TEST_F(SearchTest, TheSameSeedsGiveTheSameTreeOnAnyGrid) {
  std::vector<std::string> trees;
  // The repeated 7 shows that a run can be reproduced at all; 100 then shows that a grid far
  // larger than the board changes nothing.
  for (const int gridLen : {7, 7, 100}) {
    evaluator = TestEvaluator::withoutNetwork({.nnXLen = gridLen, .nnYLen = gridLen, .randSeed = "grid"});
    // One thread, because on several the order in which playouts meet would vary from run to run.
    SearchParams params = elaborateParams(300, 1);
    // The search is a temporary that is gone by the end of this statement, before the next round
    // replaces the evaluator.
    trees.push_back(treeText(*searched(PlayedGame(Board(7, 5)), params), {.maxDepth = 3}));
  }
  EXPECT_EQ(trees[0], trees[1]);
  EXPECT_EQ(trees[0], trees[2]);
}

TEST_F(SearchTest, KeepsTheSubtreeOfTheMovePlayed) {
  const auto search = searched(empty, {.maxVisits = 200, .treeReuseCarryOverTimeFactor = 0.5});
  const AnalysisData best = search->getAnalysisData(0, false, 0).front();
  // The time carried over shrinks with the share of visits kept and with the factor of 0.5: 400 *
  // numVisits / 200 * 0.5 is just numVisits, which is the value expected below.
  TreeSurgery::setTimeCarriedOver(*search, 400);

  // A refused move must leave the tree as it was.
  EXPECT_FALSE(search->makeMove(Board::NULL_LOC, P_BLACK));
  EXPECT_EQ(search->getRootVisits(), 200);
  ASSERT_TRUE(search->makeMove(best.move, P_BLACK));
  // The child itself becomes the root, so pointers to nodes in the kept subtree stay valid.
  EXPECT_EQ(search->getRootNode(), best.node);
  EXPECT_EQ(search->getEffectiveSearchTimeCarriedOver(), best.numVisits);

  // The node was evaluated as a child, without an ownership map. The next search has to supply one
  // now that the node is the root, without counting an extra visit.
  EXPECT_FALSE(search->getRootNNOutput()->whiteOwnerMap);
  run(*search);
  EXPECT_TRUE(search->getRootNNOutput()->whiteOwnerMap);
  // Visits kept from the old tree count towards the limit, so only the remainder is played. A
  // further run finds the limit reached and plays nothing.
  EXPECT_EQ(search->getLastSearchNumPlayouts(), 200 - best.numVisits);
  expectVisitsAddUp(*search);
  run(*search);
  EXPECT_EQ(search->getLastSearchNumPlayouts(), 0);
}

TEST_F(SearchTest, ClearsTheTreeOnlyWhenItNoLongerHolds) {
  // Pairs a change with whether the tree outlives it. Setting a value that is already in force
  // must keep the tree, while a new value that alters evaluations or the choice of moves must
  // clear it.
  const struct {
    std::function<void(Search&)> change;
    bool keepsTree;
  } cases[] = {
      {[](Search& s) { s.setKomiIfNew(7.5f); }, true},
      {[](Search& s) { s.setKomiIfNew(6.5f); }, false},
      {[](Search& s) { s.setRootHintLoc(Board::NULL_LOC); }, true},
      {[](Search& s) { s.setRootHintLoc(Board::PASS_LOC); }, false},
      {[](Search& s) { s.setAvoidMoveUntilByLoc({}, {}); }, true},
      {[](Search& s) { s.setAlwaysIncludeOwnerMap(true); }, false},
      {[](Search& s) { s.setParamsNoClearing({}); }, true},
      {[](Search& s) { s.makeMove(s.getChosenMoveLoc(), P_WHITE); }, false},
      // White's pass would now end the game, which the subtree took for granted.
      {[](Search& s) { s.makeMove(Board::PASS_LOC, P_BLACK); }, false},
      // The doubling advantage stays with the player whom the search is for.
      {[](Search& s) { s.makeMove(Location::getLoc(1, 1, 3), P_BLACK), s.beginSearch(/*pondering=*/true); }, true},
      {[](Search& s) { s.makeMove(Location::getLoc(1, 1, 3), P_BLACK), s.beginSearch(/*pondering=*/false); }, false},
  };
  for (const auto& c : cases) {
    const auto search =
        searched(PlayedGame(Board(3, 3)),
                 {.rootFpuLossProp = -1, .conservativePass = true, .playoutDoublingAdvantage = 1, .maxVisits = 300});
    // Nine points and the pass. Each move played by the cases must already have a child, or a lost
    // tree would prove nothing about the change.
    ASSERT_EQ(search->getChildren(*search->getRootNode()).size(), 10U);
    c.change(*search);
    // The message is the index of the failing case.
    EXPECT_EQ(search->getRootVisits() > 0, c.keepsTree) << &c - cases;
  }
}

TEST_F(SearchTest, DropsUselessMovesOnceTheOpponentKeepsPassing) {
  // The rows run from the top, so C5 is the empty point in the middle of the first row, an eye
  // that Black would only fill. White passes after each of the four black moves.
  const Board board = Board::parseBoard(5, 5, ".x.x.\nxxxxx\n.....\n.....\n.....");
  const PlayedGame game = PlayedGame(board).play("A1 pass B1 pass C1 pass D1 pass");
  // These settings get even poor root moves visited, so that C5 has a child to be dropped later.
  const auto search = searched(game, {.fpuReductionMax = 0, .rootFpuLossProp = -1, .maxVisits = 200});
  ASSERT_NE(childAt(*search, "C5"), nullptr);

  changeParams(*search, [](SearchParams& params) { params.rootPruneUselessMoves = true; });
  // Beginning a search already filters the kept root's children, before a single playout. The
  // root's visits must shrink along with them, or they would no longer add up.
  search->beginSearch(false);
  EXPECT_LT(search->getRootVisits(), 200);
  expectVisitsAddUp(*search);
  run(*search);
  EXPECT_EQ(childAt(*search, "C5"), nullptr);
  EXPECT_NE(childAt(*search, "C2"), nullptr);

  // A useless move is still better than none.
  TreeSurgery::removeChildren(TreeSurgery::root(*search));
  auto output = std::make_shared<NNOutput>(*search->getRootNNOutput());
  const Loc useless = Location::ofString("C5", board);
  // With the children gone, the choice falls back on the policy, and C5 is the one move it gives
  // any weight.
  std::ranges::fill(output->policyProbs.values(), 0.0f);
  output->policyProbs.values()[output->policyProbs.indexOfMove(useless)] = 1.0f;
  TreeSurgery::setOutput(TreeSurgery::root(*search), output);
  EXPECT_EQ(search->getChosenMoveLoc(), useless);
}

TEST_F(SearchTest, AvoidsMovesDownToTheirDepth) {
  const auto search = makeSearch(empty, {.maxVisits = 100});
  // One entry for each location, holding the depth down to which the move is avoided. A 1 rules
  // the move out at the root only, so C3 alone is left there, while the answers to C3 are free
  // again.
  std::vector<int> avoid(empty.board.arraySize(), 1);
  avoid[Location::ofString("C3", empty.board)] = 0;
  search->setAvoidMoveUntilByLoc(avoid, avoid);
  run(*search);
  ASSERT_EQ(search->getChildren(*search->getRootNode()).size(), 1U);
  EXPECT_GT(search->getChildren(*childAt(*search, "C3")).size(), 1U);
}

TEST_F(SearchTest, SearchesTheHintNearlyAsMuchAsTheFavourite) {
  const auto search = makeSearch(PlayedGame(Board(3, 1), {.komi = 0.5f}), {.maxVisits = 1000});
  search->setRootHintLoc(Location::ofString("A1", search->getRootBoard()));
  run(*search);
  // B1 wins the board and would otherwise draw nearly all visits, so the hinted A1 can come this
  // close only through the hint.
  EXPECT_GT(read(childAt(*search, "A1")).stats.visits, 0.75 * read(childAt(*search, "B1")).stats.visits);
  EXPECT_FALSE(search->getRootRawPolicy() == search->getRootNNOutput()->getPolicyProbsMaybeNoised());

  // A hint left over from a larger board.
  search->setRootHintLoc(Location::getLoc(18, 18, 19));
  // The location lies outside the 3 by 1 board, and the search has to run to its full count all
  // the same.
  run(*search);
  EXPECT_EQ(search->getRootVisits(), 1000);
}

TEST_F(SearchTest, DetectsAMirrorAndExpectsItToGoOn) {
  const auto afterMirroring = [](int numRounds) {
    PlayedGame game(Board(19, 19));
    // Each round is a move on the third row and its reflection through the centre, on the row that
    // is third from the other edge, so the stones never collide. For x = 0 to 13 that makes 28
    // moves, with Black to move.
    for (int x = 0; x < numRounds; x++) {
      const Loc loc = Location::getLoc(x, 2, 19);
      game.play(Location::toString(loc, game.board) + " " +
                Location::toString(Location::getMirrorLoc(loc, 19, 19), game.board));
    }
    return game;
  };
  // Thirteen rounds are still too few to count as mirroring; the search below uses fourteen.
  const PlayedGame tooSoon = afterMirroring(13);
  EXPECT_FALSE(AntiMirror(tooSoon.board, tooSoon.hist, P_BLACK).isActive());

  const auto search = searched(afterMirroring(14), {.antiMirror = true, .maxVisits = 200});
  const std::vector<ChildSummary> children = search->getChildren(*search->getRootNode());
  EXPECT_EQ(children.front().move, Location::getCenterLoc(19, 19));
  for (const ChildSummary& child : children) {
    const std::vector<ChildSummary> answers = search->getChildren(*child.node);
    // The centre is its own mirror point, so no mirrored answer to it exists. Children that were
    // visited too little have no answers to look at.
    if (answers.empty() || child.node == children.front().node) continue;
    EXPECT_EQ(answers.front().move, Location::getMirrorLoc(child.move, 19, 19));
  }
}

// On several threads, the tree that a move lets go gives its share back on a thread of its own, which whatever reads
// the entries next waits for: right after the move as after the next search, the entries hold just the kept nodes'.
TEST_F(SearchTest, ValueBiasEntriesHoldWhatTheirNodesContributed) {
  for (const int numThreads : {1, 4}) {
    SearchParams params = elaborateParams(1000, numThreads);
    // A freed node takes back the whole of what it contributed, so that the entries can be
    // compared with the kept nodes alone.
    params.subtreeValueBiasFreeProp = 1;
    const auto search = searched(PlayedGame(Board(4, 4)).play("B2"), params);
    const auto expectEntriesHoldTheirNodes = [&search, numThreads](const std::string& when, size_t leastEntries) {
      std::map<const SubtreeValueBiasEntry*, double> contributed;
      TreeSurgery::forEachNode(*search, [&](const SearchNode& node) {
        const TreeSurgery::NodeRecord record = TreeSurgery::read(node);
        // Several nodes can share an entry, so their contributions are added up for each entry
        // first.
        if (record.valueBiasEntry) contributed[record.valueBiasEntry] += record.valueBiasDeltaSum;
      });
      // Guards against a tree so small that the comparison below would pass without showing much.
      EXPECT_GT(contributed.size(), leastEntries) << when << " on " << numThreads << " threads";
      for (const auto& [entry, deltaSum] : contributed) {
        EXPECT_NEAR(entry->deltaUtilitySum, deltaSum, 1e-9) << when << " on " << numThreads << " threads";
      }
    };
    // Not a pass, after which the next pass would end the game, so that the move starts a fresh tree.
    const std::vector<ChildSummary> children = search->getChildren(*search->getRootNode());
    // Ranks the pass below all other moves, so the most visited real move is played and a large
    // subtree is kept.
    const auto played = std::ranges::max_element(
        children, {}, [](const ChildSummary& child) { return child.move == Board::PASS_LOC ? -1 : child.visits; });
    ASSERT_TRUE(search->makeMove(played->move, P_WHITE));
    expectEntriesHoldTheirNodes("right after the move", 20);
    run(*search);
    expectEntriesHoldTheirNodes("after the next search", 100);
  }
}

// The threads of a search share the dropping of the entries that no node holds any more, and none looks an entry up
// before they are all gone: after it, the table holds just the entries of the tree.
TEST_F(SearchTest, ASearchOnManyThreadsFirstDropsTheValueBiasEntriesOfNoNode) {
  const auto search = searched(PlayedGame(Board(5, 5)), elaborateParams(1000, 8));
  const auto expectOnlyHeldEntries = [&search](const std::string& after) {
    std::set<const SubtreeValueBiasEntry*> held;
    TreeSurgery::forEachNode(*search, [&held](const SearchNode& node) {
      if (const auto* entry = TreeSurgery::read(node).valueBiasEntry) held.insert(entry);
    });
    EXPECT_GT(held.size(), 100U) << after;
    // The held entries are themselves in the table, so equal counts mean that it has no others.
    EXPECT_EQ(TreeSurgery::numValueBiasEntries(*search), held.size()) << after;
  };
  for (int i = 0; i < 10; i++) {
    // Clearing leaves the old tree's entries without nodes, which gives the next search something
    // to drop.
    search->clearSearch();
    run(*search);
    expectOnlyHeldEntries("a cleared tree");
  }
  ASSERT_TRUE(search->makeMove(search->getChosenMoveLoc(), P_BLACK));
  run(*search);
  expectOnlyHeldEntries("a move that kept one subtree");
}

TEST(SubtreeValueBiasTable, SharesEntriesByLocalSituationWhileTheyAreHeld) {
  SubtreeValueBiasTable table(16);
  const auto entryFor = [&table](const std::string& rows) {
    const Board board = Board::parseBoard(7, 2, rows);
    // The player, the previous move and the location are the same in each call, so only the stones
    // near the corner can set the entries apart.
    return table.get(P_BLACK, Board::PASS_LOC, Location::getLoc(0, 0, 7), board);
  };
  auto entry = entryFor(".ox....\n.ox....");
  // The stone added in the far corner of the first row touches nothing near the move, so the entry
  // is shared.
  EXPECT_EQ(entry, entryFor(".ox...o\n.ox...."));
  EXPECT_NE(entry, entryFor(".ox....\n.xx...."));
  // The added stone takes one of the two liberties of the x stones, which lie within the pattern
  // although the new stone does not. Their being in atari is part of the key.
  EXPECT_NE(entry, entryFor(".oxo...\n.ox....")) << "an atari made from outside the pattern";

  const std::weak_ptr<SubtreeValueBiasEntry> watcher = entry;
  table.clearUnusedSynchronous();
  // The table has a reference of its own, so the entry outlives the last outside holder until the
  // next clearing.
  entry.reset();
  EXPECT_FALSE(watcher.expired());
  table.clearUnusedSynchronous();
  EXPECT_TRUE(watcher.expired());
}

TEST_F(SearchTest, GrowsTheChildrenByAQuarterAtATime) {
  const auto search = searched(empty, {.maxVisits = 1});
  SearchNode& root = TreeSurgery::root(*search);
  std::vector<size_t> capacities;
  for (int i = 0; i < 12; i++) {
    // The children go on twelve different points, along the first row and then the second.
    TreeSurgery::addChild(root, Location::getLoc(i % 7, i / 7, 7));
    const size_t capacity = TreeSurgery::read(root).childrenCapacity;
    if (capacities.empty() || capacities.back() != capacity) capacities.push_back(capacity);
  }
  // A full array of size c grows to c + c / 4 + 1 in whole numbers: 4 gives 4 + 1 + 1 = 6, and 8
  // gives 8 + 2 + 1 = 11. The twelfth child brings the last step, to 14.
  EXPECT_THAT(capacities, testing::ElementsAre(1U, 2U, 3U, 4U, 6U, 8U, 11U, 14U));
}

TEST(DistributionTable, IsCertainBeyondItsEndsAndLinearBetweenItsPoints) {
  const DistributionTable table([](double z) { return FancyMath::tdistcdf(z, 3); }, -50, 50, 2000);
  // Both ends count as beyond the table, although the true function is not quite 0 or 1 there. NaN
  // compares false with everything and must not reach the index computation; it gives 0.
  for (const double z : {-1e300, -60.0, -50.0, std::nan("")}) EXPECT_EQ(table.getCdf(z), 0) << z;
  for (const double z : {50.0, 60.0, 1e300}) EXPECT_EQ(table.getCdf(z), 1) << z;
  // Halfway between the two points nearest to 0, which lie symmetrically around it.
  EXPECT_NEAR(table.getCdf(0), 0.5, 1e-12);
  // The points are 100 / 1999, about 0.05, apart, so these two values fall into different
  // intervals.
  EXPECT_GT(table.getCdf(0.1), table.getCdf(0.05));
}

TEST(RootNoise, SpreadsHalfEvenlyAndHalfOverTheLikelyMoves) {
  using testing::DoubleEq;
  // A negative probability marks an illegal move, which takes no share and stays negative.
  EXPECT_THAT(Search::computeDirichletAlphaDistribution(std::vector{0.9f, -1.0f, 0.1f}),
              testing::ElementsAre(0.5, -1, 0.5));
  // Half of the total is spread evenly, 0.5 / 4 = 0.125 each. The two likely moves split the other
  // half, so each gets 0.125 + 0.25 = 0.375.
  EXPECT_THAT(Search::computeDirichletAlphaDistribution(std::vector{0.9f, 1e-4f, 0.1f, 1e-4f}),
              testing::ElementsAre(DoubleEq(0.375), 0.125, DoubleEq(0.375), 0.125));
  EXPECT_THAT(errorOf([] { Search::computeDirichletAlphaDistribution(std::vector{-1.0f}); }),
              HasSubstr("can't even pass?"));
}

TEST(RootNoise, KeepsADistributionEvenWhenEveryDrawUnderflows) {
  const std::vector<float> original = {0.7f, -1.0f, 0.3f};
  Rand rand("noise");
  std::vector<float> policy = original;
  Search::addDirichletNoise({}, rand, policy);
  EXPECT_NE(policy, original);
  EXPECT_EQ(policy[1], -1.0f);
  EXPECT_NEAR(policy[0] + policy[2], 1.0, 1e-6);

  policy = original;
  // With so small a concentration each draw underflows to 0, and scaling them to a sum of 1 would
  // divide by zero. The policy must then come back unchanged.
  Search::addDirichletNoise({.rootDirichletNoiseTotalConcentration = 1e-9}, rand, policy);
  EXPECT_EQ(policy, original);
}

TEST_F(SearchTest, ExploresWithoutAPriorForTheUtilitysSpread) {
  // Nothing is expected of the moves chosen, only that the search ends with visits that add up.
  const auto search = searched(empty, {.cpuctUtilityStdevPrior = 0, .cpuctUtilityStdevScale = 1, .maxVisits = 50});
  expectVisitsAddUp(*search);
}

// On several threads, others may still be choosing by the evaluation given up; it is freed once the search ends.
TEST_F(SearchTest, EvaluatesAgainWhenAPolicyOffersAnIllegalMove) {
  for (const int numThreads : {1, 4}) {
    SCOPED_TRACE(numThreads);
    // The log is shared by both rounds, and a warning from the first would satisfy the second.
    log.str("");
    const auto search =
        searched(PlayedGame(empty).play("D4"), {.numSearchThreads = numThreads, .maxPlayouts = numThreads});
    auto wrong = std::make_shared<NNOutput>(*search->getRootNNOutput());
    // D4 is occupied, so its large share in the policy draws the next playout to an illegal move.
    wrong->policyProbs.values()[wrong->policyProbs.indexOfMove(Location::ofString("D4", empty.board))] = 1.0f;
    TreeSurgery::setOutput(TreeSurgery::root(*search), wrong);
    const std::string nnHash = wrong->nnHash.toString();
    // Gives up the test's own reference, so that the pointer expires once the search lets go of
    // the output. The hash has to be read before this.
    const std::weak_ptr<const NNOutput> givenUp = std::exchange(wrong, nullptr);

    changeParams(*search, [](SearchParams& params) { params.maxPlayouts = 200; });
    run(*search);
    EXPECT_THAT(log.str(),
                HasSubstr("WARNING: Chosen move not legal so regenerated nn output, nnhash=" + nnHash + "\n"));
    EXPECT_TRUE(givenUp.expired());
    EXPECT_EQ(childAt(*search, "D4"), nullptr);
    expectVisitsAddUp(*search);
  }
}

// A playout that comes to a node which another thread is evaluating goes another way rather than wait as long as the
// network takes. Here the other thread never finishes until the search is over.
TEST_F(SearchTest, PlayoutsGoRoundANodeUnderAnotherThreadsEvaluation) {
  const auto search = searched(empty, {.maxPlayouts = 1});
  auto favouring = std::make_shared<NNOutput>(*search->getRootNNOutput());
  const Loc move = Location::ofString("D4", empty.board);
  favouring->policyProbs.values()[favouring->policyProbs.indexOfMove(move)] = 1.0f;
  TreeSurgery::setOutput(TreeSurgery::root(*search), favouring);
  SearchNode& underWay = TreeSurgery::addChild(TreeSurgery::root(*search), move);
  // The child is now marked as being evaluated, and no thread will finish it until endEvaluation
  // below.
  TreeSurgery::beginEvaluation(underWay);

  changeParams(*search, [](SearchParams& params) { params.maxPlayouts = 40; });
  // The search runs on its own thread so that a stuck one shows up as a timeout and does not hang
  // the test.
  auto searching = std::async(std::launch::async, [&] { run(*search); });
  const bool waited = searching.wait_for(std::chrono::seconds(30)) == std::future_status::timeout;
  // Has to come before get and before the assertion: a search that did wait could otherwise never
  // finish, and both get and the future's destructor would block on it.
  TreeSurgery::endEvaluation(underWay);
  searching.get();
  ASSERT_FALSE(waited) << "the search waited for the evaluation";
  EXPECT_EQ(read(childAt(*search, "D4")).stats.visits, 0);
  // One visit from the first search and 40 from this one, all of which went to moves other than
  // D4.
  EXPECT_EQ(search->getRootVisits(), 41);
  expectVisitsAddUp(*search);

  // Once the evaluation is over, the favourite is searched.
  run(*search);
  EXPECT_GT(read(childAt(*search, "D4")).stats.visits, 20);
  expectVisitsAddUp(*search);
  EXPECT_EQ(log.str(), "");
}

// Children of a tree searched without value biases have no entries. Once the biases are on, every child that a
// playout enters gets one, however many threads enter it at once, and keeps the one it has.
TEST_F(SearchTest, GivesAKeptTreeValueBiasEntriesOnceTheyAreOn) {
  SearchParams params = elaborateParams(400, 8);
  params.subtreeValueBiasFactor = 0;
  const auto search = searched(PlayedGame(Board(5, 5)), params);
  std::map<const SearchNode*, int64_t> visitsBefore;
  TreeSurgery::forEachNode(*search, [&](const SearchNode& node) {
    EXPECT_FALSE(TreeSurgery::read(node).valueBiasEntry);
    // Remembered so that the nodes entered by the second search can be told apart from those
    // merely kept.
    visitsBefore[&node] = TreeSurgery::read(node).stats.visits;
  });

  changeParams(*search, [](SearchParams& changed) {
    changed.subtreeValueBiasFactor = 0.4;
    changed.maxVisits = 1600;
  });
  run(*search);
  int numEnteredAgain = 0;
  TreeSurgery::forEachNode(*search, [&](const SearchNode& node) {
    const TreeSurgery::NodeRecord record = TreeSurgery::read(node);
    EXPECT_EQ(record.valueBiasEntryFlagged, record.valueBiasEntry != nullptr);
    // The contains check must come first: indexing the map with a new node would insert it, and
    // the count below would then take it for a kept one.
    const bool enteredInSecondSearch = !visitsBefore.contains(&node) || record.stats.visits > visitsBefore[&node];
    // Leaves out the root, which has no parent, and its children, whose parent has no move of its
    // own.
    if (record.parent && read(record.parent).move != Board::NULL_LOC && enteredInSecondSearch) {
      EXPECT_TRUE(record.valueBiasEntry);
      // Counts just the kept nodes, since new ones would get an entry even if kept ones were
      // passed over.
      numEnteredAgain += visitsBefore.contains(&node);
    }
  });
  EXPECT_GT(numEnteredAgain, 0);
  expectVisitsAddUp(*search);
}

TEST_F(SearchTest, RethrowsAThreadsFailureAndCanSearchAgain) {
  const auto search = searched(empty, {.numSearchThreads = 4, .maxPlayouts = 50});
  // The evaluator insists on a board of exactly 9 by 9, so every evaluation on the 7 by 7 board
  // fails.
  const auto unfit = TestEvaluator::withoutNetwork({.nnXLen = 9, .nnYLen = 9, .requireExactNNLen = true});
  TreeSurgery::setEvaluator(*search, *unfit);
  EXPECT_THAT(errorOf([&] { run(*search); }), HasSubstr("requireExactNNLen"));
  EXPECT_THAT(log.str(), HasSubstr("ERROR: Search thread failed: NNEvaluator was configured"));
  // The playouts that failed must have taken back their virtual losses and left no visits behind.
  expectVisitsAddUp(*search);

  TreeSurgery::setEvaluator(*search, *evaluator);
  run(*search);
  EXPECT_GE(search->getLastSearchNumPlayouts(), 50);
  expectVisitsAddUp(*search);
}

TEST_F(SearchTest, RefusesABoardLargerThanTheGrid) {
  // The width fits the grid and only the height is too large, which is enough to be refused.
  EXPECT_EQ(errorOf([&] { searched(PlayedGame(Board(19, 20)), {}); }),
            "Search got from NNEval nnXLen = 19 nnYLen = 19 but was asked to search board with larger x or y size");
}

TEST_F(SearchTest, WalksAndDestroysAVeryDeepTree) {
  constexpr int DEPTH = 100'000;
  const auto search = makeSearch(PlayedGame(Board(2, 2)), {.subtreeValueBiasFactor = 0.5, .maxVisits = 1});
  // Gives the root's output an ownership map, which the average over the tree below reads from
  // each node.
  search->setAlwaysIncludeOwnerMap(true);
  run(*search);
  SearchNode* node = &TreeSurgery::root(*search);
  // Builds a single line of passes. A walk or a destructor that called itself once for each level
  // would run out of stack at this depth.
  for (int depth = 0; depth < DEPTH; depth++) {
    node = &TreeSurgery::addChild(*node, Board::PASS_LOC);
    const TreeSurgery::NodeRecord parent = read(read(node).parent);
    // Copying the parent's output and statistics gives each node a weight of 1 of its own, without
    // running any evaluation.
    TreeSurgery::setOutput(*node, parent.output);
    TreeSurgery::setStats(*node, parent.stats);
  }

  search->beginSearch(false);
  // Each node was given a weight of only 1, so a total of 100,001 shows that beginning the search
  // recomputed the sums from the deepest node up.
  EXPECT_EQ(read(search->getRootNode()).stats.weightSum, DEPTH + 1);
  // All nodes share one output, so the average over them must equal the root's own map.
  EXPECT_NEAR(search->getAverageTreeOwnership(0)[0], search->getRootNNOutput()->whiteOwnerMap->atXY(0, 0), 1e-6);
  EXPECT_TRUE(search->makeMove(Board::PASS_LOC, P_BLACK));
  search->clearSearch();
}

}  // namespace
