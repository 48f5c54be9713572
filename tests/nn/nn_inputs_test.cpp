/*
 * Checks how positions become neural network inputs by playing short games on small boards and
 * comparing the channels, global values, ladders, areas and hash with values worked out by hand.
 * The first helpers parse a board, compute its features and turn chosen channels into lists of
 * point names, which the tests for stones, ko, ladders and areas compare as text. Two further
 * tests play long random games to hold remembered ladder readings to fresh ones, the second of
 * them in several threads. The hash test collects its keys in one set, so its cases depend on
 * those before them.
 */
#include "nn/nn_inputs.h"

#include <gmock/gmock.h>

#include <map>
#include <set>

#include "core/global.h"
#include "core/thread_group.h"
#include "nn/model_version.h"
#include "support/errors.h"
#include "support/played_game.h"

namespace {

using testing::ElementsAre;
using testing::FloatEq;
using testing::Pointwise;

const Rules TERRITORY_RULES = {.koRule = KoRule::SIMPLE, .scoringRule = ScoringRule::TERRITORY, .komi = 6.5f};

// The size comes from the text itself: the first row gives the width and the number of rows the
// height, so ".xo./x.xo/.xo." is 4 wide and 3 high. Rows run from the top of the board down.
Board boardOf(const std::string& rows) {
  const std::vector<std::string> lines = Global::split(rows, '/');
  return Board::parseBoard(static_cast<int>(lines[0].size()), static_cast<int>(lines.size()), rows, '/');
}

NNInputs::Features featuresOf(int version, const PlayedGame& game, const EvalInputParams& params = {}) {
  NNInputs::Features features;
  NNInputs::computeFeatures(version, game.board, game.hist, game.nextPla, params, features);
  return features;
}

// The points set in each of the given channels, in reading order.
std::vector<std::string> channelsOf(int version, const PlayedGame& game, const std::vector<int>& channels,
                                    const EvalInputParams& params = {}) {
  const NNInputs::Features features = featuresOf(version, game, params);
  std::vector<std::string> texts;
  for (int channel : channels) {
    std::vector<std::string> points;
    // The iterator walks features.points in step with board.points(), so both must list the points
    // in the same order. It has to advance for each point, set or not, which is why the increment
    // sits inside the condition. The shift binds tighter than the &, so bit number `channel` of
    // the point's word is tested.
    auto bits = features.points.begin();
    for (Loc loc : game.board.points()) {
      if ((*bits++ >> channel & 1) != 0) points.push_back(Location::toString(loc, game.board));
    }
    // A channel without points yields an empty string, which is why the expectations contain "".
    texts.push_back(Global::concat(points, " "));
  }
  return texts;
}

// Both rows are seen from the side to move. In the area game Black is to move, so komi 7.5 enters
// negated: -7.5 / 15 = -0.5 up to version 5 and -7.5 / 20 = -0.375 from version 6. After three
// passes White is to move and 6.5 stays positive. Version 7 also shows the doubling advantage
// halved, -1.5 becoming -0.75.
TEST(NNInputs, GlobalsOfEveryVersion) {
  const Rules rules{.koRule = KoRule::SITUATIONAL, .taxRule = TaxRule::ALL, .hasButton = true, .komi = 7.5f};
  const PlayedGame area = PlayedGame(Board(5, 5), rules).play("C3 B2");
  const PlayedGame encore = PlayedGame(Board(4, 4), TERRITORY_RULES).play("pass pass pass");
  const std::map<int, std::pair<std::vector<float>, std::vector<float>>> expected = {
      {3, {{0, 0, 0, 0, 0, -0.5f, 1, -0.5f, 1, 0, 0, 0, 0, -0.5f}, {1, 1, 1, 0, 0, 6.5f / 15, 0, 0, 1, 1, 1, 0, 1, 0}}},
      {5, {{0, 0, 0, 0, 0, -0.5f, 1, -0.5f, 1, 0, 0, 0}, {1, 1, 1, 0, 0, 6.5f / 15, 0, 0, 1, 1, 1, 0}}},
      {6,
       {{0, 0, 0, 0, 0, -0.375f, 1, -0.5f, 1, 0, 1, 1, 0, 0, 0, -0.5f},
        {1, 0, 0, 0, 0, 0.325f, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0}}},
      {7,
       {{0, 0, 0, 0, 0, -0.375f, 1, -0.5f, 1, 0, 1, 1, 0, 0, 0, 1, -0.75f, 1, -0.5f},
        {1, 0, 0, 0, 0, 0.325f, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0, 0, 0, 0}}},
  };
  for (int version = 3; version <= 7; version++) {
    SCOPED_TRACE(version);
    const auto globalsOf = [&](const PlayedGame& game, const EvalInputParams& params) {
      const auto globals = featuresOf(version, game, params).globals;
      // Cut to the number of globals the version uses, because Pointwise also compares the
      // lengths.
      return std::vector(globals.begin(), globals.begin() + NNInputs::numGlobalFeatures(version));
    };
    // Version 4 has no row of its own and must give the same globals as version 3.
    const auto& [ofArea, ofEncore] = expected.at(version == 4 ? 3 : version);
    EXPECT_THAT(globalsOf(area, {.playoutDoublingAdvantage = -1.5}), Pointwise(FloatEq(), ofArea));
    EXPECT_THAT(globalsOf(encore, {}), Pointwise(FloatEq(), ofEncore));
  }
}

TEST(NNInputs, KomiIsClampedAndItsParityFollowsTheBoard) {
  const auto komiAndWave = [](int size, float komi, double drawValue) {
    // White is to move, so the komi keeps its sign in globals[5].
    const PlayedGame game(Board(size, size), Rules{.komi = komi}, P_WHITE);
    const auto globals = featuresOf(7, game, {.drawEquivalentWinsForWhite = drawValue}).globals;
    return std::pair(globals[5], globals[18]);
  };
  EXPECT_EQ(komiAndWave(5, 7.5f, 0.5), std::pair(0.375f, 0.5f));
  EXPECT_EQ(komiAndWave(6, 7.5f, 0.5), std::pair(0.375f, -0.5f));
  // With a whole komi the draw value shifts it by 0.75 - 0.5, so 7.0 counts as 7.25. The same komi
  // gives waves of opposite sign on 5x5 and 6x6, since the parity of the number of points decides
  // which scores can occur.
  EXPECT_EQ(komiAndWave(5, 7.0f, 0.75), std::pair(7.25f / 20, 0.25f));
  EXPECT_EQ(komiAndWave(6, 7.0f, 0.75), std::pair(7.25f / 20, -0.25f));
  // On 3x3 the komi is cut to -10, one beyond the nine points, and -10 / 20 = -0.5.
  EXPECT_EQ(komiAndWave(3, -100.5f, 0.5), std::pair(-0.5f, 0.0f));
}

TEST(NNInputs, StonesLibertiesKoAndPreviousMoves) {
  PlayedGame game(boardOf("...../.xo../x..o./.xo../....."));
  // White's B3 captures the stone Black has just put on C3. That leaves B3 with C3 as its single
  // liberty and makes C3 the ko point, so one position fills the liberty, ko and last move
  // channels.
  game.play("C3 B3");
  EXPECT_THAT(channelsOf(7, game, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}),
              ElementsAre("B4 A3 B2", "C4 B3 D3 C2", "B3", "B4 A3 B2", "C4 C2", "C3", "", "", "B3", "C3", ""));
  EXPECT_THAT(channelsOf(5, game, {1, 3, 4, 5, 6, 7, 8}), ElementsAre("B4 A3 B2", "C3", "", "", "B3", "C3", ""));

