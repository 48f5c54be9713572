/*
 * The helpers used around a game are run on small boards whose outcome can be counted by hand:
 * judging komi and lead, finding dead stones, deciding when to pass, logging, handicap, random
 * moves and rules, and shortening a search. Tests that need a search share a fixture whose network
 * simply counts the board, so even one visit gives an exact answer. Several helpers change the
 * bot's settings or position while they work, and the tests check that these are put back.
 */
#include "play/play_utils.h"

#include <gmock/gmock.h>

#include <cmath>
#include <set>
#include <sstream>

#include "core/global.h"
#include "core/logger.h"
#include "core/rand.h"
#include "play/counting_network.h"
#include "search/async_bot.h"
#include "support/errors.h"
#include "support/test_evaluator.h"

namespace {

using namespace PlayUtils;
using testing::HasSubstr;
using testing::Not;

// The position strings below and the networks built for WIDTH * HEIGHT points depend on this size.
constexpr int WIDTH = 7;
constexpr int HEIGHT = 3;

// Black has 9 points and White 12.
constexpr const char* SETTLED = "..XO.../..XO.../..XO.../";
// Black is pass-alive around a dead white stone.
constexpr const char* WITH_DEAD_STONE = ".XO.XO./XXXXXOO/.X.XXO./";

// Keeps a board and its history together, since a move has to update both.
struct Game {
  explicit Game(const std::string& rows, const Rules& rules = {}, Player pla = P_BLACK)
      : board(Board::parseBoard(WIDTH, HEIGHT, rows, '/')), hist(board, pla, rules, 0) {}

  Loc at(const std::string& vertex) const { return Location::ofString(vertex, board); }

