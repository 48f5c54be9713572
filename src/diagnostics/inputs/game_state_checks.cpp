/*
 * Prints the network inputs and scores of games as they are played, to show how history, encore
 * phase, passes, komi and handicap reach the features. Each case prints a heading and repeats
 * itself for several input versions, building fresh games each time. Helpers fill the input rows
 * for a position and print selected channels, and anything that would finish the game works on a
 * copy so that play can go on. Results go to standard output and are not compared here; only the
 * legality of replayed moves is asserted.
 */
#include <iostream>
#include <utility>

#include "diagnostics/common/printing.h"
#include "diagnostics/common/test_common.h"
#include "diagnostics/inputs/input_data.h"
#include "diagnostics/inputs/input_harness.h"

namespace {

using MoveReporter = std::function<void(std::ostream& out, const GamePosition& game, int moveIdx, int version)>;

// Plays a record whose moves must all be legal, and lets `report` look at the game after each.
void runReplayCase(const std::string& label, const char* text, const Rules& defaultRules, const MoveReporter& report) {
  printHeading(label);
  const CompactSgf record = CompactSgf::parse(text);
  forEachVersion({3, 4, 6, 7}, [&](int version) {
    std::ostringstream out = makeFeatureStream();
    // Starts before the first move, under the record's rules or the defaults. The loop then plays
    // the moves itself, so that the report sees every position in between.
    GamePosition game = recordPosition(text, 0, defaultRules);
    for (int i = 0; i < std::ssize(record.moves); i++) {
      const Move& move = record.moves[i];
      // Checked first because playing a move does not test its legality.
      TestCommon::assertThat(game.isLegal(move), "hist.isLegal(board,moves[i].loc,moves[i].pla)");
      game.play(move);
      report(out, game, i, version);
    }
    // The reports of one version come out together, after its replay has finished.
    std::cout << out.str() << '\n';
  });
}

void reportEncoreState(std::ostream& out, const GamePosition& game, int moveIdx, int version) {
  // Reports only after the moves with index 24 to 26 and 30 to 34. The index counts from 0 and its
  // move has already been played.
  if (!(moveIdx >= 24 && moveIdx <= 26) && !(moveIdx >= 30 && moveIdx <= 34)) return;
  const Board& board = game.board;
  out << "Move " << moveIdx << '\n';
  for (int y = 0; y < board.y_size; y++) {
    for (int x = 0; x < board.x_size; x++) {
      // Prints 1 or 0 for each point. The rows follow each other on one line, with a space after
      // each.
      out << game.isLegal(Location::getLoc(x, y, board.x_size));
    }
    out << ' ';
  }
  out << '\n';

  const InputRows rows =
      fillNNInputRows(game, game.pla, {.version = version, .drawValue = 0.0, .nnXLen = 6, .nnYLen = 6});
  out << "Pass Hist Channels: ";
  for (int channel = 0; channel < 5; channel++) out << rows.global[channel] << ' ';
  // The label names the factor: a stored value of 0.5 prints as 7.5.
  out << "\nSelfkomi channel times 15: " << rows.global[5] * 15 << '\n';
  // The two encore channels start at 12 from version 6 on and at 10 before it. The channel printed
  // after them follows directly, at 14 or 12.
  const int encore = version >= 6 ? 12 : 10;
  out << "EncorePhase channel " << encore << ',' << encore + 1 << ": " << rows.global[encore] << ' '
      << rows.global[encore + 1] << '\n';
  out << "PassWouldEndPhase channel " << encore + 2 << ": " << rows.global[encore + 2] << '\n';
  for (int channel : {7, 8, 20, 21}) printNNInputSpatialChannel(out, game, rows, channel);
}

void reportFinalAreas(std::ostream& out, const GamePosition& game, int moveIdx, int version) {
  // Looks at a single position, the one after the 164th move.
  if (moveIdx != 163) return;
  out << "Move " << moveIdx << '\n';
  const InputRows rows =
      fillNNInputRows(game, game.pla, {.version = version, .drawValue = 0.0, .nnXLen = 13, .nnYLen = 13});
  for (int channel : {18, 19}) printNNInputSpatialChannel(out, game, rows, channel);
}

// Coordinates count from 0. The colour is given by the caller and need not alternate, which the
// handicap case uses to let Black move several times in a row.
void playAt(GamePosition& game, int x, int y, Player pla) {
  game.play({Location::getLoc(x, y, game.board.x_size), pla});
}

void printMoves(const GamePosition& game) {
  for (const Move& move : game.hist.moveHistory) std::cout << Location::toString(move.loc, game.board) << ' ';
}

// Takes a copy, because scoring ends the game and the caller goes on playing. The same call fills
// in the area that the grid is printed from.
void printScoringMap(GamePosition game) {
  Area area;
  game.hist.endAndScoreGameNow(game.board, area);
  printScoringGrid(std::cout, game.board, area, /*groupTax=*/false);
  std::cout << '\n';
}

constexpr char AREA_FEATURE_LABEL[] = "NN Inputs V6 Area Feature and Komi";

void printAreas(const GamePosition& game, int version) {
  const FillSettings settings{.version = version, .drawValue = 0.5, .nnXLen = 7, .nnYLen = 7};
  // The features are collected as text first, so that the rules, komi, phase and moves can be
  // printed above them.
  const std::string features =
      printInBothLayouts(AREA_FEATURE_LABEL, game, settings, [&](std::ostream& out, const InputRows& rows) {
        out << rows.hash << '\n';
        printNNInputGlobalChannel(out, rows, 5);
        for (int channel : {18, 19}) printNNInputSpatialChannel(out, game, rows, channel);
      });
  std::cout << "Rules: " << game.hist.rules << '\n';
  std::cout << "Komi and Bonus: " << game.hist.rules.komi << ' ' << game.hist.whiteBonusScore << '\n';
  std::cout << "Encore phase: " << game.hist.encorePhase << '\n';
  printMoves(game);
  std::cout << features;
  printScoringMap(game);
}

// Prints the areas at the start and after each of seven moves, 8 times in all. With goToEncore2
// there are two rounds of passes before the moves, each followed by a printout, which makes 10.
void playAreaSequence(int version, bool goToEncore2, const Rules& rules) {
  constexpr std::pair<int, int> MOVES[] = {{6, 5}, {5, 6}, {0, 4}, {6, 0}, {1, 0}, {4, 5}, {5, 4}};
  GamePosition game = diagramPosition(InputData::AREA_FEATURE_BOARD, P_WHITE, rules);
  std::cout << std::string(43, '=') << " \n";
  std::cout << "goToEncore2 = " << goToEncore2 << '\n';
  printAreas(game, version);
  for (int phase = 0; goToEncore2 && phase < 2; phase++) {
    // One pass by each side makes a round. White goes first, being the player to move on the
    // diagram.
    game.play({Board::PASS_LOC, P_WHITE});
    game.play({Board::PASS_LOC, P_BLACK});
    printAreas(game, version);
  }
  for (const auto& [x, y] : MOVES) {
    // The colour is the position's own player to move, so the list holds only coordinates.
    playAt(game, x, y, game.pla);
    printAreas(game, version);
  }
  std::cout << '\n';
}

void runAreaFeatureCase() {
  printHeading(AREA_FEATURE_LABEL);
  // Each version covers 2 * 2 * 2 = 8 combinations of encore, scoring and tax rule. Four of them
  // print 8 times and four 10 times, 72 printouts per version.
  forEachVersion({6, 7}, [](int version) {
    for (bool goToEncore2 : {false, true}) {
      for (ScoringRule scoringRule : {ScoringRule::AREA, ScoringRule::TERRITORY}) {
        for (TaxRule taxRule : {TaxRule::NONE, TaxRule::SEKI}) {
          const Rules rules{
              .scoringRule = scoringRule, .taxRule = taxRule, .multiStoneSuicideLegal = false, .komi = 6.5f};
          playAreaSequence(version, goToEncore2, rules);
        }
      }
    }
  });
}

void runPassHistoryCase() {
  const std::string label = "NN Inputs V6 Pass history";
  printHeading(label);
  forEachVersion({6, 7}, [&](int version) {
    // The network's size equals the board's, nine points in a single row.
    const FillSettings settings{.version = version, .drawValue = 0.5, .nnXLen = 9, .nnYLen = 1};
    GamePosition game = emptyPosition(9, 1, Rules::getSimpleTerritory());
    // The features are printed before each move is played. The first printout thus shows an empty
    // history, and the position after the last move is not shown.
    for (Loc loc : Location::parseSequence(InputData::ONE_LINE_MOVES, game.board)) {
      const std::string features =
          printInBothLayouts(label, game, settings, [&](std::ostream& out, const InputRows& rows) {
            for (int channel : {9, 10, 11}) printNNInputSpatialChannel(out, game, rows, channel);
            for (int channel : {0, 1, 2}) printNNInputGlobalChannel(out, rows, channel);
          });
      printMoves(game);
      std::cout << '\n' << features << "-----\n";
      game.play(loc);
    }
  });
}

double scoreByPassingOutNN(const GamePosition& game) {
  return scoreAfterPasses(game.hist, game.board);
}

void showAndScore(const GamePosition& game, int version) {
  game.hist.printDebugInfo(std::cout, game.board);
  // Always seen from Black's side, whoever is to move, so that the values of successive steps can
  // be compared.
  const InputRows rows =
      fillNNInputRows(game, P_BLACK, {.version = version, .drawValue = 0.5, .nnXLen = 7, .nnYLen = 7});
  for (float value : rows.global) std::cout << value << ' ';
  std::cout << '\n';
  // Scoring passes to the end on copies, so the game shown can go on with the next step.
  const double score = scoreByPassingOutNN(game);
  std::cout << "Final score: " << score << '\n';
}

void playHandicapSequence(int version, const Rules& rules) {
  const char* const setAssumption = "Set assumeMultipleStartingBlackMovesAreHandicap";
  GamePosition game = emptyPosition(7, 7, rules);
  const auto assumeHandicap = [&] { game.hist.setAssumeMultipleStartingBlackMovesAreHandicap(true); };
  // Restarts the history from the present board. The stones stay, but they now belong to the
  // starting position and are no longer moves.
  const auto reclear = [&] { game.hist.clear(game.board, P_BLACK, rules, 0); };
  // All steps act on the same game, each building on the one before, so their order is part of the
  // case. The handicap setting is switched on, off and followed by a white move, with the history
  // restarted in between.
  const std::pair<const char*, std::function<void()>> steps[] = {
      {setAssumption, assumeHandicap},
      {"One more move", [&] { playAt(game, 5, 1, P_BLACK); }},
      {"Reclear history", reclear},
      {"One more move", [&] { playAt(game, 2, 1, P_BLACK); }},
      {setAssumption, assumeHandicap},
      {"Unset assumeMultipleStartingBlackMovesAreHandicap",
       [&] { game.hist.setAssumeMultipleStartingBlackMovesAreHandicap(false); }},
      {"Play white move", [&] { playAt(game, 4, 1, P_WHITE); }},
      {"Reclear history", reclear},
  };

  std::cout << std::string(40, '-') << "\nBlack makes 3 moves in a row\n";
  // Under territory scoring the setting is already on while the three moves are played. Under area
  // scoring it first comes on in the steps below, after them, so both orders are shown.
  if (rules.scoringRule == ScoringRule::TERRITORY) {
    std::cout << setAssumption << '\n';
    assumeHandicap();
  }
  // Three black stones in one column, with no white move between them.
  for (int y : {3, 2, 1}) {
    playAt(game, 3, y, P_BLACK);
    showAndScore(game, version);
  }
  for (const auto& [title, apply] : steps) {
    std::cout << '\n' << title << '\n';
    // Applied after the title is printed and before the state is shown, so each printout gives the
    // effect of the step named above it.
    apply();
    showAndScore(game, version);
  }
}

void runHandicapBonusCase() {
  struct Variant {
    ScoringRule scoringRule;
    bool suicideLegal;
    bool hasButton;
    WhiteHandicapBonusRule bonusRule;
  };
  // Area scoring goes through all three bonus rules, territory scoring through two. The button
  // appears only with N, and komi is 3 throughout, so it does not account for differences between
  // variants.
  constexpr Variant VARIANTS[] = {
      {ScoringRule::AREA, false, false, WhiteHandicapBonusRule::ZERO},
      {ScoringRule::AREA, true, false, WhiteHandicapBonusRule::N_MINUS_ONE},
      {ScoringRule::AREA, false, true, WhiteHandicapBonusRule::N},
      {ScoringRule::TERRITORY, true, false, WhiteHandicapBonusRule::N_MINUS_ONE},
      {ScoringRule::TERRITORY, false, true, WhiteHandicapBonusRule::N},
  };
  printHeading("NN Inputs SelfKomi Handicap White Bonus");
  forEachVersion({7}, [&](int version) {
    for (const Variant& variant : VARIANTS) {
      playHandicapSequence(version, {.scoringRule = variant.scoringRule,
                                     .multiStoneSuicideLegal = variant.suicideLegal,
                                     .hasButton = variant.hasButton,
                                     .whiteHandicapBonusRule = variant.bonusRule,
                                     .komi = 3.0f});
    }
  });
}

}  // namespace

void runGameStateCases() {
  // Only a fallback for the first record: komi and rules named in the record itself take
  // precedence, as recordPosition arranges.
  const Rules territoryRules{.koRule = KoRule::SIMPLE,
                             .scoringRule = ScoringRule::TERRITORY,
                             .taxRule = TaxRule::SEKI,
                             .multiStoneSuicideLegal = false,
                             .komi = 0.0f};
  // The order of the calls is the order of the printed output.
  runReplayCase("NN Inputs V3V4V6 Ko Prohib and pass hist and whitebonus and encorestart", InputData::ENCORE_RECORD,
                territoryRules, reportEncoreState);
  runReplayCase("NN Inputs V3V4V6 some other test positions", InputData::FINISHED_13X13_RECORD, Rules(),
                reportFinalAreas);
  runAreaFeatureCase();
  runPassHistoryCase();
  runHandicapBonusCase();
}
