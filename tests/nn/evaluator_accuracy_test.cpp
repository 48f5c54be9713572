/*
 * Compares evaluations of randomly played games with a reference computed in doubles. The first
 * two tests go through NNEvaluator and check the finished output, from policy and ownership to the
 * win and score values, while the last hands NNServer a mixed batch and checks the raw network
 * outputs. Game, grid and symmetry go to both sides, so that positions mean the same in each.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <deque>

#include "nn/nn_server.h"
#include "support/played_game.h"
#include "support/reference_evaluation.h"
#include "support/seeded_model.h"
#include "support/test_evaluator.h"
#include "support/tested_kernels.h"

namespace {

constexpr double TOLERANCE = 1e-4;

void expectPolicyAndOwnership(const NNOutput& output, const ReferenceEvaluation& reference, double temperature) {
  const std::vector<double> policy = reference.policy(temperature);
  for (int pos = 0; pos < std::ssize(policy); pos++) {
    // Relative, so small probabilities are held just as tightly: 0.001 may be off by 1e-7, and an
    // expected 0 must be matched exactly.
    ASSERT_NEAR(output.policyProbs[pos], policy[pos], TOLERANCE * std::abs(policy[pos])) << pos;
  }
  const std::vector<double> ownership = reference.ownership();
  for (int pos = 0; pos < std::ssize(ownership); pos++) {
    // value() throws if the evaluator returned no ownership, so its absence can't pass unnoticed.
    ASSERT_NEAR(output.whiteOwnerMap.value()[pos], ownership[pos], TOLERANCE) << pos;
  }
}

void expectAgreement(NNEvaluator& evaluator, const ModelDesc& model, const PlayedGame& game,
                     const EvalInputParams& params) {
  SCOPED_TRACE(testing::Message() << "version " << model.version << ", symmetry " << params.symmetry << '\n'
                                  << game.board);
  NNResultBuf buf;
  // The cache is skipped so that a position asked for again with another symmetry is really
  // computed.
  evaluator.evaluate(game.board, game.hist, game.nextPla, params, buf, /*skipCache=*/true, /*includeOwnerMap=*/true);
  const NNOutput& output = *buf.result;
  const ReferenceEvaluation reference(model, game, evaluator.getNNXLen(), evaluator.getNNYLen(), params.symmetry);
  expectPolicyAndOwnership(output, reference, params.nnPolicyTemperature);

  // Paired with reference.values() by position, so the order must be the same, and the reference
  // may return at most these nine.
  const float values[] = {output.whiteWinProb,   output.whiteLossProb,         output.whiteNoResultProb,
                          output.whiteScoreMean, output.whiteScoreMeanSq,      output.whiteLead,
                          output.varTimeLeft,    output.shorttermWinlossError, output.shorttermScoreError};
  const std::vector<double> expected = reference.values();
  for (size_t i = 0; i < expected.size(); i++) {
    // Absolute near zero and relative for large values: an expected 100 may be off by 0.0101.
    EXPECT_NEAR(values[i], expected[i], TOLERANCE * (1.0 + std::abs(expected[i]))) << "value " << i;
  }
}

// Once for each set of kernels: with the emulated ones, the 512-bit paths run on any processor.
class EvaluatorAccuracy : public testing::TestWithParam<TestedKernels> {
 protected:
  static const Kernels& kernels() { return *GetParam().kernels; }

  static NNEvaluatorOptions optionsForGrid(int nnXLen, int nnYLen) {
    NNEvaluatorOptions options = TestEvaluator::defaultOptions();
    options.nnXLen = nnXLen;
    options.nnYLen = nnYLen;
    options.kernels = &kernels();
    return options;
  }
};

INSTANTIATE_TEST_SUITE_P(Kernels, EvaluatorAccuracy, testing::ValuesIn(testedKernels()),
                         testing::PrintToStringParamName());

TEST_P(EvaluatorAccuracy, EveryModelVersion) {
  // With alternating moves, an even number leaves Black to move and an odd number White. The 6x5
  // board is smaller than the 7x7 grid, so part of the grid stays empty.
  const PlayedGame blackToMove = PlayedGame(Board(7, 7)).playRandomly(30, "black");
  const PlayedGame whiteToMove = PlayedGame(Board(6, 5), {.koRule = KoRule::SIMPLE}).playRandomly(17, "white");
  const PlayedGame underTerritory =
      PlayedGame(Board(7, 7), {.scoringRule = ScoringRule::TERRITORY}).playRandomly(9, "territory");
  for (int version = 3; version <= 10; version++) {
    const ModelDesc model = SeededModel::make({.version = version});
    const auto evaluator = TestEvaluator::withModel(model, optionsForGrid(7, 7));
    EXPECT_EQ(evaluator->hasShorttermErrorOutputs(), version >= 9);
    expectAgreement(*evaluator, model, blackToMove, {.symmetry = 0});
    // Versions 3 to 10 give symmetries 3 to 7 and then 0 to 2, so each of the eight is used once.
    expectAgreement(*evaluator, model, whiteToMove, {.nnPolicyTemperature = 2.0f, .symmetry = version % 8});
    expectAgreement(*evaluator, model, underTerritory, {.symmetry = 7});
  }
}

