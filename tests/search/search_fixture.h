/*
 * Builds searches with a fixed seed on an evaluator that needs no network, runs them and reads
 * their trees through TreeSurgery. A test gets a search from makeSearch or searched, may alter its
 * parameters or tree and run it again, and then looks up children by move or checks the visits of
 * the whole tree. The log gathers what the runs report, so a test can also require silence.
 */
#pragma once

#include <gmock/gmock.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "core/logger.h"
#include "search/search.h"
#include "search/tree_surgery.h"
#include "support/played_game.h"
#include "support/test_evaluator.h"

// Searches on random evaluations, with a log that can be read back.
class SearchFixture : public testing::Test {
 protected:
  SearchFixture() { logger.addOStream(log); }

  std::unique_ptr<Search> makeSearch(const PlayedGame& game, const SearchParams& params) {
    auto search = Search::create(params, *evaluator, "seed");
    search->setPosition(game.nextPla, game.board, game.hist);
    return search;
  }

  void run(Search& search) { search.runWholeSearch(search.getRootPla(), logger); }

  std::unique_ptr<Search> searched(const PlayedGame& game, const SearchParams& params) {
    auto search = makeSearch(game, params);
    run(*search);
    return search;
  }

  // Keeps the tree.
  static void changeParams(Search& search, const std::function<void(SearchParams&)>& change) {
    SearchParams params = search.getParams();
    change(params);
    search.setParamsNoClearing(params);
  }

  static std::string treeText(const Search& search, const TreePrintOptions& options = {}, Player side = P_WHITE) {
    std::ostringstream out;
    search.printTree(out, search.getRootNode(), options, side);
    return out.str();
  }

  // Gives null if the root has no child for the move, by which tests tell that a move was not
  // searched.
  static const SearchNode* childAt(const Search& search, const std::string& move) {
    for (const ChildSummary& child : search.getChildren(*search.getRootNode())) {
      if (child.move == Location::ofString(move, search.getRootBoard())) return child.node;
    }
    return nullptr;
  }
  static TreeSurgery::NodeRecord read(const SearchNode* node) { return TreeSurgery::read(*node); }

  // Every playout through a node ended there or went on to a child, and none is still under way.
  static void expectVisitsAddUp(const Search& search) {
    TreeSurgery::forEachNode(search, [](const SearchNode& node) {
      const TreeSurgery::NodeRecord record = TreeSurgery::read(node);
      EXPECT_EQ(record.virtualLosses, 0);
      // The 1 is the node's own evaluation: with children of 3 and 5 visits, it must have 9.
      int64_t visits = 1;
      for (const SearchNode* child : record.children) visits += read(child).stats.visits;
      // A node where the game has ended has no output and can be visited repeatedly without
      // gaining children, so its visits need not add up.
      if (record.output) {
        EXPECT_EQ(record.stats.visits, visits);
      }
    });
  }

  // Declared before the logger that writes to it, so that it is destroyed after it.
  std::ostringstream log;
  Logger logger;
  std::unique_ptr<NNEvaluator> evaluator = TestEvaluator::withoutNetwork();
};

// Parameters that switch on every part of the search that works below the root.
inline SearchParams elaborateParams(int64_t maxVisits, int numThreads) {
  // The preset has to come first, as the lines below override its values.
  SearchParams params = SearchParams::forTestsV8();
  params.cpuctUtilityStdevScale = 0.8;
  params.fpuParentWeight = 0.3;
  params.useNoisePruning = true;
  params.useUncertainty = true;
  params.rootNoiseEnabled = true;
  params.rootNumSymmetriesToSample = 2;
  params.wideRootNoise = 0.04;
  params.subtreeValueBiasFactor = 0.4;
  params.numSearchThreads = numThreads;
  params.maxVisits = maxVisits;
  return params;
}