  // The walk back stops where the players do not alternate.
  game.hist.makeBoardMoveAssumeLegal(game.board, Location::ofString("E1", game.board), P_WHITE);
  // E1 is White's second move in a row after B3, so only E1 is shown, and B3 and C3 drop out.
  EXPECT_THAT(channelsOf(7, game, {9, 10, 11}), ElementsAre("E1", "", ""));
}

TEST(NNInputs, EncoreShowsKoBlocksAndTheStonesItBeganWith) {
  PlayedGame game(boardOf(".xo./x.xo/.xo."), TERRITORY_RULES, P_WHITE);
  // After four passes B2 captures C2. The ko then shows as a block on the capturing stone B2
  // instead of a banned point, and C2 still appears among the stones the phase began with,
  // although it has left the board.
  game.play("pass pass pass pass B2");
  EXPECT_THAT(channelsOf(7, game, {6, 7, 20, 21}), ElementsAre("", "B2", "B3 A2 C2 B1", "C3 D2 C1"));
  EXPECT_THAT(channelsOf(5, game, {3, 4, 11, 12}), ElementsAre("", "B2", "B3 A2 C2 B1", "C3 D2 C1"));
}

TEST(NNInputs, LaddersOfThreeBoardsUnlessHistoryIsHidden) {
  // Both edge stones could be captured until black put the white one in atari.
  PlayedGame game(boardOf("..xo.../......./......./......./......."));
  // White's pass adds a third board without changing the stones. Channels 14 and 15 therefore both
  // show the atari on D5, and 16 shows the board before D4. Channel 17 stays empty because D5 is
  // down to one liberty.
  game.play("D4 pass");
  EXPECT_THAT(channelsOf(7, game, {14, 15, 16, 17}), ElementsAre("D5", "D5", "C5 D5", ""));

  PlayedGame ladder(boardOf("......./..x..../.xo..../...x.../......./......./......."), Rules(), P_WHITE);
  // White is to move here, so the capturing moves are left out. Once White passes and Black is to
  // move, channel 17 lists them.
  EXPECT_THAT(channelsOf(7, ladder, {14, 17}), ElementsAre("C5", ""));
  ladder.play("pass");
  EXPECT_THAT(channelsOf(7, ladder, {14, 17}), ElementsAre("C5", "D5 C4"));

  // White's C4 gives the chain three liberties, so it is laddered only on the board two moves
  // back. The closing pass makes a further pass matter, which sets globals[14].
  ladder.play("F2 C4 pass");
  ASSERT_EQ(channelsOf(7, ladder, {15, 16}), (std::vector<std::string>{"", "C5"}));
  const EvalInputParams conservative{.conservativePass = true};
  EXPECT_THAT(channelsOf(7, ladder, {10, 14, 15, 16}, conservative), ElementsAre("", "", "", ""));
  EXPECT_EQ(featuresOf(7, ladder).globals[14], 1.0f);
  EXPECT_EQ(featuresOf(7, ladder, conservative).globals[14], 0.0f);
  // With history hidden, the current board stands in for the older ones: channel 16 shows D5
  // alone, where it showed C5 and D5 above, and the D4 of channel 10 is gone.
  EXPECT_THAT(channelsOf(7, game, {10, 14, 15, 16}, conservative), ElementsAre("", "D5", "D5", "D5"));
}

