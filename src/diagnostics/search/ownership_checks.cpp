/*
 * Sets up one search from a config file and a network, then prints the ownership it computes for
 * every diagram in POSITIONS, once under each rule set. Black is to move on all of them. The same
 * search serves every grid, and its seed is drawn once at the start.
 */
#include <iostream>

#include "core/config_parser.h"
#include "core/logger.h"
#include "core/rand.h"
#include "diagnostics/common/printing.h"
#include "diagnostics/search/ownership_data.h"
#include "diagnostics/search/search_checks.h"
#include "nn/nn_evaluator.h"
#include "play/play_utils.h"
#include "play/setup.h"
#include "search/search.h"

namespace {

constexpr int NN_LEN = 19;
constexpr int NUM_VISITS = 100;

void printOwnershipGrid(Search& search, Logger& logger, const Board& board, const Rules& rules) {
  // The history starts from this very board, so it holds no earlier moves.
  const BoardHistory hist(board, P_BLACK, rules, 0);
  const std::vector<double> ownership = PlayUtils::computeOwnership(search, board, hist, P_BLACK, NUM_VISITS, logger);

  std::cout << std::string(81, '=') << "\n" << rules << "\n" << board << "\n";
  printOwnershipPercents(board, ownership);
}

}  // namespace

void runOwnershipTests(const std::string& configFile, const std::string& modelFile) {
  const ConfigParser cfg(configFile);
  Logger logger;
  logger.setLogToStderr(true);
  Rand seedRand;
  const Rules ruleSets[] = {Rules::parseRules("tromp-taylor"), Rules::parseRules("japanese")};

  const SearchParams params = Setup::loadSingleParams(cfg, Setup::MODE_GTP);
  Setup::initializeSession(cfg);
  const auto nnEval = Setup::initializeNNEvaluator(
      {.name = modelFile, .file = modelFile}, cfg, logger, seedRand,
      {.expectedConcurrentEvals = params.numSearchThreads, .defaultNNXLen = NN_LEN, .defaultNNYLen = NN_LEN});
  // Receives the evaluator by reference. Being declared after nnEval, the search is destroyed
  // before it.
  const std::unique_ptr<Search> search = Search::create(params, *nnEval, std::to_string(seedRand.nextUInt64()));

  for (const BoardDiagram& diagram : OwnershipData::POSITIONS) {
    const Board board = diagram.parse();
    for (const Rules& rules : ruleSets) printOwnershipGrid(*search, logger, board, rules);
  }
}