TEST_P(EvaluatorAccuracy, EverySymmetryOfEveryShapeOfBoardAndGrid) {
  const ModelDesc model = SeededModel::make();
  // Board width and height, then those of the grid: boards that fill it, boards with room on one
  // or both sides, and grids that are not square.
  for (const BoardOnGrid& shape : std::vector<BoardOnGrid>{
           {5, 5, 5, 5}, {7, 4, 9, 9}, {7, 4, 7, 4}, {5, 5, 8, 6}, {2, 3, 6, 6}, {1, 6, 6, 6}, {1, 1, 3, 3}}) {
    const auto evaluator = TestEvaluator::withModel(model, optionsForGrid(shape.nnXLen, shape.nnYLen));
    const PlayedGame game = PlayedGame(Board(shape.xSize, shape.ySize)).playRandomly(shape.area() / 2, "shapes");
    for (int symmetry = 0; symmetry < 8; symmetry++) expectAgreement(*evaluator, model, game, {.symmetry = symmetry});
  }
}

TEST_P(EvaluatorAccuracy, ABatchMayMixSizesSymmetriesAndOwnership) {
  constexpr int GRID_LEN = 9;
  const LoadedModel model{SeededModel::make()};
  const ComputeContext context(model, {.kernels = &kernels()});
  NNServer server("mixed", context, {}, 7);

  std::vector<PlayedGame> games;
  // The requests refer to features and outputs, and the batch points to the requests. A deque
  // keeps its elements in place as it grows, while a vector could move them and leave those
  // references dangling.
  std::deque<NNInputs::Features> features;
  std::deque<NNOutput> outputs;
  std::deque<NNRequest> requests;
  std::vector<NNRequest*> batch;
  // The third number is the symmetry, where -1 leaves the choice to the server.
  for (const auto& [xSize, ySize, symmetry] : {std::tuple(3, 8, 5), {9, 9, -1}, {2, 2, 0}, {7, 4, -1}}) {
    const PlayedGame& game = games.emplace_back(Board(xSize, ySize)).playRandomly(xSize, "mixed");
    NNInputs::computeFeatures(7, game.board, game.hist, game.nextPla, {}, features.emplace_back());
    NNOutput& output = outputs.emplace_back(BoardOnGrid{xSize, ySize, GRID_LEN, GRID_LEN});
    // The 3x8 and 7x4 boards ask for ownership and the two square ones don't, so the batch holds
    // both kinds.
    if (xSize != ySize) output.whiteOwnerMap.emplace(output.policyProbs.shape());
    requests.push_back({.features = features.back(), .output = output, .symmetry = symmetry});
    batch.push_back(&requests.back());
  }
  server.answer(batch, {.doRandomize = true});

  for (size_t i = 0; i < games.size(); i++) {
    // The symmetry is read from the request after the answer, because for -1 the server stores its
    // choice there, and the reference needs the same one.
    const auto raw = ReferenceEvaluation(model.desc, games[i], GRID_LEN, GRID_LEN, requests[i].symmetry).raw();
    // Pointwise also fails if the two differ in length.
    EXPECT_THAT(requests[i].values.logits, testing::Pointwise(testing::FloatNear(TOLERANCE), raw.value));
    EXPECT_NEAR(outputs[i].policyProbs.pass(), raw.policy.back(), TOLERANCE);
    for (Loc loc : games[i].board.points()) {
      // A location depends on the board's width and a grid position on the grid's, so each point
      // is converted before the outputs are indexed.
      const int pos = NNPos::locationToNNPos(loc, games[i].board.x_size, GRID_LEN, GRID_LEN);
      ASSERT_NEAR(outputs[i].policyProbs[pos], raw.policy[pos], TOLERANCE);
      if (!outputs[i].whiteOwnerMap) continue;
      ASSERT_NEAR((*outputs[i].whiteOwnerMap)[pos], raw.ownership[pos], TOLERANCE);
    }
  }
}

}  // namespace
