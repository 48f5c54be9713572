/*
 * Searches fixed game records at chosen turns with a neural net and prints the results to standard
 * output. One bot serves all the parts in turn, so its search parameters are shared state, and a
 * part that changes them puts BASE_PARAMS back before the next search that expects them. The parts
 * run in a fixed order, which is also the order of the output.
 */
#include <initializer_list>
#include <iostream>

#include "diagnostics/common/game_record_data.h"
#include "diagnostics/search/search_checks.h"
#include "diagnostics/search/search_harness.h"

namespace {

using namespace GameRecordData;

constexpr SearchParams BASE_PARAMS = {.maxVisits = 200};
constexpr float KOMI = 7.5f;
// Black ends 7 points ahead on the board, so 7.0 gives a tie, while KOMI gives White the game by
// 7.5 - 7 = 0.5.
constexpr float DRAWING_KOMI = 7.0f;  // of game 3
constexpr int LAST_DAME_TURN = 330;   // likewise

void printGameHeading(const char* title, const char* description) {
  printRuledTitle(title);
  std::cout << description << "\n\n";
}

void runTurns(AsyncBot& bot, const char* record, std::initializer_list<int> turns, float komi) {
  for (const int turnIdx : turns) setupAndRunBot(bot, {record, turnIdx, komi});
}

// Runs one search under its own parameters and then restores the base ones. The search is stopped
// before either change, so that no running search sees its parameters replaced.
void runWithParams(AsyncBot& bot, const SearchParams& params, const RecordTurn& turn,
                   const SearchTestOptions& options = {}) {
  bot.getSearchStopAndWait().setParams(params);
  setupAndRunBot(bot, turn, options);
  bot.getSearchStopAndWait().setParams(BASE_PARAMS);
  std::cout << "\n\n";
}

void runPlainPositions(AsyncBot& bot) {
  printGameHeading("GAME 1", "(An ordinary pro game)");
  runTurns(bot, GAME_1, {20, 40, 61, 82, 103}, KOMI);
  std::cout << "\n\n";

  printGameHeading("GAME 2", "(Another ordinary pro game)");
  runTurns(bot, GAME_2, {23, 38, 65, 80, 115}, 0.0f);
  std::cout << "\n\n";

  printGameHeading("GAME 3", "Extremely close botvbot game");
  runTurns(bot, GAME_3, {191, 197, LAST_DAME_TURN}, KOMI);
  runTurns(bot, GAME_3, {LAST_DAME_TURN}, DRAWING_KOMI);
  std::cout << "\n";
}

void runDrawUtility(AsyncBot& bot) {
  std::cout << "Jigo and drawUtility===================\n(Game almost over, just a little cleanup)\n";
  SearchParams params = BASE_PARAMS;
  // A draw now counts for White as seven tenths of a win. This can matter at komi 7.0, while the
  // half point in 7.5 rules out a level score.
  params.drawEquivalentWinsForWhite = 0.7;
  bot.getSearchStopAndWait().setParams(params);
  std::cout << "testParams.drawEquivalentWinsForWhite = 0.7\n\n";

  std::cout << "Komi 7.5 (white wins by 0.5)\n";
  setupAndRunBot(bot, {GAME_3, LAST_DAME_TURN, KOMI});
  std::cout << "\nKomi 7.0 (draw)\n";
  setupAndRunBot(bot, {GAME_3, LAST_DAME_TURN, DRAWING_KOMI});
  bot.getSearchStopAndWait().setParams(BASE_PARAMS);
  std::cout << "\n";
}

void runConsecutiveSearches(AsyncBot& bot) {
  const RecordTurn turn = {GAME_3, 85, KOMI};
  const SearchTestOptions options = {.numMovesInARow = 3, .printTreeAtSearchBegin = true};

  std::cout << "Consecutive searches playouts and visits===================\n";
  std::cout << "Doing three consecutive searches by visits\n\n";
  setupAndRunBot(bot, turn, options);

  std::cout << "\nDoing three consecutive searches by playouts (limit 200)\n\n";
  // The visit limit is set far out of reach, so the 200 playouts end each search. Visits kept from
  // the previous move's tree count towards a visit limit but not towards a playout limit.
  runWithParams(bot, {.maxVisits = 10000, .maxPlayouts = 200}, turn, options);
}

void runRootExploration(AsyncBot& bot) {
  const RecordTurn turn = {GAME_4, 44, KOMI};
  printGameHeading("GAME 4", "(A pro game)");
  setupAndRunBot(bot, turn);

  std::cout << "With noise===================\nAdding root noise to the search\n\n";
  SearchParams noisy = BASE_PARAMS;
  noisy.rootNoiseEnabled = true;
  noisy.rootFpuReductionMax = 0.0;
  runWithParams(bot, noisy, turn);

  std::cout << "With root temperature===================\nAdding root policy temperature 1.5 to the search\n\n";
  SearchParams hot = BASE_PARAMS;
  // Both temperatures get the same value, so the turn number has no effect on the blend between
  // them.
  hot.rootPolicyTemperature = 1.5;
  hot.rootPolicyTemperatureEarly = 1.5;
  runWithParams(bot, hot, turn);

  // The noise and the zero root FPU reduction set above stay in force for both factors.
  noisy.maxVisits = 400;
  for (const int factor : {1, 9}) {
    std::cout << "With noise and rootDesiredPerChildVisits===================\n";
    std::cout << "Root desired child visits factor " << factor << "\n\n";
    noisy.rootDesiredPerChildVisitsCoeff = factor;
    runWithParams(bot, noisy, turn, {.printPlaySelectionValues = true});
  }
}

void runBasicSearchGames(NNEvaluator& nnEval, Logger& logger) {
  AsyncBot bot(BASE_PARAMS, nnEval, logger, makeTestSearchSeed());
  runPlainPositions(bot);
  runDrawUtility(bot);
  runConsecutiveSearches(bot);
  runRootExploration(bot);
}

}  // namespace

void runSearchTests(const TestModel& model, int defaultSymmetry) {
  std::cout << "Running search tests" << std::endl;
  TestLogger logger;
  // The evaluator and the logger live in this function and so outlast the bot, which is destroyed
  // when the call below returns.
  const auto nnEval = makeTestNNEvaluator(model, logger, {.defaultSymmetry = defaultSymmetry});
  runBasicSearchGames(*nnEval, logger);
}
