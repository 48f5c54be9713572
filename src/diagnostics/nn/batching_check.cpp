/*
 * Checks that evaluating positions from many threads at once gives nearly the same results as
 * evaluating them one by one. Two game records are turned into positions under randomly drawn
 * rules, and ten worker shares are run first in sequence and then in parallel on the same
 * evaluator. Every random choice comes from fixed seeds, so both runs ask for the same
 * evaluations. The outputs are reduced to four numbers per position and compared within fixed
 * tolerances.
 */
#include <algorithm>
#include <chrono>
#include <cmath>
#include <iostream>
#include <thread>
#include <vector>

#include "core/rand.h"
#include "core/thread_group.h"
#include "diagnostics/common/evaluators.h"
#include "diagnostics/common/positions.h"
#include "diagnostics/common/test_common.h"
#include "diagnostics/nn/evaluation_checks.h"
#include "diagnostics/nn/evaluation_data.h"
#include "fileio/compact_sgf.h"
#include "nn/symmetry.h"

namespace {

constexpr char SEED[] = "runNNBatchingTest";
constexpr int NUM_WORKERS = 10;

// An evaluation boiled down to one number for each of its heads.
struct BatchingResult {
  double policy = 0.0;
  double value = 0.0;
  double score = 0.0;
  double ownership = 0.0;
};

struct Tolerance {
  // A pointer to a member lets one loop compare all four numbers.
  double BatchingResult::*field;
  double limit;
  // The text repeats the limit, so the two have to be changed together.
  const char* assertion;
};

constexpr Tolerance TOLERANCES[] = {
    {&BatchingResult::policy, 0.008, "abs(policyResults[i]-policyResultsSingleThreaded[i]) < 0.008"},
    {&BatchingResult::value, 0.015, "abs(valueResults[i]-valueResultsSingleThreaded[i]) < 0.015"},
    {&BatchingResult::score, 0.15, "abs(scoreResults[i]-scoreResultsSingleThreaded[i]) < 0.15"},
    {&BatchingResult::ownership, 0.1, "abs(ownershipResults[i]-ownershipResultsSingleThreaded[i]) < 0.1"},
};

// Each worker writes only the results of its own positions.
struct BatchingJob {
  NNEvaluator& nnEval;
  const std::vector<GamePosition>& positions;
  // Declared after positions, whose size its initialiser reads. The vector has its full size
  // before a worker starts and does not grow, so threads can write separate elements without a
  // lock.
  std::vector<BatchingResult> results = std::vector<BatchingResult>(positions.size());
};

// The first half of the time, and each of the others a quarter of the time.
template <typename Option>
Option drawOption(Rand& rand, Option first, Option second, Option third) {
  if (rand.nextBool(0.5)) return first;
  return rand.nextBool(0.5) ? second : third;
}

Rules drawRules(Rand& rand) {
  using Bonus = WhiteHandicapBonusRule;
  Rules rules;
  rules.koRule = drawOption(rand, KoRule::SIMPLE, KoRule::POSITIONAL, KoRule::SITUATIONAL);
  rules.scoringRule = rand.nextBool(0.5) ? ScoringRule::AREA : ScoringRule::TERRITORY;
  rules.taxRule = drawOption(rand, TaxRule::NONE, TaxRule::SEKI, TaxRule::ALL);
  rules.multiStoneSuicideLegal = rand.nextBool(0.5);
  // Only area scoring can have a button. Under territory scoring the second draw is skipped, so
  // changing this condition would shift the random values drawn after it.
  rules.hasButton = rules.scoringRule == ScoringRule::AREA && rand.nextBool(0.5);
  rules.whiteHandicapBonusRule = drawOption(rand, Bonus::ZERO, Bonus::N, Bonus::N_MINUS_ONE);
  // Moves in half points around 7.5: a draw of -3 gives 6.0 and a draw of 3 gives 9.0.
  rules.komi = 7.5f + 0.5f * static_cast<float>(rand.nextInt(-10, 10));
  return rules;
}

// Appends the position before each move, under rules of its own.
void makeNNBatchingPositions(std::vector<GamePosition>& positions, const std::string& sgfText) {
  // The generator restarts on each call, so the same turn of both records gets the same rules.
  Rand rand(SEED);
  const CompactSgf record = CompactSgf::parse(sgfText);
  for (int turnIdx = 0; turnIdx < std::ssize(record.moves); turnIdx++) {
    positions.push_back(replayUnderRules(record, turnIdx, drawRules(rand)));
  }
}

// Varies which requests meet in a batch.
void maybePause(Rand& rand) {
  if (rand.nextBool(0.2)) std::this_thread::yield();
  if (rand.nextBool(0.2)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

EvalInputParams drawInputParams(Rand& rand) {
  EvalInputParams params;
  params.drawEquivalentWinsForWhite = rand.nextDouble();
  params.conservativePass = rand.nextBool(0.5);
  params.playoutDoublingAdvantage = rand.nextDouble(-1.0, 1.0);
  params.symmetry = static_cast<int>(rand.nextUInt(SymmetryHelpers::NUM_SYMMETRIES));
  return params;
}

// Keeps the highest policy value on the board, win minus loss, the sum of the two score outputs,
// and the total of the absolute ownership values.
BatchingResult summarise(const NNOutput& output) {
  BatchingResult result = {.value = output.whiteWinProb - output.whiteLossProb,
                           .score = output.whiteLead + output.whiteScoreMean};
  const std::span<const float> ownership = output.whiteOwnerMap->values();
  // Bounded by the ownership map, so policy entries beyond its size are left out. Negative policy
  // entries have no effect, as the maximum starts at zero.
  for (size_t point = 0; point < ownership.size(); point++) {
    result.policy = std::max<double>(result.policy, output.policyProbs.values()[point]);
    result.ownership += std::abs(ownership[point]);
  }
  return result;
}

void nnBatchingWorker(BatchingJob& job, int workerIdx) {
  // Seeded by the worker's index alone, so both runs draw the same parameters for a position.
  // Otherwise the comparison would be between different requests.
  Rand rand(SEED + std::to_string(workerIdx));
  // Worker 3 takes positions 3, 13, 23 and so on, so together the ten workers cover each position
  // exactly once.
  for (size_t i = workerIdx; i < job.positions.size(); i += NUM_WORKERS) {
    maybePause(rand);
    NNResultBuf buf;
    job.results[i] = summarise(evaluateAfresh(job.nnEval, job.positions[i], drawInputParams(rand), buf));
  }
}

void assertBatchesChangeNothing(NNEvaluator& nnEval, const std::vector<GamePosition>& positions) {
  BatchingJob singleThreaded = {nnEval, positions};
  // Runs the ten shares on this thread, one request at a time, as the reference for the parallel
  // run.
  for (int workerIdx = 0; workerIdx < NUM_WORKERS; workerIdx++) nnBatchingWorker(singleThreaded, workerIdx);

  BatchingJob batched = {nnEval, positions};
  ThreadGroup workers;
  for (int workerIdx = 0; workerIdx < NUM_WORKERS; workerIdx++) {
    // The job is shared by reference, but the index is copied, because the loop goes on changing
    // it.
    workers.spawn([&batched, workerIdx] { nnBatchingWorker(batched, workerIdx); });
  }
  // The results may be read only after all workers have finished.
  workers.join();

  for (size_t i = 0; i < positions.size(); i++) {
    for (const auto& [field, limit, assertion] : TOLERANCES) {
      // A NaN difference fails as well, because its comparison with the limit is false.
      TestCommon::assertThat(std::abs(batched.results[i].*field - singleThreaded.results[i].*field) < limit, assertion);
    }
  }
}

}  // namespace

void runNNBatchingTest(const TestModel& model) {
  TestLogger logger(TestLogger::Sink::STDERR);
  // Both records share this evaluator and its 19x19 grid, so neither may use a larger board.
  const auto nnEval = makeTestNNEvaluator(model, logger, {.nnXLen = 19, .nnYLen = 19});

  std::vector<GamePosition> positions;
  makeNNBatchingPositions(positions, EvaluationData::SQUARE_GAME);
  makeNNBatchingPositions(positions, EvaluationData::WIDE_GAME);
  assertBatchesChangeNothing(*nnEval, positions);
  std::cout << "Done" << std::endl;
}
