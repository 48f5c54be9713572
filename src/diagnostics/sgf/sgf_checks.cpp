/*
 * Replays SGF records and compares the printed outcome with stored text, then sends the same games
 * through the SGF writer and the position-sample JSON to see that they come back equal. For a
 * table entry, runCases calls printSgfParse, which prints into a shared stream and ends with the
 * write-and-reread check; entries that ask for it add their samples before the text is compared.
 * The replay prints and compares position hashes, so Board::initHash has to run first, as the
 * runtests subcommand arranges. A separate check reads a record from disk and tests its properties
 * one at a time.
 */
#include "diagnostics/sgf/sgf_checks.h"

#include <iostream>
#include <memory>
#include <span>
#include <sstream>

#include "diagnostics/common/test_common.h"
#include "diagnostics/sgf/form_data.h"
#include "diagnostics/sgf/rule_set_data.h"
#include "fileio/compact_sgf.h"
#include "fileio/position_sample.h"
#include "fileio/write_sgf.h"

namespace {

// A Move holds only a location, and naming it depends on the board's size, so the board must
// already have the size of the record the moves came from. An empty list leaves just the title
// line.
void printMoves(std::ostream& out, const char* title, const std::vector<Move>& moves, const Board& board) {
  out << title << '\n';
  for (const Move& move : moves) {
    out << PlayerIO::colorToChar(move.pla) << ' ' << Location::toString(move.loc, board) << '\n';
  }
}

// The player to move is handed in because the setup calls return it apart from the history; the
// history prints the board and the rest of its state itself.
void printHistory(std::ostream& out, const char* title, Player nextPla, const Board& board, const BoardHistory& hist) {
  out << title << "\npla " << PlayerIO::playerToString(nextPla) << '\n';
  hist.printDebugInfo(out, board);
}

// Writes the game out, parses that text and replays it from scratch, then compares the rules, the
// final position and the number of moves. The moves themselves are not compared one by one; a
// wrong stone would show up in the position hash.
void checkWriteAndReread(const Rules& rules, const Board& board, const BoardHistory& hist) {
  std::ostringstream written;
  // The writer gets only the history, so the start position, rules and moves must all come from
  // there. The two player names are fillers and are not compared afterwards.
  WriteSgf::writeSgf(written, hist, {.bName = "foo", .wName = "bar"});
  const CompactSgf reread = CompactSgf::parse(written.str());
  // No default rules are offered here, unlike in printSgfParse, so the written text has to carry
  // its own.
  const Rules rules2 = reread.getRulesOrFail();

  Board board2;
  BoardHistory hist2;
  Player nextPla2 = P_BLACK;
  // The turn number is the full move count, so the whole game is replayed. The setup starts from a
  // fresh board and history, which means it must also place the initial stones.
  reread.setupBoardAndHistAssumeLegal(rules2, board2, nextPla2, hist2, std::ssize(reread.moves));
  testAssert(rules2 == rules);
  testAssert(board2.pos_hash == board.pos_hash);
  // Passes count as moves: the games in SgfRuleSetData must come back with 7 entries, two of them
  // passes.
  testAssert(hist2.moveHistory.size() == hist.moveHistory.size());
}

// Prints the record in the fixed order the expected texts rely on: size, depth and komi, then
// placements and moves, then the history before the first move and after the last. The
// write-and-reread check comes at the end because it needs the final position.
void printSgfParse(std::ostream& out, const std::string& text) {
  const CompactSgf sgf = CompactSgf::parse(text);
  out << "xSize " << sgf.xSize << "\nySize " << sgf.ySize << "\ndepth " << sgf.depth << "\nkomi " << sgf.komi << '\n';

  Board board;
  BoardHistory hist;
  Player nextPla = P_BLACK;
  // Records that name no rules are replayed under default-constructed ones.
  const Rules rules = sgf.getRulesOrUseDefault(Rules());
  // This has to come before the two move lists are printed, since it gives the board the record's
  // size, which the location names depend on.
  sgf.setupInitialBoardAndHist(rules, board, nextPla, hist);
  printMoves(out, "placements", sgf.placements, board);
  printMoves(out, "moves", sgf.moves, board);
  printHistory(out, "Initial board hist", nextPla, board, hist);

  // Reuses the same variables for the end of the game, so the initial history must be printed
  // before this call.
  sgf.setupBoardAndHistAssumeLegal(rules, board, nextPla, hist, std::ssize(sgf.moves));
  printHistory(out, "Final board hist", nextPla, board, hist);
  checkWriteAndReread(rules, board, hist);
}

// The set of seen hashes is new on each call, so a position is dropped as a duplicate only within
// its own record, never because another record held it. Comments are left out of the hash.
std::vector<Sgf::PositionSample> samplesOf(const std::string& text) {
  std::set<Hash128> uniqueHashes;
  std::vector<Sgf::PositionSample> samples;
  Sgf::parse(text).loadAllUniquePositions(uniqueHashes, /*hashComments=*/false, samples);
  return samples;
}

// Turns each sample into a JSON line and back and requires the two to be equal, apart from the
// capture counts and the simple ko state.
void checkJsonRoundTrips(const std::vector<Sgf::PositionSample>& samples) {
  // A line holds only the stones of its board.
  constexpr bool checkNumCaptures = false;
  constexpr bool checkSimpleKo = false;
  for (const Sgf::PositionSample& sample : samples) {
    const Sgf::PositionSample reloaded = Sgf::PositionSample::ofJsonLine(sample.toJsonLine());
    TestCommon::assertThat(sample.isEqualForTesting(reloaded, checkNumCaptures, checkSimpleKo),
                           "samples[i].isEqualForTesting(reloaded,checkNumCaptures,checkSimpleKo)");
  }
}

// One stream serves all the cases, while each expected text covers its own case alone. It is not
// cleared here, so TestCommon::expect must leave it empty for the next case.
void runCases(std::ostringstream& out, std::span<const SgfCase> cases) {
  for (const SgfCase& testCase : cases) {
    printSgfParse(out, testCase.record);
    if (testCase.printsSamples) {
      const std::vector<Sgf::PositionSample> samples = samplesOf(testCase.record);
      // Samples are printed one to a line after the final history, so an expected text must end
      // with them.
      for (const Sgf::PositionSample& sample : samples) out << sample.toJsonLine() << '\n';
      checkJsonRoundTrips(samples);
    }
    TestCommon::expect(testCase.label, out, testCase.expected);
  }
}

}  // namespace

