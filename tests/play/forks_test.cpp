/*
 * Checks how finished games turn into fork positions and how those positions are stored and handed
 * out again. The replay cases look at the position that a game is rebuilt to. The plain, seki and
 * hint cases pass a short game from recordOf to a fork maker in Play and read the outcome from the
 * fixture's forkData, where the results of earlier calls in the same test remain. The last case
 * fills the store directly and empties it.
 */
#include "play/forks.h"

#include <gmock/gmock.h>

#include <set>

#include "core/logger.h"
#include "play/counting_network.h"
#include "play/game_fixtures.h"
#include "play/game_initializer.h"
#include "play/training_targets.h"
#include "support/errors.h"
#include "support/test_evaluator.h"

namespace {

// Each move is a colour and a vertex. The first `numStartMoves` come before the recorded turns.
FinishedGameData recordOf(GamePosition position, const std::vector<std::string>& moves, size_t numStartMoves = 0) {
  FinishedGameData game;
  for (size_t i = 0; i < moves.size(); i++) {
    // The start is copied just before move `numStartMoves` is played, so startHist already holds
    // the earlier moves. The number must be smaller than the count of moves, or the start stays
    // unset.
    if (i == numStartMoves) std::tie(game.startBoard, game.startHist) = std::tie(position.board, position.hist);
    position.play({locOf(position, moves[i].substr(2)), PlayerIO::parsePlayer(moves[i].substr(0, 1))});
  }
  game.endHist = position.hist;
  Play::recordFinalTargets(position, game);
  game.hasFullData = true;
  return game;
}

class ForksTest : public testing::Test {
 protected:
  const GamePosition empty = positionOf("...../...../...../");
  ForkData forkData;
  Rand rand{"forks"};
};

TEST_F(ForksTest, AReplayKeepsEachMovesColourAndStopsBeforeTheLast) {
  const FinishedGameData game = recordOf(empty, {"b A1", "b B1", "w C3", "b D3"}, 2);
  // Turn 99 lies past the end, so the replay halts after White's C3 and D3 stays empty. The two
  // Black moves in a row belong to the start.
  const GamePosition position = Play::replayMovesForFork(game, 99, {});
  EXPECT_EQ(position.board.toStringSimple('/'), "..O../...../XX.../");
  EXPECT_EQ(position.pla, P_BLACK);
}

TEST_F(ForksTest, AnIllegalMoveEndsAReplayOnlyUnderOtherRules) {
  // Black's B2 joins A2 and leaves the pair without a liberty. The replay under noSuicide
  // therefore gives up at the first move, without an error, because the record was made under
  // other rules.
  FinishedGameData game = recordOf(positionOf("X.O./OOO./"), {"b B2", "w D1", "b D2"});
  const Rules noSuicide{.multiStoneSuicideLegal = false};
  EXPECT_EQ(Play::replayMovesForFork(game, 2, noSuicide).numMoves(), 0);

  // Once the record claims the same rules as the replay, an illegal move can only mean a bad
  // record, so it raises an error after printing the position and the move.
  game.startHist.rules = noSuicide;
  testing::internal::CaptureStdout();
  EXPECT_EQ(errorOf([&] { Play::replayMovesForFork(game, 2, noSuicide); }),
            "Illegal move when replaying to fork game?");
  EXPECT_THAT(testing::internal::GetCapturedStdout(), testing::HasSubstr("\nX\nB2\n"));
}

TEST_F(ForksTest, APlainForkPlaysTheMoveThatTheNetworkLikesBest) {
  const auto nnEval = TestEvaluator::withModel(makeCountingNetwork(15));
  // Equal bounds fix the number of candidate moves at 100. Lowering just the maximum to 99 further
  // down makes the bounds contradict each other.
  PlaySettings settings{.earlyForkGameProb = 1.0, .forkGameMinChoices = 100, .earlyForkGameMaxChoices = 100};
  // The player to move can capture three stones.
  for (const auto& [rows, pla, best] :
       {std::tuple("OOO../XXX../....O/", P_BLACK, "D3"), std::tuple("X..../..OOO/..XXX/", P_WHITE, "B1")}) {
    // The only recorded move is a pass, so a fork whose history is just the capture must have
    // branched off before it. D3 and B1 each fill the last liberty of the row of three.
    const FinishedGameData game = recordOf(positionOf(rows, {}, pla), {pla == P_BLACK ? "b pass" : "w pass"});
    Play::maybeForkGame(game, forkData, settings, rand, *nnEval);
    const InitialPosition fork = forkData.take(rand, 0.0).value();
    EXPECT_EQ(fork.position.hist.moveHistory, (std::vector<Move>{{locOf(empty, best), pla}}));
  }
  settings.earlyForkGameMaxChoices = 99;
  EXPECT_EQ(errorOf([&] { Play::maybeForkGame(recordOf(empty, {"b A1"}), forkData, settings, rand, *nnEval); }),
            "playSettings fork game max choices < playSettings.forkGameMinChoices");
}

TEST_F(ForksTest, OnlyAGameWithUnownedPointsGivesSekiForks) {
  Logger logger;
  const GameInitializer gameInit(gameConfig("scoringRules=TERRITORY;taxRules=ALL"), logger);
  const PlaySettings settings{.sekiForkHackProb = 0.5};
  const Rules rules{.hasButton = true, .komi = 1.0f};
  const std::vector<std::string> passes = {"b pass", "w pass", "b pass"};
  // Here the two colours own all points between them. On the second board the middle column
  // touches both colours and belongs to neither.
  Play::maybeSekiForkGame(recordOf(positionOf(".XO../.XO../", rules), passes), forkData, settings, gameInit, rand);
  EXPECT_EQ(forkData.numSekiForks(), 0u);
  Play::maybeSekiForkGame(recordOf(positionOf(".X.O./.X.O./", rules), passes), forkData, settings, gameInit, rand);
  EXPECT_EQ(forkData.numSekiForks(), 2u);

  // A seki probability of zero leaves both forks in the store. The one taken next has the scoring
  // and tax of gameInit and no button, but keeps the game's komi of 1.
  EXPECT_FALSE(forkData.take(rand, 0.0));
  EXPECT_EQ(forkData.take(rand, 1.0)->position.hist.rules,
            (Rules{.scoringRule = ScoringRule::TERRITORY, .taxRule = TaxRule::ALL, .komi = 1.0f}));
}

TEST_F(ForksTest, AHintThatWasNotPlayedBecomesAFork) {
  const FinishedGameData game = recordOf(empty, {"b A1", "w B1", "b C1"}, 1);
  // B1 is the move that was played and A1 is occupied, so only E3 can add a fork. The start holds
  // one move, which makes turn 1 White's.
  for (const char* hint : {"B1", "A1", "E3"}) {
    Play::maybeHintForkGame(game, forkData,
                            {.hintTurn = 1, .hintPosHash = game.startBoard.pos_hash, .hintLoc = locOf(empty, hint)});
  }
  ASSERT_EQ(forkData.numForks(), 1u);
  EXPECT_EQ(forkData.forks()[0].position.board.toStringSimple('/'), "....O/...../X..../");
  EXPECT_EQ(forkData.forks()[0].kind, ForkKind::HINT);
}

TEST_F(ForksTest, TheStoreHandsOutEachForkOnceAndSekiForksLast) {
  const auto forkNumbered = [&](int number, ForkKind kind) {
    InitialPosition fork{empty, kind};
    // The initial turn number serves as a label, to tell apart forks that are otherwise equal.
    fork.position.hist.setInitialTurnNumber(number);
    return fork;
  };
  for (int i = 0; i < 1100; i++) forkData.addSeki(forkNumbered(3 + i, ForkKind::SEKI), rand);
  for (int i = 0; i < 3; i++) forkData.add(forkNumbered(i, ForkKind::PLAIN));

  std::set<int> taken;
  while (const std::optional<InitialPosition> fork = forkData.take(rand, 1.0)) {
    EXPECT_EQ(fork->kind, taken.size() < 3 ? ForkKind::PLAIN : ForkKind::SEKI);
    EXPECT_TRUE(taken.insert(fork->position.hist.initialTurnNumber).second);
  }
  // Of the 1100 seki forks 1000 are kept, and three plain ones make 1003. The newest, 3 + 1099 =
  // 1102, must be among them.
  EXPECT_EQ(taken.size(), 1003u);
  EXPECT_EQ(*taken.rbegin(), 1102);
}

}  // namespace
