/*
 * Runs the checks of search settings and passing on one evaluator with a fixed symmetry. Most of
 * them take a test position and search it with a new bot per setting, often from a table of cases,
 * so that neighbouring outputs can be compared. The hint cases can search twice with one bot to
 * try out tree reuse, and the two pass checks hand a finished search to PlayUtils to revise its
 * move. The evaluator is shared, and runHints restarts its server before and after its cases. The
 * output is printed for comparison; the one assertion guards the fixed symmetry.
 */
#include <iostream>
#include <utility>

#include "diagnostics/common/test_common.h"
#include "diagnostics/search/v8_harness.h"
#include "diagnostics/search/v8_main_data.h"
#include "play/play_utils.h"

namespace {

using namespace V8SearchData;

// Passed to printRuledTitle by the last four checks; the earlier ones use its default.
constexpr int SHORT_RULE_LENGTH = 41;

GamePosition chinesePosition(const BoardDiagram& diagram, Player pla) {
  return diagramPosition(diagram, pla, Rules::parseRules("Chinese"));
}

// Searches three moves in a row without and then with the bias, under the same seed. The 20 visit
// runs print a deep tree to compare node by node, and the 300 visit run does without it.
void runValueBias(const V8Harness& harness) {
  printRuledTitle("TEST VALUE BIAS");
  const GamePosition position = recordPosition(VALUE_BIAS_GAME, 8);
  const auto run = [&](int64_t maxVisits, double biasFactor, bool printDeepTree) {
    SearchParams params = v8ParamsWithVisits(maxVisits);
    // At temperature zero the move is not drawn at random, so the position for the second and
    // third search follows from the search results.
    params.chosenMoveTemperature = 0.0;
    // A factor of 0.0 switches the correction off, which makes the first run the baseline for the
    // two with 0.5.
    params.subtreeValueBiasFactor = biasFactor;
    // Printing the tree at the start of a search shows what was carried over from the move before,
    // ahead of any new visits.
    harness.runNewBot(params, "valuebias test", position,
                      {.numMovesInARow = 3, .printDeepTree = printDeepTree, .printTreeAtSearchBegin = true});
  };

  std::cout << "BASE\n";
  run(20, 0.0, /*printDeepTree=*/true);
  std::cout << "VALUE BIAS 0.5\n";
  run(20, 0.5, /*printDeepTree=*/true);
  run(300, 0.5, /*printDeepTree=*/false);
  std::cout << "\n\n";
}

void searchWithEndingBonus(const V8Harness& harness, const GamePosition& position, double bonusPoints) {
  SearchParams params = v8ParamsWithVisits(300);
  // With no reduction for unvisited moves, and with the policy flattened to temperature 1.5 below,
  // the search is readier to try unlikely moves such as self-ataris, the ones the bonus is meant
  // to affect.
  params.fpuReductionMax = 0.0;
  params.rootFpuReductionMax = 0.0;
  params.rootEndingBonusPoints = bonusPoints;
  params.rootPolicyTemperature = 1.5;
  params.rootPolicyTemperatureEarly = 1.5;
  harness.runNewBot(params, "async bot ending bonus points seed", position, {.printOwnership = true});
}

// Each case of the table is searched twice, with 0.0 and then 0.5 bonus points, and only that
// number differs between the two. The fancier position at the end is searched with the bonus
// alone.
void runEndingBonus(const V8Harness& harness) {
  for (const EndingBonusCase& test : ENDING_BONUS_CASES) {
    printBanner(test.title);
    Rules rules = Rules::parseRules(test.rules);
    // The button is set after parsing because the table keeps it apart from the rules string. It
    // overwrites whatever the string gave.
    rules.hasButton = test.hasButton;
    const GamePosition position = diagramPosition(SELF_ATARIS, test.pla, rules, test.encorePhase);
    std::cout << "Without root ending bonus pts===================\n\n";
    searchWithEndingBonus(harness, position, 0.0);
    std::cout << "With root ending bonus pts===================\n\n";
    searchWithEndingBonus(harness, position, 0.5);
  }

  printRuledTitle("TEST Ending bonus points");
  printBanner("Ending bonus points in area scoring with selfatari moves, one more fancy position, white first");
  searchWithEndingBonus(harness, chinesePosition(FANCY_SELF_ATARIS, P_WHITE), 0.5);
}

// Takes the parameters by value: each round overwrites the threshold in this copy, and the
// caller's limits stay as they were. A threshold of 0.0 gives the baseline.
void compareFutileVisitsThresholds(const V8Harness& harness, SearchParams params) {
  constexpr std::pair<const char*, double> THRESHOLDS[] = {
      {"BASE", 0.0}, {"futileVisitsThreshold 0.15", 0.15}, {"futileVisitsThreshold 0.4", 0.4}};

  for (const auto& [title, threshold] : THRESHOLDS) {
    std::cout << title << "\n";
    params.futileVisitsThreshold = threshold;
    harness.runNewBot(params, "futileVisitsThreshold test", diagramPosition(FUTILE_VISITS, P_BLACK));
  }
  std::cout << "\n\n";
}

// Runs the same thresholds under two kinds of limit, since what counts as futile depends on how
// much of the search is left.
void runFutileVisits(const V8Harness& harness) {
  printRuledTitle("TEST futileVisitsThreshold");
  compareFutileVisitsThresholds(harness, v8ParamsWithVisits(400));

  printRuledTitle("TEST futileVisitsThreshold with playouts");
  // Far above what 200 playouts from an empty tree can reach, so here the playout limit ends the
  // search and not the visits.
  SearchParams params = v8ParamsWithVisits(10000);
  params.maxPlayouts = 200;
  compareFutileVisitsThresholds(harness, params);
}

// Without tree reuse this is a single search with the hint. With it, a search of 5 visits runs
// first and the hint arrives on the same turn while that tree is still there, so the second search
// has to honour a hint its tree was not built for.
void runHintCase(const V8Harness& harness, const HintCase& test) {
  printBanner(test.title);
  const GamePosition position = chinesePosition(HINTED_OPENING, P_BLACK);
  SearchParams params = v8ParamsWithVisits(200);
  params.rootNoiseEnabled = test.noise;
  params.rootNumSymmetriesToSample = test.numSymmetries;
  // Copied after noise and symmetries are set, so the short search differs from the full one in
  // its visit limit only.
  SearchParams shortParams = params;
  shortParams.maxVisits = 5;

  AsyncBot bot = harness.makeBot(test.triesTreeReuse ? shortParams : params, test.seed);
  if (test.triesTreeReuse) {
    // The search is kept rather than cleared, because its tree is what the second run tries to
    // reuse.
    runBotAndPrint(bot, position, {.skipClearSearch = true});
    // Raises the limit from 5 to 200 visits without dropping the tree, which would defeat the
    // attempt at reuse.
    bot.getSearchStopAndWait().setParamsNoClearing(params);
  }
  // Placed after the short search, so that one runs without a hint.
  bot.getSearchStopAndWait().setRootHintLoc(Location::ofString("C1", position.board));
  // After a short search the position is already in the bot, and setting it again would discard
  // the tree. In the plain case nothing has set it yet, so it must not be skipped.
  runBotAndPrint(bot, position, {.skipClearSearch = true, .skipSetPosition = test.triesTreeReuse});
}

void runHints(const V8Harness& harness) {
  printRuledTitle("TEST Hintlocs");
  // Starts the cases from a fresh server whatever the checks before have asked of it; the restart
  // at the end does the same for those that follow.
  harness.restartServer();
  // Otherwise equal seeds would not give equal searches.
  const NNEvaluator* nnEval = &harness.nnEval;
  testAssert(nnEval->getDoRandomize() == false);
  for (const HintCase& test : HINT_CASES) runHintCase(harness, test);
  harness.restartServer();
}

// Combines noise, value weighting and pruning on one position with a constant seed, so
// neighbouring cases show what each addition changes.
void runMoveChoiceMix(const V8Harness& harness) {
  printRuledTitle("Mix pruning, subtracting, dirichlet noise, value weight exponent", SHORT_RULE_LENGTH);
  for (const MixCase& test : MIX_CASES) {
    printBanner(test.title);
    SearchParams params = v8ParamsWithVisits(test.maxVisits);
    params.rootNoiseEnabled = test.noise;
    // Tests whether a value is present, not whether it is nonzero, so an exponent of 0.0 in the
    // table is applied and only a missing one keeps the default.
    if (test.valueWeightExponent) params.valueWeightExponent = *test.valueWeightExponent;
    // Both numbers are set together or not at all. A case without them keeps the default pair.
    if (test.pruning) {
      params.chosenMovePrune = test.pruning->prune;
      params.chosenMoveSubtract = test.pruning->subtract;
    }
    harness.runNewBot(params, "mix", chinesePosition(MOVE_CHOICE_MIX, P_WHITE));
  }
}

// Under Japanese rules neutral points score nothing, so the score alone gives no reason to fill
// them before passing. Each side is searched with the setting off and then on.
void runFillDame(const V8Harness& harness) {
  printRuledTitle("Fill dame before pass", SHORT_RULE_LENGTH);
  for (const DameCase& test : DAME_CASES) {
    printBanner(test.title);
    SearchParams params = v8ParamsWithVisits(600);
    params.fillDameBeforePass = test.fillDameBeforePass;
    harness.runNewBot(params, "fill dame before pass",
                      diagramPosition(DAME_LEFT, test.pla, Rules::parseRules("Japanese")));
  }
}

// The side to move is a separate argument because the friendly pass check starts with the opponent
// of the case's player. The komi is passed separately, so the rules string does not decide it.
GamePosition passPosition(const PassCase& test, Player firstPla) {
  return diagramPosition(test.diagram, firstPla, Rules::parseRulesWithoutKomi("Chinese", test.komi));
}

// Leaves the finished search in the bot.
Loc searchAndChoose(AsyncBot& bot, const GamePosition& position) {
  // Clearing afterwards would leave getChosenMoveLoc below, and the PlayUtils calls that later
  // take this bot, without a tree to read.
  runBotAndPrint(bot, position, {.skipClearSearch = true});
  return bot.getSearchStopAndWait().getChosenMoveLoc();
}

// Prints both moves even when they are the same, so the output also shows where the revision left
// the choice alone.
void printRevisedMove(const Board& board, Loc chosen, const char* label, Loc revised) {
  std::cout << "Move loc: " << Location::toString(chosen, board) << "\n";
  std::cout << label << ": " << Location::toString(revised, board) << "\n";
}

// Turns on cleanup before passing and turns friendly passing off, so a changed move can be put
// down to the cleanup alone. It runs for both sides on the same diagram.
void runConservativePass(const V8Harness& harness) {
  constexpr PlayUtils::PassSettings CLEAN_UP = {.cleanupBeforePass = EnabledSetting::True,
                                                .friendlyPass = EnabledSetting::False};

  printRuledTitle("Conservative pass", SHORT_RULE_LENGTH);
  for (const PassCase& test : CONSERVATIVE_PASS_CASES) {
    printBanner(test.title);
    const GamePosition position = passPosition(test, test.pla);
    AsyncBot bot = harness.makeBot(v8ParamsWithVisits(600), "conservative pass");
    const Loc chosen = searchAndChoose(bot, position);
    // Works from the search that searchAndChoose left in the bot, so nothing may clear it between
    // the two calls.
    const Loc revised = PlayUtils::maybeCleanupBeforePass(CLEAN_UP, test.pla, chosen, bot);
    printRevisedMove(position.board, chosen, "Conservative pass", revised);
  }
}

// The mirror of the conservative check: friendly passing is on and cleanup is off. The opponent
// passes first, so the bot decides whether to answer a pass with a pass.
void runFriendlyPass(const V8Harness& harness) {
  constexpr PlayUtils::PassSettings FRIENDLY = {.cleanupBeforePass = EnabledSetting::False,
                                                .friendlyPass = EnabledSetting::True};
  // A count of its own for maybeFriendlyPass, much smaller than the 600 visits of the main search.
  constexpr int64_t OWNERSHIP_VISITS = 50;

  printRuledTitle("Friendly pass", SHORT_RULE_LENGTH);
  for (const PassCase& test : FRIENDLY_PASS_CASES) {
    printBanner(test.title);
    // The opponent has to be first to move so that the pass is theirs and the turn then comes to
    // the tested side. For the White case, Black is to move in the diagram, passes, and White
    // searches.
    const GamePosition position = passPosition(test, opponentOf(test.pla)).after(Board::PASS_LOC);
    AsyncBot bot = harness.makeBot(v8ParamsWithVisits(600), "friendly pass");
    const Loc chosen = searchAndChoose(bot, position);
    const Loc revised = PlayUtils::maybeFriendlyPass(FRIENDLY, test.pla, chosen, bot.getSearchStopAndWait(),
                                                     OWNERSHIP_VISITS, harness.logger);
    printRevisedMove(position.board, chosen, "Friendly pass", revised);
  }
}

}  // namespace

// The order is part of the output. The checks share the evaluator, and the server restarts inside
// runHints fall between the futile visit and the move choice checks.
void runV8SearchTestsMain(NNEvaluator& nnEval, Logger& logger) {
  const V8Harness harness = {nnEval, logger};
  runValueBias(harness);
  runEndingBonus(harness);
  runFutileVisits(harness);
  runHints(harness);
  runMoveChoiceMix(harness);
  runFillDame(harness);
  runConservativePass(harness);
  runFriendlyPass(harness);
}