  // Must be declared before hist, because members are initialised in this order and hist is built
  // from board.
  Board board;
  BoardHistory hist;
};

// With a single visit, a search reports just what the network thinks of its root.
class PlayUtilsSearch : public testing::Test {
 protected:
  Logger logger;
  // Declared before the search that uses it, so it is also destroyed after it.
  std::unique_ptr<NNEvaluator> nnEval = TestEvaluator::withModel(makeCountingNetwork(WIDTH * HEIGHT));
  // Noise and 20 visits differ from the single visit that the tests ask the helpers for, so a
  // helper that failed to restore the parameters would be noticed.
  const SearchParams params{.rootNoiseEnabled = true, .maxVisits = 20};
  const std::unique_ptr<Search> botOwner = Search::create(params, *nnEval, "bot");
  Search& bot = *botOwner;
};

TEST_F(PlayUtilsSearch, KomiAndLeadFollowTheCountForEitherPlayerToMove) {
  Rand rand("komi");
  for (Player pla : {P_BLACK, P_WHITE}) {
    Game game(SETTLED, {}, pla);
    const KomiJudges judges{.botB = bot, .numVisits = 1, .logger = logger};
    // White is ahead by 12 - 9 = 3 points on the board plus the komi of 7.5. The lead is from
    // White's side whoever is to move.
    EXPECT_NEAR(computeLead(judges, game.board, game.hist, pla), 3 + 7.5, 0.01);
    adjustKomiToEven(judges, game.board, game.hist, pla, rand);
    // A komi of -3 cancels White's 3 points on the board.
    EXPECT_EQ(game.hist.rules.komi, -3.0f);
    EXPECT_EQ(bot.getParams(), params);
    // The bot must not keep a tree that was searched under another komi.
    EXPECT_EQ(bot.getRootNode(), nullptr);
  }
}

TEST_F(PlayUtilsSearch, TwoJudgesMeetHalfWay) {
  // This network adds 5 points to White's count, so the two judges see 10.5 and 15.5, and their
  // mean is 13.
  const auto optimist = TestEvaluator::withModel(makeCountingNetwork(WIDTH * HEIGHT, 5.0f));
  const std::unique_ptr<Search> botW = Search::create(params, *optimist, "white");
  const Game game(SETTLED, {}, P_WHITE);
  const KomiJudges judges{.botB = bot, .botW = botW.get(), .numVisits = 1, .logger = logger};
  EXPECT_NEAR(computeLead(judges, game.board, game.hist, P_WHITE), 3 + 7.5 + 2.5, 0.01);
}

TEST_F(PlayUtilsSearch, AFailedSearchGivesTheBotItsSettingsBack) {
  // Creating the board succeeds; it is the call below that throws. Both the parameters and the
  // owner-map flag must be back to their old state even then.
  const Board tooLarge(20, 20);
  EXPECT_THROW(computeOwnership(bot, tooLarge, BoardHistory(tooLarge, P_BLACK, {}, 0), P_BLACK, 5, logger),
               StringError);
  EXPECT_EQ(bot.getParams(), params);
  EXPECT_FALSE(bot.getAlwaysIncludeOwnerMap());
}

TEST_F(PlayUtilsSearch, SearchAndScoringBothFindTheDeadStone) {
  Game game(WITH_DEAD_STONE);
  const AnticipatedStatuses statuses =
      computeAnticipatedStatusesWithOwnership(bot, game.board, game.hist, P_BLACK, 1, logger);
  for (Loc loc : game.board.points()) {
    // Empty points count as not alive, so the only stone marked this way is the white one at C3.
    EXPECT_EQ(statuses.isAlive[loc], game.board.colors[loc] != C_EMPTY && loc != game.at("C3"));
  }
  // Ownership is from White's side: a dead white stone lies in Black's area and is near -1, while
  // White's empty corner is near 1.
  EXPECT_LT(ownershipAt(statuses.ownership, game.board, game.at("C3")), -0.99);
  EXPECT_GT(ownershipAt(statuses.ownership, game.board, game.at("G1")), 0.99);
  EXPECT_EQ(computeAnticipatedStatusesSimple(game.board, game.hist), statuses.isAlive);

  // Without a result there is nothing to score, so even C3 is left alive.
  game.hist.isGameFinished = game.hist.isNoResult = true;
  EXPECT_TRUE(computeAnticipatedStatusesSimple(game.board, game.hist)[game.at("C3")]);
}

TEST(PlayUtils, AChainLivesByItsMeanAndItsWeakestStone) {
  const Board board = Board::parseBoard(11, 1, "OO.OO.XX.XX");
  // The white pair 1 and -0.5 lives with a mean of 0.25, while 0.2 and 0.2 is too weak. For Black
  // the signs turn: -0.3 and -0.2 lives, but -1.6 and 0.6 dies despite its mean of -0.5, because
  // one stone is too clearly White's.
  const std::vector<double> ownership = {1, -0.5, 1, 0.2, 0.2, 1, -0.3, -0.2, -1, -1.6, 0.6};
  const std::vector<bool> isAlive = judgeChainsByOwnership(board, ownership);
  std::string marks;
  for (Loc loc : board.points()) marks += isAlive[loc] ? 'a' : '.';
  EXPECT_EQ(marks, "aa....aa...");
}

TEST_F(PlayUtilsSearch, AnswersAPassWithAPassOnlyWhenAllowedAndNothingIsLost) {
  const Rules friendly{.friendlyPassOk = true};
  // White makes opponentsMove, then Black, who would otherwise play B2, either keeps that move or
  // passes instead.
  const struct {
    const char* what;
    const char* rows;
    Rules rules;
    PassSettings settings;
    const char* opponentsMove;
    const char* expected;
    bool isOver = false;
  } cases[] = {
      {"settled", SETTLED, friendly, {}, "pass", "pass"},
      {"forced on", SETTLED, {}, {.friendlyPass = EnabledSetting::True}, "pass", "pass"},
      {"unfriendly rules", SETTLED, {}, {}, "pass", "B2"},
      {"cleanup wins", SETTLED, friendly, {.cleanupBeforePass = EnabledSetting::True}, "pass", "B2"},
      {"opponent played", SETTLED, friendly, {}, "G1", "B2"},
      {"move gains a point", "X...O../X...O../X...O../", friendly, {}, "pass", "B2"},
      {"game over", SETTLED, friendly, {}, "pass", "B2", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Game game(c.rows, c.rules, P_WHITE);
    game.hist.makeBoardMoveAssumeLegal(game.board, game.at(c.opponentsMove), P_WHITE);
    // Set after the move, because the history must still be in play when White's move is made.
    game.hist.isGameFinished = c.isOver;
    bot.setPosition(P_BLACK, game.board, game.hist);
    EXPECT_EQ(maybeFriendlyPass(c.settings, P_BLACK, game.at("B2"), bot, 1, logger), game.at(c.expected));
    // The position must be as it was before the call, as the caller goes on using this bot.
    EXPECT_EQ(bot.getRootPla(), P_BLACK);
    EXPECT_EQ(bot.getRootHist().moveHistory, game.hist.moveHistory);
    EXPECT_EQ(bot.getParams(), params);
  }
}

TEST_F(PlayUtilsSearch, CapturesDeadStonesBeforePassingWhereTheyWouldCount) {
  // D3 is the last liberty of the dead stone at C3. Capturing is the default under area scoring,
  // but a friendly pass or a button makes it needless unless cleanup is forced. Under territory
  // scoring even forcing it has no effect.
  const struct {
    Rules rules;
    PassSettings settings;
    const char* expected;
  } cases[] = {
      {{}, {}, "D3"},
      {{.friendlyPassOk = true}, {}, "pass"},
      {{.friendlyPassOk = true}, {.cleanupBeforePass = EnabledSetting::True}, "D3"},
      {{}, {.friendlyPass = EnabledSetting::True}, "pass"},
      {{.hasButton = true}, {}, "pass"},
      {{.scoringRule = ScoringRule::TERRITORY}, {.cleanupBeforePass = EnabledSetting::True}, "pass"},
  };
  AsyncBot asyncBot(params, *nnEval, logger, "cleanup");
  for (const auto& c : cases) {
    const Game game(WITH_DEAD_STONE, c.rules);
    asyncBot.getSearchStopAndWait().setPosition(P_BLACK, game.board, game.hist);
    asyncBot.genMoveSynchronous(P_BLACK, {});
    EXPECT_EQ(maybeCleanupBeforePass(c.settings, P_BLACK, Board::PASS_LOC, asyncBot), game.at(c.expected)) << c.rules;
    // Only a pass can be replaced; a real move is returned as it is.
    EXPECT_EQ(maybeCleanupBeforePass(c.settings, P_BLACK, game.at("A1"), asyncBot), game.at("A1"));
  }

  // Once the game is over, the pass stands although the dead stone is still on the board.
  Game over(WITH_DEAD_STONE);
  over.hist.isGameFinished = true;
  asyncBot.getSearchStopAndWait().setPosition(P_BLACK, over.board, over.hist);
  asyncBot.genMoveSynchronous(P_BLACK, {});
  EXPECT_EQ(maybeCleanupBeforePass({}, P_BLACK, Board::PASS_LOC, asyncBot), Board::PASS_LOC);
}

TEST_F(PlayUtilsSearch, LogsTheAdvantageFromTheMoversSideAndOmitsAnUnknownTime) {
  // White holds the advantage and Black is to move, so the log must show it as -1.5.
  AsyncBot asyncBot({.playoutDoublingAdvantage = 1.5, .playoutDoublingAdvantagePla = P_WHITE, .maxVisits = 20}, *nnEval,
                    logger, "log");
  const Game game(SETTLED);
  asyncBot.getSearchStopAndWait().setPosition(P_BLACK, game.board, game.hist);
  const Loc move = asyncBot.genMoveSynchronous(P_BLACK, {});
  const auto logWith = [&](double seconds) {
    std::ostringstream out;
    printGenmoveLog(out, asyncBot, *nnEval, move, seconds, C_EMPTY);
    return out.str();
  };
  EXPECT_THAT(logWith(0.25), HasSubstr("komi7.5\nTime taken: 0.25\nRoot visits: 20\nNew playouts: 20\nNN rows: "));
  EXPECT_THAT(logWith(0.25), HasSubstr("\nPlayoutDoublingAdvantage: -1.5\nPV: "));
  // A time of NaN means unknown, and its whole line is left out.
  EXPECT_THAT(logWith(std::nan("")), Not(HasSubstr("Time taken")));
}

TEST_F(PlayUtilsSearch, ExtraBlackStonesJoinTheInitialPositionUntilNoneFits) {
  Rand rand("extra black");
  // Of the 30 stones asked for, only 20 fit on 21 points: with suicide forbidden, Black can't fill
  // the last empty point.
  for (const auto& [asked, expected] : {std::pair{4, 4}, {30, WIDTH * HEIGHT - 1}}) {
    Board board(WIDTH, HEIGHT);
    BoardHistory hist(board, P_BLACK, {.multiStoneSuicideLegal = false}, 0);
    playExtraBlack(bot, asked, board, hist, 1.0, rand);
    // The stones become part of the starting position rather than moves, so the move history stays
    // empty.
    EXPECT_EQ(hist.initialBoard.numStonesOf(P_BLACK), expected);
    EXPECT_TRUE(hist.moveHistory.empty());
    EXPECT_EQ(bot.getRootBoard().pos_hash, board.pos_hash);
  }
}

TEST(PlayUtils, PlacesFixedHandicapOrSaysWhyNot) {
  // The expected text holds either the stones in board order, from the top left, or the error
  // message.
  const struct {
    int xSize, ySize, n;
    const char* expected;
  } cases[] = {
      {9, 9, 2, "G7 C3"},
      {12, 13, 3, "C10 K10 C4"},
      {19, 19, 5, "D16 Q16 K10 D4 Q4"},
      {19, 19, 6, "D16 Q16 D10 Q10 D4 Q4"},
      {19, 19, 9, "D16 K16 Q16 D10 K10 Q10 D4 K4 Q4"},
      {6, 19, 2, "Board is too small for fixed handicap"},
      {7, 8, 5, "Fixed handicap > 4 is not allowed on boards with even dimensions"},
      {9, 7, 5, "Fixed handicap > 4 is not allowed on boards with size 7"},
      {19, 19, 1, "Fixed handicap < 2 is not allowed"},
      {19, 19, 10, "Fixed handicap > 9 is not allowed"},
  };
  for (const auto& c : cases) {
    Board board(c.xSize, c.ySize);
    // This stone shows whether the board was touched: success clears it away, while a refusal
    // leaves it in place.
    board.setStone(Location::ofString("A1", board), C_WHITE);
    const std::string error = errorOf([&] { placeFixedHandicap(board, c.n); });
    std::vector<std::string> stones;
    for (Loc loc : board.points()) {
      if (board.colors[loc] == C_BLACK) stones.push_back(Location::toString(loc, board));
    }
    EXPECT_EQ(stones.empty() ? error : Global::concat(stones, " "), c.expected);
    EXPECT_EQ(board.numStonesOf(P_WHITE), stones.empty() ? 1 : 0);
  }
}

TEST(PlayUtils, RandomMovesAreLegalAndNotBanned) {
  // Only A3, G3 and G1 are empty. Black may fill any one of them, but for White each is suicide,
  // which leaves White just the pass.
  const Game game(".XXXXX./XXXXXXX/XXXXXX./");
  Rand rand("moves");
  NNOutput output;
  // The policy is laid out for a 19 by 19 network, so indexOfMove has to translate each location
  // of the small board.
  output.policyProbs = NNPolicy({.xSize = WIDTH, .ySize = HEIGHT, .nnXLen = 19, .nnYLen = 19});
  // B2 has the highest value but is occupied, and G1 is legal but has zero probability, so neither
  // may be drawn.
  for (const auto& [vertex, prob] : {std::pair{"A3", 0.1f}, {"B2", 0.4f}, {"G3", 0.2f}, {"G1", 0.0f}, {"pass", 0.3f}}) {
    output.policyProbs.values()[output.policyProbs.indexOfMove(game.at(vertex))] = prob;
  }
  // Gathers the distinct results of 200 draws. The set sorts them, so the expected strings don't
  // depend on the order of the draws.
  const auto seen = [&](const auto& draw) {
    std::set<std::string> moves;
    for (int i = 0; i < 200; i++) moves.insert(Location::toString(draw(), game.board));
    return Global::concat(moves, " ");
  };
  const auto byPolicy = [&](Player pla, const PolicyDraw& draw) {
    return seen([&] { return chooseRandomPolicyMove(output, game.board, game.hist, pla, rand, draw); });
  };

  EXPECT_EQ(seen([&] { return chooseRandomLegalMove(game.board, game.hist, P_BLACK, rand, game.at("G3")); }),
            "A3 G1 pass");
  // With the pass banned too, White has no move left and gets NULL_LOC.
  EXPECT_EQ(chooseRandomLegalMove(game.board, game.hist, P_WHITE, rand, Board::PASS_LOC), Board::NULL_LOC);
  EXPECT_THAT(chooseRandomLegalMoves(game.board, game.hist, P_WHITE, rand, 2),
              testing::ElementsAre(Board::PASS_LOC, Board::PASS_LOC));
  EXPECT_EQ(byPolicy(P_BLACK, {}), "A3 G3 pass");
  EXPECT_EQ(byPolicy(P_BLACK, {.banMove = game.at("A3")}), "G3 pass");
  // At temperature zero the largest remaining value wins, which is 0.2 at G3 once the pass is
  // ruled out.
  EXPECT_EQ(byPolicy(P_BLACK, {.temperature = 0.0, .allowPass = false}), "G3");
  EXPECT_EQ(byPolicy(P_WHITE, {.allowPass = false}), "null");
}

TEST(PlayUtils, RandomRulesCoverEveryPlayableCombination) {
  Rand rand("rules");
  std::set<std::string> seen;
  // There are 54 combinations, so 2000 draws leave ample room to see each of them.
  for (int i = 0; i < 2000; i++) {
    const Rules rules = genRandomRules(rand);
    ASSERT_FALSE(rules.koRule == KoRule::SPIGHT || (rules.hasButton && rules.scoringRule == ScoringRule::TERRITORY));
    seen.insert(rules.toString());
  }
  EXPECT_EQ(seen.size(), 3 * 3 * 2 * 3);  // ko, tax, suicide, and territory or area with or without button
}

TEST(PlayUtils, SearchesLessOnlyAfterThreeClearlyWinningTurns) {
  const auto factor = [](const std::vector<double>& values, Player pla) {
    return getSearchFactor(0.95, 0.4, SearchParams(), values, pla);
  };
  // The weakest of the last three values counts. From a threshold of 0.95, 0.975 is halfway to 1,
  // so the factor is halfway from 1 to 0.4, or 0.7.
  EXPECT_NEAR(factor({0.0, 0.99, 0.975, 1.0}, P_WHITE), 0.7, 1e-9);
  EXPECT_NEAR(factor({-1.0, -1.0, -1.0}, P_BLACK), 0.4, 1e-9);
  EXPECT_EQ(factor({1.0, 1.0, 1.0}, P_BLACK), 1.0);
  // A value exactly at the threshold brings no reduction yet.
  EXPECT_EQ(factor({0.95, 1.0, 1.0}, P_WHITE), 1.0);
  EXPECT_EQ(factor({1.0, 1.0}, P_WHITE), 1.0);
}

}  // namespace
