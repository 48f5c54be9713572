/*
 * Checks the reading of SGF from raw text to a playable game. Sgf::parse builds the tree of nodes,
 * whose properties are interpreted when asked for; CompactSgf takes the main line out of the tree
 * and can set up a board and play it. The tests follow that path: syntax, points and names, game
 * facts, rules and first player, replay, and the walk over all variations. The last ones feed in
 * huge, deeply nested or damaged records, which must end in an ordinary error and not in a crash.
 */
#include "fileio/sgf.h"

#include <gmock/gmock.h>

#include <string>
#include <utility>

#include "core/global.h"
#include "fileio/compact_sgf.h"
#include "fileio/position_sample.h"
#include "support/errors.h"
#include "support/files.h"

namespace {

using namespace std::string_literals;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

// Puts the text into the root node. It may itself contain a semicolon or parentheses, which then
// start further nodes or variations.
Sgf withRoot(const std::string& properties) {
  return Sgf::parse("(;" + properties + ")");
}

// The board size is needed because SGF rows count from the top and the printed ones from the
// bottom.
std::string describe(const std::vector<Move>& moves, const CompactSgf& sgf) {
  std::string text;
  for (const Move& move : moves) {
    text += PlayerIO::colorToShortString(move.pla) + ":" + Location::toString(move.loc, sgf.xSize, sgf.ySize) + " ";
  }
  return text;
}

std::string repeat(const std::string& text, int times) {
  std::string result;
  for (int i = 0; i < times; i++) result += text;
  return result;
}

// The callback ignores what it is given; the positions are counted by the hashes that the walk
// leaves in the set.
size_t countPositions(const Sgf& sgf) {
  std::set<Hash128> seen;
  sgf.iterAllUniquePositions(seen, false, [](const auto&...) {});
  return seen.size();
}

TEST(SgfParser, ErrorsGiveThePositionAndTheText) {
  const std::string noTree = "Empty or invalid sgf (is the opening parenthesis missing?) (pos 0)";
  // Positions are byte offsets, and entryPos is the one just after the parenthesis of the tree
  // that is not closed. In the last case the inner tree opens at 2, so entryPos is 3, and the
  // parser stops at the 1 at offset 4. A byte order mark is accepted at the very start only, so
  // the blank before it makes the text invalid.
  const std::pair<std::string, std::string> cases[] = {
      {"", noTree},
      {"x(;B[aa])", noTree},
      {"((;B[aa]))", noTree},
      {" \xEF\xBB\xBF(;)", noTree},
      {" \n", "Unexpected end of str (pos 2)"},
      {"(;FF[4]", "Unexpected end of str (pos 7)"},
      {"(;C[a\\", "Unexpected end of str (pos 6)"},
      {"(;B[aa]x )", "No property values for property x (pos 8)"},
      {"(;B[aa](;W[bb]) ;B[cc])", "Expected closing paren for sgf tree (entryPos 1): (pos 15)"},
      {"(;(;1))", "Expected closing paren for sgf tree (entryPos 3): (pos 4)"},
  };
  for (const auto& entry : cases) {
    // Asks for an IOError, so an exception of another type would not do.
    EXPECT_EQ(errorOf<IOError>([&] { Sgf::parse(entry.first); }), entry.second + ":\n" + entry.first);
  }
}

TEST(SgfParser, ReadsEscapesAndSkipsWhitespace) {
  const Sgf sgf =
      Sgf::parse("\xEF\xBB\xBF (\0; C[a\\]b\\\\c] [x\r\n\ny][soft\\\r\nbreak][\t\\\v] A\nB[aa] b[aa])(;junk"s);
  // A backslash keeps the next character, but before a line break it removes the break. A run of
  // line breaks becomes one, and tabs become blanks. The text needs its s suffix because of the
  // zero byte in it.
  EXPECT_THAT(sgf.rootNode().getValues("C"), ElementsAre("a]b\\c", "x\ny", "softbreak", "  "));
  // Whitespace inside a name is dropped, so A and B on two lines are the property AB. The
  // lower-case b is not a move, and what follows the first tree is not read.
  EXPECT_EQ(sgf.rootNode().getSingleProperty("AB"), "aa");
  EXPECT_FALSE(sgf.rootNode().move);
}

TEST(SgfParser, TheLongestLineIsTheMainLine) {
  const Sgf sgf = Sgf::parse("(;SZ[5];B[aa]()(;W[bb]AE[aa])(;W[cc](;B[dd])(;B[ee]))(;W[ab];B[ac]))");
  // Eight nodes; the empty pair of parentheses adds none but counts as a variation. After B[aa]
  // there are four variations, three more than one, and after W[cc] two, one more: 3 + 1 = 4.
  EXPECT_EQ(sgf.nodeCount(), 8);
  EXPECT_EQ(sgf.depth(), 4);
  EXPECT_EQ(sgf.numBranchesExtra(), 4);
  const CompactSgf mainLine(sgf);
  // Two variations reach depth 4, and the first of them is the main line.
  EXPECT_EQ(describe(mainLine.moves, mainLine), "B:A5 W:C3 B:D2 ");
}

TEST(SgfParser, ReadsPointsAndRectangles) {
  // Without SZ the board is 19x19. Stones come out as black, white, then emptied points, and black
  // moves before white ones, whatever order the node has them in.
  const std::pair<std::string, std::string> cases[] = {
      {"AE[cc]AW[dd]AB[aa:bb]", "B:A19 B:A18 B:B19 B:B18 W:D16 E:C17 "},
      {"W[aa]B[bb][]", "B:B18 B:pass W:A19 "},
      {"SZ[19:25]B[tt][tt]", "B:pass B:pass "},
      {"SZ[20]B[tt][tt]", "B:U1 B:U1 "},
  };
  for (const auto& [root, expected] : cases) {
    const CompactSgf sgf(withRoot(root));
    // The point tt is a pass on boards up to 19 wide, also at height 25. On 20x20 it is a real
    // point: t is index 19, which gives column U and row 20 - 19 = 1.
    EXPECT_EQ(describe(sgf.placements, sgf) + describe(sgf.moves, sgf), expected);
  }
}

TEST(SgfParser, WhitespaceAtTheEndsOfAPointIsIgnored) {
  const CompactSgf sgf(withRoot("SZ[9]AB[ aa:bb\n]AW[cc ];B[\ndd];W[ee\r\n][\n][ ]"));
  // A value of nothing but whitespace is a pass, like an empty one.
  EXPECT_EQ(describe(sgf.placements, sgf) + describe(sgf.moves, sgf),
            "B:A9 B:A8 B:B9 B:B8 W:C7 B:D6 W:E5 W:pass W:pass ");
}

TEST(SgfParser, LowerCaseLettersInANameMeanNothingInEveryFormat) {
  const std::string oldRecord = "(;FF[3]GaMe[1]SiZe[9]KoMi[5.5]AddBlack[aa]AddWhite[bb];Black[ee];White[cc];Black[gg])";
  const CompactSgf sgf = CompactSgf::parse(oldRecord);
  // Dropping the lower-case letters turns GaMe into GM, SiZe into SZ and AddBlack into AB.
  EXPECT_EQ(sgf.rootNode.getSingleProperty("GM"), "1");
  EXPECT_EQ(sgf.komi, 5.5f);
  EXPECT_EQ(describe(sgf.placements, sgf) + describe(sgf.moves, sgf), "B:A9 W:B8 B:E5 W:C7 B:G3 ");

  // The fourth format allows upper-case names only, yet some of its records still write the old ones.
  for (const std::string format : {"", "FF[1]", "FF[3]", "FF[4]", "FF[x]", "FileFormat[4]"}) {
    const CompactSgf game = CompactSgf::parse("(;" + format + "GM[1]SZ[9];Black[ee];White[cc])");
    EXPECT_EQ(describe(game.moves, game), "B:E5 W:C7 ") << format;
  }

  // A name without an upper-case letter stands for nothing.
  const Sgf lowerCase = Sgf::parse("(;FF[4]SiZe[9]b[aa]Black[bb][cc]B[dd])");
  EXPECT_EQ(lowerCase.getXYSize().x, 9);
  EXPECT_THAT(lowerCase.rootNode().getValues("b"), ElementsAre("aa"));
  // Black shortens to B and joins the moves of B. Those under the exact name come first, so D6
  // precedes B8 although it is written last; the aa under b is no move.
  EXPECT_EQ(describe(CompactSgf(lowerCase).moves, CompactSgf(lowerCase)), "B:D6 B:B8 B:C7 ");
}

TEST(SgfFacts, BadValuesAreErrors) {
  // Each text goes into the root node, so "(;AE[aa])" becomes a second node under an empty root,
  // which is why its stone counts as placed after the root. A value with whitespace in it is
  // quoted together with its property in the message, so that the odd characters can be seen. The
  // rectangle aa:ZZ covers 52 * 52 = 2704 points, and 400 of them ask for over a million stones in
  // a short text.
  const std::pair<std::string, std::string> cases[] = {
      {"SZ[19:19:1]", "Could not parse board size in sgf: 19:19:1"},
      {"SZ[99999999999]", "Could not parse board size in sgf: 99999999999"},
      {"SZ[9:0]", "Board size in sgf is <= 0: 9:0"},
      {"SZ[101]",
       "Board size in sgf is > Board::MAX_LEN = 100, if larger sizes are desired, consider increasing and recompiling: "
       "101"},
      {"SZ[9]SZ[9]", "SGF property is not a singleton: SZ"},
      {"KM[]", "Could not parse komi in sgf"},
      {"KM[3.75]RU[Chinese]", "Komi in sgf is not integer or half-integer"},
      {"KM[6.3]US[GoGoD]RU[Chinese]", "Komi in sgf is not integer or half-integer"},
      {"KM[600]AP[foxwq]", "Currently no case implemented for foxwq komi: 600"},
      {"B[a]", "Invalid location: a"},
      {"B[a\xFF]", "Invalid location: a\xFF"},
      {"B[aa][zz]", "Invalid location: zz"},
      {"SZ[9]B[aj]", "Move out of bounds: 0,9"},
      {"AB[]", "Invalid location: "},
      {"AB[a:bbb]", "Invalid location rect: a:bbb"},
      {"AB[bb:aa]", "Invalid location or location rect: bb:aa"},
      {"AB[tt]", "Invalid location or location rect: tt"},
      {"AW[1a]", "Invalid location or location rect: 1a"},
      {"B[cc]W[o q\r\n]", "Invalid location in property W: \"o q\\n\""},
      {"B[aa][\tzz ]", "Invalid location in property B: \" zz \""},
      {"AB[aa:\nzz]", "Invalid location in property AB: \"aa:\\nzz\""},
      {"SZ[52]AB" + repeat("[aa:ZZ]", 400), "Too many stone placements in sgf"},
      {"(;AE[aa])",
       "Found stone placements after the root, game records that are not simply ordinary play not currently supported"},
      {"((;B[aa]))", "Empty sgf"},
  };
  for (const auto& entry : cases) EXPECT_EQ(errorOf([&] { CompactSgf(withRoot(entry.first)); }), entry.second);
  EXPECT_EQ(errorOf([] { withRoot("HA[two]").getHandicapValue(); }), "Could not parse handicap value in sgf");
}

TEST(SgfFacts, KomiFollowsTheHabitsOfItsSource) {
  // For this source 3.75 is doubled to 7.5, while 3.5 is a half-integer already and stays. In the
  // table above the same 3.75 without the source is an error.
  EXPECT_EQ(withRoot("KM[3.75]US[GoGoD-2008]RU[Chinese]").getKomi(), 7.5f);
  EXPECT_EQ(withRoot("KM[3.5]US[GoGoD-2008]RU[Chinese]").getKomi(), 3.5f);
  // Here 350 stands for 7 points. Other large values, such as the 600 above, are refused rather
  // than guessed.
  EXPECT_EQ(withRoot("KM[350]AP[foxwq]").getKomi(), 7.0f);
}

TEST(SgfFacts, RanksAndWinners) {
  // Dan ranks count from 0 and kyu ranks are negative. Professionals start at 8, level with 9 dan,
  // and rise more slowly: 12 pro is 11, not 19.
  const std::pair<std::string, int> ranks[] = {{"1d", 0},      {"3 Dan", 2}, {"13段", 12}, {"1p", 8},
                                               {"12 pro", 11}, {"P2段", 8},  {"5K", -5},   {"50kyu", -50}};
  for (const auto& [text, rank] : ranks) EXPECT_EQ(withRoot("WR[" + text + "]").getRank(P_WHITE), rank) << text;
  // Ranks must lie within 13 dan and 50 kyu, and nothing may follow the unit.
  for (const std::string text : {"", "d", "0d", "14d", "51k", "P段", "2d?"}) {
    EXPECT_EQ(errorOf([&] { withRoot("BR[" + text + "]").getRank(P_BLACK); }), "Could not parse rank in sgf: " + text);
  }
  // A missing rank is no error but a number far below all real ones.
  EXPECT_EQ(withRoot("BR[1d]").getRank(P_WHITE), -100000);

  // A winner needs the plus sign; a bare B names nobody.
  const std::pair<std::string, Player> results[] = {
      {"B+R", P_BLACK}, {"white+3.5", P_WHITE}, {"B", C_EMPTY}, {"0", C_EMPTY}};
  for (const auto& [text, winner] : results) EXPECT_EQ(withRoot("RE[" + text + "]").getSgfWinner(), winner) << text;
}

TEST(CompactSgf, FallsBackOnDefaultRulesWithItsOwnKomi) {
  std::vector<std::string> warnings;
  // The warnings of all calls gather in one list, so the final check also shows that no call
  // warned twice.
  const auto rulesOf = [&](const std::string& root) {
    return CompactSgf(withRoot(root)).getRulesOrWarn(Rules(), [&](const std::string& text) {
      warnings.push_back(text);
    });
  };
  EXPECT_EQ(rulesOf("RU[Japanese]KM[3]").toString(), "koSIMPLEscoreTERRITORYtaxSEKIsui0komi3");
  // Checked before the calls that warn, since the list is never cleared.
  EXPECT_THAT(warnings, IsEmpty());
  // The komi of the record replaces that of the default rules, and the warnings quote the rules
  // with that komi already in them.
  EXPECT_EQ(rulesOf("KM[3]"), Rules{.komi = 3.0f});
  EXPECT_EQ(rulesOf("RU[odd]KM[3]"), Rules{.komi = 3.0f});
  EXPECT_THAT(warnings, ElementsAre("Sgf has no rules, using default rules: koPOSITIONALscoreAREAtaxNONEsui1komi3",
                                    "WARNING: using default rules koPOSITIONALscoreAREAtaxNONEsui1komi3 because could "
                                    "not parse sgf rules: Could not parse rules in sgf: odd"));
  // This variant doesn't forgive rules that cannot be read, where the one above warns and goes on.
  EXPECT_THROW(CompactSgf(withRoot("RU[odd]")).getRulesOrUseDefault(Rules()), StringError);
  EXPECT_EQ(errorOf([] { withRoot("").getRulesOrFail(); }), "SGF file does not specify rules");
}

TEST(CompactSgf, TheFirstPlayerComesFromPLThenTheMovesThenTheStones) {
  // A readable PL decides, then the colour of the first move. With neither, White begins if both
  // colours have stones on the board, and Black if only one has. The question mark in the last
  // case is ignored like a missing PL.
  const std::pair<std::string, Player> cases[] = {{"PL[b];W[aa]", P_BLACK},        {"AB[dd][pp];W[aa]", P_WHITE},
                                                  {"AB[dd]AW[pp];B[aa]", P_BLACK}, {"AB[dd][pp]", P_BLACK},
                                                  {"AB[dd]AW[pp]", P_WHITE},       {"AW[pp]PL[?]", P_BLACK}};
  for (const auto& [root, expected] : cases) {
    Board board;
    BoardHistory hist;
    Player nextPla = C_EMPTY;
    CompactSgf(withRoot(root)).setupInitialBoardAndHist(Rules(), board, nextPla, hist);
    EXPECT_EQ(nextPla, expected) << root;
    EXPECT_EQ(hist.initialPla, expected) << root;
  }
}

TEST(CompactSgf, RefusesIllegalMovesAndTurnsPastTheEnd) {
  const TempDir dir;
  const CompactSgf sgf = CompactSgf::loadFile(dir.write("game.sgf", "(;SZ[5];B[aa];W[aa])"));
  // Sets up a new board on each call, so a failed replay leaves nothing behind for the next one.
  const auto play = [&](int64_t turnIdx) {
    Board board;
    BoardHistory hist;
    Player nextPla = C_EMPTY;
    sgf.setupInitialBoardAndHist(Rules(), board, nextPla, hist);
    sgf.playMovesTolerant(board, nextPla, hist, turnIdx, false);
    return nextPla;
  };
  // The turn index is the number of moves to play, so with two moves 0 to 2 are valid. The bad
  // second move is met only when it has to be played.
  EXPECT_EQ(play(1), P_WHITE);
  EXPECT_EQ(errorOf([&] { play(2); }),
            "Illegal move in " + dir.path("game.sgf") + " turn 1 move A5: the point is occupied");
  EXPECT_EQ(errorOf([&] { play(3); }),
            "Attempting to set up position from SGF for invalid turn idx 3, valid values are 0 to 2");
  EXPECT_THROW(play(-1), StringError);
}

TEST(CompactSgf, TheKoBindsOnlyThePlayerToMoveUnlessTheRecordSaysKO) {
  // Black takes a ko at F5 and, White's pass left out, fills it at E5.
  const std::string takesKo = "(;FF[4]GM[1]SZ[9];B[de];W[ee];B[ef];W[ff];B[ed];W[fd];B[ai];W[ge];B[fe]";
  // Black's stone at F5 has just captured E5, so White may not retake there at once. Black may
  // fill the point, and White may take it if the move is marked KO.
  const std::pair<std::string, std::string> cases[] = {
      {";B[ee])", ""},
      {";W[ee]KO[])", ""},
      {";W[ee])", "Illegal move in  turn 9 move E5"},
      // KO does not make a point empty.
      {";W[fe]KO[])", "Illegal move in  turn 9 move F5: the point is occupied"},
  };
  for (const auto& [end, error] : cases) {
    const CompactSgf sgf = CompactSgf::parse(takesKo + end);
    Board board;
    BoardHistory hist;
    Player nextPla = C_EMPTY;
    sgf.setupInitialBoardAndHist(Rules(), board, nextPla, hist);
    const auto play = [&] { sgf.playMovesTolerant(board, nextPla, hist, std::ssize(sgf.moves), false); };
    if (error.empty()) {
      play();
      // The last stone must really be on the board, so a move that was quietly skipped would not
      // pass.
      EXPECT_EQ(board.colors[sgf.moves.back().loc], sgf.moves.back().pla) << end;
      EXPECT_EQ(nextPla, opponentOf(sgf.moves.back().pla)) << end;
    } else {
      EXPECT_EQ(errorOf(play), error);
    }
    // The walk of the sampling and mining tools plays every variation the same way.
    const Sgf tree = Sgf::parse(Global::strprintf("%s(%s(;W[aa]))", takesKo.c_str(), end.c_str()));
    // Each end closes its own variation, and W[aa] is a second one beside it, so the move is
    // reached through a branch. When nothing fails, errorOf returns a text that doesn't start this
    // way, and both sides are false.
    EXPECT_EQ(errorOf([&] { countPositions(tree); }).starts_with("Illegal move in "), !error.empty()) << end;
  }
}

TEST(SgfExcludes, LinesAreTheStartOfTheSha256Digest) {
  const TempDir dir;
  // From: printf '(;B[aa])' | sha256sum
  const std::string list =
      dir.write("list", "# games\n\n  687b82cd2eab7237AC216F65F89A0D66 # one\r\n" + std::string(32, 'z'));
  // Names of files are trimmed and blank ones skipped. Within the file, empty lines, comments
  // after # and blanks around a line are ignored, and the digits may be in either case. The 32
  // digits are the first 16 bytes of the digest.
  const std::set<Hash128> hashes = Sgf::readExcludes({" " + list, " "});
  EXPECT_EQ(hashes, (std::set{Hash128(), Sgf::parse("(;B[aa])").hash}));
  // The hash stops at a zero byte, so what follows it makes no difference.
  EXPECT_TRUE(hashes.contains(Sgf::parse("(;B[aa])\0more"s).hash));

  const std::string tooShort(31, 'a');
  EXPECT_EQ(errorOf<IOError>([&] { Sgf::readExcludes({dir.write("short", tooShort)}); }),
            "Could not parse hashpair in exclude hashes file: " + tooShort);
}

TEST(SgfHostileInput, FilesAreReadUpToABound) {
  const TempDir dir;
  const std::string record = dir.write("game.sgf", "(;B[aa])");
  // The record is exactly 8 bytes long, so the bound itself is still allowed and 7 is one too few.
  EXPECT_EQ(Sgf::loadFile(record, 8).hash, Sgf::parse("(;B[aa])").hash);
  EXPECT_EQ(errorOf<IOError>([&] { Sgf::loadFile(record, 7); }), "File is larger than 7 bytes: " + record);
  // This device never ends and tells no useful size, so the bound has to be kept while reading,
  // not by asking for the size first.
  EXPECT_EQ(errorOf<IOError>([] { Sgf::loadFile("/dev/zero", 100000); }),
            "File is larger than 100000 bytes: /dev/zero");
  EXPECT_EQ(errorOf<IOError>([&] { Sgf::loadFile(dir.path()); }), "File not found: " + dir.path());
  EXPECT_EQ(Sgf::MAX_FILE_BYTES, 1 << 30);
}

TEST(SgfHostileInput, DeepNestingDoesNotOverflowTheStack) {
  constexpr int LEVELS = 200000;
  // All nodes but the last are without a move, and the extra closing parenthesis ends the root.
  // Parsing, measuring, walking and freeing such a tree with one call per level would need 200000
  // nested calls.
  const Sgf deep = Sgf::parse("(;SZ[2]" + repeat("(;", LEVELS) + "B[aa]" + repeat(")", LEVELS + 1));
  EXPECT_EQ(deep.depth(), LEVELS + 1);
  EXPECT_EQ(CompactSgf(deep).moves.size(), 1);
  EXPECT_EQ(countPositions(deep), 1);
  EXPECT_THAT(errorOf<IOError>([] { Sgf::parse(repeat("(", LEVELS)); }), StartsWith("Unexpected end of str"));
}

TEST(SgfHostileInput, BranchPointsMayNestAThousandDeepButNotWithoutBound) {
  // Each level holds the next one and a W[aa] beside it. With one tooth and B[] this is
  // (;SZ[2](;B[])(;W[aa])). Unlike plain nesting, a walk must come back to each level for its
  // second variation.
  const auto comb = [](int teeth, const std::string& node, const std::string& tip = "") {
    return Sgf::parse("(;SZ[2]" + repeat("(;" + node, teeth) + tip + repeat(")(;W[aa])", teeth) + ")");
  };
  EXPECT_EQ(CompactSgf(comb(1000, "B[]")).moves.size(), 1000);
  // The thousand levels hold many equal positions, and the set keeps two.
  EXPECT_EQ(countPositions(comb(1000, "B[]")), 2);
  // The longer the game, the fewer copies of it there is room for.
  for (const Sgf& sgf : {comb(5000, ""), comb(1900, "", repeat(";B[]", 3000) + "(;)(;)")}) {
    EXPECT_EQ(errorOf<IOError>([&] { countPositions(sgf); }), "Variations in sgf are nested too deeply");
  }
}

TEST(SgfHostileInput, EveryTruncationFailsAndNoDamagedByteCrashes) {
  // Both variations are equally long, so the first is the main line. That matters because the AE
  // in the second would be an error in a main line.
  const std::string text = "(;SZ[5:4]KM[6.5]RU[AGA]BR[2d]PL[W]AB[aa:bb]C[x\\]](;W[cc];B[tt])(;AE[aa];W[dd][]))";
  // Takes a record through parsing, ranks, the walk and the rules. A StringError counts as a
  // refusal; an exception of another type gets out and fails the test.
  const auto loads = [](const std::string& record) {
    try {
      const Sgf sgf = Sgf::parse(record);
      sgf.getRank(P_BLACK);
      countPositions(sgf);
      CompactSgf(sgf).getRulesOrFail();
      return true;
    } catch (const StringError&) {
      return false;
    }
  };
  EXPECT_TRUE(loads(text));
  for (size_t i = 0; i < text.size(); i++) {
    // A shortened text always lacks the last parenthesis, so none of them may load.
    EXPECT_FALSE(loads(text.substr(0, i))) << i;
    // The loop runs over the whole literal with its terminating zero, so a zero byte is tried too.
    // The result is not looked at, since some of the damaged records are still valid.
    for (const char byte : "()[];:\\ azZB19-\xFF") EXPECT_NO_THROW(loads(std::string(text).replace(i, 1, 1, byte)));
  }
}

}  // namespace
