/*
 * Drives an AsyncBot through one or more searches and prints what each one found. The bot and the
 * caller's GamePosition hold the same game separately, so a chosen move has to be played on both
 * before the next search. At the end the evaluator's cache and the search tree are cleared unless
 * the options keep them, which is how one run can continue from the tree of another.
 */
#include "diagnostics/search/search_harness.h"

#include <iostream>

#include "core/errors.h"
#include "diagnostics/common/test_common.h"

namespace {

constexpr int MAX_PRINTED_PV_DEPTH = 25;

TreePrintOptions chooseTreeOptions(const SearchTestOptions& options) {
  if (options.printDeepTree) return {.maxDepth = 20};
  if (options.printTwoLevelTree) return {.maxDepth = 2, .minVisitsPropToExpand = 0.1};
  return {};
}

void printEvaluatorCounters(const NNEvaluator& nnEval) {
  std::cout << "NN rows: " << nnEval.numRowsProcessed() << "\n";
  std::cout << "NN batches: " << nnEval.numBatchesProcessed() << "\n";
  std::cout << "NN avg batch size: " << nnEval.averageRowsPerBatch() << "\n";
}

void printPVAndTree(const Search& search, const TreePrintOptions& options) {
  std::cout << "PV: ";
  search.printPV(std::cout, search.getRootNode(), MAX_PRINTED_PV_DEPTH);
  std::cout << "\nTree:\n";
  printTree(search, options);
}

// An empty selection fails the assertion, so a search without a playable result stops the run and
// does not print an empty list.
void printPlaySelectionValues(const Search& search, const Board& board) {
  std::cout << "Play selection values\n";
  const std::vector<PlaySelectionValue> selections = search.getPlaySelectionValues(10.0);
  const bool success = !selections.empty();
  testAssert(success);
  for (const PlaySelectionValue& selection : selections) {
    std::cout << Location::toString(selection.move, board) << " " << selection.value << "\n";
  }
}

void printReport(const Search& search, const GamePosition& position, const SearchTestOptions& options) {
  Board::printBoard(std::cout, position.board, Board::NULL_LOC, &position.hist.moveHistory);
  std::cout << "Root visits: " << search.getRootVisits() << "\n";
  printEvaluatorCounters(search.getNNEvaluator());
  printPVAndTree(search, chooseTreeOptions(options));

  if (options.printRootPolicy) search.printRootPolicyMap(std::cout);
  if (options.printOwnership) {
    search.printRootOwnershipMap(std::cout, P_WHITE);
    search.printRootEndingScoreValueBonus(std::cout);
  }
  if (options.printPlaySelectionValues) printPlaySelectionValues(search, position.board);
  std::cout.flush();
}

}  // namespace

// The first call gives testSearchSeed0 and the second testSearchSeed1. One more call in an early
// check therefore shifts the seed, and the printed trees, of the checks after it.
std::string makeTestSearchSeed() {
  static int seedCounter = 0;
  return "testSearchSeed" + std::to_string(seedCounter++);
}

Loc genMoveOrFail(AsyncBot& bot, Player pla, AsyncBot::BegunCallback onSearchBegun) {
  const Loc move = bot.genMoveSynchronous(pla, TimeControls(), 1.0, std::move(onSearchBegun));
  if (move == Board::NULL_LOC) throw StringError("The search found no move");
  return move;
}

// The position is taken by value because the loop plays moves on it. With skipSetPosition it must
// still equal the bot's own position, since the report prints the board and the player from it.
void runBotAndPrint(AsyncBot& bot, GamePosition position, const SearchTestOptions& options) {
  if (!options.skipSetPosition) bot.getSearchStopAndWait().setPosition(position.pla, position.board, position.hist);
  const Search& search = bot.getSearch();
  // Captures the search and options by reference, which holds because the move is generated
  // synchronously and the callback is not needed after this function returns.
  const AsyncBot::BegunCallback printTreeCallback = [&] { printTree(search, chooseTreeOptions(options)); };

  for (int i = 0; i < options.numMovesInARow; i++) {
    if (options.printTreeAtSearchBegin) std::cout << "Just after begun\n";
    const Loc move = genMoveOrFail(bot, position.pla, options.printTreeAtSearchBegin ? printTreeCallback : nullptr);
    printReport(search, position, options);

    // The move of the last search is not played: three moves in a row mean three searches but two
    // moves made.
    if (i + 1 < options.numMovesInARow) {
      // The bot moves first, while position.pla still names the player who made the choice.
      bot.getSearchStopAndWait().makeMove(move, position.pla);
      position.play(move);
      std::cout << "Just after move\n";
      printTreeCallback();
    }
  }

  if (!options.skipClearCache) clearCacheAndStats(search.getNNEvaluator());
  if (!options.skipClearSearch) bot.getSearchStopAndWait().clearSearch();
}

void setupAndRunBot(AsyncBot& bot, const RecordTurn& turn, const SearchTestOptions& options) {
  GamePosition position = recordPosition(turn.sgfText, turn.turnIdx, turn.defaultRules);
  // Set after the record has been replayed, so that it replaces the komi the replay left in the
  // history.
  position.hist.setKomi(turn.komi);
  runBotAndPrint(bot, std::move(position), options);
}

void printTree(const Search& search, const TreePrintOptions& options) {
  search.printTree(std::cout, search.getRootNode(), options, P_WHITE);
}

void printSearchSummary(const Search& search) {
  std::cout << search.getRootBoard() << "\n";
  std::cout << "Root visits: " << search.getRootVisits() << "\n";
  std::cout << "Last search playouts: " << search.getLastSearchNumPlayouts() << "\n";
  printEvaluatorCounters(search.getNNEvaluator());
  if (const double advantage = search.getParams().playoutDoublingAdvantage; advantage != 0.0) {
    // The advantage is printed from the view of the player to move at the root. If it is 1.5 and
    // belongs to the opponent, the line shows -1.5; at zero there is no line.
    const bool isOpponents = search.getPlayoutDoublingAdvantagePla() == opponentOf(search.getRootPla());
    std::cout << "PlayoutDoublingAdvantage: " << (isOpponents ? -advantage : advantage) << "\n";
  }
  printPVAndTree(search, {});
}
