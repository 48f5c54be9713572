#include "diagnostics/common/printing.h"

#include <gtest/gtest.h>

namespace {

// The ownership checks print in percent for White, and let W and B stand for what is all but certain.
TEST(OwnershipPercents, ShowWAndBFromNinetyNineOnAndSignedNumbersBelow) {
  const Board board(4, 2);
  const std::vector<double> ownership = {0.994, -0.99, 0.98, -0.98, 0.5, -0.03, 0.0, -0.004};
  testing::internal::CaptureStdout();
  printOwnershipPercents(board, ownership);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "    W    B  +98  -98\n"
            "  +50   -3   +0   +0\n"
            "\n");
}

}  // namespace
