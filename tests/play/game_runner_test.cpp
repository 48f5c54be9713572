// Whole seeded games, checked by replaying their records.
#include "play/game_runner.h"

#include <gmock/gmock.h>

#include <climits>
#include <cmath>
#include <set>
#include <sstream>

#include "core/thread_group.h"
#include "play/counting_network.h"
#include "play/game_fixtures.h"
#include "search/search.h"
#include "support/captured_log.h"
#include "support/errors.h"
#include "support/seeded_model.h"
#include "support/test_evaluator.h"

namespace {

using testing::AllOf;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

// These values replace those of gameConfig. komiMean is emptied because it may not be given
// together with komiAuto.
const std::string ALL_KINDS_OF_GAME =
    "koRules=SIMPLE,POSITIONAL,SITUATIONAL,SPIGHT;scoringRules=AREA,TERRITORY,TERRITORY;taxRules=NONE,SEKI,ALL;"
    "multiStoneSuicideLegals=false,true;hasButtons=false,true;bSizes=3,4,5;bSizeRelProbs=1,1,1;allowRectangleProb=0.5;"
    "komiMean=;komiAuto=true;komiStdev=4;komiAllowIntegerProb=0.5;handicapProb=0.3;numExtraBlackFixed=2;"
    "handicapCompensateKomiProb=0.5;drawRandRadius=0.3;noResultStdev=0.2;maxMovesPerGame=60";

// The fields must stand in the order in which PlaySettings declares them, or this does not
// compile. Resignation is left out on purpose, because a runner refuses it together with full
// self-play records.
constexpr PlaySettings EVERYTHING_ON = {
    .initGamesWithPolicy = true,
    .policyInitAreaProp = 0.1,
    .compensateAfterPolicyInitProb = 0.3,
    .sidePositionProb = 0.1,
    .compensateKomiVisits = 2,
    .estimateLeadVisits = 2,
    .estimateLeadProb = 0.05,
    .earlyForkGameProb = 0.1,
    .earlyForkGameExpectedMoveProp = 0.2,
    .forkGameProb = 0.1,
    .earlyForkGameMaxChoices = 3,
    .forkGameMaxChoices = 3,
    .sekiForkHackProb = 0.1,
    .fancyKomiVarying = true,
    .cheapSearchProb = 0.5,
    .cheapSearchVisits = 8,
    .reduceVisits = true,
    .reduceVisitsThreshold = 0.5,
    .reducedVisitsMin = 8,
    .reducedVisitsWeight = 0.2f,
    .policySurpriseDataWeight = 0.5,
    .valueSurpriseDataWeight = 0.1,
    .forSelfPlay = true,
    .normalAsymmetricPlayoutProb = 0.2,
};

std::string textOf(const FinishedGameData& game) {
  std::ostringstream out;
  game.printDebug(out);
  return out.str();
}

// The position before each recorded turn, and the last one.
std::vector<GamePosition> replay(const FinishedGameData& game) {
  std::vector<GamePosition> positions = {{game.startBoard, game.startHist, game.startPla}};
  // endHist carries the whole history, including moves made before the recording began, so those
  // are skipped. A start with 2 moves and an end with 7 leave 5 to replay.
  for (const Move& move : std::span(game.endHist.moveHistory).subspan(game.startHist.moveHistory.size())) {
    // push_back may move the vector's storage and leave this reference dangling, so it is fetched
    // anew for each move and not used after the push.
    const GamePosition& now = positions.back();
    EXPECT_TRUE(move.pla == now.pla && now.isLegal(move) && !now.isFinished());
    positions.push_back(now.after(move.loc));
  }
  // Equal hashes show that the moves really lead from the recorded start to the recorded end.
  EXPECT_EQ(positions.back().board.pos_hash, game.endHist.getRecentBoard(0).pos_hash);
  return positions;
}

// Main turns and side positions go through the same checks. The weight is the one stored after
// rounding, the other is the value before it.
void expectSoundTargets(const GamePosition& position, const std::vector<PolicyTargetMove>& policy,
                        const ValueTargets& values, float weight, float unroundedWeight) {
  EXPECT_FALSE(policy.empty());
  for (const PolicyTargetMove& move : policy) EXPECT_TRUE(position.isLegal(move.loc) && move.policyTarget >= 0);
  EXPECT_NEAR(values.win + values.loss + values.noResult, 1.0, 1e-5);
  // Rounding may go either way but no further than the neighbouring whole number: 1.5 becomes 1 or
  // 2, 0.75 becomes 0 or 1, and 2 stays 2.
  EXPECT_THAT(weight, testing::AnyOf(std::floor(unroundedWeight), std::ceil(unroundedWeight)));
  // A position whose weight was rounded down to zero must not carry a lead.
  EXPECT_TRUE(weight > 0.0f || !values.hasLead);
}

// Takes the last position by value, because scoring it below ends the game in its history.
void expectResultOfBoard(const FinishedGameData& game, GamePosition end) {
  const ValueTargets& result = game.whiteValueTargetsByTurn.back();
  EXPECT_EQ(result.noResult, game.endHist.isNoResult ? 1.0f : 0.0f);
  // A game without a result has no winner or score to compare, so the remaining checks do not
  // apply.
  if (game.endHist.isNoResult) return;

  Area ownership;
  end.hist.endAndScoreGameNow(end.board, ownership);
  const float score = end.hist.finalWhiteMinusBlackScore;
  // A game stopped by the turn limit has no score of its own, so its targets are compared just
  // with the score computed here.
  if (game.endHist.isScored) {
    EXPECT_EQ(score, game.endHist.finalWhiteMinusBlackScore);
  }
  EXPECT_EQ(game.finalOwnership, ownership);
  EXPECT_NEAR(result.score, score, 0.5);
  // A tie counts as the agreed worth of a draw for White. Otherwise the comparison turns into 1
  // for a White win and 0 for a loss.
  EXPECT_FLOAT_EQ(result.win, score == 0 ? game.drawEquivalentWinsForWhite : score > 0);
}

void expectSoundSelfplayRecord(const FinishedGameData& game) {
  const std::vector<GamePosition> positions = replay(game);
  const size_t numTurns = positions.size() - 1;
  // A failed ASSERT leaves only this function, not the calling test. It is needed here because the
  // code below indexes these vectors by turn.
  ASSERT_TRUE(game.hasFullData);
  // Values have one entry more than the other vectors: the last holds the final result, after the
  // last move.
  ASSERT_EQ(game.whiteValueTargetsByTurn.size(), numTurns + 1);
  ASSERT_THAT((std::vector{game.policyTargetsByTurn.size(), game.rawNNStatsByTurn.size(),
                           game.targetWeightByTurn.size(), game.targetWeightByTurnUnrounded.size()}),
              testing::Each(numTurns));
  EXPECT_EQ(game.hitTurnLimit, !game.endHist.isGameFinished);
  EXPECT_TRUE(Rules::komiIsIntOrHalfInt(game.endHist.rules.komi));
  expectResultOfBoard(game, positions.back());

  for (size_t k = 0; k < numTurns; k++) {
    const std::vector<PolicyTargetMove>& policy = game.policyTargetsByTurn[k].moves.value();
    // value() throws if a turn has no policy target, so this check suits only games whose searches
    // visit more than the root.
    expectSoundTargets(positions[k], policy, game.whiteValueTargetsByTurn[k], game.targetWeightByTurn[k],
                       game.targetWeightByTurnUnrounded[k]);
    // The move that was played must itself be among the policy targets. It is read from the
    // history of the following position.
    EXPECT_THAT(policy, Contains(testing::Field(&PolicyTargetMove::loc, positions[k + 1].hist.moveHistory.back().loc)));
  }
  for (const SidePosition& side : game.sidePositions) {
    EXPECT_FALSE(side.hist.isGameFinished);
    EXPECT_EQ(side.pla, opponentOf(side.hist.moveHistory.back().pla));
    const std::vector<Move>& mainLine = game.endHist.moveHistory;
    // mismatch stops at the end of the side history if the game contains all of it, which would
    // make it a position of the game itself. For a game A B C, the side line A D passes and A B
    // fails.
    EXPECT_NE(std::ranges::mismatch(side.hist.moveHistory, mainLine).in1, side.hist.moveHistory.end());
    expectSoundTargets({side.board, side.hist, side.pla}, side.policyTarget, side.whiteValueTargets, side.targetWeight,
                       side.targetWeightUnrounded);
  }
}

class GameRunnerTest : public testing::Test {
 protected:
  // The bot specs hold plain pointers into nnEval, and replacing it frees the old network. Both
  // specs are therefore rewritten here in full, so a test must make its own changes to them
  // afterwards.
  void useNetwork(std::unique_ptr<NNEvaluator> network, int64_t maxVisits) {
    nnEval = std::move(network);
    request.botSpecB =
        request.botSpecW = {.botName = "bot", .nnEval = nnEval.get(), .baseParams = {.maxVisits = maxVisits}};
  }

