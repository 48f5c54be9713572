#pragma once

#include <gmock/gmock.h>

#include <memory>
#include <sstream>
#include <string>

#include "core/logger.h"
#include "search/search.h"
#include "support/played_game.h"
#include "support/test_evaluator.h"

// Searches on random evaluations, with a log that can be read back.
class SearchFixture : public testing::Test {
 protected:
  SearchFixture() { logger.addOStream(log); }

  std::unique_ptr<Search> makeSearch(const PlayedGame& game, const SearchParams& params) {
    auto search = std::make_unique<Search>(params, *evaluator, "seed");
    search->setPosition(game.nextPla, game.board, game.hist);
    return search;
  }

  void run(Search& search) { search.runWholeSearch(search.rootPla, logger); }

  std::unique_ptr<Search> searched(const PlayedGame& game, const SearchParams& params) {
    auto search = makeSearch(game, params);
    run(*search);
    return search;
  }

  static std::string treeText(const Search& search, const TreePrintOptions& options = {}, Player side = P_WHITE) {
    std::ostringstream out;
    search.printTree(out, search.getRootNode(), options, side);
    return out.str();
  }

  static const SearchNode* childAt(const Search& search, const std::string& move) {
    for (const auto& child : search.rootNode->children) {
      if (child->prevMoveLoc == Location::ofString(move, search.rootBoard)) return child.get();
    }
    return nullptr;
  }

  // Every playout through a node ended there or went on to a child, and none is still under way.
  static void expectVisitsAddUp(Search& search) {
    forEachNodeBottomUp(*search.rootNode, [](const SearchNode& node) {
      EXPECT_EQ(node.virtualLosses, 0);
      int64_t visits = 1;
      for (const auto& child : node.children) visits += child->stats.visits;
      if (node.nnOutput) {
        EXPECT_EQ(node.stats.visits, visits);
      }
    });
  }

  std::ostringstream log;
  Logger logger;
  std::unique_ptr<NNEvaluator> evaluator = TestEvaluator::withoutNetwork();
};

// Parameters that switch on every part of the search that works below the root.
inline SearchParams elaborateParams(int64_t maxVisits, int numThreads) {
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
