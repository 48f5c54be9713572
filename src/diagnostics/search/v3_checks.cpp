/*
 * Runs the entries of GAMES in order against one Harness, which owns the logger and the evaluators
 * that the cases share. Each case builds its position, makes its own bots where it searches, and
 * prints the outcome. Most seeds come from a counter that runs through the whole process, so
 * adding, removing or reordering bots changes the output of later cases. Results left in a shared
 * evaluator's cache would alter the counters of the next report, which is why cases clear it when
 * they are done.
 */
#include <iostream>

#include "diagnostics/common/game_record_data.h"
#include "diagnostics/common/test_common.h"
#include "diagnostics/search/search_checks.h"
#include "diagnostics/search/search_harness.h"
#include "diagnostics/search/v3_data.h"

namespace {

using namespace GameRecordData;
using namespace V3SearchData;

// Boards given to smallEval must fit this grid in both directions. The assertions in runGridSizes
// repeat the number 11 and have to change with it.
constexpr int SMALL_NN_LEN = 11;

constexpr SearchParams WITHOUT_ENDING_BONUS = {.fpuReductionMax = 0.0, .rootFpuReductionMax = 0.0, .maxVisits = 500};
// Copied from the set without the bonus, so that the two can differ in nothing but the bonus
// points.
constexpr SearchParams WITH_ENDING_BONUS = [] {
  SearchParams params = WITHOUT_ENDING_BONUS;
  params.rootEndingBonusPoints = 0.5;
  return params;
}();

// Outlives every bot made from it, since the bots are handed its evaluators and logger by
// reference.
struct Harness {
  Harness(const TestModel& model, int symmetry)
      : nnEval(makeTestNNEvaluator(model, logger, {.defaultSymmetry = symmetry})),
        smallEval(makeTestNNEvaluator(model, logger,
                                      {.nnXLen = SMALL_NN_LEN, .nnYLen = SMALL_NN_LEN, .defaultSymmetry = symmetry})),
        temperatureEval(makeTestNNEvaluator(model, logger, {.defaultSymmetry = symmetry})) {}

  // The default argument is evaluated anew at each call, so every bot gets its own seed unless the
  // caller passes one.
  AsyncBot makeBot(const SearchParams& params, const std::string& seed = makeTestSearchSeed()) {
    return {params, *nnEval, logger, seed};
  }

