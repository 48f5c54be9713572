/*
 * Plays a fixed table of small self-play games and prints what each one produced, as training rows
 * or as an SGF record; nothing is compared here. The table is walked in order, and each entry gets
 * a new harness, one game from an empty board, and a printout of its start, result and captures.
 * The entry's seed text goes to the harness, the game and the row printer, so editing it changes
 * more than a label.
 */
#include <iostream>

#include "diagnostics/training/selfplay_harness.h"
#include "diagnostics/training/training_checks.h"

namespace {

struct TrainingWriteGame {
  const char* seedBase;
  Rules rules = {};
  double drawEquivalentWinsForWhite = 0.5;
  int inputsVersion = 3;
  int dataXLen = 5;
  int xSize = 5;
  // Of the board and of the data.
  int ySize = 5;
  // A long game of quick moves, printed as a record instead of as rows.
  bool asSgf = false;
};

constexpr Rules TAX_ALL = {.taxRule = TaxRule::ALL};

constexpr Rules simpleTerritory(float komi) {
  return {.koRule = KoRule::SIMPLE,
          .scoringRule = ScoringRule::TERRITORY,
          .taxRule = TaxRule::SEKI,
          .multiStoneSuicideLegal = false,
          .komi = komi};
}

// Each entry states only what differs from the defaults above. In the rect entry the data grid is
// 9 wide for a board 7 wide, while its height is the board's own 3. The three tax-all entries have
// equal settings and differ only in their seeds. The SGF entry prints no rows, so its
// inputsVersion and dataXLen have no effect.
constexpr TrainingWriteGame GAMES[] = {
    {.seedBase = "testtrainingwrite-tt"},
    {.seedBase = "testtrainingwrite-jp", .rules = simpleTerritory(5.0f)},
    {.seedBase = "testtrainingwrite-gooddraws", .rules = {.komi = 7.0f}, .drawEquivalentWinsForWhite = 0.7},
    {.seedBase = "testtrainingwrite-tt-v5", .inputsVersion = 5},
    {.seedBase = "testtrainingwrite-rect-v4", .inputsVersion = 4, .dataXLen = 9, .xSize = 7, .ySize = 3},
    {.seedBase = "testtrainingwrite-taxall-v3", .rules = TAX_ALL},
    {.seedBase = "testtrainingwrite-taxall-v3-a", .rules = TAX_ALL},
    {.seedBase = "testtrainingwrite-taxall-v3-c", .rules = TAX_ALL},
    {.seedBase = "testtrainingwrite-simpleterritory-sgf-c",
     .rules = simpleTerritory(7.5f),
     .xSize = 9,
     .ySize = 1,
     .asSgf = true},
};

void runTrainingWriteGames(const TrainingWriteGame& row) {
  const std::string seedBase = row.seedBase;
  SelfplayHarness harness("/dev/null", seedBase + "nneval");
  // A game printed as a record searches 2 visits a move and may last 200 moves; one printed as
  // rows searches 100 visits and stops after at most 40 moves.
  const SearchParams params{.drawEquivalentWinsForWhite = row.drawEquivalentWinsForWhite,
                            .maxVisits = row.asSgf ? 2 : 100};
  const auto game =
      SelfplayCase(harness, params, seedBase)
          .play({emptyPosition(row.xSize, row.ySize, row.rules)},
                {.initGamesWithPolicy = true, .policyInitAreaProp = 0.04, .sidePositionProb = 0.1, .forSelfPlay = true},
                {.maxMovesPerGame = row.asSgf ? 200 : 40, .doEndGameIfAllPassAlive = !row.asSgf});

  const Board& endBoard = game->endHist.getRecentBoard(0);
  std::cout << "seedBase: " << seedBase << "\n";
  std::cout << game->startHist.getRecentBoard(0) << "\n";
  printEndOfGame(*game);
  std::cout << "Num captured black stones " << endBoard.numBlackCaptures << "\n";
  std::cout << "Num captured white stones " << endBoard.numWhiteCaptures << "\n";
  if (row.asSgf) {
    printSgf(*game);
  } else {
    printTrainingRows(*game, {row.inputsVersion, row.dataXLen, row.ySize, /*onlyWriteEvery=*/5}, seedBase);
  }
  std::cout << std::endl;
}

}  // namespace

void runTrainingWriteTests() {
  std::cout << "Running training write tests" << std::endl;
  for (const TrainingWriteGame& row : GAMES) runTrainingWriteGames(row);
}
