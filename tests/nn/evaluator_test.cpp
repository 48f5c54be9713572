/*
 * Sends small positions to an NNEvaluator and compares answers, counters, log lines and error
 * texts with values worked out by hand or drawn from a generator seeded like the server's. A test
 * adjusts the fixture's options and game first, since both are handed over when the evaluator is
 * built and asked. Requests go through evaluate into the fixture's one result buffer, or through
 * evaluateInto where threads need buffers of their own. The thread list can be changed only while
 * no server runs, so a restart goes kill, set, spawn.
 */
#include <gmock/gmock.h>

#include <atomic>
#include <cmath>
#include <sstream>

#include "core/logger.h"
#include "core/rand.h"
#include "core/thread_group.h"
#include "nn/nn_evaluator.h"
#include "nn/postprocess.h"
#include "nn/symmetry.h"
#include "support/errors.h"
#include "support/files.h"
#include "support/played_game.h"
#include "support/seeded_model.h"
#include "support/test_evaluator.h"

namespace {

using testing::HasSubstr;

class Evaluator : public testing::Test {
 protected:
  struct Request {
    EvalInputParams params{};
    bool skipCache = false;
    bool includeOwnerMap = false;
  };

  // Hands back the slot's shared pointer, so EXPECT_EQ on two results asks whether they are the
  // same object, not whether their numbers agree. It uses no fixture state, which lets threads
  // call it at once with a slot each.
  static std::shared_ptr<NNOutput> evaluateInto(NNResultBuf& slot, NNEvaluator& evaluator, const PlayedGame& position,
                                                const Request& request) {
    evaluator.evaluate(position.board, position.hist, position.nextPla, request.params, slot, request.skipCache,
                       request.includeOwnerMap);
    return slot.result;
  }
  std::shared_ptr<NNOutput> evaluate(NNEvaluator& evaluator, const Request& request) {
    return evaluateInto(buf, evaluator, game, request);
  }

