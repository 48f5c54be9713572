// What the search and evaluation checks share. Everything is printed on standard output, from white's side.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/logger.h"
#include "diagnostics/board/board_diagram.h"
#include "diagnostics/search/test_model.h"
#include "nn/nn_evaluator.h"
#include "play/game_position.h"
#include "search/async_bot.h"

// ---- Evaluators

// Writes without time stamps.
class TestLogger : public Logger {
 public:
  enum class Sink { STDOUT, STDERR };

  explicit TestLogger(Sink sink = Sink::STDOUT);
};

struct TestEvaluatorSettings {
  static constexpr int RANDOM_SYMMETRY = -1;

  std::string seedSuffix{};
  int nnXLen = Board::MAX_LEN;
  int nnYLen = Board::MAX_LEN;
  int defaultSymmetry = 0;
  bool debugSkipNeuralNet = false;
  bool requireExactNNLen = false;
};

// Its one server thread is running. The logger must outlive it.
std::unique_ptr<NNEvaluator> makeTestNNEvaluator(const TestModel& model, Logger& logger,
                                                 const TestEvaluatorSettings& settings);

void clearCacheAndStats(NNEvaluator& nnEval);

// Bypasses the cache and asks for ownership.
const NNOutput& evaluateAfresh(NNEvaluator& nnEval, const GamePosition& position, const EvalInputParams& params,
                               NNResultBuf& buf);

// ---- Positions

GamePosition diagramPosition(const BoardDiagram& diagram, Player pla, const Rules& rules = {}, int encorePhase = 0);
// After turnIdx moves, under the record's komi and, if it names any, its rules.
GamePosition recordPosition(const std::string& sgfText, int turnIdx, const Rules& defaultRules = {});
// Plays a move such as "D5" or "pass" for the player to move, without a test of legality, and returns its location.
Loc playVertex(GamePosition& position, const std::string& vertex);

// ---- Bots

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

// ---- Printing

// The title between two rules of 67 equals signs.
void printBanner(std::string_view title);
// The title, a space and a run of equals signs, on one line.
void printRuledTitle(std::string_view title, int ruleLength = 74);

// From the root.
void printTree(const Search& search, const TreePrintOptions& options = {});
// The board, the counters, the principal variation and the tree of a finished search.
void printSearchSummary(const Search& search);
// The board, an empty line, the evaluation.
void printEvaluation(const Board& board, const NNOutput& output);
