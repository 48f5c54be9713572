/*
 * Exercises the tree search without a neural net, using an evaluator whose outputs are random but
 * repeatable. A typical section builds its own evaluator and search from fixed seeds, sets up a
 * position from a diagram, searches it and prints the board and tree to standard output.
 * Assertions cover the few properties that must hold whatever the tree looks like. The sections
 * sit in a table that runNeuralnetlessSearchTests walks in order, and apart from the logger they
 * hand no objects to each other.
 */
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <iostream>
#include <map>

#include "core/global.h"
#include "diagnostics/common/test_common.h"
#include "diagnostics/search/netless_data.h"
#include "diagnostics/search/search_checks.h"
#include "diagnostics/search/search_harness.h"
#include "search/tree_surgery.h"

namespace {

using namespace NetlessSearchData;

constexpr char SEARCH_SEED[] = "autoSearchRandSeed";
constexpr char ENDGAME_SEARCH_SEED[] = "autoSearchRandSeed3";

// Its outputs follow from the seed suffix and from the order of the requests.
std::unique_ptr<NNEvaluator> makeRandomEvaluator(Logger& logger, TestEvaluatorSettings settings = {}) {
  // Set after the caller's settings have arrived, so no caller can turn the net back on. That is
  // why the model file may be /dev/null.
  settings.debugSkipNeuralNet = true;
  return makeTestNNEvaluator({.file = "/dev/null", .useNHWC = false}, logger, settings);
}

void setPosition(Search& search, const GamePosition& position) {
  search.setPosition(position.pla, position.board, position.hist);
}

// Sets the position anew before searching. Sections that test a kept tree call makeMove and
// runWholeSearch themselves instead.
void searchPosition(Search& search, const GamePosition& position, Logger& logger) {
  setPosition(search, position);
  search.runWholeSearch(position.pla, logger);
}

// The turn alternates with each vertex, so passes have to be written out: "B5 pass C6 pass" lets
// Black play twice while White stands still.
void playVertices(GamePosition& position, const std::string& vertices) {
  for (const Loc loc : Location::parseSequence(vertices, position.board)) position.play(loc);
}

void printBoardAndTree(const Search& search, const TreePrintOptions& options = {}) {
  std::cout << search.getRootBoard() << "\n";
  printTree(search, options);
}

// Looks at the children that the tree holds, not at every legal move. The root node is
// dereferenced, so a tree must exist.
bool hasSuicideRootMoves(const Search& search) {
  return std::ranges::any_of(search.getChildren(*search.getRootNode()), [&](const ChildSummary& child) {
    return search.getRootBoard().isSuicide(child.move, search.getRootPla());
  });
}

// A child counts when the root's safe area already assigns its point to either colour. It needs an
// existing root node too.
bool hasPassAliveRootMoves(const Search& search) {
  return std::ranges::any_of(search.getChildren(*search.getRootNode()), [&](const ChildSummary& child) {
    return search.getRootSafeArea()[child.move] != C_EMPTY;
  });
}

// Draws repeatedly from one finished tree, so the counts approximate probabilities: a move with a
// chance of 0.25 shows up about 2500 times. The map orders moves by location and the sort is
// stable, so equal counts print in a fixed order.
void printChosenMoveHistogram(Search& search) {
  constexpr int NUM_DRAWS = 10000;
  std::map<Loc, int> countByMove;
  for (int i = 0; i < NUM_DRAWS; i++) countByMove[search.getChosenMoveLoc()]++;

  std::vector<std::pair<Loc, int>> counts(countByMove.begin(), countByMove.end());
  std::ranges::stable_sort(counts, std::greater(), &std::pair<Loc, int>::second);
  for (const auto& [move, count] : counts) {
    std::cout << Location::toString(move, search.getRootBoard()) << " " << count << "\n";
  }
}

// The change in percentage points to a policy that falls by a tenth from each move to the next.
void printPolicyAfterNoise(const SearchParams& params, Rand& rand, int xSize, int ySize) {
  // The extra entry is the pass, which follows the board points. A 19x19 board gives 362 entries,
  // and the last one prints alone below the 19 rows.
  std::vector<float> policy(xSize * ySize + 1);
  float sum = 0.0f;
  for (size_t i = 0; i < policy.size(); i++) {
    policy[i] = static_cast<float>(std::pow(0.9, i));
    sum += policy[i];
  }
  for (float& prior : policy) prior /= sum;

  std::vector<float> noised = policy;
  Search::addDirichletNoise(params, rand, noised);
  for (size_t i = 0; i < policy.size(); i++) {
    // A prior that goes from 0.010 to 0.013 prints as +0.30.
    std::cout << Global::strprintf("%+6.2f ", (noised[i] - policy[i]) * 100.0);
    if ((i + 1) % xSize == 0) std::cout << "\n";
  }
  std::cout << "\n";
}

void checkMoveChoice(Logger& logger) {
  const auto nnEval = makeRandomEvaluator(logger);
  const std::unique_ptr<Search> search = Search::create({.maxVisits = 100}, *nnEval, SEARCH_SEED);
  searchPosition(*search, diagramPosition(OPENING, P_BLACK), logger);
  printTree(*search);

  // The move is chosen again from the same tree.
  const auto changeParams = [&](const std::function<void(SearchParams&)>& change) {
    // Starts from the current parameters, so changes add up. The half-life set further down is
    // still in force when the last histogram sets its temperatures.
    SearchParams params = search->getParams();
    change(params);
    search->setParamsNoClearing(params);
  };
  const auto printAt = [&](const char* title, double temperature, double earlyTemperature) {
    std::cout << title << "\n";
    changeParams([&](SearchParams& params) {
      params.chosenMoveTemperature = temperature;
      params.chosenMoveTemperatureEarly = earlyTemperature;
    });
    printChosenMoveHistogram(*search);
  };
  printAt("Chosen moves at temperature 0", 0.0, 0.0);
  printAt("Chosen moves at temperature 1 but early temperature 0, when it's perfectly early", 1.0, 0.0);
  printAt("Chosen moves at temperature 1", 1.0, 1.0);

  // Pretend that exactly one half-life has passed, which is counted in moves on a 19x19 board.
  constexpr int TURN = 16;
  TreeSurgery::resizeRootMoveHistory(*search, TURN);
  // The half-life is given in 19x19 moves, so 16 turns are scaled up by 19 over the board's width;
  // for a width of 9 that would be about 33.8. After one half-life the temperature lies midway
  // between the early value 0 and the final value 1, at 0.5.
  changeParams([&](SearchParams& params) { params.chosenMoveTemperatureHalflife = TURN * 19.0 / OPENING.xSize; });
  printAt("Chosen moves at some intermediate temperature", 1.0, 0.0);
  std::cout << "\n";
}

void checkTreeReuse(Logger& logger) {
  const auto nnEval = makeRandomEvaluator(logger);
  const std::unique_ptr<Search> search = Search::create({.maxVisits = 50}, *nnEval, SEARCH_SEED);

  std::cout << "First perform a basic search.\n";
  searchPosition(*search, diagramPosition(TWO_LIVING_GROUPS, P_BLACK), logger);
  const std::vector<ChildSummary> children = search->getChildren(*search->getRootNode());
  // Guards the index below, which takes the second child.
  TestCommon::assertThat(children.size() > 1, "search->rootNode->numChildren > 1");
  const Loc move = children[1].move;
  printBoardAndTree(*search);
  // Shows the chosen child's subtree before the move, for comparison with the whole tree printed
  // after it.
  printTree(*search, {.branch = {move}});

  std::cout << "\nNext, make a move, and with no search, print the tree.\n";
  search->makeMove(move, P_BLACK);
  printBoardAndTree(*search);

  std::cout << "\nThen continue the search to complete 50 visits.\n";
  // Visits kept from the first search count towards the limit of 50. If the move brought 18 with
  // it, about 32 are added.
  search->runWholeSearch(P_WHITE, logger);
  printTree(*search);
  std::cout << "\n\n";
}

// Each call builds a new evaluator and search from the same seeds, so two runs on one position
// differ only in their parameters. The assertion works both ways: unless the unpruned tree really
// holds suicides, their absence from the pruned one would show nothing.
void checkPruningOfFreshRoot(Logger& logger, const GamePosition& position, const SearchParams& params) {
  const auto nnEval = makeRandomEvaluator(logger, {.seedSuffix = "seed1"});
  const std::unique_ptr<Search> search = Search::create(params, *nnEval, ENDGAME_SEARCH_SEED);
  searchPosition(*search, position, logger);
  printBoardAndTree(*search);
  if (params.rootPruneUselessMoves) {
    testAssert(!hasSuicideRootMoves(*search));
  } else {
    testAssert(hasSuicideRootMoves(*search));
  }
  std::cout << "\n";
}

// Pruning acts on the root's own moves. While White is to move, Black's replies to a White pass
// lie one level down and may include suicides and moves in settled areas. Playing the pass turns
// that node into the root with those children still in it, and beginSearch then removes them.
void checkPruningOfKeptRoot(Logger& logger, const GamePosition& position, const SearchParams& params) {
  std::cout << "Searching on the opponent, the move before\n";
  const auto nnEval = makeRandomEvaluator(logger, {.seedSuffix = "seed1b"});
  const std::unique_ptr<Search> search = Search::create(params, *nnEval, ENDGAME_SEARCH_SEED);
  searchPosition(*search, position, logger);
  printBoardAndTree(*search);
  printTree(*search, {.branch = {Board::PASS_LOC}});

  std::cout << "\nNow play forward the pass. The tree should still have useless suicides and also other moves in it\n";
  search->makeMove(Board::PASS_LOC, P_WHITE);
  // The kept tree must have survived the move, since the checks below dereference its root.
  testAssert(search->getRootNode() != nullptr);
  testAssert(hasSuicideRootMoves(*search));
  testAssert(hasPassAliveRootMoves(*search));
  printBoardAndTree(*search);

  std::cout << "\nBut the moment we begin a search, it should no longer.\n";
  // Called on its own so that the removal can be checked before new visits are added.
  search->beginSearch(/*pondering=*/false);
  testAssert(!hasSuicideRootMoves(*search));
  testAssert(!hasPassAliveRootMoves(*search));
  printBoardAndTree(*search);

  std::cout << "\nContinue searching a bit more\n";
  search->runWholeSearch(P_BLACK, logger);
  printBoardAndTree(*search);
  std::cout << "\n";
}

void checkRootPruning(Logger& logger) {
  GamePosition position = diagramPosition(USELESS_MOVES, P_BLACK);
  playVertices(position, "B5 pass C6 pass G7 pass F3 pass");
  SearchParams params = {.maxVisits = 400};

  std::cout << "First with no pruning\n";
  checkPruningOfFreshRoot(logger, position, params);

  std::cout << "Next, with rootPruneUselessMoves\n";
  // Stays on for the kept-root check below, which asserts that the useless moves disappear.
  params.rootPruneUselessMoves = true;
  checkPruningOfFreshRoot(logger, position, params);

  std::cout << "Progress the game, having black fill space while white passes...\n";
  // Ends on a Black move without a pass after it, so White is to move, as checkPruningOfKeptRoot
  // needs for its White pass.
  playVertices(position, "A7 pass E7 pass F7");
  checkPruningOfKeptRoot(logger, position, params);
}

void checkNearTerminalPositions(Logger& logger) {
  Rules rules;
  rules.multiStoneSuicideLegal = false;
  const TreePrintOptions options = {.printSqs = true};

  std::cout << "First with no pruning\n";
  const auto nnEval = makeRandomEvaluator(logger, {.seedSuffix = "seed1"});
  const std::unique_ptr<Search> search = Search::create(
      {.dynamicScoreUtilityFactor = 0.5, .useLcbForSelection = true, .maxVisits = 400}, *nnEval, ENDGAME_SEARCH_SEED);
  searchPosition(*search, diagramPosition(NEAR_TERMINAL, P_WHITE, rules), logger);
  printBoardAndTree(*search, options);

  std::cout << "Begin search is idempotent?\n";
  // Nothing has changed since the search, so the tree printed next can be compared directly with
  // the one above. After B1 the same call follows a move, and the prints around it show what it
  // updates in a kept tree.
  search->beginSearch(/*pondering=*/false);
  printTree(*search, options);
  search->makeMove(Location::ofString("B1", search->getRootBoard()), P_WHITE);
  printTree(*search, options);
  search->beginSearch(/*pondering=*/false);
  printTree(*search, options);
  std::cout << "\n";
}

void checkRectangle(Logger& logger) {
  // The net's input takes the board's own width and height, so it is no more square than the board
  // is.
  const auto nnEval = makeRandomEvaluator(logger, {.nnXLen = TALL.xSize, .nnYLen = TALL.ySize});
  const std::unique_ptr<Search> search = Search::create({.maxVisits = 100}, *nnEval, SEARCH_SEED);
  searchPosition(*search, diagramPosition(TALL, P_BLACK), logger);
  printBoardAndTree(*search);
  std::cout << "\n";
}

// The logger goes unused; the parameter is there to fit the function type in Section.
void showDirichletNoise(Logger&) {
  const SearchParams params = {.rootNoiseEnabled = true};
  // Both prints draw from this one generator, so the second depends on how much the first has
  // used.
  Rand rand("noiseVisualize");
  printPolicyAfterNoise(params, rand, 19, 19);
  printPolicyAfterNoise(params, rand, 11, 7);
}

// Brings three searches to the same position by different routes. One only receives moves, one
// also searches midway and so has a tree to carry, and one has the position set again after each
// move. Two of them must therefore accept moves beyond the end of the game.
void checkPastGameEnd(Logger& logger) {
  const auto nnEval = makeRandomEvaluator(logger, {.nnXLen = 7, .nnYLen = 7});
  const SearchParams params = {.maxVisits = 200};
  const std::unique_ptr<Search> moved = Search::create(params, *nnEval, SEARCH_SEED);
  const std::unique_ptr<Search> movedWithTree = Search::create(params, *nnEval, SEARCH_SEED);
  const std::unique_ptr<Search> setAfresh = Search::create(params, *nnEval, SEARCH_SEED);
  const std::array searches = {std::pair(moved.get(), "Search made move"),
                               std::pair(movedWithTree.get(), "Search made move (carrying tree over)"),
                               std::pair(setAfresh.get(), "Position was set")};

  GamePosition position = diagramPosition(LAST_KO, P_WHITE);
  for (const auto& [search, title] : searches) setPosition(*search, position);

  const auto play = [&](const char* vertex) {
    // Read before the move is played, because playing it passes the turn to the other side.
    const Player pla = position.pla;
    const Loc loc = playVertex(position, vertex);
    position.board.checkConsistency();
    moved->makeMove(loc, pla);
    movedWithTree->makeMove(loc, pla);
    setPosition(*setAfresh, position);
  };
  const auto searchAndPrint = [&](const char* titleSuffix) {
    for (const auto& [search, title] : searches) search->runWholeSearch(position.pla, logger);
    position.hist.printDebugInfo(std::cout, position.board);
    for (const auto& [search, title] : searches) {
      std::cout << title << titleSuffix << "\n";
      printTree(*search);
    }
  };

  play("C7");
  play("pass");
  // Builds a tree in this search alone, just before the second pass in a row ends the game.
  movedWithTree->runWholeSearch(P_WHITE, logger);
  play("pass");
  searchAndPrint(" after gameover");

  std::cout << "Recapturing ko after two passes and supposed game over (violates superko)\n";
  // Black plays on although the game is over. By now each of the three has been searched, so the
  // first one carries a tree into this move as well.
  play("D7");
  searchAndPrint("");
  std::cout << "\n";
}

// Black moves three times running, so every search starts by discarding the tree that the move has kept.
void checkValueBias(Logger& logger) {
  const auto nnEval = makeRandomEvaluator(logger, {.nnXLen = 7, .nnYLen = 7});
  const std::unique_ptr<Search> search =
      Search::create({.subtreeValueBiasFactor = 0.5, .maxVisits = 500}, *nnEval, SEARCH_SEED);
  setPosition(*search, diagramPosition(VALUE_BIAS, P_BLACK));
  for (int i = 0; i < 3; i++) {
    if (i > 0) std::cout << "Searching again\n";
    search->runWholeSearch(P_BLACK, logger);
    printBoardAndTree(*search);

    // The tree is printed on both sides of the move, which shows what was kept before the next
    // search discards it.
    std::cout << "Making move\n";
    search->makeMove(search->getChosenMoveLoc(), P_BLACK);
    printBoardAndTree(*search);
  }
  std::cout << "\n";
}

// The options are taken by value: the caller picks the ownership and visit flags, and the fields
// set here apply to both reports.
void printAnalysisJson(Logger& logger, const Board& board, AnalysisJsonOptions options) {
  options.perspective = P_WHITE;
  options.analysisPVLen = 2;
  options.ownershipMinWeight = 1.0;
  options.preventEncore = true;
  options.includePolicy = true;

  // The net size is fixed at 9 by 9, so the 7 by 7 board of showFullAnalysis fills only part of
  // the input.
  const auto nnEval = makeRandomEvaluator(logger, {.nnXLen = 9, .nnYLen = 9});
  const std::unique_ptr<Search> search =
      Search::create({.subtreeValueBiasFactor = 0.5, .maxVisits = 10}, *nnEval, SEARCH_SEED);
  // Has to come before the search, because evaluations made without an ownership map would have
  // none to report.
  search->setAlwaysIncludeOwnerMap(options.includeOwnership);
  const GamePosition position = GamePosition::startingAt(board, P_BLACK, Rules());
  searchPosition(*search, position, logger);
  printTree(*search);

  nlohmann::json json;
  const bool suc = search->getAnalysisJson(position.board, position.hist, options, json);
  testAssert(suc);
  std::cout << json << std::endl;
}

void showFullAnalysis(Logger& logger) {
  printAnalysisJson(logger, Board(7, 7), {.includeOwnership = true, .includePVVisits = true});
}

void showPlainAnalysis(Logger& logger) {
  printAnalysisJson(logger, WIDE.parse(), {});
}

struct Section {
  // A plain function pointer rather than std::function, which lets the table below be constexpr.
  const char* title;
  void (*run)(Logger&);
};

// The order here is the order of the printed output.
constexpr Section SECTIONS[] = {
    {"Basic search with debugSkipNeuralNet and chosen move randomization", checkMoveChoice},
    {"Testing preservation of search tree across moves", checkTreeReuse},
    {"Testing pruning of search tree across moves due to root restrictions", checkRootPruning},
    {"Testing search tree update near terminal positions", checkNearTerminalPositions},
    {"Non-square board search", checkRectangle},
    {"Visualize dirichlet noise", showDirichletNoise},
    {"Search tolerates moving past game end", checkPastGameEnd},
    {"Integrity of value bias, mem safety and updates", checkValueBias},
    {"Analysis json", showFullAnalysis},
    {"Analysis json 2", showPlainAnalysis},
};

}  // namespace

void runNeuralnetlessSearchTests() {
  std::cout << "Running neuralnetless search tests" << std::endl;
  TestLogger logger;
  for (const Section& section : SECTIONS) {
    printBanner(section.title);
    section.run(logger);
  }
}
