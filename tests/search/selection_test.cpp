#include "search/selection.h"

#include <gtest/gtest.h>

namespace {

// The move choice takes weight from a move by solving the selection formula for it: the two must agree.
class SelectionFormula : public testing::Test {
 protected:
  const SearchNode parent{P_BLACK, Board::NULL_LOC, nullptr, 0};
  const NNOutput parentOutput{};
  const SelectionContext context{.parent = parent,
                                 .parentOutput = parentOutput,
                                 .selfFpuValue = 0.0,
                                 .parentWeightPerVisit = 1.0,
                                 .totalChildWeight = 400.0,
                                 .maxChildWeight = 200.0,
                                 .explorationCoeff = 1.1,
                                 .sqrtTotalChildWeight = 20.0};
};

TEST_F(SelectionFormula, WeightAtSelectionValueUndoesTheFormula) {
  struct Case {
    double prior, weight, selfUtility;
  };
  for (const auto [prior, weight, selfUtility] : {Case{0.3, 10.0, 0.2}, Case{0.01, 1000.0, -0.5}, Case{0.9, 0.0, 0.0},
                                                  Case{0.05, 3.5, 0.95}, Case{1e-4, 0.25, -1.2}}) {
    SCOPED_TRACE(testing::Message() << "prior " << prior << ", weight " << weight << ", utility " << selfUtility);
    const double value = context.getExploreSelectionValue(prior, weight, selfUtility);
    EXPECT_NEAR(context.getWeightAtSelectionValue(prior, selfUtility, value, 1e6), weight, 1e-9 * (1.0 + weight));
  }
}

TEST_F(SelectionFormula, WeightAtSelectionValueStaysWithinNoneAndTheMovesOwn) {
  const double prior = 0.2;
  const double selfUtility = 0.1;
  const double ownWeight = 50.0;
  const double valueWithoutWeight = context.getExploreSelectionValue(prior, 0.0, selfUtility);
  const double valueAtOwnWeight = context.getExploreSelectionValue(prior, ownWeight, selfUtility);

  // Above what the move is worth unvisited, no weight brings it down there.
  EXPECT_EQ(context.getWeightAtSelectionValue(prior, selfUtility, valueWithoutWeight + 0.5, ownWeight), 0.0);
  // Below what it is worth at its own weight, it keeps that weight.
  EXPECT_EQ(context.getWeightAtSelectionValue(prior, selfUtility, valueAtOwnWeight - 1e-3, ownWeight), ownWeight);
  // At or below its utility alone, no weight would do.
  EXPECT_EQ(context.getWeightAtSelectionValue(prior, selfUtility, selfUtility, ownWeight), ownWeight);
  EXPECT_EQ(context.getWeightAtSelectionValue(prior, selfUtility, selfUtility - 0.3, ownWeight), ownWeight);
}

}  // namespace
