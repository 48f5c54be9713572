#include <gmock/gmock.h>

#include <cmath>
#include <deque>

#include "nn/model_version.h"
#include "nn/nn_server.h"
#include "nn/symmetry.h"
#include "support/played_game.h"
#include "support/reference_network.h"
#include "support/seeded_model.h"
#include "support/test_evaluator.h"

namespace {

constexpr double TOLERANCE = 1e-4;

// The plain forward pass on the whole grid, with the symmetry applied to the grid and undone again.
ReferenceNetwork::Outputs referenceOutputs(const ModelDesc& model, const PlayedGame& game, int nnXLen, int nnYLen,
                                           int symmetry) {
  const int gridArea = nnXLen * nnYLen;
  std::vector<float> spatial(gridArea * model.numInputChannels);
  std::vector<float> global(model.numInputGlobalChannels);
  NNInputs::fillRow(NNModelVersion::inputsVersionOf(model.version), game.board, game.hist, game.nextPla, {},
                    {nnXLen, nnYLen, true}, spatial, global);
  std::vector<float> image(spatial.size());
  SymmetryHelpers::copyInputsWithSymmetry(spatial.data(), image.data(), 1, nnYLen, nnXLen, model.numInputChannels, true,
                                          symmetry);
  ReferenceNetwork::Outputs outputs = ReferenceNetwork::forward(model, nnXLen, nnYLen, image, global);
  for (std::vector<double>* plane : {&outputs.policy, &outputs.ownership}) {
    const std::vector<float> transformed(plane->begin(), plane->begin() + gridArea);
    std::vector<float> restored(gridArea);
    SymmetryHelpers::copyOutputsWithSymmetry(transformed.data(), restored.data(), 1, nnYLen, nnXLen, symmetry);
    std::ranges::copy(restored, plane->begin());
  }
  return outputs;
}

void expectPolicyAndOwnership(const NNOutput& output, const ReferenceNetwork::Outputs& raw, const PlayedGame& game,
                              double temperature) {
  const auto locOf = [&](int pos) {
    return NNPos::nnPosToLocation(pos, game.board.x_size, game.board.y_size, output.nnXLen, output.nnYLen);
  };
  const auto isLegal = [&](int pos) { return game.hist.isLegal(game.board, locOf(pos), game.nextPla); };
  double sum = 0.0;
  for (int pos = 0; pos < std::ssize(raw.policy); pos++)
    sum += isLegal(pos) ? std::exp(raw.policy[pos] / temperature) : 0;
  for (int pos = 0; pos < std::ssize(raw.policy); pos++) {
    const double expected = isLegal(pos) ? std::exp(raw.policy[pos] / temperature) / sum : -1.0;
    ASSERT_NEAR(output.policyProbs[pos], expected, TOLERANCE * std::abs(expected)) << pos;
  }
  const double sign = game.nextPla == P_WHITE ? 1.0 : -1.0;
  for (int pos = 0; pos < std::ssize(raw.ownership); pos++) {
    const double expected = locOf(pos) == Board::NULL_LOC ? 0.0 : sign * std::tanh(raw.ownership[pos]);
    ASSERT_NEAR(output.whiteOwnerMap.value()[pos], expected, TOLERANCE) << pos;
  }
}

// In the order of NNOutput's fields.
std::vector<double> expectedValues(const ReferenceNetwork::Outputs& raw, int version, const PlayedGame& game) {
  const auto softplus = [](double x) { return std::log1p(std::exp(x)); };
  const bool white = game.nextPla == P_WHITE;
  const double sign = white ? 1.0 : -1.0;
  const double win = std::exp(raw.value[white ? 0 : 1]);
  const double loss = std::exp(raw.value[white ? 1 : 0]);
  const double noResult = version == 3 || game.hist.rules.koRule == KoRule::SIMPLE ? std::exp(raw.value[2]) : 0.0;
  const double sum = win + loss + noResult;
  std::vector<double> values = {win / sum, loss / sum, noResult / sum, 0, 0, 0, -1, -1, -1};

  const std::vector<double>& s = raw.scoreValues;
  if (version == 3) {
    values[3] = values[5] = sign * 2.0 * std::sqrt(game.board.x_size * game.board.y_size) * s[0];
    values[4] = values[3] * values[3];
    return values;
  }
  const double resultProb = (win + loss) / sum;
  values[3] = sign * 20 * s[0] * resultProb;
  values[4] = 400 * (s[0] * s[0] + softplus(s[1]) * softplus(s[1])) * resultProb;
  values[5] = sign * 20 * s[version >= 8 ? 2 : 0] * resultProb;
  if (version >= 9) {
    values[6] = 40 * softplus(s[3]);
    values[7] = version == 9 ? softplus(s[4]) : std::sqrt(0.25 * softplus(s[4]));
    values[8] = version == 9 ? 10 * softplus(s[5]) : std::sqrt(30 * softplus(s[5]));
  }
  return values;
}

void expectAgreement(NNEvaluator& evaluator, const ModelDesc& model, const PlayedGame& game,
                     const EvalInputParams& params) {
  SCOPED_TRACE(testing::Message() << "version " << model.version << ", symmetry " << params.symmetry << '\n'
                                  << game.board);
  NNResultBuf buf;
  evaluator.evaluate(game.board, game.hist, game.nextPla, params, buf, /*skipCache=*/true, /*includeOwnerMap=*/true);
  const NNOutput& output = *buf.result;
  const auto raw = referenceOutputs(model, game, evaluator.getNNXLen(), evaluator.getNNYLen(), params.symmetry);
  expectPolicyAndOwnership(output, raw, game, params.nnPolicyTemperature);

  const float values[] = {output.whiteWinProb,   output.whiteLossProb,         output.whiteNoResultProb,
                          output.whiteScoreMean, output.whiteScoreMeanSq,      output.whiteLead,
                          output.varTimeLeft,    output.shorttermWinlossError, output.shorttermScoreError};
  const std::vector<double> expected = expectedValues(raw, model.version, game);
  for (size_t i = 0; i < expected.size(); i++) {
    EXPECT_NEAR(values[i], expected[i], TOLERANCE * (1.0 + std::abs(expected[i]))) << "value " << i;
  }
}

NNEvaluatorOptions optionsForGrid(int nnXLen, int nnYLen) {
  NNEvaluatorOptions options = TestEvaluator::defaultOptions();
  options.nnXLen = nnXLen;
  options.nnYLen = nnYLen;
  return options;
}

TEST(EvaluatorAccuracy, EveryModelVersionAndVectorWidth) {
  const PlayedGame blackToMove = PlayedGame(Board(7, 7)).playRandomly(30, "black");
  const PlayedGame whiteToMove = PlayedGame(Board(6, 5), {.koRule = KoRule::SIMPLE}).playRandomly(17, "white");
  for (int version = 3; version <= 10; version++) {
    const ModelDesc model = SeededModel::make({.version = version});
    for (VectorWidth width : NNBackend::supportedVectorWidths()) {
      NNEvaluatorOptions options = optionsForGrid(7, 7);
      options.vectorWidth = width;
      const auto evaluator = TestEvaluator::withModel(model, options);
      EXPECT_EQ(evaluator->hasShorttermErrorOutputs(), version >= 9);
      expectAgreement(*evaluator, model, blackToMove, {.symmetry = 0});
      expectAgreement(*evaluator, model, whiteToMove, {.nnPolicyTemperature = 2.0f, .symmetry = version % 8});
    }
  }
}

TEST(EvaluatorAccuracy, EverySymmetryOfEveryShapeOfBoardAndGrid) {
  const ModelDesc model = SeededModel::make();
  for (const BoardOnGrid& shape : std::vector<BoardOnGrid>{
           {5, 5, 5, 5}, {7, 4, 9, 9}, {7, 4, 7, 4}, {5, 5, 8, 6}, {2, 3, 6, 6}, {1, 6, 6, 6}, {1, 1, 3, 3}}) {
    const auto evaluator = TestEvaluator::withModel(model, optionsForGrid(shape.nnXLen, shape.nnYLen));
    const PlayedGame game = PlayedGame(Board(shape.xSize, shape.ySize)).playRandomly(shape.area() / 2, "shapes");
    for (int symmetry = 0; symmetry < 8; symmetry++) expectAgreement(*evaluator, model, game, {.symmetry = symmetry});
  }
}

TEST(EvaluatorAccuracy, ABatchMayMixSizesSymmetriesAndOwnership) {
  constexpr int GRID_LEN = 9;
  const LoadedModel model{SeededModel::make()};
  const ComputeContext context(model);
  NNServer server("mixed", context, {}, 7);

  std::vector<PlayedGame> games;
  std::deque<NNInputs::Features> features;
  std::deque<NNOutput> outputs;
  std::deque<NNRequest> requests;
  std::vector<NNRequest*> batch;
  for (const auto& [xSize, ySize, symmetry] : {std::tuple(3, 8, 5), {9, 9, -1}, {2, 2, 0}, {7, 4, -1}}) {
    const PlayedGame& game = games.emplace_back(Board(xSize, ySize)).playRandomly(xSize, "mixed");
    NNInputs::computeFeatures(7, game.board, game.hist, game.nextPla, {}, features.emplace_back());
    NNOutput& output = outputs.emplace_back(BoardOnGrid{xSize, ySize, GRID_LEN, GRID_LEN});
    if (xSize != ySize) output.whiteOwnerMap.emplace(output.policyProbs.shape());
    requests.push_back({.features = features.back(), .output = output, .symmetry = symmetry});
    batch.push_back(&requests.back());
  }
  server.answer(batch, {.doRandomize = true});

  for (size_t i = 0; i < games.size(); i++) {
    const auto raw = referenceOutputs(model.desc, games[i], GRID_LEN, GRID_LEN, requests[i].symmetry);
    EXPECT_THAT(requests[i].values.logits, testing::Pointwise(testing::FloatNear(TOLERANCE), raw.value));
    EXPECT_NEAR(outputs[i].policyProbs.pass(), raw.policy.back(), TOLERANCE);
    for (Loc loc : games[i].board.points()) {
      const int pos = NNPos::locationToNNPos(loc, games[i].board.x_size, GRID_LEN, GRID_LEN);
      ASSERT_NEAR(outputs[i].policyProbs[pos], raw.policy[pos], TOLERANCE);
      if (!outputs[i].whiteOwnerMap) continue;
      ASSERT_NEAR((*outputs[i].whiteOwnerMap)[pos], raw.ownership[pos], TOLERANCE);
    }
  }
}

}  // namespace