// The tables go through the full replay, while the long rectangular game is used only for its
// samples and has no expected text.
void runSgfTests() {
  std::cout << "Running sgf tests" << std::endl;
  std::ostringstream out;
  runCases(out, SgfRuleSetData::CASES);
  runCases(out, SgfFormData::CASES);

  std::vector<Sgf::PositionSample> samples = samplesOf(SgfFormData::LONG_RECTANGULAR_GAME);
  // Gives the samples differing weights of 0, 0.5, 1.0 and so on. Multiples of one half are exact
  // in binary, so the values themselves bring in no rounding.
  for (size_t i = 0; i < samples.size(); i++) samples[i].weight = 0.5 * static_cast<double>(i);
  checkJsonRoundTrips(samples);
}

// Kept apart from runSgfTests because it needs a file on disk; runoutputtests calls it, so that
// subcommand depends on the working directory while runtests does not need this record.
void runSgfFileTests() {
  const auto sgf = std::make_unique<const Sgf>(Sgf::loadFile("tests/data/foxlike.sgf"));
  testAssert(sgf->getXYSize().x == 19);
  testAssert(sgf->getXYSize().y == 19);
  // An exact comparison works because 6.5 has an exact float value.
  testAssert(sgf->getKomi() == 6.5f);
  testAssert(sgf->hasRules() == true);
  // The komi was checked on its own above, so it is left out here and only the other rule settings
  // must match the Chinese ones.
  testAssert(sgf->getRulesOrFail().equalsIgnoringKomi(Rules::parseRules("chinese")));
  testAssert(sgf->getHandicapValue() == 2);
  testAssert(sgf->getSgfWinner() == C_EMPTY);
  testAssert(sgf->getPlayerName(P_BLACK) == "testname1");
  testAssert(sgf->getPlayerName(P_WHITE) == "testname2");
  testAssert(sgf->getRank(P_BLACK) == 2);
  testAssert(sgf->getRank(P_WHITE) == 4);
  std::cout << "SgfFileTests ok" << std::endl;
}