  // Declared first because the constructor passes it to each evaluator, and members are built in
  // order of declaration and destroyed in reverse.
  TestLogger logger;
  std::unique_ptr<NNEvaluator> nnEval;
  std::unique_ptr<NNEvaluator> smallEval;
  // Built with the same options as nnEval but kept apart, so that outputs at another policy
  // temperature share neither a cache nor counters with the ordinary ones.
  std::unique_ptr<NNEvaluator> temperatureEval;
};

void runRawOutputs(Harness& harness) {
  const GamePosition position = recordPosition(GAME_5, 40);
  NNResultBuf buf;
  const auto evaluateAndPrint = [&](NNEvaluator& nnEval, const EvalInputParams& params) {
    printEvaluation(position.board, evaluateAfresh(nnEval, position, params, buf));
    clearCacheAndStats(nnEval);
    std::cout << "\n\n";
  };

  evaluateAndPrint(*harness.nnEval, {});
  std::cout << "With root temperature===================\n";
  evaluateAndPrint(*harness.temperatureEval, {.nnPolicyTemperature = 1.5f});
}

void runGridSizes(Harness& harness) {
  const GamePosition position = recordPosition(GAME_6, 43);
  NNResultBuf buf;
  printEvaluation(position.board, evaluateAfresh(*harness.nnEval, position, {}, buf));

  std::cout << "NNLen 11\n";
  NNResultBuf buf11;
  // The returned value is ignored and the result read from the buffer, so that the grid size can
  // be asserted before anything is printed.
  evaluateAfresh(*harness.smallEval, position, {}, buf11);
  testAssert(buf11.result->nnXLen == 11);
  testAssert(buf11.result->nnYLen == 11);
  printEvaluation(position.board, *buf11.result);

  clearCacheAndStats(*harness.nnEval);
  clearCacheAndStats(*harness.smallEval);
  std::cout << "\n\n";
}

// Gives the bot its parameters before the search starts, which lets one bot serve several cases.
// The run clears the tree and the cache afterwards, so the next case does not build on this one.
void runEndingBonusCase(AsyncBot& bot, const char* title, const SearchParams& params, const RecordTurn& turn) {
  std::cout << title << "===================\n\n";
  bot.getSearchStopAndWait().setParams(params);
  setupAndRunBot(bot, turn, {.printOwnership = true});
}

void runEndingBonusInAreaScoring(Harness& harness) {
  AsyncBot bot = harness.makeBot(WITHOUT_ENDING_BONUS);
  runEndingBonusCase(bot, "With root ending bonus pts", WITH_ENDING_BONUS, {GAME_7, 88, 7.5f});
  std::cout << "\n\n";
  runEndingBonusCase(bot, "With root ending bonus pts one step later", WITH_ENDING_BONUS, {GAME_7, 89, 7.5f});
  // This run and the next use the same turn, 96, and differ only in the ending bonus: none here,
  // then 0.5.
  runEndingBonusCase(bot, "Without root ending bonus pts later later", WITHOUT_ENDING_BONUS, {GAME_7, 96, 7.5f});
  runEndingBonusCase(bot, "With root ending bonus pts later later", WITH_ENDING_BONUS, {GAME_7, 96, 7.5f});
}

void runEndingBonusInTerritoryScoring(Harness& harness) {
  AsyncBot bot = harness.makeBot(WITHOUT_ENDING_BONUS);
  const RecordTurn turn = {GAME_8, 91, 7.5f, Rules::getSimpleTerritory()};
  runEndingBonusCase(bot, "Without root ending bonus pts", WITHOUT_ENDING_BONUS, turn);
  runEndingBonusCase(bot, "With root ending bonus pts", WITH_ENDING_BONUS, turn);
  std::cout << "\n\n";
}

void runRootNoise(Harness& harness) {
  // A single visit leaves next to no tree, so the printed root policy is what the two runs are
  // compared by.
  SearchParams params = {.maxVisits = 1};
  AsyncBot bot = harness.makeBot(params);
  const RecordTurn turn = {GAME_9, 114, 6.5f, Rules::getSimpleTerritory()};
  setupAndRunBot(bot, turn, {.printRootPolicy = true});

  std::cout << "With noise===================\nAdding root noise to the search\n\n";
  params.rootNoiseEnabled = true;
  bot.getSearchStopAndWait().setParams(params);
  setupAndRunBot(bot, turn, {.printRootPolicy = true});
  std::cout << "\n\n";
}

void runUtilityRecomputation(Harness& harness) {
  AsyncBot bot = harness.makeBot({.staticScoreUtilityFactor = 0.2,
                                  .dynamicScoreUtilityFactor = 0.3,
                                  .useLcbForSelection = true,
                                  .maxVisits = 280});
  // The tree is kept, because everything below prints that same tree again.
  setupAndRunBot(bot, {GAME_10, 234, 0.5f}, {.skipClearSearch = true});
  Search& search = bot.getSearchStopAndWait();

  std::cout << "Beginning search again and then reprinting, should be same\n";
  // Begins a search without running playouts, so the tree gains no visits. The root has not moved,
  // and the refreshed utilities should come out as they were.
  search.beginSearch(/*pondering=*/false);
  printTree(search);

  std::cout << "Making a move O3, should still be same\n";
  // Moves the root but leaves the stored utilities alone, so the branch prints as before. They are
  // recomputed for the new root by the beginSearch that follows.
  bot.getSearchStopAndWait().makeMove(Location::ofString("O3", search.getRootBoard()), P_WHITE);
  printTree(search);

  std::cout << "Beginning search again and then reprinting, now score utils should change a little\n";
  search.beginSearch(/*pondering=*/false);
  printTree(search);
}

// Each board gets a new bot and with it a new seed. The runs on the two grids therefore use
// different seeds, and their trees need not agree.
void searchRectangles(NNEvaluator& nnEval, Logger& logger) {
  for (const BoardDiagram& diagram : {TALL, WIDE}) {
    AsyncBot bot({.dynamicScoreUtilityFactor = 0.25, .maxVisits = 200}, nnEval, logger, makeTestSearchSeed());
    runBotAndPrint(bot, diagramPosition(diagram, P_BLACK));
  }
}

void runRectangles(Harness& harness) {
  searchRectangles(*harness.nnEval, harness.logger);
  std::cout << "\nNNLen 11\n\n";
  searchRectangles(*harness.smallEval, harness.logger);
}

void runSuicideRules(Harness& harness) {
  // Drawn once, outside the loop, so that the two searches differ in the suicide rule and not in
  // their random numbers.
  const std::string seed = makeTestSearchSeed();
  for (const bool isSuicideLegal : {true, false}) {
    const Rules rules = {.multiStoneSuicideLegal = isSuicideLegal, .komi = 0.5f};
    std::cout << rules << "\n";

    GamePosition position = diagramPosition(SUICIDE, P_WHITE, rules);
    playVertex(position, "H8");
    AsyncBot bot = harness.makeBot({.maxVisits = 200}, seed);
    runBotAndPrint(bot, position);
  }
}

void runConservativePass(Harness& harness) {
  GamePosition position = diagramPosition(CONSERVATIVE_PASS, P_BLACK, {.komi = 0.0f});
  // With this pass in the history, another pass would be the second in a row, which is where
  // conservativePass can matter.
  position.play(Board::PASS_LOC);
  for (const bool conservativePass : {false, true}) {
    std::cout << "conservativePass=" << (conservativePass ? "true" : "false") << "\n";
    const SearchParams params = {.rootNoiseEnabled = true,
                                 .rootPolicyTemperature = 1.5,
                                 .rootPolicyTemperatureEarly = 1.5,
                                 .rootFpuReductionMax = 0.0,
                                 .conservativePass = conservativePass,
                                 .maxVisits = 80};
    // The fixed seed gives both settings the same random numbers and leaves the shared seed
    // counter untouched.
    AsyncBot bot = harness.makeBot(params, "abc");
    runBotAndPrint(bot, position);
  }
}

void runNoiseAcrossMoves(Harness& harness) {
  GamePosition position = diagramPosition(OPENING, P_WHITE, {.komi = 5.5f});
  AsyncBot bot = harness.makeBot(
      {.rootNoiseEnabled = true, .rootPolicyTemperature = 2.5, .rootPolicyTemperatureEarly = 2.5, .maxVisits = 200});
  bot.getSearchStopAndWait().setAlwaysIncludeOwnerMap(true);
  runBotAndPrint(bot, position, {.skipClearSearch = true});

  // Played on the local position only. The bot's root is still the old one, so the next line can
  // print the branch under D5 as part of the first tree.
  const Loc move = playVertex(position, "D5");
  printTree(bot.getSearch(), {.branch = {move}});
  bot.getSearchStopAndWait().makeMove(move, P_WHITE);
  // The bot already stands after D5, and setting the position again would discard the tree that
  // this second search is meant to reuse.
  runBotAndPrint(bot, position, {.skipClearSearch = true, .skipSetPosition = true});
}

struct Game {
  const char* title;
  const char* description;
  void (*run)(Harness&);
};

// The order is part of the expected output, since the cases draw their seeds from one counter as
// they run.
constexpr Game GAMES[] = {
    {"GAME 5", "(A simple opening to test neural net outputs including ownership map)", runRawOutputs},
    {"GAME 6", "(A simple smaller game, also testing invariance under nnlen)", runGridSizes},
    {"GAME 7", "(Simple extension of game 6 to test root ending bonus points)", runEndingBonusInAreaScoring},
    {"GAME 8", "(Alternate variation of game 7 to test root ending bonus points in territory scoring)",
     runEndingBonusInTerritoryScoring},
    {"GAME 9", "(A game to visualize root noise)\n", runRootNoise},
    {"GAME 10", "(Tricky endgame seki invasion, testing LCB and dynamic utility recompute)\n", runUtilityRecomputation},
    {"GAME 11", "(Non-square board)\n", runRectangles},
    {"GAME 12", "(MultiStoneSuicide rules)\n", runSuicideRules},
    {"GAME 13", "(Conservative pass)\n", runConservativePass},
    {"GAME 14", "Root noise and temperature across moves\n", runNoiseAcrossMoves},
};

void runV3SearchGames(Harness& harness) {
  for (const Game& game : GAMES) {
    printRuledTitle(game.title);
    std::cout << game.description << "\n";
    game.run(harness);
  }
}

}  // namespace

void runSearchTestsV3(const TestModel& model, int defaultSymmetry) {
  std::cout << "Running search tests specifically for v3 or later nets" << std::endl;
  Harness harness(model, defaultSymmetry);
  runV3SearchGames(harness);
}
