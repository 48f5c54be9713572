/*
 * Runs single layers and blocks of the backend on small tensors and compares the results with
 * expected ones, and prints what the symmetry copies produce. Each layer case passes through
 * std::visit to testLayerConfigs, which tries it in both memory layouts and both precisions. Cases
 * are written in NCHW order, so input and expected output are rearranged before use where the
 * layout is NHWC. A Tally carries the count and the verdict across the cases, and a mismatch is
 * printed without stopping the run.
 */
#include "diagnostics/nn/layer_checks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <iostream>

#include "core/call_site.h"
#include "core/global.h"
#include "diagnostics/nn/layer_data.h"
#include "nn/backend/layer_hooks.h"
#include "nn/symmetry.h"

namespace {

using Floats = std::vector<float>;
using Dimensions = std::array<size_t, 4>;  // in memory order

struct Configuration {
  bool useNHWC;
  bool useFP16;
};

constexpr Configuration CONFIGURATIONS[] = {{false, false}, {false, true}, {true, false}, {true, true}};

// The verdict starts as true and can only be cleared. It therefore stays true when the backend
// runs no configuration at all, which the printed count reveals.
struct Tally {
  uint64_t numConfigurations = 0;
  bool allPassed = true;
};

// Moves the channel from the slowest place within a batch entry to the fastest. With shape 2, 3,
// 3, 4, the value at n = 1, c = 2, p = 5 moves from index (1 * 3 + 2) * 12 + 5 = 65 to (1 * 12 +
// 5) * 3 + 2 = 53. A tensor smaller than its shape makes at() throw.
Floats transposeNCHWToNHWC(const Floats& tensor, const TensorShape& shape) {
  const int numPoints = shape.numRows * shape.numColumns;
  Floats result(tensor.size());
  for (int n = 0; n < shape.batchSize; n++) {
    for (int c = 0; c < shape.numChannels; c++) {
      for (int p = 0; p < numPoints; p++) {
        result.at((n * numPoints + p) * shape.numChannels + c) = tensor.at((n * shape.numChannels + c) * numPoints + p);
      }
    }
  }
  return result;
}

Floats inLayout(const Floats& tensor, const TensorShape& shape, bool useNHWC) {
  return useNHWC ? transposeNCHWToNHWC(tensor, shape) : tensor;
}

Dimensions dimensionsOf(const TensorShape& shape, bool useNHWC) {
  Dimensions dimensions = {static_cast<size_t>(shape.batchSize), static_cast<size_t>(shape.numChannels),
                           static_cast<size_t>(shape.numRows), static_cast<size_t>(shape.numColumns)};
  // Rotating the last three entries by one takes batch, channel, row, column to batch, row,
  // column, channel: 2, 3, 3, 4 becomes 2, 3, 4, 3.
  if (useNHWC) std::rotate(dimensions.begin() + 1, dimensions.begin() + 2, dimensions.end());
  return dimensions;
}

// The tolerance is relative, with a floor that keeps it from vanishing near zero. In FP16 an
// expected 0 accepts errors below 0.03 * 3 = 0.09, and values around 100 accept about 3. NaN and
// infinity fail, since the comparison is then false.
bool isClose(float actual, float expected, bool useFP16) {
  const float tolerance = useFP16 ? 0.03f : 0.0001f;
  const float smallestMagnitude = useFP16 ? 3.0f : 1.0f;
  return std::abs(actual - expected) < tolerance * std::max({std::abs(actual), std::abs(expected), smallestMagnitude});
}

// Walks the tensor in memory order without checking for its end, so it needs at least as many
// values as the product of d. In NHWC a printed line holds the channels of one point.
void printTensor(const std::string& title, const Floats& tensor, const Dimensions& d) {
  std::cout << "==========\n" << title << "\n==========\n";
  auto value = tensor.begin();
  for (size_t i0 = 0; i0 < d[0]; i0++) {
    for (size_t i1 = 0; i1 < d[1]; i1++) {
      for (size_t i2 = 0; i2 < d[2]; i2++) {
        for (size_t i3 = 0; i3 < d[3]; i3++) std::cout << Global::strprintf("%.5g, ", *value++);
        std::cout << "\n";
      }
      std::cout << "\n";
    }
    std::cout << "-------" << std::endl;
  }
}

// A longer tensor is accepted, and what lies beyond total is ignored.
bool holdsAtLeast(const std::string& label, const Floats& tensor, size_t total) {
  if (tensor.size() >= total) return true;
  std::cout << "Size mismatch: " << label << " = " << tensor.size() << " totalSize = " << total << std::endl;
  return false;
}

bool verifyLayerResults(const std::string& name, const Floats& actual, const Floats& expected, const Dimensions& d,
                        bool useFP16, CallSite where = CallSite::current()) {
  const size_t total = d[0] * d[1] * d[2] * d[3];
  // The sizes are checked first because the comparison and the printing below index without bounds
  // checks.
  if (!holdsAtLeast("expected", expected, total) || !holdsAtLeast("vec", actual, total)) return false;

  size_t i = 0;
  while (i < total && isClose(actual[i], expected[i], useFP16)) i++;
  if (i == total) return true;

  std::cout << "File " << where.file << " func outputThisLoop line " << where.line << "\n" << name << "\n";
  std::cout << "Test failed at n c y x = " << i / (d[1] * d[2] * d[3]) << " " << i / (d[2] * d[3]) % d[1] << " "
            << i / d[3] % d[2] << " " << i % d[3] << "\n";
  printTensor("Actual", actual, d);
  printTensor("Expected", expected, d);
  return false;
}

// What tells the kinds of layer apart.
template <typename Desc>
struct LayerUnderTest {
  // Yields an empty result when the backend does not run the requested configuration.
  NNBackend::LayerTestOutput (*hook)(const Desc&, const LayerTestInput&);
  int inChannels;
  int outChannels;
};

LayerUnderTest<ConvLayerDesc> underTest(const ConvLayerDesc& desc) {
  return {NNBackend::testEvaluateConv, desc.inChannels, desc.outChannels};
}

LayerUnderTest<BatchNormLayerDesc> underTest(const BatchNormLayerDesc& desc) {
  return {NNBackend::testEvaluateBatchNorm, desc.numChannels, desc.numChannels};
}

// A residual block adds its input to its result, so both sides have the channel count of its first
// normalization.
LayerUnderTest<ResidualBlockDesc> underTest(const ResidualBlockDesc& desc) {
  return {NNBackend::testEvaluateResidualBlock, desc.preBN.numChannels, desc.preBN.numChannels};
}

LayerUnderTest<GlobalPoolingResidualBlockDesc> underTest(const GlobalPoolingResidualBlockDesc& desc) {
  return {NNBackend::testEvaluateGlobalPoolingResidualBlock, desc.preBN.numChannels, desc.preBN.numChannels};
}

void testLayerConfigs(const LayerCase& test, const auto& desc, Tally& tally) {
  const auto layer = underTest(desc);
  const TensorShape inputShape{test.batchSize, layer.inChannels, test.nnYLen, test.nnXLen};
  const TensorShape outputShape{test.batchSize, layer.outChannels, test.nnYLen, test.nnXLen};
  for (const auto [useNHWC, useFP16] : CONFIGURATIONS) {
    const Floats input = inLayout(test.input, inputShape, useNHWC);
    // The mask is passed as it is in both layouts: it has a single plane per batch entry, so there
    // is no channel to move.
    const NNBackend::LayerTestOutput output =
        layer.hook(desc, {test.batchSize, test.nnXLen, test.nnYLen, useFP16, useNHWC, input, test.mask});
    // A configuration without a result is neither counted nor failed.
    if (!output) continue;

    tally.numConfigurations++;
    const std::string name = test.name + Global::strprintf(" useNHWC %d useFP16 %d", useNHWC, useFP16);
    // The expected values need the output's shape, as a convolution may change the channel count;
    // the 1x1 case goes from 2 to 3.
    const Floats expected = inLayout(test.expected, outputShape, useNHWC);
    // The compound assignment does not short-circuit, so later configurations are still compared
    // and reported after a failure.
    tally.allPassed &= verifyLayerResults(name, *output, expected, dimensionsOf(outputShape, useNHWC), useFP16);
  }
}

void printLine(const Floats& values) {
  for (const float value : values) std::cout << value << " ";
  std::cout << std::endl;
}

// Prints the results for reading and judges nothing. The input copy is tried in both layouts,
// while the output copy takes no layout and gets the NCHW tensor.
void testSymmetryConfig(const SymmetryCopyCase& test) {
  const auto [batchSize, numChannels, numRows, numColumns] = test.shape;
  for (const bool useNHWC : {false, true}) {
    const Floats input = inLayout(test.input, test.shape, useNHWC);
    for (int symmetry = 0; symmetry < SymmetryHelpers::NUM_SYMMETRIES; symmetry++) {
      Floats result(input.size());
      SymmetryHelpers::copyInputsWithSymmetry(input.data(), result.data(), batchSize, numRows, numColumns, numChannels,
                                              useNHWC, symmetry);
      std::cout << test.name << " useNHWC " << useNHWC << " " << symmetry << "\n";
      printLine(result);
    }
  }
  for (int symmetry = 0; symmetry < SymmetryHelpers::NUM_SYMMETRIES; symmetry++) {
    Floats result(test.input.size());
    // Batch and channel are folded into one count of planes: shape 2, 3, 2, 2 is copied as six
    // planes of 2 x 2.
    SymmetryHelpers::copyOutputsWithSymmetry(test.input.data(), result.data(), batchSize * numChannels, numRows,
                                             numColumns, symmetry);
    std::cout << test.name << " OUTPUT \n";
    printLine(result);
  }
}

}  // namespace

bool runNNLayerTests() {
  // The temporary vector lives until the inner call returns, which keeps the span over it valid.
  return runNNLayerTests(makeLayerCases());
}

bool runNNLayerTests(std::span<const LayerCase> cases) {
  Tally tally;
  for (const LayerCase& test : cases) {
    std::visit([&](const auto& desc) { testLayerConfigs(test, desc, tally); }, test.layer);
  }
  std::cout << "Tested " << tally.numConfigurations << " configurations\nDone" << std::endl;
  return tally.allPassed;
}

void runNNSymmetryCopyTests() {
  for (const SymmetryCopyCase& test : makeSymmetryCopyCases()) testSymmetryConfig(test);
}