TEST(NNInputs, RememberedLaddersAreThoseOfAFreshReading) {
  NNInputs::LadderScratch scratch;
  PlayedGame game(Board(5, 4), {.koRule = KoRule::SIMPLE});
  for (int turn = 0; turn < 1500; turn++) {
    game.playRandomly(1, std::to_string(turn));
    // Same stones without the ko ban: a reading remembered for one of the two boards must not be
    // returned for the other if the ban changes it.
    Board withoutKo = game.board;
    withoutKo.clearSimpleKoLoc();
    for (const Board& board : {game.board, withoutKo, game.hist.getRecentBoard(2)}) {
      std::vector<int> stones;
      // The visitor reads other ladders meanwhile, which must leave this reading alone.
      NNInputs::visitLadderedChains(board, board.x_size, scratch, [&](Loc, int pos, const auto&) {
        stones.push_back(pos);
        NNInputs::readLadders(game.hist.getRecentBoard(1 + turn % 4));
      });
      // The remembered reading is asked for only after the visitor has read other boards, so it
      // must survive or be redone correctly.
      ASSERT_EQ(NNInputs::readLadders(board).stones, stones) << board;
    }
  }
}

TEST(NNInputs, RememberedLaddersAreSharedSafelyByThreads) {
  // The threads play the same game, so that they read the same boards at about the same time, and compare every
  // remembered reading, its captures too, with one of their own.
  const auto playAndCompare = [] {
    NNInputs::LadderScratch scratch;
    PlayedGame game(Board(6, 5), {.koRule = KoRule::SIMPLE});
    for (int turn = 0; turn < 400; turn++) {
      game.playRandomly(1, std::to_string(turn));
      for (const Board& board : {game.board, game.hist.getRecentBoard(1), game.hist.getRecentBoard(2)}) {
        NNInputs::Ladders fresh;
        NNInputs::visitLadderedChains(board, board.x_size, scratch, [&](Loc loc, int pos, const auto& workingMoves) {
          fresh.stones.push_back(pos);
          // A capturing move belongs to the opponent of the chain at loc, so the colour is taken
          // from the board and not from the side to move.
          for (Loc move : workingMoves) fresh.captures.push_back({move, opponentOf(board.colors[loc])});
        });
        const NNInputs::Ladders& remembered = NNInputs::readLadders(board);
        ASSERT_EQ(remembered.stones, fresh.stones) << board;
        ASSERT_TRUE(remembered.captures == fresh.captures) << board;
      }
    }
  };
  ThreadGroup threads;
  for (int i = 0; i < 4; i++) threads.spawn(playAndCompare);
  threads.join();
}