  NNEvaluatorOptions options = TestEvaluator::defaultOptions();
  // Twelve points and the pass make 13 policy values. White is to move, so values for White and
  // for the player to move have the same sign.
  PlayedGame game{Board(4, 3), Rules{.koRule = KoRule::SIMPLE}, P_WHITE};
  NNResultBuf buf;
};

TEST_F(Evaluator, CacheAnswersRepeatsAndKeepsValuesWhenOwnershipIsAdded) {
  const auto evaluator = TestEvaluator::withModel(SeededModel::make());
  const auto first = evaluate(*evaluator, {});
  // The symmetry takes no part in the cache lookup: a different one is asked for, yet the same
  // object comes back and the row count stays at 1.
  EXPECT_EQ(evaluate(*evaluator, {.params = {.symmetry = 3}}), first);
  EXPECT_EQ(evaluator->numRowsProcessed(), 1u);

  // The cached entry lacks ownership, so the network runs again, now at symmetry 3. Policy and
  // lead still come from the first answer, and the combined output replaces it in the cache, where
  // it also serves requests without ownership.
  const auto owned = evaluate(*evaluator, {.params = {.symmetry = 3}, .includeOwnerMap = true});
  EXPECT_FALSE(first->whiteOwnerMap);
  EXPECT_EQ(owned->policyProbs, first->policyProbs);
  EXPECT_EQ(owned->whiteLead, first->whiteLead);
  EXPECT_EQ(evaluate(*evaluator, {}), owned);

  // Skipping the cache skips the lookup but not the storing. This row is computed in full at
  // symmetry 3, so the policy changes, while the ownership equals the one already computed at
  // symmetry 3.
  const auto fresh = evaluate(*evaluator, {.params = {.symmetry = 3}, .skipCache = true, .includeOwnerMap = true});
  EXPECT_NE(fresh->policyProbs, first->policyProbs);
  EXPECT_EQ(fresh->whiteOwnerMap.value(), owned->whiteOwnerMap.value());
  EXPECT_EQ(evaluate(*evaluator, {}), fresh);
  EXPECT_EQ(evaluator->numRowsProcessed(), 3u);

  evaluator->clearCache();
  evaluator->clearStats();
  EXPECT_NE(evaluate(*evaluator, {}), fresh);
  EXPECT_EQ(evaluator->numRowsProcessed(), 1u);
  EXPECT_EQ(evaluator->numBatchesProcessed(), 1u);

  // The counts go on over a restart with another number of servers.
  evaluator->killServerThreads();
  evaluator->setNumThreads({-1, -1, -1});
  evaluator->spawnServerThreads();
  evaluate(*evaluator, {.skipCache = true});
  EXPECT_EQ(evaluator->numRowsProcessed(), 2u);
  EXPECT_EQ(evaluator->numBatchesProcessed(), 2u);
}

TEST_F(Evaluator, AResultIsAsSmallAsItsBoardOnAnyGrid) {
  options.nnXLen = options.nnYLen = Board::MAX_LEN;
  game = PlayedGame(Board(19, 19));
  const auto output = evaluate(*TestEvaluator::withoutNetwork(options), {});
  EXPECT_LE(sizeof(NNOutput) + output->policyProbs.values().size_bytes(), 2048u);
}

TEST_F(Evaluator, OpenSymmetriesAreTheDefaultOrDrawnByTheServer) {
  // With the cache on, a repeat would be answered without reaching a server, whatever symmetry it
  // asks for.
  options.nnCacheSizePowerOfTwo = -1;
  options.defaultSymmetry = 5;
  const auto evaluator = TestEvaluator::withModel(SeededModel::make(), options);
  const auto symmetryFor = [&](int requested) {
    evaluate(*evaluator, {.params = {.symmetry = requested}});
    return buf.symmetry;
  };
  EXPECT_EQ(symmetryFor(-1), 5);
  evaluator->setDefaultSymmetry(2);
  EXPECT_EQ(symmetryFor(-1), 2);
  evaluator->setDoRandomize(true);
  // Predicts the server's draws from the same seed. It starts fresh after two open requests, so
  // those must have used the default without drawing.
  Rand rand("test:NNEvalServerThread:0");
  for (int i = 0; i < 10; i++) {
    EXPECT_EQ(symmetryFor(6), 6);
    // The request for 6 must not consume a draw either, or the two generators would fall out of
    // step.
    EXPECT_EQ(symmetryFor(-1), static_cast<int>(rand.nextUInt(8)));
  }
}

TEST_F(Evaluator, RandomOutputsKeepTheirOrderOfDrawsAndRestartsGetNewSeeds) {
  const auto evaluator = TestEvaluator::withoutNetwork();
  // The number in the seed goes up over the restart instead of returning to 0, so the same
  // position gets new draws.
  for (const char* seed : {"test:NNEvalServerThread:0", "test:NNEvalServerThread:1"}) {
    const auto output = evaluate(*evaluator, {.skipCache = true, .includeOwnerMap = true});
    Rand rand(seed);
    // The order of draws is fixed: 13 policy logits with the pass last, then ownership, then five
    // value outputs. Softmax divides all values by one sum, so the log of a ratio gives back a
    // difference of logits.
    std::vector<double> logits(13);
    for (double& logit : logits) logit = rand.nextGaussian();
    for (size_t i = 0; i < logits.size(); i++) {
      EXPECT_NEAR(std::log(output->policyProbs.values()[i] / output->policyProbs.pass()), logits[i] - logits.back(),
                  1e-5);
    }
    for (float owner : output->whiteOwnerMap->values()) EXPECT_NEAR(owner, std::tanh(0.2 * rand.nextGaussian()), 1e-6);
    std::vector<double> draws(5);
    for (double& draw : draws) draw = 0.2 * rand.nextGaussian();
    EXPECT_NEAR(std::log(output->whiteWinProb / output->whiteLossProb), draws[0] - draws[1], 1e-5);
    EXPECT_NEAR(std::log(output->whiteWinProb / output->whiteNoResultProb), draws[0] - draws[4], 1e-5);
    // The score draw is scaled by 20 and weighted with the chance that the game has a result.
    // draws[3] is not checked, but has to be taken to reach draws[4].
    EXPECT_NEAR(output->whiteScoreMean, 20 * draws[2] * (1 - output->whiteNoResultProb), 1e-5);
    EXPECT_EQ(output->whiteLead, output->whiteScoreMean);
    EXPECT_NEAR(output->varTimeLeft, 40 * std::log1p(std::exp(6.0)), 1e-4);

    evaluator->killServerThreads();
    evaluator->setNumThreads({-1, -1, -1});
    evaluator->spawnServerThreads();
  }
  EXPECT_EQ(evaluator->numRowsProcessed(), 0u);
  EXPECT_EQ(evaluator->getInternalModelName(), "random");
}

TEST_F(Evaluator, AvoidsTheDaggerMoveInEveryOrientationOfTheExactPattern) {
  const auto evaluator = TestEvaluator::withoutNetwork();
  // Counts the points marked illegal beyond the occupied ones. On these boards the rules forbid no
  // empty point, so what remains was avoided by the option, and move must be avoided exactly when
  // the count is above 0.
  const auto numAvoided = [&](const Board& board, Player pla, Loc move) {
    game = PlayedGame(board, {}, pla);
    const NNPolicy policy = evaluate(*evaluator, {.params = {.avoidQXVDaggerHack = true}})->policyProbs;
    const auto count = std::ranges::count(policy.values(), NNPolicy::ILLEGAL) - board.numStonesOnBoard();
    EXPECT_EQ(policy.atLoc(move) < 0, count > 0);
    return count;
  };
  for (int xSize : {12, 13}) {
    Board board(xSize, 15);
    for (const auto& [x, y] : {std::pair(2, 2), {2, 3}, {1, 5}}) {
      board.setStone(Location::getLoc(x, y, xSize), C_WHITE);
      board.setStone(Location::getLoc(x + 1, y, xSize), C_BLACK);
    }
    for (int symmetry = 0; symmetry < 8; symmetry++) {
      // The sides differ, so symmetries that swap the axes turn 13 by 15 into 15 by 13, and the
      // pattern must be found in both shapes.
      Board image = SymmetryHelpers::applySymmetryToBoard(board, symmetry);
      const Loc move = SymmetryHelpers::symmetricLocation(1, 6, board, symmetry);
      EXPECT_EQ(numAvoided(image, P_BLACK, move), xSize == 13 ? 1 : 0);
      EXPECT_EQ(numAvoided(image, P_WHITE, move), 0);
      image.setStone(SymmetryHelpers::symmetricLocation(7, 8, board, symmetry), C_WHITE);
      EXPECT_EQ(numAvoided(image, P_BLACK, move), 0);
    }
  }
}

TEST_F(Evaluator, APolicyThatRoundsToZeroBecomesUniformWithOneWarning) {
  std::ostringstream log;
  Logger logger;
  logger.setLogTime(false);
  logger.addOStream(log);
  options.logger = &logger;
  const auto evaluator = TestEvaluator::withoutNetwork(options);
  // Only the pass is legal, and at this temperature every negative logit vanishes.
  game = PlayedGame(Board(1, 1));
  // Skipping the cache gives each round a new draw, so negative logits come up repeatedly while
  // the log may hold only one warning. Uniform over one legal move means 1 for the pass; -1 marks
  // the illegal point.
  for (int i = 0; i < 20; i++) {
    const auto output = evaluate(*evaluator, {.params = {.nnPolicyTemperature = 1e-30f}, .skipCache = true});
    EXPECT_THAT(output->policyProbs.values(), testing::ElementsAre(-1.0f, 1.0f));
  }
  EXPECT_EQ(log.str(), ": Warning: all legal moves rounded to 0 probability for /dev/null\n");
}

TEST_F(Evaluator, OutputsThatAreNotFiniteAreReportedAndNeverCached) {
  const auto evaluator = TestEvaluator::withoutNetwork();
  testing::internal::CaptureStderr();
  // The second round repeats the request with the cache allowed. Had the first failure been
  // stored, no error would come.
  for (int i = 0; i < 2; i++) {
    EXPECT_EQ(errorOf([&] { evaluate(*evaluator, {.params = {.nnPolicyTemperature = 0.0f}}); }),
              "Got nonfinite for policy sum");
  }
  const std::string message = "Got nonfinite for nneval value";
  const auto refusalOf = [&](int version, const RawValues& raw) {
    NNOutput output;
    return errorOf([&] { NNPostprocess::convertValues(raw, version, {game.board, game.hist, P_WHITE}, output); });
  };
  for (int version : {3, 10}) {
    EXPECT_EQ(refusalOf(version, {.logits = {0, INFINITY, 0}}), message);
    EXPECT_EQ(refusalOf(version, {.scoreValues = {NAN}}), message);
  }
  // 1e20 is finite, but its square, 1e40, is above the float maximum of about 3.4e38.
  EXPECT_EQ(refusalOf(10, {.scoreValues = {1e20f}}), message) << "its square fits only a double";
  NNOwnerMap ownership({1, 1, 1, 1});
  ownership.values()[0] = NAN;
  EXPECT_EQ(errorOf([&] { NNPostprocess::convertOwnership(ownership, P_WHITE); }), message);
  EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr("Got nonfinite for nneval value\n0 inf 0 0\n"));
}

