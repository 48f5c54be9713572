// Final scores under each scoring rule, tax rule and phase, with the button and with a changed komi.

#include "diagnostics/common/test_common.h"
#include "diagnostics/rules/rules_checks.h"
#include "diagnostics/rules/scoring_data.h"
#include "diagnostics/rules/scripted_game.h"

namespace {

// Results are printed in this order, so the stored texts depend on it.
constexpr TaxRule TAX_RULES[] = {TaxRule::NONE, TaxRule::SEKI, TaxRule::ALL};
// An even number of passes leaves White to move, so the moves that follow fit with or without
// them.
constexpr const char* PASSES_TO_FIRST_ENCORE = "W pass, B pass";
constexpr const char* PASSES_TO_SECOND_ENCORE = "W pass, B pass, W pass, B pass";

// Replays one endgame under each tax rule, printing the score at the start and along the moves.
// The passes fall halfway, so the later moves are played in the phase the caller wants.
void printEndgameScores(std::ostream& out, ScoringRule scoring, const char* passesHalfway) {
  for (TaxRule tax : TAX_RULES) {
    ScriptedGame game(out, ScoringData::SCORING_BOARD.parse(), P_WHITE, plainRules(KoRule::POSITIONAL, scoring, tax));
    game.printScore();
    game.playPrintingScores("B (5,3), W (6,3), B (6,4)");
    // Played without printing scores, so moving to another phase adds no lines to the text.
    game.play(passesHalfway);
    game.playPrintingScores("W (5,4), B (4,4), W (0,3), B (6,6)");
    out << "\n";
  }
}

// Unlike printEndgameScores, the phase is reached before the first score is printed, so all the
// filling moves happen inside it.
void printSekiFillingScores(std::ostream& out, const char* openingPasses) {
  for (TaxRule tax : TAX_RULES) {
    Rules rules = plainRules(KoRule::POSITIONAL, ScoringRule::TERRITORY, tax);
    // Replaces the komi that plainRules set, before the game copies or uses the rules.
    rules.komi = -0.5f;
    ScriptedGame game(out, ScoringData::FILL_SEKI_BOARD.parse(), P_WHITE, rules);
    game.play(openingPasses);
    game.printScore();
    game.playPrintingScores("W (6,5), B (5,6), W (0,4), B (6,0), W (1,0), B (4,5), W (5,4)");
    out << "\n";
  }
}

void printResultsUnderAllRules(std::ostream& out, const BoardDiagram& diagram) {
  for (ScoringRule scoring : {ScoringRule::AREA, ScoringRule::TERRITORY}) {
    for (TaxRule tax : TAX_RULES) {
      ScriptedGame game(out, diagram.parse(), P_BLACK, plainRules(KoRule::POSITIONAL, scoring, tax));
      // Under area scoring one pair of passes ends the game. Territory scoring needs three pairs,
      // six passes: the main phase and two encores.
      const int numPhases = scoring == ScoringRule::AREA ? 1 : 3;
      for (int phase = 0; phase < numPhases; phase++) game.play("B pass, W pass");
      // Guards the number of passes above: with too few, the result would be read from an
      // unfinished game.
      game.assertFinished(true);
      game.printResult();
    }
  }
}

}  // namespace

void RulesCases::areaScoringInMainPhase(std::ostringstream& out) {
  printEndgameScores(out, ScoringRule::AREA, "");
  TestCommon::expect("Area scoring in the main phase", out, ScoringData::AREA_SCORES);
}

void RulesCases::territoryScoringInMainPhase(std::ostringstream& out) {
  printEndgameScores(out, ScoringRule::TERRITORY, "");
  TestCommon::expect("Territory scoring in the main phase", out, ScoringData::TERRITORY_SCORES);
}

void RulesCases::territoryScoringInFirstEncore(std::ostringstream& out) {
  printEndgameScores(out, ScoringRule::TERRITORY, PASSES_TO_FIRST_ENCORE);
  // Shares its stored text with the main phase, so entering the first encore must leave these
  // scores unchanged.
  TestCommon::expect("Territory scoring in encore 1", out, ScoringData::TERRITORY_SCORES);
}

