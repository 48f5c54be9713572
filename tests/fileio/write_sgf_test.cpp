/*
 * Checks the SGF text written for game histories, largely by round trip: replay parses a record
 * into a BoardHistory, and written turns a history back into text. Many expectations match only
 * the end of the record, where the moves and the result stand. Records of self-play games come
 * from gameRecordLine, which adds their origin and training values.
 */
#include "fileio/write_sgf.h"

#include <gmock/gmock.h>

#include <sstream>

#include "fileio/compact_sgf.h"
#include "support/errors.h"
#include "support/sample_game.h"

namespace {

using testing::EndsWith;
using testing::HasSubstr;

BoardHistory replay(const std::string& text, bool preventEncore = false) {
  const CompactSgf sgf = CompactSgf::parse(text);
  Board board;
  BoardHistory hist;
  Player nextPla = C_EMPTY;
  // Setup fills board, nextPla and hist, so it has to run before the moves are played.
  sgf.setupInitialBoardAndHist(sgf.getRulesOrUseDefault(Rules()), board, nextPla, hist);
  sgf.playMovesTolerant(board, nextPla, hist, std::ssize(sgf.moves), preventEncore);
  return hist;
}

std::string written(const BoardHistory& hist, const WriteSgf::Options& options = {}) {
  std::ostringstream out;
  WriteSgf::writeSgf(out, hist, options);
  return out.str();
}

TEST(WriteSgf, ASelfPlayGameCarriesItsOriginAndTrainingValues) {
  // B[aa] comes before startTurnIdx 1 and so has no values; they begin with W[cb].
  EXPECT_EQ(WriteSgf::gameRecordLine(makeSampleGame()),
            "(;FF[4]GM[1]SZ[3:2]PB[first]PW[second]HA[0]KM[2.5]RU[koPOSITIONALscoreAREAtaxNONEsui1]"
            "C[startTurnIdx=1,initTurnNum=7,gameHash=FFFFFFFFFFFFFFFF0000300000800001,gtype=asym,pdaWhite=1.5,"
            "newNeuralNetTurn2=newer,newNeuralNetTurn3=newest]"
            ";B[aa];W[cb]C[0.50 0.25 0.25 -1.5 v=800 weight=1.00];B[ba]C[0.25 0.75 0.00 -1.0 v=600 weight=1.00]"
            ";W[]C[0.50 0.50 0.00 0.0 v=400 weight=1.00])\n");
}

TEST(WriteSgf, LeadingBlackMovesCountAsHandicapAndTheResigningMoveCanBeLeftOut) {
  // The two setup stones and the leading B[cg] add up to HA[3].
  BoardHistory hist = replay("(;SZ[9]RU[Japanese]KM[0]AB[gc][cb];B[cg];W[ee])");
  hist.setWinnerByResignation(P_BLACK);
  EXPECT_EQ(written(hist, {.tryNicerRulesString = true}),
            "(;FF[4]GM[1]SZ[9]PB[]PW[]HA[3]KM[0]RU[Japanese]RE[B+R]AB[cb][gc];B[cg];W[ee]C[result=B+R])");
  // Black won, so White resigned and W[ee] is dropped. With White as the winner below, the
  // resigning side is Black, who didn't make the last move, so W[ee] stays.
  EXPECT_THAT(written(hist, {.omitResignPlayerMove = true}), EndsWith(";B[cg];C[result=B+R])"));
  hist.setWinnerByResignation(P_WHITE);
  EXPECT_THAT(written(hist, {.omitResignPlayerMove = true}), EndsWith(";W[ee]C[result=W+R])"));
}

TEST(WriteSgf, AGameWithoutMovesKeepsItsPlayerToMove) {
  // Handicap stones with White to move, as after the engine placed them.
  const std::pair<std::string, std::string> cases[] = {
      {"(;SZ[5]AB[aa][cc]PL[W])", "AB[aa][cc]PL[W])"},
      {"(;SZ[5]AB[aa]AW[cc]PL[B])", "AW[cc]PL[B])"},
      {"(;SZ[5]AB[aa]AW[cc])", "AW[cc])"},
      {"(;SZ[5]PL[W])", "RU[TrompTaylor]PL[W])"},
      {"(;SZ[5]AB[aa]PL[W];W[cc])", "AB[aa];W[cc])"},
  };
  for (const auto& [text, ending] : cases) {
    const BoardHistory hist = replay(text);
    const std::string record = written(hist, {.tryNicerRulesString = true});
    EXPECT_THAT(record, EndsWith(ending)) << text;
    // PL is left out when a first move already shows the player or the input had none. Reading the
    // record back shows that this loses nothing.
    EXPECT_EQ(replay(record).initialPla, hist.initialPla) << text;
  }
}

TEST(WriteSgf, Results) {
  const auto resultWithKomi = [](const std::string& komi) {
    // The lone stone at bb owns all 9 points, so a komi of 7.5 gives B+1.5, 9 a draw and 21 W+12.
    return WriteSgf::gameResultString(replay("(;SZ[3]KM[" + komi + "];B[bb];W[];B[])"));
  };
  EXPECT_EQ(resultWithKomi("7.5"), "B+1.5");
  EXPECT_EQ(resultWithKomi("9"), "0");
  EXPECT_EQ(resultWithKomi("21"), "W+12");
  BoardHistory hist;
  EXPECT_EQ(WriteSgf::gameResultString(hist), "");
  hist.isGameFinished = hist.isNoResult = true;
  EXPECT_EQ(WriteSgf::gameResultString(hist), "Void");
}

TEST(WriteSgf, APassForKoIsAPassWithAMark) {
  // The two passes open the encore, where W[ba] would retake the ko that B[ca] has just captured.
  // It counts as a pass there, and TR keeps the point that was meant.
  EXPECT_THAT(written(replay("(;SZ[4:2]RU[Japanese]AB[aa][bb]AW[ba][cb][da];B[];W[];B[ca];W[ba])")),
              EndsWith(";B[ca];W[]TR[ba]C[Pass for ko])"));
}

TEST(WriteSgf, AGameThatWasKeptOutOfTheEncoreKeepsItsKoCaptures) {
  const std::string moves = ";B[];W[];B[ca];W[ae];B[de];W[ba];B[ce];W[be];B[ca])";
  EXPECT_THAT(written(replay("(;SZ[4:5]RU[Japanese]AB[aa][bb]AW[ba][cb][da]" + moves, /*preventEncore=*/true)),
              EndsWith(moves));
}

TEST(WriteSgf, NamesCannotBreakTheRecordOrItsLine) {
  FinishedGameData game = makeSampleGame();
  game.bName = "a]B[aa]\\";
  game.wName = "two\nlines";
  game.netChanges.back().modelName = "net]\\";
  const std::string line = WriteSgf::gameRecordLine(game);
  // find returns the first line break, so the one inside wName must be gone.
  EXPECT_EQ(line.find('\n'), line.size() - 1);
  const Sgf sgf = Sgf::parse(line);
  EXPECT_EQ(sgf.getPlayerName(P_BLACK), game.bName);
  EXPECT_THAT(sgf.rootNode().getSingleProperty("C"), EndsWith("=net]\\"));
  EXPECT_EQ(CompactSgf(sgf).moves, game.endHist.moveHistory);
}

TEST(WriteSgf, ABoardWithoutCoordinatesIsWrittenWholeOrNotAtAll) {
  // SGF has 52 coordinate letters, a to z and A to Z, so a side of 52 still works. A side of 53
  // can be written while the game is empty, but even a single pass is refused.
  EXPECT_THAT(written(replay("(;SZ[52];B[ZA])")), EndsWith(";B[ZA])"));
  EXPECT_THAT(written(replay("(;SZ[5:53])")), HasSubstr("SZ[5:53]"));
  std::ostringstream out;
  EXPECT_EQ(errorOf([&] { WriteSgf::writeSgf(out, replay("(;SZ[5:53];B[])"), {}); }),
            "Writing coordinates for SGF files for board sizes >= 53 is not implemented");
  // The size has to be checked before the first output, or half a record would remain in the
  // stream.
  EXPECT_EQ(out.str(), "");
}

}  // namespace