TEST_F(Evaluator, RefusesBadOptionsAndMisuse) {
  const auto refusalOf = [](const NNEvaluatorOptions& bad) { return errorOf([&] { NNEvaluator{bad}; }); };
  EXPECT_EQ(refusalOf({.nnYLen = 101}), "Maximum supported nnEval board size is 100");
  // Zero is refused for both limits. With both at zero, maxConcurrentEvals is named, so it is
  // checked first.
  EXPECT_EQ(refusalOf({.maxBatchSize = 0, .maxConcurrentEvals = 0}), "maxConcurrentEvals is negative: 0");
  EXPECT_EQ(refusalOf({.maxBatchSize = 0}), "maxBatchSize is negative: 0");
  EXPECT_EQ(refusalOf({.numThreads = 2}), "gpuIdxByServerThread.size() != numThreads");

  options.requireExactNNLen = true;
  const auto exact = TestEvaluator::withoutNetwork(options);
  const std::string configured = "NNEvaluator was configured with nnXLen = 19 nnYLen = 19";
  // A 4 by 3 board fits the 19 by 19 grid and is refused only because an exact size is required.
  // The 20 by 19 board gets the other message, so that check comes first.
  EXPECT_EQ(errorOf([&] { evaluate(*exact, {}); }),
            configured + " and requireExactNNLen, but was asked to evaluate board with different x or y size");
  EXPECT_EQ(errorOf([&] { evaluateInto(buf, *exact, PlayedGame(Board(20, 19)), {}); }),
            configured + " but was asked to evaluate board with larger x or y size");
  EXPECT_EQ(errorOf([&] { exact->spawnServerThreads(); }),
            "NNEvaluator::spawnServerThreads called when threads were already running!");
  EXPECT_EQ(errorOf([&] { exact->setNumThreads({-1}); }),
            "NNEvaluator::setNumThreads called when threads were already running!");

  evaluate(*TestEvaluator::withModel(SeededModel::make({.version = 8})), {});
  EXPECT_EQ(errorOf([&] { evaluate(*TestEvaluator::withModel(SeededModel::make({.version = 7})), {}); }),
            "Cannot reuse an nnResultBuf with different dimensions or model version");
}

