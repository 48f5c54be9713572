/*
 * Checks the small network that the program carries with it and the test that runs it on a
 * backend. The built-in bytes must equal the file in the repository, and the file must have the
 * layer shapes that the test is meant to exercise. Then the test itself is tested: damaged copies
 * of the model are serialized, compressed and fed to it, and it has to reject them and clean up
 * its directory.
 */
#include <gmock/gmock.h>

#include <filesystem>
#include <functional>
#include <tuple>
#include <utility>
#include <variant>

#include "core/config_parser.h"
#include "core/global.h"
#include "diagnostics/nn/base64.h"
#include "diagnostics/nn/tiny_model_case.h"
#include "diagnostics/nn/tiny_model_check.h"
#include "support/captured_log.h"
#include "support/errors.h"
#include "support/files.h"
#include "support/seeded_model.h"
#include "support/test_evaluator.h"

namespace {

using testing::HasSubstr;

const std::string INVALID_VALUES = "Tiny neural net test got invalid values - is the GPU working?";

// Reads the file anew on each call, so a caller may alter its copy freely.
ModelDesc tinyModel() {
  return ModelDesc::loadModelFile(sourcePath("models/tiny.bin.gz"), "");
}

void negate(std::vector<float>& weights) {
  for (float& weight : weights) weight = -weight;
}

// YWJj decodes to abc and ZA== to d, with the line break and blank between them skipped; the YWJj
// after the padding is ignored.
TEST(Base64, SkipsBlanksStopsAtPaddingAndRefusesLeftoverBits) {
  EXPECT_EQ(decodeBase64("YWJj\r\n ZA==YWJj"), "abcd");
  // The expected bytes include a zero, so the length 3 is given; without it the string would end
  // after two bytes.
  EXPECT_EQ(decodeBase64("+/8A"), std::string("\xfb\xff\0", 3));
  // Five characters carry 30 bits: 24 make three bytes, and the 6 left over cannot make a fourth.
  EXPECT_EQ(errorOf([] { decodeBase64("YWJjZ"); }), "decodeBase64 got leftover bits");
}

TEST(TinyModel, TheBuiltInOneIsTheFileOfTheRepository) {
  // Compared inside EXPECT_TRUE so that a mismatch doesn't print both binary strings.
  EXPECT_TRUE(builtInTinyModel() == Global::readFile(sourcePath("models/tiny.bin.gz")));
}

// A network that replaces this one keeps its shape: only the weights, and with them the expected values, may change.
TEST(TinyModel, TheOneOfTheRepositoryHasTheShapeThatTheCheckIsFor) {
  const ModelDesc model = tinyModel();
  EXPECT_EQ(std::tuple(model.version, model.numInputChannels, model.numInputGlobalChannels), std::tuple(9, 22, 19));
  const TrunkDesc& trunk = model.trunk;
  EXPECT_EQ(std::tuple(trunk.trunkNumChannels, trunk.midNumChannels, trunk.regularNumChannels, trunk.dilatedNumChannels,
                       trunk.gpoolNumChannels),
            std::tuple(16, 16, 8, 8, 8));
  // The number of blocks is settled before they are indexed, and get_if gives null for a block of
  // another kind, so the pointers are tested before the tables below use them.
  ASSERT_EQ(trunk.blocks.size(), 2U);
  const auto* ordinary = std::get_if<ResidualBlockDesc>(&trunk.blocks[0]);
  const auto* pooling = std::get_if<GlobalPoolingResidualBlockDesc>(&trunk.blocks[1]);
  ASSERT_TRUE(ordinary != nullptr && pooling != nullptr);
  const PolicyHeadDesc& policy = model.policyHead;
  const ValueHeadDesc& value = model.valueHead;

  // Each shape is kernel size, input channels, output channels. The first one takes the 22 input
  // channels with a 5x5 kernel to the 16 channels of the trunk.
  const std::pair<const ConvLayerDesc*, std::tuple<int, int, int>> convolutions[] = {
      {&trunk.initialConv, {5, 22, 16}},   {&ordinary->regularConv, {3, 16, 16}}, {&ordinary->finalConv, {3, 16, 16}},
      {&pooling->regularConv, {3, 16, 8}}, {&pooling->gpoolConv, {3, 16, 8}},     {&pooling->finalConv, {3, 8, 16}},
      {&policy.p1Conv, {1, 16, 8}},        {&policy.g1Conv, {1, 16, 8}},          {&policy.p2Conv, {1, 8, 1}},
      {&value.v1Conv, {1, 16, 8}},         {&value.vOwnershipConv, {1, 8, 1}},
  };
  for (const auto& [conv, shape] : convolutions) {
    EXPECT_EQ(std::tuple(conv->convXSize, conv->inChannels, conv->outChannels), shape) << conv->name;
    EXPECT_EQ(conv->convYSize, conv->convXSize) << conv->name;
  }
  // Input and output channels. The 24 inputs after a pooling are three times the 8 channels of the
  // convolution before it, and the 12 outputs of v2Mul are the inputs of v3Mul and sv3Mul.
  const std::pair<const MatMulLayerDesc*, std::pair<int, int>> matrices[] = {
      {&trunk.initialMatMul, {19, 16}},  {&pooling->gpoolToBiasMul, {24, 8}},
      {&policy.gpoolToBiasMul, {24, 8}}, {&policy.gpoolToPassMul, {24, 1}},
      {&value.v2Mul, {24, 12}},          {&value.v3Mul, {12, 3}},
      {&value.sv3Mul, {12, 6}},
  };
  for (const auto& [mul, shape] : matrices) EXPECT_EQ(std::pair(mul->inChannels, mul->outChannels), shape) << mul->name;
  // Each bias has as many channels as the multiplication before it has outputs.
  EXPECT_EQ(std::tuple(value.v2Bias.numChannels, value.v3Bias.numChannels, value.sv3Bias.numChannels),
            std::tuple(12, 3, 6));

  // Only the middle ones of the blocks have a scale.
  const std::pair<const BatchNormLayerDesc*, std::pair<int, bool>> norms[] = {
      {&ordinary->preBN, {16, false}}, {&ordinary->midBN, {16, true}}, {&pooling->preBN, {16, false}},
      {&pooling->gpoolBN, {8, false}}, {&pooling->midBN, {8, true}},   {&trunk.trunkTipBN, {16, false}},
      {&policy.g1BN, {8, false}},      {&policy.p1BN, {8, false}},     {&value.v1BN, {8, false}},
  };
  for (const auto& [norm, shape] : norms) {
    EXPECT_EQ(std::pair(norm->numChannels, norm->hasScale), shape) << norm->name;
    EXPECT_TRUE(norm->hasBias) << norm->name;
    EXPECT_EQ(norm->epsilon, 1e-20f) << norm->name;
  }
}

TEST(TinyModel, AChangeToAnyHeadFailsTheCheckAndLeavesNoFile) {
  // Each of these changes the last layer of one output, in a way that shows however the network was trained.
  const bool whiteIsAhead = TinyModelCase::EXPECTED_VALUES.front() > 0.5;
  const std::function<void(ModelDesc&)> changes[] = {
      [](ModelDesc& model) { negate(model.policyHead.p2Conv.weights); },
      [](ModelDesc& model) { negate(model.valueHead.vOwnershipConv.weights); },
      [&](ModelDesc& model) { model.valueHead.v3Bias.weights[whiteIsAhead ? 0 : 1] += 10.0f; },
      [](ModelDesc& model) { model.valueHead.sv3Bias.weights.back() += 3.0f; },
  };
  const TempDir dir;
  // Takes the model through the same bytes a file would hold, so a change made in memory reaches
  // the network that is run.
  const auto errorWith = [&](const ModelDesc& model) {
    CapturedLog logger;
    const std::string bytes = SeededModel::gzip(SeededModel::serialize(model, FloatEncoding::BINARY));
    return errorOf([&] { runTinyModelTest(dir.path(), logger, makeTinyModelConfig(), bytes); });
  };
  // The unchanged model has to pass first. This shows that writing and compressing it again causes
  // no failure, so the failures below come from the changes.
  EXPECT_EQ(errorWith(tinyModel()), "(nothing was thrown)");

  for (const auto& change : changes) {
    // A fresh model for each change, so that changes don't add up and each head is shown to be
    // checked by itself.
    ModelDesc model = tinyModel();
    change(model);
    testing::internal::CaptureStdout();
    // The pointer difference is the index of the change, printed to tell which one went unnoticed.
    EXPECT_EQ(errorWith(model), INVALID_VALUES) << &change - changes;
    EXPECT_THAT(testing::internal::GetCapturedStdout(), HasSubstr("\nPolicy\n"));
    // The directory must be empty even though the test left by an exception.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  }
}

TEST(TinyModel, TheFailureOfAWorkerIsPrintedAndReachesTheCaller) {
  // The seeded model is not the one whose values are expected, so the check in the workers fails.
  // The exception has to travel from the worker to the calling thread and keep its message.
  const auto evaluator = TestEvaluator::withModel(SeededModel::make());
  testing::internal::CaptureStdout();
  EXPECT_EQ(errorOf([&] { TinyModelChecker(*evaluator).checkFromWorkers(); }), INVALID_VALUES);
  EXPECT_THAT(testing::internal::GetCapturedStdout(), HasSubstr("Tiny model test exception: " + INVALID_VALUES + "\n"));
}

}  // namespace
