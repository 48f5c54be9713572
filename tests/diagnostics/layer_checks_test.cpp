#include "diagnostics/nn/layer_checks.h"

#include <gmock/gmock.h>

#include <cmath>

namespace {

using testing::EndsWith;
using testing::HasSubstr;

// A wrong expectation in one case is reported, and the cases after it still run.
TEST(LayerChecks, AFailedCaseIsReportedAndTheRestStillRun) {
  std::vector<LayerCase> cases = makeLayerCases();
  ASSERT_EQ(cases.size(), 7u);
  ASSERT_EQ(cases[1].name, "3x3 convolution");
  cases[1].expected[13] += 1.0f;         // batch 0, output 1, row 0, column 1
  cases[3].expected[0] = std::nanf("");  // the first batch norm

  testing::internal::CaptureStdout();
  EXPECT_FALSE(runNNLayerTests(cases));
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_THAT(printed, HasSubstr("\n3x3 convolution useNHWC 1 useFP16 0\nTest failed at n c y x = 0 0 1 1\n"));
  EXPECT_THAT(printed, HasSubstr("==========\nExpected\n==========\n"));
  EXPECT_THAT(printed, HasSubstr("\nBatch norm useNHWC 1 useFP16 0\nTest failed at n c y x = 0 0 0 0\n"));
  EXPECT_THAT(printed, EndsWith("-------\nTested 7 configurations\nDone\n"));
}

}  // namespace