TEST_F(Evaluator, AFailedStartReachesTheCallerAndLeavesNothingRunning) {
  const TempDir dir;
  options.modelFileName = dir.path("model.bin.gz");
  options.inputsUseNHWC = false;
  SeededModel::write(options.modelFileName, SeededModel::make({.version = 6}));
  NNEvaluator evaluator(options);
  for (int attempt = 0; attempt < 2; attempt++) {
    // This call throws while threads run, so reaching the same start error twice proves that the
    // first failure left none behind.
    evaluator.setNumThreads({-1, -1});
    EXPECT_EQ(errorOf([&] { evaluator.spawnServerThreads(); }), "Eigen backend: inputsUseNHWC = false unsupported");
  }
  EXPECT_THAT(evaluator.getInternalModelName(), HasSubstr("seeded"));
  bool supported = true;
  EXPECT_FALSE(evaluator.getSupportedRules({.hasButton = true}, supported).hasButton);
  EXPECT_FALSE(supported);
}

TEST_F(Evaluator, FarMoreRequestersThanExpectedAllGetTheirOwnAnswersAcrossRestarts) {
  constexpr int NUM_REQUESTERS = 24;
  constexpr int NUM_ROUNDS = 30;
  // One request at a time is announced and up to 24 come. With 2^3 = 8 cache entries for 24
  // positions, hits and misses mix.
  options.maxConcurrentEvals = 1;
  options.nnCacheSizePowerOfTwo = 3;
  // A network small enough to be built for each server, and one that all servers share.
  for (const SeededModel::Shape& shape : {SeededModel::Shape{}, SeededModel::Shape{.numChannels = 64}}) {
    SCOPED_TRACE(shape.numChannels);
    const auto evaluator = TestEvaluator::withModel(SeededModel::make(shape), options);
    std::vector<PlayedGame> games;
    std::vector<std::shared_ptr<NNOutput>> alone;
    for (int i = 0; i < NUM_REQUESTERS; i++) {
      // i % 4 and i / 4 give 24 different sizes, from 3 by 3 to 6 by 8, so an answer that reaches
      // the wrong requester stands out.
      games.emplace_back(Board(3 + i % 4, 3 + i / 4)).playRandomly(5, "crowd");
      alone.push_back(evaluateInto(buf, *evaluator, games.back(), {}));
    }
    // The reference answers are done. The requesters start with no server running, so their
    // requests wait until the loop below spawns some.
    evaluator->killServerThreads();
    evaluator->clearStats();

    std::atomic<int> numAnswered = 0;
    ThreadGroup requesters;
    for (int i = 0; i < NUM_REQUESTERS; i++) {
      requesters.spawn([&, i] {
        NNResultBuf slot;
        for (int round = 0; round < NUM_ROUNDS; round++) {
          const auto output =
              evaluateInto(slot, *evaluator, games[i], {.skipCache = true, .includeOwnerMap = i % 2 == 0});
          EXPECT_EQ(output->policyProbs, alone[i]->policyProbs);
          EXPECT_EQ(evaluateInto(slot, *evaluator, games[i], {})->whiteLead, alone[i]->whiteLead);
          numAnswered++;
          numAnswered.notify_one();
        }
      });
    }
    for (int numServers : {1, 3, 2}) {
      evaluator->killServerThreads();
      evaluator->clearCache();
      evaluator->setNumThreads(std::vector(numServers, -1));
      const int before = numAnswered;
      evaluator->spawnServerThreads();
      // Returns once the count has moved on from before, so there is progress ahead of the next
      // restart. After all 24 * 30 = 720 answers the count stays put and the wait would never end,
      // hence the condition.
      if (before < NUM_REQUESTERS * NUM_ROUNDS) numAnswered.wait(before);
    }
    requesters.join();
    // Each round skips the cache once, which makes 720 rows; cache misses in the second request
    // add more.
    EXPECT_GE(evaluator->numRowsProcessed(), uint64_t{NUM_REQUESTERS * NUM_ROUNDS});
    EXPECT_LE(evaluator->averageRowsPerBatch(), options.maxBatchSize);
    buf = NNResultBuf();
  }
}

}  // namespace
