/*
 * Prints searches whose results depend on the evaluator and its state: masked against exact grids,
 * symmetry averaging, policy temperature, the playout-doubling advantage and root hints. The first
 * two checks run the same search on both evaluators, and the rest use the masked one. Evaluators
 * outlive each check, so their caches and symmetry draws would leak from one to the next. Checks
 * therefore clear the cache or restart the server at chosen points, and moving those calls or
 * changing the order can change the printed output.
 */
#include <iostream>
#include <utility>

#include "diagnostics/search/v8_advantage_data.h"
#include "diagnostics/search/v8_data.h"
#include "diagnostics/search/v8_harness.h"

namespace {

using namespace V8SearchData;
using AdvantageData::Change;

// Both grids and all temperatures search with this one seed, so a difference in the output does
// not come from the seed.
constexpr char EXACT_SEED[] = "test exact";

// Everything but the evaluator is the same in the two runs. The masked result is printed first,
// under BASIC, and the exact one under EXACT.
void compareGrids(const V8Harness& masked, const V8Harness& exact, const SearchParams& params,
                  const GamePosition& position) {
  std::cout << "BASIC\n";
  masked.runNewBot(params, EXACT_SEED, position);
  std::cout << "EXACT\n";
  exact.runNewBot(params, EXACT_SEED, position);
  std::cout << "\n\n";
}

void runExactVersusMasked(const V8Harness& masked, const V8Harness& exact) {
  printRuledTitle("TEST EXACT (NO MASKING) VS MASKED");
  compareGrids(masked, exact, v8ParamsWithVisits(200), recordPosition(EXACT_GAME, 11));
}

// Both evaluators pick symmetries at random, so they are restarted first to begin their draws from
// the same point. The second restart keeps the number of draws made here from affecting the checks
// that follow.
void runSymmetryAveraging(const V8Harness& masked, const V8Harness& exact) {
  printRuledTitle("TEST SYMMETRY AVGING");
  masked.restartServer();
  exact.restartServer();
  SearchParams params = v8ParamsWithVisits(200);
  // All eight symmetries go into the root average, while nodes below the root still get whichever
  // symmetry the server draws.
  params.rootNumSymmetriesToSample = 8;
  compareGrids(masked, exact, params, recordPosition(AVERAGING_GAME, 8));
  masked.restartServer();
  exact.restartServer();
}

// Runs the same position and seed at three policy temperatures, where 1.0 is the baseline, a
// higher value flattens the policy and a lower one sharpens it.
void runPolicyTemperatures(const V8Harness& harness) {
  constexpr std::pair<const char*, float> TEMPERATURES[] = {{"BASELINE", 1.0f}, {"TEMP 1.5", 1.5f}, {"TEMP 0.5", 0.5f}};

  printRuledTitle("TEST NN TEMPERATURE");
  const GamePosition position = recordPosition(TEMPERATURE_GAME, 8);
  // The only clearing in this check: the runs below skip theirs. Evaluations cached at 1.0 are
  // thus still present when 1.5 runs, and those of both when 0.5 runs.
  clearCacheAndStats(harness.nnEval);
  for (const auto& [title, temperature] : TEMPERATURES) {
    std::cout << title << "\n";
    SearchParams params = v8ParamsWithVisits(200);
    params.nnPolicyTemperature = temperature;
    harness.runNewBot(params, EXACT_SEED, position, {.skipClearCache = true, .printTwoLevelTree = true});
  }
  std::cout << "\n\n";
}

// Visits count what a kept tree already holds, while playouts count only new work. From an empty
// tree the 200 playouts end a regular search first. With about 250 visits kept, the 400 visit
// limit comes first, after about 150 more. Pondering uses 600 and 300 in the same way.
SearchParams advantageParams(Player advantagePla) {
  SearchParams params = v8ParamsWithVisits(400);
  params.maxVisitsPondering = 600;
  params.maxPlayouts = 200;
  params.maxPlayoutsPondering = 300;
  params.playoutDoublingAdvantage = 1.5;
  // C_EMPTY names no player and leaves it to the search to decide whom the advantage is for. This
  // is what the scenarios without a named side exercise.
  params.playoutDoublingAdvantagePla = advantagePla;
  return params;
}

// A move that the search refuses leaves it as it was, and the scenario goes on.
void applyChange(Search& search, Change change, const GamePosition& start) {
  switch (change) {
    case Change::NONE:
      return;
    case Change::PLAY_CHOSEN_MOVE:
      // The chosen move is read from the tree of the last search, so a search must have run on the
      // current position. The mover is the root player, not the player of the coming step.
      search.makeMove(search.getChosenMoveLoc(), search.getRootPla());
      return;
    case Change::PLAY_CHOSEN_MOVE_AND_D4:
      // Plays the searched move first by the same route as above. The recursion goes one level
      // deep, since PLAY_CHOSEN_MOVE returns directly.
      applyChange(search, Change::PLAY_CHOSEN_MOVE, start);
      // Black is fixed here, so this change fits only where the chosen move was White's, as in the
      // one step that uses it.
      search.makeMove(Location::ofString("D4", start.board), P_BLACK);
      return;
    case Change::START_OVER:
      // Clearing the evaluator's cache together with the position keeps evaluations from before
      // the restart from helping the searches after it.
      clearCacheAndStats(search.getNNEvaluator());
      search.setPosition(start.pla, start.board, start.hist);
      return;
  }
}

// Plays out each scenario on a new search with the same seed. Scenarios do not share a tree, but
// steps within one do, and that carry-over is what the printed lines describe.
void runAdvantageWithPondering(const V8Harness& harness) {
  printBanner("Testing PDA + pondering, p200 v400");
  const GamePosition start = diagramPosition(ADVANTAGE, P_WHITE);
  for (const AdvantageData::Scenario& scenario : AdvantageData::SCENARIOS) {
    const std::unique_ptr<Search> search =
        Search::create(advantageParams(scenario.advantagePla), harness.nnEval, "autoSearchRandSeed3");
    // Sets the starting position that the first step relies on, and also drops evaluations cached
    // by the previous scenario.
    applyChange(*search, Change::START_OVER, start);
    for (const AdvantageData::Step& step : scenario.steps) {
      std::cout << step.line << std::endl;
      applyChange(*search, step.change, start);
      // The player comes from the table and not from the search, so a wrong entry there would ask
      // for a search by the side that is not to move.
      search->runWholeSearch(step.pla, harness.logger, step.mode == AdvantageData::PONDER);
      printSearchSummary(*search);
    }
  }
  // Leaves an empty cache and a restarted server, so the hint check does not depend on how many
  // evaluations the scenarios needed.
  clearCacheAndStats(harness.nnEval);
  harness.restartServer();
}

// Searches one position with two different hints, using a new bot but the same parameters and seed
// each time. Noise, a raised root temperature and two sampled symmetries are all on, so the hint
// has to work together with them.
void runHintsWithSampling(const V8Harness& harness) {
  constexpr std::pair<const char*, const char*> HINTS[] = {{"Test real hintloc T16 (with symmetry sampling)", "T16"},
                                                           {"Test bad hintloc O18 (with symmetry sampling)", "O18"}};

  const GamePosition position = diagramPosition(HINTED_FIGHT, P_BLACK, Rules::parseRules("Chinese"));
  SearchParams params = v8ParamsWithVisits(400);
  params.rootNoiseEnabled = true;
  params.rootPolicyTemperature = 1.2;
  params.rootPolicyTemperatureEarly = 1.2;
  params.rootNumSymmetriesToSample = 2;
  for (const auto& [title, vertex] : HINTS) {
    printBanner(title);
    AsyncBot bot = harness.makeBot(params, "hintloc");
    // Set before the search starts. The vertex is read against the board of this position, because
    // a location depends on the board's size.
    bot.getSearchStopAndWait().setRootHintLoc(Location::ofString(vertex, position.board));
    runBotAndPrint(bot, position);
  }
  harness.restartServer();
}

}  // namespace

// The harnesses hold references, so both evaluators must stay alive throughout. The first two
// checks take the pair and the others only the masked one.
void runV8SearchTestsExact(NNEvaluator& maskedEval, NNEvaluator& exactEval, Logger& logger) {
  const V8Harness masked = {maskedEval, logger};
  const V8Harness exact = {exactEval, logger};
  runExactVersusMasked(masked, exact);
  runSymmetryAveraging(masked, exact);
  runPolicyTemperatures(masked);
  runAdvantageWithPondering(masked);
  runHintsWithSampling(masked);
}
