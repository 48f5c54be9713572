#include "diagnostics/rules/whole_game_checks.h"

#include <vector>

#include "core/test_common.h"
#include "diagnostics/rules/check_helpers.h"
#include "diagnostics/rules/scripted_game.h"
#include "diagnostics/rules/whole_game_data.h"
#include "fileio/compact_sgf.h"

namespace {

// The random games of one comparison.
struct PlayoutSet {
  Board board;
  // One game under each.
  std::vector<Rules> rules;
  bool avoidPass = true;
  const char* newSeed = nullptr;
};

Rules areaRules(KoRule koRule) {
  return {.koRule = koRule, .multiStoneSuicideLegal = false, .komi = 0.5f};
}

Rules territoryRules(KoRule koRule) {
  Rules rules = areaRules(koRule);
  rules.scoringRule = ScoringRule::TERRITORY;
  rules.taxRule = TaxRule::SEKI;
  return rules;
}

Rules withSuicide(Rules rules) {
  rules.multiStoneSuicideLegal = true;
  return rules;
}

std::vector<PlayoutSet> playoutSets() {
  const Board square(2, 2);
  const Board shortRow(4, 1);
  const Board longRow = Board::parseBoard(7, 1, ".o.ox.o");
  const Rules area = areaRules(KoRule::SIMPLE);
  const Rules territory = territoryRules(KoRule::SIMPLE);
  return {
      {.board = square, .rules = {territory, withSuicide(territory)}},
      {.board = square, .rules = {area, area, withSuicide(area), withSuicide(area)}, .avoidPass = false},
      {.board = longRow, .rules = {territory}},
      {.board = shortRow, .rules = {territoryRules(KoRule::POSITIONAL)}},
      {.board = shortRow, .rules = {territoryRules(KoRule::SITUATIONAL)}},
      {.board = shortRow, .rules = {area}},
      {.board = shortRow, .rules = {areaRules(KoRule::POSITIONAL)}},
      {.board = shortRow, .rules = {areaRules(KoRule::SITUATIONAL)}},
      {.board = longRow, .rules = {territoryRules(KoRule::POSITIONAL)}, .avoidPass = false, .newSeed = "123"},
  };
}

}  // namespace

void checkTinyBoardPlayouts(std::ostringstream& out) {
  Rand seeds("Tiny board stress test");
  RandomRulesPlayout playout(seeds, out);
  for (size_t i = 0; const PlayoutSet& set : playoutSets()) {
    if (set.newSeed != nullptr) seeds.init(set.newSeed);
    for (const Rules& rules : set.rules) {
      playout.run(set.board, BoardHistory(set.board, P_BLACK, rules, 0), P_BLACK, set.avoidPass);
    }
    TestCommon::expect("Stress test on tiny boards", out, WholeGameData::TINY_BOARD_PLAYOUTS.at(i++));
  }
}

void checkClearingIntoEncore(std::ostringstream& out) {
  const Board board = Board::parseBoard(4, 4, "..o./.o.o/.xox/..xx", '/');
  const Rules rules = withSuicide(territoryRules(KoRule::SIMPLE));
  ScriptedGame game(out, board, P_BLACK, rules);
  BoardHistory cleared(board, P_BLACK, rules, 0);
  const HistPairPrinter printer(out, game.hist, cleared, board);
  for (int phase = 1; const char* expected : WholeGameData::ENCORE_HISTORIES) {
    game.play("B pass, W pass");
    cleared.clear(board, P_BLACK, cleared.rules, phase++);
    printer.printAndCompare();
    TestCommon::expect("Board history clearing directly to the encore", out, expected);
  }
}

void checkBasicGame(std::ostringstream& out) {
  const CompactSgf sgf = CompactSgf::parse(WholeGameData::BASIC_GAME_RECORD);
  Board board;
  BoardHistory hist;
  Player nextPla = P_BLACK;
  sgf.setupBoardAndHistAssumeLegal(sgf.getRulesOrUseDefault(Rules()), board, nextPla, hist, std::ssize(sgf.moves));
  hist.printDebugInfo(out, board);

  Area area;
  hist.endAndScoreGameNow(board, area);
  for (int y = 0; y < board.y_size; y++) {
    for (int x = 0; x < board.x_size; x++) out << PlayerIO::colorToChar(area[Location::getLoc(x, y, board.x_size)]);
    out << '\n';
  }
  out << '\n';
  TestCommon::expect("Test basic game", out, WholeGameData::BASIC_GAME);
}
