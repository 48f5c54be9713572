#include <gmock/gmock.h>

#include <filesystem>
#include <functional>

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

ModelDesc tinyModel() {
  return ModelDesc::loadModelFile(sourcePath("models/tiny.bin.gz"), "");
}

void negate(std::vector<float>& weights) {
  for (float& weight : weights) weight = -weight;
}

TEST(Base64, SkipsBlanksStopsAtPaddingAndRefusesLeftoverBits) {
  EXPECT_EQ(decodeBase64("YWJj\r\n ZA==YWJj"), "abcd");
  EXPECT_EQ(decodeBase64("+/8A"), std::string("\xfb\xff\0", 3));
  EXPECT_EQ(errorOf([] { decodeBase64("YWJjZ"); }), "decodeBase64 got leftover bits");
}

TEST(TinyModel, TheBuiltInOneIsTheFileOfTheRepository) {
  EXPECT_TRUE(builtInTinyModel() == Global::readFile(sourcePath("models/tiny.bin.gz")));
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
  const auto errorWith = [&](const ModelDesc& model) {
    CapturedLog logger;
    const std::string bytes = SeededModel::gzip(SeededModel::serialize(model, FloatEncoding::BINARY));
    return errorOf([&] { runTinyModelTest(dir.path(), logger, makeTinyModelConfig(), bytes); });
  };
  EXPECT_EQ(errorWith(tinyModel()), "(nothing was thrown)");

  for (const auto& change : changes) {
    ModelDesc model = tinyModel();
    change(model);
    testing::internal::CaptureStdout();
    EXPECT_EQ(errorWith(model), INVALID_VALUES) << &change - changes;
    EXPECT_THAT(testing::internal::GetCapturedStdout(), HasSubstr("\nPolicy\n"));
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  }
}

TEST(TinyModel, TheFailureOfAWorkerIsPrintedAndReachesTheCaller) {
  const auto evaluator = TestEvaluator::withModel(SeededModel::make());
  testing::internal::CaptureStdout();
  EXPECT_EQ(errorOf([&] { TinyModelChecker(*evaluator).checkFromWorkers(); }), INVALID_VALUES);
  EXPECT_THAT(testing::internal::GetCapturedStdout(), HasSubstr("Tiny model test exception: " + INVALID_VALUES + "\n"));
}

}  // namespace
