#pragma once

#include <optional>
#include <span>
#include <vector>

#include "nn/model_desc.h"

// Single layers and blocks of the backend, run on tensors that the self-checks supply.

struct LayerTestInput {
  int batchSize;
  int nnXLen;
  int nnYLen;
  bool useFP16;
  bool useNHWC;
  std::span<const float> values;
  std::span<const float> mask;  // [row][y][x], 1 on the board; a convolution needs none
};

// Each gives its output in NHWC order, or nothing for half precision and for any other order.
namespace NNBackend {

using LayerTestOutput = std::optional<std::vector<float>>;

LayerTestOutput testEvaluateConv(const ConvLayerDesc& desc, const LayerTestInput& input);
// Without the activation.
LayerTestOutput testEvaluateBatchNorm(const BatchNormLayerDesc& desc, const LayerTestInput& input);
LayerTestOutput testEvaluateResidualBlock(const ResidualBlockDesc& desc, const LayerTestInput& input);
LayerTestOutput testEvaluateGlobalPoolingResidualBlock(const GlobalPoolingResidualBlockDesc& desc,
                                                       const LayerTestInput& input);

}  // namespace NNBackend