TEST(NNInputs, AreasFollowVersionRulesAndPhase) {
  // Black is pass-alive; white has a wall with a loose territory.
  const Board board = boardOf(".x.o../xx.o../.x.o..");
  const std::string black = "A3 B3 A2 B2 A1 B1";
  const std::string wall = "D3 D2 D1";
  const std::string white = "D3 E3 F3 D2 E2 F2 D1 E1 F1";
  const auto areasOf = [&](int version, const Rules& rules, const std::string& moves = "") {
    // Each list of moves has an even length, so Black is to move again and channel 18 always holds
    // Black's area, 19 White's.
    return channelsOf(version, PlayedGame(board, rules).play(moves), {18, 19});
  };
  Rules taxedTerritory = TERRITORY_RULES;
  taxedTerritory.taxRule = TaxRule::SEKI;
  EXPECT_THAT(areasOf(3, {.taxRule = TaxRule::SEKI}), ElementsAre(black, white));
  EXPECT_THAT(areasOf(3, TERRITORY_RULES), ElementsAre(black, ""));
  EXPECT_THAT(areasOf(4, {}), ElementsAre(black, ""));
  EXPECT_THAT(areasOf(7, {}), ElementsAre(black, white));
  // The open points between the groups make both count as in seki.
  EXPECT_THAT(areasOf(7, {.taxRule = TaxRule::SEKI}), ElementsAre("B3 A2 B2 B1", wall));
  EXPECT_THAT(areasOf(7, TERRITORY_RULES, "pass pass"), ElementsAre("", ""));
  EXPECT_THAT(areasOf(7, TERRITORY_RULES, "pass pass pass pass"), ElementsAre(black, white));
  // C3 and C1 are played after the four passes and appear in neither area. C2 stays open between
  // the groups, so only the stones of the starting position count.
  EXPECT_THAT(areasOf(6, taxedTerritory, "pass pass pass pass C3 C1"), ElementsAre("B3 A2 B2 B1", wall));
}

