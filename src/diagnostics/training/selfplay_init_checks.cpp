/*
 * Checks how games are opened, compensated for handicap and forked. Each series yields numbered
 * seeds; every seed plays one game of at most one move, may fork it, and prints the game. For each
 * fork it then prints the lead at the original komi and the history after the komi was made even.
 * Game, fork choice and komi adjustment draw from the same random source in that order, so
 * reordering them changes the output.
 */
#include <iostream>

#include "diagnostics/common/test_common.h"
#include "diagnostics/training/selfplay_harness.h"
#include "diagnostics/training/training_checks.h"
#include "play/forks.h"
#include "play/play_utils.h"

namespace {

// Games that differ only in the number within their seed.
struct InitSeries {
  const char* seedPrefix;
  // Lets rows share a prefix without sharing seeds: the three "testselfplayinithE" rows use 0, 1
  // and 2 because each has a different number of extra stones.
  int firstNumber = 0;
  int numGames;
  int extraBlack;
  bool fairForEmptyBoard = false;
  bool hasButton = false;
};

constexpr InitSeries SERIES[] = {
    {.seedPrefix = "testselfplayinit", .numGames = 10, .extraBlack = 0},
    {.seedPrefix = "testselfplayinith1-", .numGames = 10, .extraBlack = 1},
    {.seedPrefix = "testselfplayinith2-", .numGames = 10, .extraBlack = 2},
    {.seedPrefix = "testselfplayinithE", .firstNumber = 0, .numGames = 1, .extraBlack = 0, .fairForEmptyBoard = true},
    {.seedPrefix = "testselfplayinithE", .firstNumber = 1, .numGames = 1, .extraBlack = 1, .fairForEmptyBoard = true},
    {.seedPrefix = "testselfplayinithE", .firstNumber = 2, .numGames = 1, .extraBlack = 2, .fairForEmptyBoard = true},
    {.seedPrefix = "testselfplayinit", .numGames = 2, .extraBlack = 0, .hasButton = true},
    {.seedPrefix = "testselfplayinith1-", .numGames = 2, .extraBlack = 1, .hasButton = true},
    {.seedPrefix = "testselfplayinith2-", .numGames = 2, .extraBlack = 2, .hasButton = true},
};

// Also read outside the game itself: forking uses these settings, and cheapSearchVisits is the
// visit count when a fork's komi is judged.
constexpr PlaySettings SETTINGS = {
    .initGamesWithPolicy = true,
    .policyInitAreaProp = 0.04,
    .sidePositionProb = 0.4,
    .compensateKomiVisits = 5,
    .earlyForkGameProb = 0.5,
    .earlyForkGameExpectedMoveProp = 0.05,
    .forkGameMinChoices = 2,
    .earlyForkGameMaxChoices = 2,
    .cheapSearchProb = 0.5,
    .cheapSearchVisits = 20,
    .cheapSearchTargetWeight = 0.123f,
    .forSelfPlay = true,
};

void printFork(const GamePosition& fork, SelfplayCase& selfplay, Logger& logger) {
  std::cout << "Forking to initial position " << PlayerIO::colorToChar(fork.pla) << "\n";
  std::cout << "Pre-fair komi " << fork.hist.rules.komi << "\n";
  const PlayUtils::KomiJudges judges{.botB = selfplay.bot(), .numVisits = SETTINGS.cheapSearchVisits, .logger = logger};
  // The adjustment changes the komi in place, so it works on a copy and the fork keeps its own.
  BoardHistory fairHist = fork.hist;
  PlayUtils::adjustKomiToEven(judges, fork.board, fairHist, fork.pla, selfplay.rand());

  // A second copy, taken from the fork and not from fairHist, so the lead is measured at the komi
  // before adjustment. The assertion below checks that computeLead restored it.
  BoardHistory hist2 = fork.hist;
  const float oldKomi = hist2.rules.komi;
  const float lead = PlayUtils::computeLead(judges, fork.board, hist2, fork.pla);
  std::cout << "Lead: " << lead << "\n";
  fairHist.printDebugInfo(std::cout, fork.board);
  testAssert(hist2.rules.komi == oldKomi);
}

void runSelfplayInitGame(SelfplayHarness& harness, const std::string& seedBase, const InitSeries& series) {
  // At most one kind of compensation is on. Two extra stones in a plain series set compensateKomi;
  // the same two in a fair-for-empty-board series set only the other flag; a plain series without
  // extra stones sets neither.
  const ExtraBlackAndKomi handicap{.extraBlack = series.extraBlack,
                                   .compensateKomi = series.extraBlack > 0 && !series.fairForEmptyBoard,
                                   .compensateKomiForEmptyBoard = series.fairForEmptyBoard};
  SelfplayCase selfplay(harness, {.maxVisits = 100}, seedBase);
  const auto game = selfplay.play({emptyPosition(11, 11, {.hasButton = series.hasButton}), handicap}, SETTINGS,
                                  {.maxMovesPerGame = 1});
  ForkData forkData;
  // A game is not certain to fork, in which case the loop below prints nothing.
  Play::maybeForkGame(*game, forkData, SETTINGS, selfplay.rand(), *harness.nnEval);

  // Comes after the game and the forking, so anything logged during them appears above this
  // heading.
  printCaseHeading(seedBase);
  game->printDebug(std::cout);
  for (const InitialPosition& fork : forkData.forks()) printFork(fork.position, selfplay, harness.logger);
  std::cout << std::endl;
}

}  // namespace

void runSelfplayInitTests(const std::string& modelFile) {
  std::cout << "Running test for selfplay initialization with NN" << std::endl;
  SelfplayHarness harness(modelFile);
  for (const InitSeries& series : SERIES) {
    for (int i = 0; i < series.numGames; i++) {
      const std::string number = std::to_string(series.firstNumber + i);
      // Gives, for example, "testselfplayinith1-0" or, with the button,
      // "testselfplayinith1-0button", so games with and without it have different seeds.
      runSelfplayInitGame(harness, series.seedPrefix + number + (series.hasButton ? "button" : ""), series);
    }
  }
}
