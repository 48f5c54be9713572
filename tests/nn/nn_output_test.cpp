/*
 * Tests what happens to network results after evaluation: addressing policy entries, averaging
 * several outputs, printing, undoing board symmetries and caching. The output tests use a board
 * smaller than the network grid, so that a mix-up between the two shows. The symmetry test sends a
 * square through the input transformation and back through the output one, and the cache test
 * fills a table exactly before forcing a collision.
 */
#include "nn/nn_output.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <numeric>
#include <sstream>

#include "nn/nn_cache.h"
#include "nn/symmetry.h"
#include "support/errors.h"

namespace {

using testing::ElementsAre;

// The 2x1 board has three moves, two points and the pass, so policy takes three values in that
// order. Without ownership the map stays unset, which the averaging treats differently from a map
// of zeros.
std::shared_ptr<NNOutput> outputWith(float lead, const std::vector<float>& policy,
                                     const std::vector<float>& ownership = {}) {
  const BoardOnGrid shape{.xSize = 2, .ySize = 1, .nnXLen = 4, .nnYLen = 3};
  auto output = std::make_shared<NNOutput>(shape);
  output->whiteLead = lead;
  std::ranges::copy(policy, output->policyProbs.values().begin());
  if (!ownership.empty()) std::ranges::copy(ownership, output->whiteOwnerMap.emplace(shape).values().begin());
  return output;
}

TEST(NNOutput, PositionsLocationsAndIndexesNameTheSameMoves) {
  for (const BoardOnGrid& shape : {BoardOnGrid{3, 2, 3, 2}, BoardOnGrid{3, 2, 3, 5}, BoardOnGrid{3, 2, 7, 4}}) {
    NNPolicy policy(shape);
    std::iota(policy.values().begin(), policy.values().end(), 0.0f);
    int index = 0;
    for (int pos = 0; pos < NNPos::MAX_NN_POLICY_SIZE; pos++) {
      const Loc loc = NNPos::nnPosToLocation(pos, shape.xSize, shape.ySize, shape.nnXLen, shape.nnYLen);
      // The index counts only places that are moves on this board, while pos runs over the largest
      // grid. Off the board the policy reads -1 and the index must not advance. It ends at 7, six
      // points plus the pass, whatever the grid.
      ASSERT_EQ(policy[pos], loc == Board::NULL_LOC ? -1 : index);
      ASSERT_EQ(policy.atLoc(loc), policy[pos]);
      if (loc == Board::NULL_LOC) continue;
      EXPECT_EQ(NNPos::locationToNNPos(loc, shape.xSize, shape.nnXLen, shape.nnYLen), pos);
      EXPECT_EQ(policy.moveAtIndex(index++), loc);
    }
    EXPECT_EQ(index, 7);
  }
}

TEST(NNOutput, AveragesOwnershipOverThoseThatHaveItAndPolicyOnlyIfLegalityAgrees) {
  const auto first = outputWith(1.0f, {0.25f, -1.0f, 0.75f});
  // Only the second output has ownership, so its values come through undivided. The -1 of the
  // illegal move stays -1, as both outputs agree on it.
  const NNOutput agreed(std::vector{first, outputWith(4.0f, {0.75f, -1.0f, 0.25f}, {0.5f, -0.25f})});
  EXPECT_EQ(agreed.whiteLead, 2.5f);
  EXPECT_THAT(agreed.policyProbs.values(), ElementsAre(0.5f, -1.0f, 0.5f));
  EXPECT_THAT(agreed.whiteOwnerMap.value().values(), ElementsAre(0.5f, -0.25f));

  // The second output allows a move that the first marks illegal, so the first policy is kept
  // whole, yet the lead is still averaged: (1 + 2) / 2 = 1.5.
  const NNOutput disagreed(std::vector{first, outputWith(2.0f, {0.5f, 0.25f, 0.25f})});
  EXPECT_EQ(disagreed.whiteLead, 1.5f);
  EXPECT_EQ(disagreed.policyProbs, first->policyProbs);
  EXPECT_FALSE(disagreed.whiteOwnerMap);
}

TEST(NNOutput, PrintsTheBoardAndNotTheGrid) {
  const auto output = outputWith(-2.26f, {0.0004f, -1.0f, 0.9996f}, {0.9996f, -0.25f});
  output->whiteWinProb = 0.12345f;
  std::ostringstream out;
  output->debugPrint(out, Board(2, 1));
  // Policy and ownership are printed in thousandths, rounded: 0.0004 becomes 0 and 0.9996 becomes
  // 1000. The illegal point prints as a dash, and the pass is not printed.
  EXPECT_EQ(out.str(),
            "Win 12.35c\nLoss 0.00c\nNoResult 0.00c\nScoreMean 0.0\nScoreMeanSq 0.0\nLead -2.3\nVarTimeLeft 0.0\n"
            "STWinlossError 0.0\nSTScoreError 0.0\nPolicy\n   0    - \n 1000  -250 \n\n");
}

TEST(Symmetry, MirrorsComeBeforeTheTranspositionAndOutputsUndoInputs) {
  const std::vector<float> square = {1, 2, 3, 4};
  // Bit 1 swaps the rows, bit 2 the columns and bit 4 transposes last. For symmetry 5, 1 2 / 3 4
  // becomes 3 4 / 1 2 and then 3 1 / 4 2. Transposing first would give 2 4 / 1 3, the image of
  // symmetry 6.
  const std::vector<float> images[] = {{1, 2, 3, 4}, {3, 4, 1, 2}, {2, 1, 4, 3}, {4, 3, 2, 1},
                                       {1, 3, 2, 4}, {3, 1, 4, 2}, {2, 4, 1, 3}, {4, 2, 3, 1}};
  for (int symmetry = 0; symmetry < 8; symmetry++) {
    std::vector<float> image(4);
    std::vector<float> restored(4);
    SymmetryHelpers::copyInputsWithSymmetry(square.data(), image.data(), 1, 2, 2, 1, false, symmetry);
    SymmetryHelpers::copyOutputsWithSymmetry(image.data(), restored.data(), 1, 2, 2, symmetry);
    EXPECT_EQ(image, images[symmetry]) << symmetry;
    EXPECT_EQ(restored, square) << symmetry;
  }
}

TEST(NNCacheTable, TheLatestResultOwnsItsSlot) {
  const auto resultFor = [](Hash128 hash) {
    auto output = std::make_shared<NNOutput>();
    output->nnHash = hash;
    return output;
  };
  for (int power : {0, 3, 10}) {
    NNCacheTable cache(power, 2);
    const uint64_t size = uint64_t{1} << power;
    for (uint64_t slot = 0; slot < size; slot++) cache.store(resultFor({slot, 1}));
    for (uint64_t slot = 0; slot < size; slot++) ASSERT_NE(cache.lookup({slot, 1}), nullptr);
    // Same slot as {0, 1} but another second half: the whole hash must match, not just the slot.
    EXPECT_EQ(cache.lookup({0, 2}), nullptr);

    // The table has `size` slots, so a first half equal to size wraps round to slot 0 and replaces
    // {0, 1}.
    const auto rival = resultFor({size, 1});
    cache.store(rival);
    EXPECT_EQ(cache.lookup({size, 1}), rival);
    EXPECT_EQ(cache.lookup({0, 1}), nullptr);
    cache.clear();
    // A count of one shows that clear has let go of the cache's reference and only `rival` still
    // holds the result.
    EXPECT_EQ(rival.use_count(), 1);
    EXPECT_EQ(cache.lookup({size - 1, 1}), nullptr);
  }
  EXPECT_EQ(errorOf([] { NNCacheTable(64, 0); }), "NNCacheTable: Invalid sizePowerOfTwo: 64");
  EXPECT_EQ(errorOf([] { NNCacheTable(4, -1); }), "NNCacheTable: Invalid mutexPoolSizePowerOfTwo: -1");
}

}  // namespace
