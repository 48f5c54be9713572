/*
 * Checks position samples from both ends: as lines of JSON that are read and written, and as
 * positions collected by walking all variations of a game record. The walk tests turn each sample
 * into a short text of board, starting turn, player and moves, so that the expected order can be
 * written out. A set of hashes decides what counts as new, and it can be carried from one walk to
 * the next.
 */
#include "fileio/position_sample.h"

#include <gmock/gmock.h>

#include <string>

#include "game/board_history.h"
#include "support/errors.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

const std::string LINE =
    R"({"board":"X./../","hintLoc":"B1","initialTurnNumber":3,"moveLocs":["B2","pass"],"movePlas":["W","B"],)"
    R"("nextPla":"W","weight":0.25,"xSize":2,"ySize":2})";

// Replaces the first occurrence in a copy of LINE. The text must occur there: otherwise replace()
// gets npos and throws.
std::string lineWith(const std::string& from, const std::string& to) {
  return std::string(LINE).replace(LINE.find(from), from.size(), to);
}

// Each sample as its board, turn number, player and moves.
std::vector<std::string> walk(const std::string& text, std::set<Hash128>& seen, bool hashComments = false) {
  std::vector<Sgf::PositionSample> samples;
  Sgf::parse(text).loadAllUniquePositions(seen, hashComments, samples);
  std::vector<std::string> descriptions;
  for (const Sgf::PositionSample& sample : samples) {
    std::string& description = descriptions.emplace_back(sample.board.toStringSimple(' '));
    description += std::to_string(sample.initialTurnNumber) + " " + PlayerIO::colorToShortString(sample.nextPla);
    for (const Move& move : sample.moves) description += " " + Location::toString(move.loc, sample.board);
  }
  return descriptions;
}

// Starts with an empty set, so that nothing seen in an earlier walk is left out.
std::vector<std::string> walk(const std::string& text, bool hashComments = false) {
  std::set<Hash128> seen;
  return walk(text, seen, hashComments);
}

TEST(PositionSample, ReadsItsOwnLinesAndOlderOnes) {
  // Compared character by character, so LINE has to keep the order of keys and the spacing that
  // toJsonLine writes.
  EXPECT_EQ(Sgf::PositionSample::ofJsonLine(LINE).toJsonLine(), LINE);
  // A line without a weight counts as 1.
  EXPECT_EQ(Sgf::PositionSample::ofJsonLine(lineWith(R"("weight":0.25,)", "")).weight, 1.0);
  // Blanks, quotes and the case of the word make no difference: these all mean that there is no
  // hint.
  for (const std::string noHint : {"", " NULL ", "'null'", R"(\"\")"}) {
    EXPECT_EQ(Sgf::PositionSample::ofJsonLine(lineWith("B1", noHint)).hintLoc, Board::NULL_LOC) << noHint;
  }
}

TEST(PositionSample, MalformedLinesAreErrors) {
  const auto errorOfLine = [](const std::string& line) {
    return errorOf([&] { Sgf::PositionSample::ofJsonLine(line); });
  };
  // 4294967298 is 2^32 + 2, which cut to 32 bits would pass for the valid size 2. The text ":2}"
  // matches the height alone, since the width is followed by a comma.
  for (const std::string& line : {std::string(), std::string("[1]"), LINE.substr(0, 40), lineWith("hintLoc", "other"),
                                  lineWith("xSize", "other"), lineWith("0.25", R"("x")"), lineWith(":3", ":1e300"),
                                  lineWith(":2}", ":4294967298}"), lineWith(":2}", ":0}")}) {
    EXPECT_THAT(errorOfLine(line), StartsWith("Error parsing position sample json\n" + line + "\n"));
  }
  // Leaves an empty list of players against two moves.
  EXPECT_EQ(errorOfLine(lineWith(R"("W","B")", "")), "moveLocs.size() != movePlas.size()");
  EXPECT_EQ(errorOfLine(lineWith("B2", "C2")), "Could not parse board location: C2");
  // A negative size gets through the reading of the JSON and is refused by the board, hence the
  // other message.
  EXPECT_THAT(errorOfLine(lineWith(":2}", ":-1}")), StartsWith("Board::init"));
}

TEST(PositionWalk, EveryVariationStartsFromItsBranchPointAndOffersNewPositionsOnly) {
  // The third variation repeats W[ca] from the first, so that position is not offered again, but
  // the new B[fa] after it is, with both earlier moves in its list.
  const std::string text = "(;SZ[7:1];B[aa](;W[ca](;B[ea])(;B[ga]))(;W[ga])(;W[ca];B[fa]))";
  std::set<Hash128> seen;
  EXPECT_THAT(walk(text, seen), ElementsAre("....... 0 B A1", "....... 0 B A1 C1", "....... 0 B A1 C1 E1",
                                            "....... 0 B A1 C1 G1", "....... 0 B A1 G1", "....... 0 B A1 C1 F1"));
  EXPECT_THAT(walk(text, seen), IsEmpty());
}

TEST(PositionWalk, SetupStonesRestartTheHistoryAndCountAsHalfAMove) {
  // Three setup stones make turn 2, half of three rounded up. The setup after White's move starts
  // a new sample board at turn 3 with the move at E1 now part of the board and no longer in the
  // list.
  EXPECT_THAT(walk("(;SZ[7:1]PL[W]AB[aa:ca];W[ea];AE[aa]AW[ga];B[aa])"),
              ElementsAre("XXX.... 2 W", "XXX.... 2 W E1", ".XX.O.O 3 B", ".XX.O.O 3 B A1"));
}

TEST(PositionWalk, CommentsCanTellPositionsApartButTwoPassesAreNeverOffered) {
  // Without comments the two B[ba] are one position; with them they are two. White's pass is
  // offered, but Black's pass after it is not, whatever its comment.
  const std::string text = "(;SZ[3:1](;B[ba]C[one])(;B[ba]C[two];W[]C[three];B[]C[four]))";
  EXPECT_THAT(walk(text), ElementsAre("... 0 B B1", "... 0 B B1 pass"));
  EXPECT_THAT(walk(text, true), ElementsAre("... 0 B B1", "... 0 B B1", "... 0 B B1 pass"));
}

TEST(PositionWalk, AnIllegalMoveIsReportedWithTheWayToIt) {
  // The trace counts nodes passed and variations taken: the root and W[bb], the second variation,
  // B[dd], its only variation, then the empty node. The node with the illegal move itself is not
  // counted.
  EXPECT_EQ(
      errorOf([] { walk("(;SZ[5]AB[aa];W[bb](;B[cc])(;B[dd](;;W[ee][aa])))"); }),
      "Illegal move in  effective turn 2 move A5: the point is occupied SGF trace (branches 0-indexed): forward 2 "
      "branch 1 forward 1 branch 0 forward 1");
}

}  // namespace
