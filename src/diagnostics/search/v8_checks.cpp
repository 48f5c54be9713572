/*
 * Builds the evaluators for the three groups of v8 search checks and runs the groups one after
 * another, then holds the group on sampled root symmetries. The evaluators differ in how they pick
 * a symmetry and in whether a board must fill the 19 by 19 grid, and the logger is shared by all
 * of them. The sampled group looks at the root evaluation alone: first averaged over eight
 * symmetries with several seeds, then over two symmetries many times to collect the distinct
 * results. Results are printed and not judged here.
 */
#include <iostream>
#include <set>

#include "diagnostics/search/search_checks.h"
#include "diagnostics/search/v8_data.h"
#include "diagnostics/search/v8_harness.h"

namespace {

// Used for both sides of the grid. A smaller board fits too, unless the evaluator was made with
// requireExactNNLen.
constexpr int NN_LEN = 19;
// One of the eight board symmetries, numbered from 0 to 7. The main group needs a fixed one,
// because runHints asserts that the evaluator does not randomize.
constexpr int FIXED_SYMMETRY = 5;
// Two different symmetries out of eight make 8 * 7 / 2 = 28 pairs, so 500 searches give each pair
// many chances to turn up.
constexpr int NUM_SAMPLED_SEARCHES = 500;

// A single visit evaluates the root and nothing below it, so the printed values come from the
// averaged root evaluation and not from a tree.
SearchParams rootOnlyParams(int numSymmetries) {
  SearchParams params = v8ParamsWithVisits(1);
  params.rootNumSymmetriesToSample = numSymmetries;
  return params;
}

// With all eight symmetries in the average, the seed has no choice of subset left to make. That is
// why three different seeds, each with a new bot, are expected to agree.
void runAllSymmetries(const V8Harness& harness, const GamePosition& position) {
  for (const char* seed : {"sample", "sample2", "sample3"}) {
    printBanner(
        "Repeatedly run bot with 8 root symmetries sampled, should be deterministic (except for scoreUtility due to "
        "dynamic score centering)");
    harness.runNewBot(rootOnlyParams(8), seed, position, {.printRootPolicy = true});
  }
}

// The set drops exact duplicates and iterates in ascending order, so the printed index is a rank
// among the distinct values, not the number of the search that gave them.
void printSamples(const char* title, const std::set<double>& samples) {
  std::cout << title << "\n";
  int index = 0;
  for (const double sample : samples) std::cout << index++ << " " << sample << "\n";
}

// One bot serves all the searches, so its random state can move on between them. A new bot with
// the same seed in each round would begin from the same state again.
void runPairsOfSymmetries(const V8Harness& harness, const GamePosition& position) {
  printBanner("Repeatedly run bot with 2 root symmetries sampled");
  AsyncBot bot = harness.makeBot(rootOnlyParams(2), "two root syms");
  // Set once for the whole loop: the searches below choose moves but do not play them, so the same
  // player is to move each time.
  bot.getSearchStopAndWait().setPosition(position.pla, position.board, position.hist);
  const Loc sampledMove = Location::ofString("C11", position.board);

  std::set<double> policySamples;
  std::set<double> winLossSamples;
  for (int i = 0; i < NUM_SAMPLED_SEARCHES; i++) {
    genMoveOrFail(bot, position.pla);
    // Both values have to be read before the clearSearch below, which discards the root they come
    // from.
    policySamples.insert(bot.getSearch().getRootRawPolicy().value().atLoc(sampledMove));
    winLossSamples.insert(bot.getSearch().getRootValuesRequireSuccess().winLossValue);
    // Without this the next round could continue from the finished root instead of drawing
    // symmetries and evaluating it afresh.
    bot.getSearchStopAndWait().clearSearch();
  }
  printSamples("Policy samples", policySamples);
  printSamples("WL samples", winLossSamples);
}

}  // namespace

// The two harnesses are temporaries that only refer to the evaluator and the logger, so both parts
// work on the same evaluator and whatever it has cached.
void runSampledSymmetryTests(NNEvaluator& nnEval, Logger& logger) {
  printRuledTitle("TEST sampled symmetries");
  const GamePosition position = diagramPosition(V8SearchData::SAMPLED_SYMMETRIES, P_BLACK, Rules::parseRules("AGA"));
  runAllSymmetries({nnEval, logger}, position);
  runPairsOfSymmetries({nnEval, logger}, position);
}

void runSearchTestsV8(const TestModel& model) {
  std::cout << "Running search tests introduced after v8 nets" << std::endl;
  TestLogger logger;
  // Captures the model and the logger by reference. The logger is declared before the evaluators
  // and so outlives them.
  const auto makeEvaluator = [&](int defaultSymmetry, bool requireExactNNLen = false) {
    return makeTestNNEvaluator(model, logger,
                               {.seedSuffix = "v8seed",
                                .nnXLen = NN_LEN,
                                .nnYLen = NN_LEN,
                                .defaultSymmetry = defaultSymmetry,
                                .requireExactNNLen = requireExactNNLen});
  };

  // These two differ only in requireExactNNLen, which lets the exact group set one against the
  // other.
  auto maskedEval = makeEvaluator(TestEvaluatorSettings::RANDOM_SYMMETRY);
  auto exactEval = makeEvaluator(TestEvaluatorSettings::RANDOM_SYMMETRY, /*requireExactNNLen=*/true);
  runV8SearchTestsExact(*maskedEval, *exactEval, logger);
  // Released before the next evaluator is made, so this pair does not stay alive through the
  // remaining groups.
  maskedEval.reset();
  exactEval.reset();

  // The evaluator belongs to a temporary that lives until the end of the statement, long enough
  // for the whole group and gone before the next evaluator is made.
  runV8SearchTestsMain(*makeEvaluator(FIXED_SYMMETRY), logger);
  runSampledSymmetryTests(*makeEvaluator(TestEvaluatorSettings::RANDOM_SYMMETRY), logger);
}
