/*
 * Fills the network input rows of fixed positions for several feature versions and prints them to
 * standard output. The record cases replay a game once and hand a print function to
 * printInBothLayouts, which fills and prints the rows once per memory layout and compares the
 * texts. The area komi and rules cases call fillNNInputRows themselves, keep its default layout
 * and compare nothing between layouts. Their output is collected in a stream per version and
 * written when that version is done. The cases run one after another, so their order is also the
 * order of the printed text.
 */
#include "diagnostics/inputs/input_checks.h"

#include <iostream>
#include <utility>

#include "diagnostics/common/test_common.h"
#include "diagnostics/inputs/input_data.h"
#include "diagnostics/inputs/input_harness.h"

namespace {

void printEverything(std::ostream& out, const GamePosition& game, const InputRows& rows) {
  out << rows.hash << '\n';
  for (int channel = 0; channel < NNInputs::numSpatialFeatures(rows.settings.version); channel++) {
    printNNInputSpatialChannel(out, game, rows, channel);
  }
  printAllGlobalChannels(out, rows);
}

// Channel numbers depend on the version: channel 3 is shown for version 5 and channel 6 for the
// others.
void printKoBans(std::ostream& out, const GamePosition& game, const InputRows& rows) {
  out << rows.hash << '\n';
  printNNInputSpatialChannel(out, game, rows, rows.settings.version == 5 ? 3 : 6);
  printAllGlobalChannels(out, rows);
}

// The features at the end of a record.
struct RecordCase {
  const char* label;
  const char* record;
  double drawValue;
  // Serves as both width and height of the input grid. It may exceed the board: 9 for a 7x7 record
  // leaves two columns and two rows outside the board.
  int nnLen;
  void (*print)(std::ostream&, const GamePosition&, const InputRows&);
};

void runRecordCase(const RecordCase& check) {
  printHeading(check.label);
  const CompactSgf record = CompactSgf::parse(check.record);
  // Passing the number of moves as the turn gives the position after the last move. The default
  // Rules() stand in where the record has none.
  const GamePosition game =
      replayUnderRules(record, static_cast<int>(record.moves.size()), record.getRulesOrUseDefault(Rules()));
  forEachVersion({3, 4, 5, 6, 7}, [&](int version) {
    // Binds the replayed game, because a RowPrinter receives only the stream and the rows.
    const auto print = [&](std::ostream& out, const InputRows& rows) { check.print(out, game, rows); };
    std::cout << printInBothLayouts(check.label, game, {version, check.drawValue, check.nnLen, check.nnLen}, print)
              << '\n';
  });
}

void runAreaKomiCase() {
  printHeading("NN Inputs V3V4V6 Area Komi");
  forEachVersion({3, 4, 6, 7}, [](int version) {
    std::ostringstream out = makeFeatureStream();
    const FillSettings settings{.version = version, .drawValue = 0.3, .nnXLen = 7, .nnYLen = 7};
    GamePosition game = diagramPosition(InputData::AREA_KOMI_BOARD, P_BLACK, {.komi = 2.0f});
    const InputRows rows = fillNNInputRows(game, P_BLACK, settings);
    for (int channel : {18, 19}) printNNInputSpatialChannel(out, game, rows, channel);
    printAllGlobalChannels(out, rows);

    for (const auto& [pla, komi] : {std::pair(P_WHITE, 2.0f), std::pair(P_BLACK, 1.0f)}) {
      // Restarts the history on the same stones, so these fills differ from the first only in
      // player and komi. Nothing here assigns game.pla, so the player is passed to fillNNInputRows
      // explicitly.
      game.hist.clear(game.board, pla, Rules{.komi = komi}, 0);
      printAllGlobalChannels(out, fillNNInputRows(game, pla, settings));
    }
    std::cout << out.str() << '\n';
  });
}

// Builds 72 rule sets: six blocks, each with three ko rules times two button settings times two
// suicide settings. Their order decides the columns that printGlobalsByRules prints.
std::vector<Rules> makeRuleSets() {
  constexpr std::pair<ScoringRule, TaxRule> BLOCKS[] = {
      {ScoringRule::AREA, TaxRule::NONE},      {ScoringRule::AREA, TaxRule::SEKI},
      {ScoringRule::TERRITORY, TaxRule::NONE}, {ScoringRule::TERRITORY, TaxRule::SEKI},
      {ScoringRule::AREA, TaxRule::ALL},       {ScoringRule::TERRITORY, TaxRule::ALL},
  };
  std::vector<Rules> ruleSets;
  for (const auto& [scoringRule, taxRule] : BLOCKS) {
    // Starts again in each block and rises by half a point per rule set, so the twelve sets of a
    // block run from 1.0 to 6.5.
    float komi = 1.0f;
    for (KoRule koRule : {KoRule::SIMPLE, KoRule::POSITIONAL, KoRule::SITUATIONAL}) {
      for (bool hasButton : {false, true}) {
        for (bool suicideLegal : {false, true}) {
          ruleSets.push_back({.koRule = koRule,
                              .scoringRule = scoringRule,
                              .taxRule = taxRule,
                              .multiStoneSuicideLegal = suicideLegal,
                              .hasButton = hasButton,
                              .komi = komi});
          komi += 0.5f;
        }
      }
    }
  }
  return ruleSets;
}

// Tables with a line for each global channel and a column for each rule set.
void printGlobalsByRules(std::ostream& out, const std::vector<Rules>& rules, int version, int size) {
  // Two blocks of twelve fill one table, so the 72 rule sets make three tables, starting at 0, 24
  // and 48.
  constexpr size_t NUM_COLUMNS = 24;
  for (size_t i = 0; i < rules.size(); i += NUM_COLUMNS) {
    std::vector<InputRows> columns;
    for (size_t j = 0; j < NUM_COLUMNS; j++) {
      // Each table must be full. A number of rule sets that is not a multiple of 24 fails here
      // instead of reading past the end of the vector.
      testAssert(i + j < rules.size());
      const GamePosition game = emptyPosition(size, size, rules[i + j]);
      columns.push_back(
          fillNNInputRows(game, P_BLACK, {.version = version, .drawValue = 0.47, .nnXLen = size, .nnYLen = size}));
    }
    for (int channel = 0; channel < NNInputs::numGlobalFeatures(version); channel++) {
      for (const InputRows& column : columns) out << column.global[channel] << ' ';
      out << '\n';
    }
    out << '\n';
  }
}

void runRulesCase() {
  printHeading("NN Inputs V3V4V5V6 Rules");
  const std::vector<Rules> ruleSets = makeRuleSets();
  for (int size : {7, 6}) {
    forEachVersion({3, 4, 5, 6, 7}, [&](int version) {
      std::ostringstream out = makeFeatureStream();
      printGlobalsByRules(out, ruleSets, version, size);
      std::cout << out.str() << '\n';
    });
  }
}

}  // namespace

void runNNInputsTests() {
  // The 7x7 record appears twice, with grid lengths 7 and 9. The draw values differ too, so the
  // two outputs differ by more than the extra rows and columns.
  const RecordCase recordCases[] = {
      {"NN Inputs V3V4V5V6 Basic", InputData::LONG_RECORD, 0.2, 19, printEverything},
      {"NN Inputs V3V4V5V6 Ko", InputData::KO_RECORD, 0.3, 19, printKoBans},
      {"NN Inputs V3V4V5V6 7x7", InputData::HANDICAP_7X7_RECORD, 0.5, 7, printEverything},
      {"NN Inputs V3V4V5V6 7x7 embedded in 9x9", InputData::HANDICAP_7X7_RECORD, 0.8, 9, printEverything},
  };
  std::cout << "Running NN inputs V3V4V5V6 tests" << std::endl;
  for (const RecordCase& recordCase : recordCases) runRecordCase(recordCase);
  runAreaKomiCase();
  runRulesCase();
  runGameStateCases();
}
