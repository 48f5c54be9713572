/*
 * Runs small seeded networks through the CPU backend and compares the outputs with a reference
 * computed in doubles, or bit for bit with another run. Inputs come from makeRows, run sends them
 * through a new context and handle, and the outputs come back in the same rows. Tests that care
 * about packed weights or reused buffers keep one context or handle over several calls instead.
 * The last tests cover refused settings and the log.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>
#include <string>
#include <utility>

#include "core/logger.h"
#include "core/thread_group.h"
#include "nn/backend/blocks.h"
#include "nn/backend/nn_backend.h"
#include "support/errors.h"
#include "support/network_row.h"
#include "support/reference_network.h"
#include "support/seeded_model.h"
#include "support/tested_kernels.h"

namespace {

using Sizes = std::vector<std::pair<int, int>>;

// The generator starts from the same seed on each call, so equal models and sizes give equal
// inputs and separate runs can be compared. It runs on from row to row, so a row's input also
// depends on the rows before it.
std::vector<NetworkRow> makeRows(const ModelDesc& model, const Sizes& sizes) {
  Rand rand("rows");
  std::vector<NetworkRow> rows;
  for (const auto& [xSize, ySize] : sizes) rows.emplace_back(model, xSize, ySize, rand);
  return rows;
}

// The rows come by value, so the caller's inputs stay as they were. The views point into this
// local copy, which receives the outputs and is returned.
std::vector<NetworkRow> run(const ModelDesc& model, std::vector<NetworkRow> rows, const Kernels& kernels) {
  const ComputeContext context({model}, {.kernels = &kernels});
  ComputeHandle(context).getOutput(viewsOf(rows));
  return rows;
}

void expectClose(const std::vector<float>& actual, const std::vector<double>& expected, const std::string& what) {
  // The sizes must match before the loop indexes expected. A failed ASSERT leaves this helper but
  // not the test, so the caller still checks its other outputs.
  ASSERT_EQ(actual.size(), expected.size()) << what;
  for (size_t i = 0; i < actual.size(); i++) {
    // The tolerance is absolute up to a magnitude of 1 and relative above it: an expected 50 may
    // be off by 0.005.
    ASSERT_NEAR(actual[i], expected[i], 1e-4 * std::max(1.0, std::abs(expected[i]))) << what << " " << i;
  }
}

// Runs the boards as one batch, and expects the bits of the 256-bit kernels from any others.
void expectAgreesWithReference(const Kernels& kernels, const ModelDesc& model, const Sizes& sizes) {
  // Kept apart from the outputs, because the same inputs may go through the 256-bit kernels below.
  const std::vector<NetworkRow> inputs = makeRows(model, sizes);
  const std::vector<NetworkRow> rows = run(model, inputs, kernels);
  for (const NetworkRow& row : rows) {
    SCOPED_TRACE(testing::Message() << row.xSize << "x" << row.ySize);
    const auto expected = ReferenceNetwork::forward(model, row.xSize, row.ySize, row.spatialInput, row.globalInput);
    expectClose(row.policy, expected.policy, "policy");
    expectClose(row.value, expected.value, "value");
    expectClose(row.scoreValues, expected.scoreValues, "score value");
    expectClose(row.ownership, expected.ownership, "ownership");
  }
  if (&kernels != &KERNELS_256) {
    EXPECT_TRUE(run(model, inputs, KERNELS_256) == rows) << "the vector widths disagree";
  }
}

// Every output, NaNs included.
std::vector<uint32_t> bitsOf(const std::vector<NetworkRow>& rows) {
  // Comparing floats directly would call two equal NaNs different, and 0.0 and -0.0 the same.
  std::vector<uint32_t> bits;
  for (const NetworkRow& row : rows) {
    for (const std::vector<float>* outputs : {&row.policy, &row.value, &row.scoreValues, &row.ownership}) {
      for (const float output : *outputs) bits.push_back(std::bit_cast<uint32_t>(output));
    }
  }
  return bits;
}

// Gives a convolution a new shape. The weights must be redrawn with it, since their number is the
// product of both sizes and both channel counts.
void setKernelSize(ConvLayerDesc& conv, int ySize, int xSize, Rand& rand) {
  conv.convYSize = ySize;
  conv.convXSize = xSize;
  // A uniform value in [-b, b] has variance b * b / 3, so this bound gives each weight a variance
  // of one over the number of inputs, and the sums neither grow nor fade with the kernel's size.
  // For 3x3 and 24 channels that is sqrt(3 / 216), about 0.118.
  const double bound = std::sqrt(3.0 / (ySize * xSize * conv.inChannels));
  conv.weights.resize(static_cast<size_t>(ySize) * xSize * conv.inChannels * conv.outChannels);
  for (float& weight : conv.weights) weight = static_cast<float>(rand.nextDouble(-bound, bound));
}

// The tests of the arithmetic, once for each set of kernels: with the emulated ones, the 512-bit paths run on any
// processor.
class Backend : public testing::TestWithParam<TestedKernels> {
 protected:
  static const Kernels& kernels() { return *GetParam().kernels; }
};

INSTANTIATE_TEST_SUITE_P(Kernels, Backend, testing::ValuesIn(testedKernels()), testing::PrintToStringParamName());

TEST_P(Backend, AgreesWithTheReferenceForEveryVersion) {
  for (int version = 3; version <= 10; version++) {
    SCOPED_TRACE(version);
    // Neither board is square, so swapped axes would show.
    expectAgreesWithReference(kernels(), SeededModel::make({.version = version}), {{7, 5}, {2, 3}});
  }
}

TEST_P(Backend, AgreesWithTheReferenceOnAnyBoardInAMixedBatch) {
  expectAgreesWithReference(kernels(), SeededModel::make(),
                            {{19, 19}, {1, 1}, {2, 100}, {4, 4}, {37, 13}, {5, 1}, {8, 6}});
}

// These boards take fewer products on the smaller tiles of a 3x3 convolution, alone or beside boards that do not.
TEST_P(Backend, AgreesWithTheReferenceOnBoardsForTheSmallerTiles) {
  const ModelDesc model = SeededModel::make();
  expectAgreesWithReference(kernels(), model, {{9, 9}, {6, 6}, {3, 3}});
  // Large and small boards alternate, so rows with different tilings are neighbours within one
  // batch.
  expectAgreesWithReference(kernels(), model, {{19, 19}, {9, 9}, {3, 3}, {19, 19}, {6, 6}});
}

// Each board packs the weights of its tiling on first use, and the second tiling of a layer changes nothing.
TEST_P(Backend, AgreesWithTheReferenceWhenASmallBoardFollowsALargeOne) {
  const ModelDesc model = SeededModel::make();
  const ComputeContext context({model}, {.kernels = &kernels()});
  ComputeHandle handle(context);
  std::vector<NetworkRow> rows = makeRows(model, {{19, 19}, {9, 9}});
  for (NetworkRow& row : rows) {
    SCOPED_TRACE(testing::Message() << row.xSize << "x" << row.ySize);
    // One row per call, so the 19x19 board has been through the layers before the 9x9 one arrives.
    handle.getOutput(std::vector{row.view()});
    const auto expected = ReferenceNetwork::forward(model, row.xSize, row.ySize, row.spatialInput, row.globalInput);
    expectClose(row.policy, expected.policy, "policy");
    expectClose(row.value, expected.value, "value");
  }
  // A fresh context that gets both boards in one batch must give the same values exactly, not just
  // within the tolerance.
  EXPECT_TRUE(run(model, makeRows(model, {{19, 19}, {9, 9}}), kernels()) == rows);
}

TEST_P(Backend, ALayerPacksTheWeightsOfATilingWhenARowFirstNeedsThem) {
  Rand rand("kernels");
  ConvLayerDesc desc{.name = "conv", .inChannels = 24, .outChannels = 40};
  setKernelSize(desc, 3, 3, rand);
  // The buffers are new on each call but the layer is shared, so packedBytes is a running total
  // over the calls so far. The layout needs its row before the trunk is shaped by it. No input is
  // filled in, because only the size of the packed weights is read.
  const auto packedAfter = [&](const ConvLayer& layer, int side) {
    ComputeBuffers buffers(kernels());
    buffers.layout.addRow(side, side);
    buffers.trunk.reshape(buffers.layout, desc.inChannels);
    layer.apply(buffers, buffers.trunk, buffers.mid);
    return layer.packedBytes();
  };

  // 19x19 and 17x17 boards take the 7x7 tiles, 13x13 the 6x6 ones and 9x9 the 5x5 ones.
  const ConvLayer layer(desc, kernels());
  // Construction alone packs nothing.
  EXPECT_EQ(layer.packedBytes(), 0u);
  const size_t largest = packedAfter(layer, 19);
  EXPECT_GT(largest, 0u);
  // The same tiling as before, so the total must not move.
  EXPECT_EQ(packedAfter(layer, 17), largest);
  const size_t large = packedAfter(layer, 13) - largest;
  EXPECT_GT(large, 0u);
  EXPECT_LT(large, largest);
  // Both earlier tilings are subtracted, since the total still includes them.
  const size_t small = packedAfter(layer, 9) - largest - large;
  EXPECT_GT(small, 0u);
  EXPECT_LT(small, large);
  // Going back to the first size finds its weights still packed.
  EXPECT_EQ(packedAfter(layer, 19), largest + large + small);
}

// Every thread's first batch needs both tilings of every 3x3 layer, so they race to pack them.
TEST_P(Backend, ThreadsThatFirstNeedATilingTogetherGetTheSameBits) {
  const ModelDesc model = SeededModel::make({.numChannels = 34});
  const Sizes sizes = {{9, 9}, {19, 19}, {6, 6}};
  // Uses a context of its own, so the shared one below starts with nothing packed.
  const std::vector<NetworkRow> expected = run(model, makeRows(model, sizes), kernels());
  const ComputeContext context({model}, {.kernels = &kernels()});
  constexpr int NUM_THREADS = 6;
  // The results exist before any thread starts, and each thread writes to its own element.
  std::vector<std::vector<NetworkRow>> results(NUM_THREADS, makeRows(model, sizes));
  {
    ThreadGroup threads;
    for (std::vector<NetworkRow>& rows : results) {
      // The threads share the context, with the weights in it, but each makes its own handle.
      threads.spawn([&] { ComputeHandle(context).getOutput(viewsOf(rows)); });
    }
    // The results may be read only after this.
    threads.join();
  }
  for (const std::vector<NetworkRow>& rows : results) EXPECT_TRUE(rows == expected);
}

// Whole and partial vectors, odd and even numbers of them, and weights too large to stay in the cache.
TEST_P(Backend, AgreesWithTheReferenceForAnyNumberOfChannels) {
  // A 512-bit vector holds 16 floats and a 256-bit one 8: 15, 16 and 17 lie around a whole vector,
  // 40 is five of the narrow ones but two and a half of the wide, and 83 leaves 3 over in both.
  for (const int channels : {2, 15, 16, 17, 40, 83}) {
    SCOPED_TRACE(channels);
    const ModelDesc model = SeededModel::make({.numChannels = channels, .numHeadChannels = channels / 2});
    expectAgreesWithReference(kernels(), model, {{6, 5}, {3, 9}});
  }
}

TEST_P(Backend, AgreesWithTheReferenceForAnyKernelSizeInAnyLayer) {
  const Sizes kernelSizes = {{1, 1}, {3, 3}, {5, 5}, {1, 3}, {5, 3}, {7, 7}, {3, 1}};
  Rand rand("kernels");
  // Each shift moves every layer on to the next kernel size, so after seven rounds each of the
  // eleven layers has had each of the seven sizes. With shift 0, initialConv gets 1x1, and g1Conv,
  // the eighth layer, wraps around to 1x1 again.
  for (size_t shift = 0; shift < kernelSizes.size(); shift++) {
    SCOPED_TRACE(shift);
    ModelDesc model = SeededModel::make({.numChannels = shift % 2 == 0 ? 6 : 18});
    // Relies on the order of the blocks in the seeded model: std::get throws if block 0 or block 1
    // is of another kind.
    auto& ordinary = std::get<ResidualBlockDesc>(model.trunk.blocks[0]);
    auto& pooling = std::get<GlobalPoolingResidualBlockDesc>(model.trunk.blocks[1]);
    size_t next = shift;
    for (ConvLayerDesc* conv :
         {&model.trunk.initialConv, &ordinary.regularConv, &ordinary.finalConv, &pooling.regularConv,
          &pooling.gpoolConv, &pooling.finalConv, &model.policyHead.p1Conv, &model.policyHead.g1Conv,
          &model.policyHead.p2Conv, &model.valueHead.v1Conv, &model.valueHead.vOwnershipConv}) {
      // These pairs give the height first, unlike the board sizes, which give the width first.
      const auto [ySize, xSize] = kernelSizes[next++ % kernelSizes.size()];
      setKernelSize(*conv, ySize, xSize, rand);
    }
    // On the 2x3 board the larger kernels reach past opposite edges at once.
    expectAgreesWithReference(kernels(), model, {{2, 3}, {17, 13}});
  }
}

// One kernel that covered both would take tens of gigabytes.
TEST_P(Backend, LongKernelsAtRightAnglesCostOnlyTheirOwnWeights) {
  Rand rand("kernels");
  ModelDesc model = SeededModel::make({.numChannels = 2, .numHeadChannels = 1});
  // The two kernels hold 4001 weights each per pair of channels, where a 4001x4001 one would hold
  // 16,008,001.
  setKernelSize(model.policyHead.p1Conv, 1, 4001, rand);
  setKernelSize(model.policyHead.g1Conv, 4001, 1, rand);
  expectAgreesWithReference(kernels(), model, {{9, 9}});
}

// Every count of tiles and points cuts the products differently.
TEST_P(Backend, ARowGivesTheSameBitsInAnyBatchAndAfterAnyOther) {
  const ModelDesc model = SeededModel::make({.numChannels = 34});
  const ComputeContext context({model}, {.kernels = &kernels()});
  ComputeHandle handle(context);
  Sizes sizes;
  // Dividing the width by 4 and rounding up gives numTiles again, with the last tile sometimes
  // partly filled: 1 gives 3x2, 2 gives 6x1 and 15 gives 60x2.
  for (int numTiles = 1; numTiles <= 15; numTiles++) sizes.emplace_back(4 * numTiles - numTiles % 3, 1 + numTiles % 2);
  std::vector<NetworkRow> alone = makeRows(model, sizes);
  // Copied before any evaluation, so both sets start from identical inputs.
  std::vector<NetworkRow> together = alone;

  // Not even a neighbour that overflows leaves a trace.
  std::vector<NetworkRow> poisoned = makeRows(model, {{9, 9}});
  std::ranges::fill(poisoned[0].globalInput, std::numeric_limits<float>::infinity());
  std::vector<NNBatchRow> batch = viewsOf(together);
  // Placed between other rows, so that it has neighbours on both sides.
  batch.insert(batch.begin() + 3, poisoned[0].view());
  handle.getOutput(batch);
  // Confirms that the overflow really reached the outputs, without which the comparison would say
  // little about it.
  EXPECT_TRUE(std::isnan(poisoned[0].policy[0]));

  // The same handle goes on after the poisoned batch, so values left in its buffers would show
  // here.
  for (NetworkRow& row : alone) handle.getOutput(std::vector{row.view()});
  EXPECT_TRUE(alone == together);
}

TEST_P(Backend, OwnershipIsOptionalForEachRow) {
  const ModelDesc model = SeededModel::make();
  std::vector<NetworkRow> rows = makeRows(model, {{5, 5}, {6, 4}});
  std::vector<NetworkRow> expected = run(model, rows, kernels());
  // An empty ownership vector means that the row wants none. It must stay empty, and neither this
  // row's other outputs nor the other row's ownership may change.
  rows[0].ownership.clear();
  expected[0].ownership.clear();
  EXPECT_TRUE(run(model, rows, kernels()) == expected);
}

// Each lane of the emulated vectors goes through the instructions that it meets in a 512-bit one, and no lane meets
// another, so not even the rounding may differ.
TEST(Backend, TheEmulated512BitKernelsGiveTheBitsOfTheRealOnes) {
  if (NNBackend::widestVectorWidth() != VectorWidth::BITS_512) GTEST_SKIP() << "This processor has no 512-bit vectors";
  const Kernels& real = NNBackend::kernelsFor(VectorWidth::BITS_512);
  Rand rand("kernels");
  // 83 channels take the sparse convolution's blocks of four groups.
  for (const int channels : {5, 16, 17, 40, 83}) {
    SCOPED_TRACE(channels);
    // Every method of convolution, every tiling, and partial vectors of every length.
    ModelDesc model = SeededModel::make({.numChannels = channels, .numHeadChannels = channels / 2 + 1});
    setKernelSize(model.policyHead.g1Conv, 5, 5, rand);
    setKernelSize(model.valueHead.v1Conv, 1, 3, rand);
    std::vector<NetworkRow> inputs = makeRows(model, {{19, 19}, {13, 13}, {9, 9}, {1, 1}, {37, 13}, {4, 4}});
    // The NaNs of an overflow pass through the maxima as they do there.
    std::ranges::fill(inputs[3].globalInput, std::numeric_limits<float>::infinity());
    // Compared as bits because the fourth row, the 1x1 board, is made to overflow, and NaNs are
    // unequal to themselves.
    EXPECT_TRUE(bitsOf(run(model, inputs, KERNELS_512_EMULATED)) == bitsOf(run(model, inputs, real)));
  }
}

// The refusal must come from the constructor of the context, before any handle exists. Each case
// changes one thing in a fresh copy of a valid model, so no other refusal can get in first.
TEST(Backend, RefusesWhatItCannotRun) {
  const auto refusalOf = [](const ModelDesc& model, const ComputeOptions& options = {}) {
    return errorOf([&] { ComputeContext({model}, options); });
  };
  const ModelDesc model = SeededModel::make();
  EXPECT_EQ(refusalOf(model, {.useFP16Mode = EnabledSetting::True}), "Eigen backend: useFP16 = true not supported");
  EXPECT_EQ(refusalOf(model, {.useNHWCMode = EnabledSetting::False}), "Eigen backend: useNHWC = false not supported");

  const std::string dilation = "Eigen backend: Encountered convolution dilation factors other than 1, not supported";
  ModelDesc changed = model;
  changed.trunk.initialConv.dilationX = 2;
  EXPECT_EQ(refusalOf(changed), dilation);
  changed = model;
  changed.policyHead.g1Conv.dilationY = 2;
  EXPECT_EQ(refusalOf(changed), dilation);
  changed = model;
  changed.trunk.blocks.emplace_back(DilatedResidualBlockDesc{});
  EXPECT_EQ(refusalOf(changed), "Eigen backend: Dilated residual blocks are not supported right now");
}

TEST(Backend, AContextLogsItsVectorWidthOnce) {
  const std::pair<VectorWidth, std::string> expected[] = {
      {VectorWidth::BITS_256, ": Eigen (CPU) backend: kernels of 256-bit vectors (AVX2)\n"},
      {VectorWidth::BITS_512, ": Eigen (CPU) backend: kernels of 512-bit vectors (AVX-512)\n"},
  };
  const LoadedModel model{SeededModel::make()};
  for (const auto& [width, line] : expected) {
    // Kernels wider than the processor's vectors can't run here, so that line is not tested on
    // such a machine.
    if (width > NNBackend::widestVectorWidth()) continue;
    std::ostringstream log;
    Logger logger;
    // Without the time, the line is the same on every run and can be compared whole.
    logger.setLogTime(false);
    logger.addOStream(log);
    const ComputeContext context(model, {.vectorWidth = width, .logger = &logger});
    // The log is read after a handle has been made too, so a second line from it would fail the
    // test.
    ComputeHandle handle(context);
    EXPECT_EQ(log.str(), line);
  }
}

TEST(Backend, AHandleLogsItsModelBeforeRefusingTheLayout) {
  std::ostringstream log;
  Logger logger;
  logger.setLogTime(false);
  logger.addOStream(log);
  // This context gets no logger, so the log holds the handle's lines alone. The seed appears in
  // them as the model's name.
  const ComputeContext context({SeededModel::make({.version = 8, .seed = "net"})});
  // The constructor throws, yet both lines must already be in the log, so that a refused setup
  // still tells which model it was for.
  EXPECT_EQ(errorOf([&] { ComputeHandle(context, {.logger = &logger, .serverThreadIdx = 3, .inputsUseNHWC = false}); }),
            "Eigen backend: inputsUseNHWC = false unsupported");
  EXPECT_EQ(log.str(),
            ": Eigen (CPU) backend thread 3: Model version 8\n"
            ": Eigen (CPU) backend thread 3: Model name: net\n");
}

}  // namespace
