// What the search checks share. Everything is printed on standard output, from white's side.
#pragma once

#include <string>

#include "diagnostics/common/evaluators.h"
#include "diagnostics/common/positions.h"
#include "diagnostics/common/printing.h"
#include "search/async_bot.h"

struct SearchTestOptions {
  int numMovesInARow = 1;  // between two searches the chosen move is played
  bool printRootPolicy = false;
  bool printOwnership = false;
  bool printPlaySelectionValues = false;
  bool skipClearSearch = false;
  bool skipClearCache = false;  // also keeps the evaluator's counters
  bool printTwoLevelTree = false;
  bool printDeepTree = false;  // wins over printTwoLevelTree
  bool printTreeAtSearchBegin = false;
  bool skipSetPosition = false;  // the bot already holds the position
};

// A new seed at every call, in the same order in every process. For the main thread only.
std::string makeTestSearchSeed();

// Searches for the player to move, without a clock. Throws if the search fails or finds no move.
Loc genMoveOrFail(AsyncBot& bot, Player pla, AsyncBot::BegunCallback onSearchBegun = {});

// Searches and prints a report of each search. Unless the options say otherwise, the next run starts cold.
void runBotAndPrint(AsyncBot& bot, GamePosition position, const SearchTestOptions& options = {});

// A turn of an SGF record, under another komi than the record's own.
struct RecordTurn {
  const char* sgfText;
  int turnIdx;
  float komi;
  Rules defaultRules{};
};
void setupAndRunBot(AsyncBot& bot, const RecordTurn& turn, const SearchTestOptions& options = {});

// From the root.
void printTree(const Search& search, const TreePrintOptions& options = {});
// The board, the counters, the principal variation and the tree of a finished search.
void printSearchSummary(const Search& search);