  std::unique_ptr<FinishedGameData> play(const std::string& keys, const PlaySettings& settings) {
    // A new runner with the same seed for each call means that two calls differ only by keys,
    // settings, request and what is left in a shared ForkData.
    return GameRunner(gameConfig(keys), settings, log, "init").runGame(request, log);
  }

  std::vector<std::unique_ptr<FinishedGameData>> playSeries(int numGames) {
    useNetwork(TestEvaluator::withoutNetwork(), 16);
    // One runner and one fork store serve the whole series, so later games can start from forks
    // that earlier ones left behind.
    GameRunner runner(gameConfig(ALL_KINDS_OF_GAME), EVERYTHING_ON, log, "init");
    ForkData forkData;
    // The copy keeps the fixture's request from pointing to forkData after this method returns.
    GameRequest each = request;
    each.forkData = &forkData;
    std::vector<std::unique_ptr<FinishedGameData>> games;
    for (int i = 0; i < numGames; i++) {
      each.seed = std::to_string(i);
      games.push_back(runner.runGame(each, log));
    }
    return games;
  }

  void SetUp() override { useNetwork(TestEvaluator::withoutNetwork(), 8); }

  CapturedLog log;
  std::unique_ptr<NNEvaluator> nnEval;
  GameRequest request{.seed = "game", .botSpecB = {}, .botSpecW = {}};
};

TEST_F(GameRunnerTest, EveryKindOfSelfplayGameLeavesASoundRecord) {
  std::set<GameMode> modes;
  size_t numSidePositions = 0;
  for (const auto& game : playSeries(150)) {
    SCOPED_TRACE(game->gameHash.toString());
    expectSoundSelfplayRecord(*game);
    modes.insert(game->mode);
    numSidePositions += game->sidePositions.size();
    if (game->mode == GameMode::CLEANUP_TRAINING) {
      // A cleanup game starts directly in a later phase, which the history must show from its
      // first position on.
      EXPECT_EQ(game->startHist.initialEncorePhase, game->beganInEncorePhase);
      EXPECT_GT(game->beganInEncorePhase, 0);
    } else {
      // In these games only a fork counts as a given initial position, because the request has no
      // stored sample.
      EXPECT_EQ(game->usedInitialPosition, game->mode == GameMode::FORK);
    }
    if (game->mode == GameMode::HANDICAP) {
      // The two stones are numExtraBlackFixed. They belong to the initial board and are not moves.
      EXPECT_EQ(game->startHist.initialBoard.numStonesOf(P_BLACK), 2);
      EXPECT_GE(game->sgfHandicap, 2);
    }
  }
  // All five kinds must occur and no other. The set sorts them, so the list follows the order of
  // the enum.
  EXPECT_THAT(modes, ElementsAre(GameMode::NORMAL, GameMode::CLEANUP_TRAINING, GameMode::FORK, GameMode::HANDICAP,
                                 GameMode::ASYM));
  EXPECT_GT(numSidePositions, 100u);
}

TEST_F(GameRunnerTest, TheSameSeedsGiveTheSameGames) {
  const auto first = playSeries(8);
  const auto second = playSeries(8);
  // Each series builds its own network, runner and store, so equal text means that nothing but the
  // seeds decides a game, forks included.
  for (size_t i = 0; i < first.size(); i++) EXPECT_EQ(textOf(*first[i]), textOf(*second[i]));
}

TEST_F(GameRunnerTest, ThreadsShareARunnerAndItsForks) {
  useNetwork(TestEvaluator::withoutNetwork(), 16);
  GameRunner runner(gameConfig(ALL_KINDS_OF_GAME), EVERYTHING_ON, log);
  ForkData forkData;
  request.forkData = &forkData;
  ThreadGroup threads;
  for (int t = 0; t < 4; t++) {
    // Each thread changes the seed in its own copy of the request, but the copies point to the
    // same store and network. The thread number is captured by value because the loop goes on
    // changing it.
    threads.spawn([&, t, own = request]() mutable {
      for (int i = 0; i < 5; i++) {
        // The seeds run 0 to 4, 10 to 14, 20 to 24 and 30 to 34, so no two games share one.
        own.seed = std::to_string(10 * t + i);
        expectSoundSelfplayRecord(*runner.runGame(own, log));
      }
    });
  }
  // The threads use locals of this test by reference, so they must finish before it returns.
  threads.join();
}

// With one visit a search reports the network's count: Black has 9 points and White 12.
TEST_F(GameRunnerTest, FairKomiLeadsAndRawValuesFollowAKnownCount) {
  useNetwork(TestEvaluator::withModel(makeCountingNetwork(21)), 1);
  const Sgf::PositionSample sample{.board = positionOf("..XO.../..XO.../..XO.../").board, .moves = {}};
  request.startPosSample = &sample;
  const PlaySettings settings{
      .compensateKomiVisits = 1, .estimateLeadVisits = 1, .estimateLeadProb = 1.0, .forSelfPlay = true};
  // White is 12 - 9 = 3 points ahead before komi. The first row keeps its komi of 2, the second
  // gets the fair komi of -3 for this position, and the third the fair komi for an empty board,
  // where neither side has area and 0 is even.
  const std::pair<const char*, float> komis[] = {
      {"komiMean=2", 2.0f},
      {"sgfCompensateKomiProb=1", -3.0f},
      {"komiMean=;komiAuto=true", 0.0f},
  };
  for (const auto& [keys, komi] : komis) {
    const auto game = play(std::string("maxMovesPerGame=1;") + keys, settings);
    EXPECT_EQ(game->mode, GameMode::SGF_POS);
    EXPECT_EQ(game->startHist.rules.komi, komi);
    EXPECT_NEAR(game->whiteValueTargetsByTurn.at(0).lead, 3 + komi, 0.01);
    EXPECT_NEAR(game->rawNNStatsByTurn.at(0).whiteScoreMean, 3 + komi, 0.01);
    // Six of the 21 points hold stones, so 15 points and the pass share the uniform policy. The
    // entropy of 16 equal choices is log 16.
    EXPECT_NEAR(game->rawNNStatsByTurn.at(0).policyEntropy, std::log(15 + 1), 1e-4);
    // A single visit stays at the root, so there are no visited moves to make a policy target
    // from.
    EXPECT_FALSE(game->policyTargetsByTurn.at(0).moves);
  }
  // The mean is a whole number and whole numbers are barred, so komi goes to one of the two half
  // points beside it.
  EXPECT_EQ(std::abs(play("komiMean=0;komiAllowIntegerProb=0", {})->startHist.rules.komi), 0.5f);
}

TEST_F(GameRunnerTest, TheLoserResignsOnItsFirstTurnAfterTheOpening) {
  useNetwork(TestEvaluator::withModel(makeCountingNetwork(25)), 1);
  request.botSpecW.botIdx = 1;
  PlaySettings settings{.allowResignation = true, .resignThreshold = -0.5, .resignConsecTurns = 3};
  // A komi of 60 outweighs all 25 points, so the loser is hopeless from the start. Black moves
  // first and can therefore resign with the 7th move, while White's first chance comes with the
  // 8th.
  for (const auto& [komi, winner, numMoves] : {std::tuple("60", P_WHITE, 7u), std::tuple("-60", P_BLACK, 8u)}) {
    const auto game = play(std::string("komiMean=") + komi, settings);
    EXPECT_TRUE(game->endHist.isResignation);
    EXPECT_EQ(game->endHist.winner, winner);
    EXPECT_EQ(replay(*game).size(), numMoves + 1);
    // Without full data the record has one value for each move and no extra entry for the result.
    EXPECT_EQ(game->whiteValueTargetsByTurn.size(), numMoves);
    EXPECT_EQ(std::tuple(game->hasFullData, game->bIdx, game->wIdx), std::tuple(false, 0, 1));
  }
  // Black's first stone counts as the whole board, so the run of hopeless values begins only at turn 2.
  settings.resignConsecTurns = 10;
  // Turns of both colours count. Turns 2 to 11 make ten, but turn 11 is White's, so Black resigns
  // at turn 12, which is the 13th move counted from 0.
  EXPECT_EQ(play("komiMean=60", settings)->endHist.moveHistory.size(), 13u);
  settings.forSelfPlay = true;
  EXPECT_EQ(errorOf([&] { play("komiMean=60", settings); }),
            "Recording full data currently incompatible with resignation");
}

TEST_F(GameRunnerTest, AHintIsSearchedLoggedAndForked) {
  const GamePosition start = positionOf("...../...../...../...../...../");
  const Sgf::PositionSample sample{.board = start.board, .moves = {}, .hintLoc = Board::PASS_LOC};
  useNetwork(TestEvaluator::withModel(makeCountingNetwork(25)), 8);
  ForkData forkData;
  request.forkData = &forkData;
  request.startPosSample = &sample;
  const auto game = play("maxMovesPerGame=2;logSearchInfo=true;logMoves=true;komiMean=0", {.forSelfPlay = true});
  EXPECT_EQ(game->mode, GameMode::HINT_POS);
  EXPECT_TRUE(game->hitTurnLimit);
  EXPECT_EQ(game->whiteValueTargetsByTurn[0].win, game->whiteValueTargetsByTurn[1].win);
  // The hinted turn is searched with 32 visits, four times the 8 of the bot, and the turn after it
  // falls back to 8.
  EXPECT_THAT(log.text(), AllOf(HasSubstr("Root visits: 32\nHintLoc pass\nPolicy surprise "),
                                HasSubstr("Root visits: 8\nPolicy surprise "), HasSubstr(": Move 0 made: "),
                                HasSubstr(": Move 1 made: "), Not(HasSubstr("Move 2"))));

  // The request still names the sample, but the hint fork that the first game left in forkData
  // goes first. Its history holds just the hinted pass, so the first game must have played
  // something else.
  const auto forked = play("maxMovesPerGame=1", {.forSelfPlay = true});
  EXPECT_EQ(forked->mode, GameMode::HINT_FORK);
  EXPECT_THAT(forked->startHist.moveHistory, ElementsAre(Move{Board::PASS_LOC, P_BLACK}));
}

TEST_F(GameRunnerTest, AStoredPositionMayClaimAnyTurnNumber) {
  // Only Black's parameters change, through a reference into the request. White keeps the plain
  // ones.
  SearchParams& params = request.botSpecB.baseParams;
  params.rootNoiseEnabled = true;
  params.rootPolicyTemperature = params.rootPolicyTemperatureEarly = 1.1;
  // One more move after INT_MAX no longer fits an int, so a game started there exposes sums of
  // turn number and move count that are kept in one.
  for (int turnNumber : {INT_MIN, INT_MAX}) {
    const Sgf::PositionSample sample{.board = Board(3, 3), .moves = {}, .initialTurnNumber = turnNumber};
    request.startPosSample = &sample;
    expectSoundSelfplayRecord(*play("", {.forSelfPlay = true}));
  }
}

TEST_F(GameRunnerTest, TreePositionsLieBesideTheGameAndWeightsScale) {
  // With 100 visits, enough positions inside the tree reach the threshold of 5 to be recorded.
  useNetwork(TestEvaluator::withoutNetwork(), 100);
  PlaySettings settings{.scaleDataWeight = 1.5,
                        .recordTreePositions = true,
                        .recordTreeThreshold = 5,
                        .recordTreeTargetWeight = 0.5f,
                        .forSelfPlay = true};
  const auto game = play("maxMovesPerGame=10", settings);
  expectSoundSelfplayRecord(*game);
  EXPECT_THAT(game->targetWeightByTurnUnrounded, testing::Each(1.5f));
  // A weight of 1.5 is rounded at random for each turn, so ten turns must show both 1 and 2.
  EXPECT_THAT(game->targetWeightByTurn, AllOf(Contains(1.0f), Contains(2.0f)));
  EXPECT_GT(game->sidePositions.size(), 10u);
  // The scale applies to tree positions as well: 0.5 * 1.5 = 0.75.
  EXPECT_THAT(game->sidePositions, testing::Each(testing::Field(&SidePosition::targetWeightUnrounded, 0.75f)));

  settings.keepFractionalTargetWeights = true;
  EXPECT_THAT(play("maxMovesPerGame=3", settings)->targetWeightByTurn, ElementsAre(1.5f, 1.5f, 1.5f));
}

TEST_F(GameRunnerTest, AStoppedGameLeavesNoRecordAndNoFork) {
  ForkData forkData;
  int numMoves = 0;
  request.forkData = &forkData;
  request.hooks.onEachMove = [&](const GamePosition& position, Loc, const RootValueHistory&, const Search&) {
    // The count starts at 0 on the first call, so the hook must see the position before its move
    // is made.
    EXPECT_EQ(position.numMoves(), numMoves++);
  };
  request.hooks.shouldStop = [&] { return numMoves == 3; };
  // Forks are certain under these settings, so an empty store shows that the stop came before any
  // fork was made.
  EXPECT_EQ(play("", {.sidePositionProb = 1.0, .earlyForkGameProb = 1.0, .forSelfPlay = true}), nullptr);
  EXPECT_EQ(numMoves, 3);
  EXPECT_EQ(forkData.numForks(), 0u);
}

// Each network is freed at the switch, as the self-play manager may do.
TEST_F(GameRunnerTest, AGameGoesOnAcrossNetworksWithDifferentInputs) {
  int numSwitches = 0;
  request.hooks.checkForNewNNEval = [&] {
    NNEvaluatorOptions options = TestEvaluator::defaultOptions();
    // The counter goes up here, before the version is chosen. The first network is thus named 0
    // and has version 5, and the versions alternate from there.
    options.modelName = std::to_string(numSwitches++);
    // The assignment frees the network used until now, so the runner must neither touch it again
    // nor go back to the pointer in the request.
    nnEval = TestEvaluator::withModel(SeededModel::make({.version = numSwitches % 2 == 0 ? 10 : 5}), options);
    return nnEval.get();
  };
  const auto game = play("bSizes=7;maxMovesPerGame=40", {.sidePositionProb = 1.0, .forSelfPlay = true});
  expectSoundSelfplayRecord(*game);
  // One change is recorded for each call of the hook, the first included.
  ASSERT_EQ(std::ssize(game->netChanges), numSwitches);
  EXPECT_EQ(game->netChanges.front().modelName, "0");
  EXPECT_LT(game->netChanges.front().turnIdx, std::ssize(game->endHist.moveHistory));
  // The side positions must span at least two switches, so that they were recorded under several
  // networks.
  EXPECT_GT(game->sidePositions.back().numNetChangesSoFar, game->sidePositions.front().numNetChangesSoFar + 1);
}

TEST_F(GameRunnerTest, WarnsOfABotThatDoesNotKnowTheRules) {
  const auto old = TestEvaluator::withModel(SeededModel::make({.version = 5}));
  // Only White gets the network that does not know the button. Black keeps the one from SetUp.
  request.botSpecW = {.botIdx = 1, .botName = "old", .nnEval = old.get(), .baseParams = {.maxVisits = 2}};
  play("hasButtons=true;maxMovesPerGame=2", {});
  // The whole log is compared, so the warning must come once and name only the bot concerned.
  EXPECT_EQ(log.text(), ": WARNING: Match is running bot on rules that it does not support: old\n");

  // The log keeps the text of the first game, so only what is added after this length belongs to
  // the self-play game, which must not warn.
  const size_t logged = log.text().size();
  play("hasButtons=true;maxMovesPerGame=2", {.forSelfPlay = true});
  EXPECT_EQ(log.text().substr(logged), "");
}

}  // namespace