TEST(NNInputs, CacheKeyCoversEverythingButTheSymmetry) {
  std::set<Hash128> keys;
  // Returns whether the key was unseen and records it either way, so every call also has to differ
  // from all the earlier ones in this test.
  const auto isNew = [&](const PlayedGame& game, const EvalInputParams& params = {}) {
    return keys.insert(NNInputs::computeNNHash(game.board, game.hist, game.nextPla, params)).second;
  };
  const Board board = boardOf(".xo./x.xo/.xo.");
  const PlayedGame start(board, Rules{.komi = 7.0f});
  for (const EvalInputParams& params : std::vector<EvalInputParams>{{},
                                                                    {.drawEquivalentWinsForWhite = 0.6},
                                                                    {.playoutDoublingAdvantage = 1.0},
                                                                    {.playoutDoublingAdvantage = -1.0},
                                                                    {.nnPolicyTemperature = 1.5f},
                                                                    {.avoidQXVDaggerHack = true}}) {
    EXPECT_TRUE(isNew(start, params));
  }
  // Nobody has passed yet, so conservativePass changes nothing, and the symmetry is left out of
  // the key. Further down, after a pass, the same flag must give a new key.
  EXPECT_FALSE(isNew(start, {.conservativePass = true, .symmetry = 3}));
  for (const Rules& rules : std::vector<Rules>{{},
                                               {.koRule = KoRule::SPIGHT},
                                               TERRITORY_RULES,
                                               {.taxRule = TaxRule::ALL},
                                               {.multiStoneSuicideLegal = false},
                                               {.hasButton = true}}) {
    EXPECT_TRUE(isNew(PlayedGame(board, rules)));
  }
  for (const char* passes : {"pass", "pass pass"}) EXPECT_TRUE(isNew(PlayedGame(board).play(passes)));
  EXPECT_TRUE(isNew(PlayedGame(board).play("pass"), {.conservativePass = true}));

  // The same stones with and without a ban on the recapture, in each phase.
  for (int phase = 0; phase <= 2; phase++) {
    PlayedGame game(board, TERRITORY_RULES, P_WHITE);
    game.hist.clear(board, P_WHITE, TERRITORY_RULES, phase);
    EXPECT_TRUE(isNew(game.play("B2")));
    // Both forms of the ban are lifted, the ko point kept on the board and the recapture block
    // kept in the history, because the phase decides which one B2 has set.
    game.board.clearSimpleKoLoc();
    game.hist.setKoRecapBlocked(Location::ofString("B2", board), false);
    EXPECT_TRUE(isNew(game));
    game.hist.superKoBanned[Location::ofString("D1", board)] = true;
    EXPECT_TRUE(isNew(game));
  }
}

TEST(NNInputs, GroupTaxIsSpreadOverEachRegionsTerritory) {
  const Board board = boardOf("..xo..x../..xoooooo");
  Area area(board.arraySize(), C_EMPTY);
  for (Loc loc : board.points()) area[loc] = Location::getX(loc, board.x_size) < 3 ? C_BLACK : C_WHITE;
  area[Location::ofString("A1", board)] = area[Location::ofString("B1", board)] = C_EMPTY;
  const auto topRow = [&](bool groupTax) {
    // The filler 9 would show any point that fillScoring fails to write, including the neutral A1,
    // which must become 0.
    std::vector<float> scoring(board.arraySize(), 9.0f);
    NNInputs::fillScoring(board, area, groupTax, scoring);
    EXPECT_EQ(scoring[Location::ofString("A1", board)], 0.0f);
    const auto first = scoring.begin() + Location::getLoc(0, 0, board.x_size);
    return std::vector(first, first + board.x_size);
  };
  EXPECT_THAT(topRow(false), ElementsAre(-1, -1, -1, 1, 1, 1, 1, 1, 1));
  // The tax takes two points from each region and spreads the loss evenly. White's region E2 to J2
  // has five points, counting the dead stone on G2, so each is worth (5 - 2) / 5 = 0.6. Black's A2
  // and B2 give (2 - 2) / 2 = 0, while stones in their own area keep their full point.
  EXPECT_THAT(topRow(true), ElementsAre(0, 0, -1, 1, 0.6f, 0.6f, 0.6f, 0.6f, 0.6f));
}

TEST(NNModelVersion, RefusesUnknownVersions) {
  for (int version : {2, 11}) {
    EXPECT_EQ(errorOf([&] { NNModelVersion::numSpatialFeaturesOf(version); }),
              "NNModelVersion: Model version not currently implemented or supported: " + std::to_string(version));
  }
}

}  // namespace