void RulesCases::territoryScoringInSecondEncore(std::ostringstream& out) {
  printEndgameScores(out, ScoringRule::TERRITORY, PASSES_TO_SECOND_ENCORE);
  TestCommon::expect("Territory scoring in encore 2", out, ScoringData::SECOND_ENCORE_SCORES);
}

void RulesCases::fillingSekiLibertiesInMainPhase(std::ostringstream& out) {
  printSekiFillingScores(out, "");
  TestCommon::expect("Fill seki liberties in main phase", out, ScoringData::FILL_SEKI_SCORES);
}

void RulesCases::fillingSekiLibertiesInSecondEncore(std::ostringstream& out) {
  printSekiFillingScores(out, PASSES_TO_SECOND_ENCORE);
  TestCommon::expect("Fill seki liberties in encore 2", out, ScoringData::FILL_SEKI_SECOND_ENCORE_SCORES);
}

void RulesCases::button(std::ostringstream& out) {
  for (bool hasButton : {false, true}) {
    const Rules rules{.koRule = KoRule::SIMPLE, .multiStoneSuicideLegal = false, .hasButton = hasButton, .komi = 2.5f};
    ScriptedGame game(out, ScoringData::BUTTON_BOARD.parse(), P_BLACK, rules);
    // Refers to the game's own history, so it shows the moves played after this line.
    const BoardHistory& hist = game.hist;
    game.printScore();
    // Black's first pass is followed by W (6,2), so it is not one of the two closing passes. The
    // game can therefore end on the same move with the button or without it.
    game.playPrintingScores("B (3,4), W (3,0), B (1,2), W (4,0), B pass, W (6,2), B pass");
    game.play("W pass");
    testAssert(hist.isGameFinished);
    game.printScore();
    out << "\n";
  }
  TestCommon::expect("Area scoring with button", out, ScoringData::BUTTON_SCORES);
}

void RulesCases::variousKomis(std::ostringstream& out) {
  ScriptedGame game(out, ScoringData::EVEN_BOARD.parse(), P_BLACK, plainAreaRules(KoRule::SIMPLE));
  // The second pair falls on a game that the first pair has already ended; it must still count as
  // finished.
  game.play("B pass, W pass, B pass, W pass");
  game.assertFinished(true);
  game.printResult();
  for (float komi : {0.0f, -0.5f}) {
    // The komi changes on the same finished game, and two more passes precede each new result.
    // Together with the first one this prints three results.
    game.hist.setKomi(komi);
    game.play("B pass, W pass");
    game.assertFinished(true);
    game.printResult();
  }
  TestCommon::expect("Various komis", out, ScoringData::VARIOUS_KOMIS);
}

void RulesCases::groupTaxInSeki(std::ostringstream& out) {
  printResultsUnderAllRules(out, ScoringData::SEKI_BOARD);
  TestCommon::expect("GroupTaxSekiScoring", out, ScoringData::SEKI_RESULTS);
}

void RulesCases::groupTaxInSeki2(std::ostringstream& out) {
  printResultsUnderAllRules(out, ScoringData::SEKI_BOARD_2);
  TestCommon::expect("GroupTaxSekiScoring2", out, ScoringData::SEKI_RESULTS_2);
}

void RulesCases::preventEncore(std::ostringstream& out) {
  const ScriptedGame start(out, ScoringData::PREVENT_ENCORE_BOARD.parse(), P_BLACK,
                           plainRules(KoRule::POSITIONAL, ScoringRule::TERRITORY, TaxRule::NONE));
  // Both runs copy one starting game, so the passes of the first do not reach the second.
  ScriptedGame game = start;
  // Six passes, the three pairs that territory scoring needs. Splitting the later pairs shows the
  // state between the two passes as well as after them.
  for (const char* passes : {"B pass, W pass", "B pass", "W pass", "B pass", "W pass"}) {
    game.play(passes);
    game.printDebugInfo();
  }

  out << "\n" << std::string(23, '-') << "\nPreventing encore\n";
  ScriptedGame prevented = start;
  // Repeats the first four passes with the encore held off, for comparison with the opening prints
  // of the run above.
  for (const char* passes : {"B pass, W pass", "B pass", "W pass"}) {
    prevented.playPreventingEncore(passes);
    prevented.printDebugInfo();
  }
  TestCommon::expect("PreventEncore", out, ScoringData::PREVENT_ENCORE);
}
