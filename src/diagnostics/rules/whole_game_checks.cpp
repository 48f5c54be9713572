// Cases that look at whole games.

#include <vector>

#include "diagnostics/common/printing.h"
#include "diagnostics/common/test_common.h"
#include "diagnostics/rules/rules_checks.h"
#include "diagnostics/rules/rules_harness.h"
#include "diagnostics/rules/scripted_game.h"
#include "diagnostics/rules/tiny_playout_data.h"
#include "diagnostics/rules/whole_game_data.h"
#include "fileio/compact_sgf.h"

namespace {

// The random games of one comparison.
struct PlayoutSet {
  Board board;
  // One game under each.
  std::vector<Rules> rules;
  bool avoidPass = true;
  // Null lets the generator run on from the previous set; a string restarts it before the set's
  // first game.
  const char* newSeed = nullptr;
};

// The order matters twice: the generator runs on from set to set, and each set is matched by
// position with its expected text.
std::vector<PlayoutSet> playoutSets() {
  const Board square(2, 2);
  const Board shortRow(4, 1);
  const Board longRow = Board::parseBoard(7, 1, ".o.ox.o");
  const Rules area = plainAreaRules(KoRule::SIMPLE);
  const Rules territory = plainTerritoryRules(KoRule::SIMPLE);
  // A rule set that is named twice gives two games, since nothing restarts the generator between
  // them.
  return {
      {.board = square, .rules = {territory, withSuicide(territory)}},
      {.board = square, .rules = {area, area, withSuicide(area), withSuicide(area)}, .avoidPass = false},
      {.board = longRow, .rules = {territory}},
      {.board = shortRow, .rules = {plainTerritoryRules(KoRule::POSITIONAL)}},
      {.board = shortRow, .rules = {plainTerritoryRules(KoRule::SITUATIONAL)}},
      {.board = shortRow, .rules = {area}},
      {.board = shortRow, .rules = {plainAreaRules(KoRule::POSITIONAL)}},
      {.board = shortRow, .rules = {plainAreaRules(KoRule::SITUATIONAL)}},
      {.board = longRow, .rules = {plainTerritoryRules(KoRule::POSITIONAL)}, .avoidPass = false, .newSeed = "123"},
  };
}

}  // namespace

// Random games on boards of four to seven points.
void RulesCases::tinyBoardPlayouts(std::ostringstream& out) {
  Rand seeds("Tiny board stress test");
  RandomRulesPlayout playout(seeds, out);
  for (size_t i = 0; const PlayoutSet& set : playoutSets()) {
    if (set.newSeed != nullptr) seeds.init(set.newSeed);
    for (const Rules& rules : set.rules) {
      playout.run(set.board, BoardHistory(set.board, P_BLACK, rules, 0), P_BLACK, set.avoidPass);
    }
    // The games of one set are compared as a single text, so the second set's four games fill one
    // entry.
    TestCommon::expect("Stress test on tiny boards", out, TinyPlayoutData::GAMES.at(i++));
  }
}

// Passing into an encore phase must give the same history as starting in it.
void RulesCases::clearingIntoEncore(std::ostringstream& out) {
  const Board board = WholeGameData::ENCORE_BOARD.parse();
  const Rules rules = withSuicide(plainTerritoryRules(KoRule::SIMPLE));
  ScriptedGame game(out, board, P_BLACK, rules);
  BoardHistory cleared(board, P_BLACK, rules, 0);
  const HistPairPrinter printer(out, game.hist, cleared, board);
  // Two passes end a phase, so the first round brings the played game into phase 1 and the second
  // into phase 2. The other history is cleared straight to the same phase. Black is to move in
  // both, because a pair of passes gives the turn back to Black.
  for (int phase = 1; const char* expected : WholeGameData::ENCORE_HISTORIES) {
    game.play("B pass, W pass");
    cleared.clear(board, P_BLACK, cleared.rules, phase++);
    printer.printAndCompare();
    TestCommon::expect("Board history clearing directly to the encore", out, expected);
  }
}

// A record that runs through both encore phases.
void RulesCases::basicGame(std::ostringstream& out) {
  const CompactSgf sgf = CompactSgf::parse(WholeGameData::BASIC_GAME_RECORD);
  Board board;
  BoardHistory hist;
  Player nextPla = P_BLACK;
  // The last argument is the number of moves to replay, here the whole record.
  sgf.setupBoardAndHistAssumeLegal(sgf.getRulesOrUseDefault(Rules()), board, nextPla, hist, std::ssize(sgf.moves));
  hist.printDebugInfo(out, board);

  Area area;
  // Ending the game changes the history, so this follows the debug print, which shows the state
  // that the moves alone have reached.
  hist.endAndScoreGameNow(board, area);
  printGrid(out, board, [&](Loc loc) { return PlayerIO::colorToChar(area[loc]); });
  out << '\n';
  TestCommon::expect("Test basic game", out, WholeGameData::BASIC_GAME);
}
