/*
 * Checks that the helpers of the self-checks accept harmless differences and end the process with
 * code 1 on real ones. Blanks around lines and blank lines around the text don't count, but inner
 * ones do.
 */
#include "diagnostics/common/test_common.h"

#include <gmock/gmock.h>

#include <cmath>

namespace {

using testing::ExitedWithCode;

// Every self-check relies on these being able to fail.
TEST(TestCommon, FailsOnARealDifferenceOnly) {
  TestCommon::expect("same", "a b\n\nc", "\n  a b \n\nc\n\n");
  TestCommon::testApproxEqual(1e-20, 0, 1e-14, "", "", "", 0);
  for (const char* actual : {"a  b\nc", "a b\n\nc", "a b", "a b\nc\nd"}) {
    EXPECT_EXIT(TestCommon::expect("different", actual, "a b\nc"), ExitedWithCode(1), "");
  }
  for (double x : {1e6 + 1, std::nan(""), HUGE_VAL}) {
    // A failure ends the process, so EXPECT_EXIT runs it in a child. NaN needs its own case, as
    // comparisons with it are false.
    EXPECT_EXIT(TestCommon::testApproxEqual(x, 1e6, 1e-7, "", "", "", 0), ExitedWithCode(1), "");
  }
  EXPECT_EXIT(testAssert(1 + 1 == 3), ExitedWithCode(1), "");
}

}  // namespace
