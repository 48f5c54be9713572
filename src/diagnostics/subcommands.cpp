#include "diagnostics/subcommands.h"

#include <iostream>

#include "core/rand.h"
#include "diagnostics/board/board_checks.h"
#include "diagnostics/core/core_checks.h"
#include "diagnostics/inputs/input_checks.h"
#include "diagnostics/nn/layer_checks.h"
#include "diagnostics/rules/rules_checks.h"
#include "diagnostics/sgf/sgf_checks.h"
#include "nn/score_value.h"

int Subcommands::runtests(const Arguments&) {
  Board::initHash();
  ScoreValue::initTables();

  BSearch::runTests();
  Rand::runTests();
  FancyMath::runTests();
  ComputeElos::runTests();

  runBoardIOTests();
  runBoardBasicTests();
  runBoardAreaTests();
  runRulesTests();
  runBoardUndoTests();
  runBoardHandicapTest();
  runBoardStressTests();
  runSgfTests();

  ScoreValue::freeTables();
  std::cout << "All tests passed" << std::endl;
  return 0;
}

int Subcommands::runnnlayertests(const Arguments&) {
  return runNNLayerTests() ? 0 : 1;
}

int Subcommands::runoutputtests(const Arguments&) {
  Board::initHash();
  ScoreValue::initTables();

  runNNInputsTests();
  runScoreAndUtilityTests();
  runBasicSymmetryTests();
  runSgfFileTests();

  ScoreValue::freeTables();
  return 0;
}

int Subcommands::sandbox() {
  std::cout << "Done" << std::endl;
  return 0;
}
