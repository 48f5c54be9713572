/*
 * Runs a single layer or residual block on a caller's tensors, much as a forward pass would. The
 * board sizes become a layout, the values go into the trunk, a callback applies the layer, and the
 * tensor it returns is copied out row by row. Each call has buffers of its own, with kernels for
 * the widest vectors that the processor supports.
 */
#include "nn/backend/layer_hooks.h"

#include "nn/backend/blocks.h"
#include "nn/backend/nn_backend.h"

namespace {

// Puts the input into the trunk, and copies out the tensor that compute(buffers) returns.
NNBackend::LayerTestOutput evaluate(const LayerTestInput& input, int numChannels, auto compute) {
  if (input.useFP16 || !input.useNHWC) return std::nullopt;

  ComputeBuffers buffers(NNBackend::kernelsFor(NNBackend::widestVectorWidth()));
  BatchLayout& layout = buffers.layout;
  for (int i = 0; i < input.batchSize; i++) layout.addRow(input.nnXLen, input.nnYLen);
  // The mask covers the whole batch, so every row must have been added by now. Without one, the
  // boards keep their full nnXLen x nnYLen points.
  if (!input.mask.empty()) layout.applyMask(input.mask);
  buffers.trunk.reshape(layout, numChannels);
  for (const BatchLayout::Row& row : layout.rows()) {
    // `firstPoint` counts points, not floats: with 22 channels, a row that starts at point 81 has
    // its values from 1782 on.
    buffers.trunk.setRow(row, input.values.subspan(static_cast<size_t>(row.firstPoint) * numChannels));
  }

  // The result lives inside `buffers`, so it has to be copied out before this function returns.
  const Tensor& result = compute(buffers);
  const size_t numOutChannels = result.numChannels();
  std::vector<float> output(layout.numPoints() * numOutChannels);
  for (const BatchLayout::Row& row : layout.rows()) {
    result.getRow(row, std::span(output).subspan(row.firstPoint * numOutChannels));
  }
  return output;
}

NNBackend::LayerTestOutput evaluateBlock(const BlockDesc& desc, int numChannels, const LayerTestInput& input) {
  return evaluate(input, numChannels, [&desc](ComputeBuffers& buffers) -> const Tensor& {
    const auto block = ResidualBlockIntf::create(desc, buffers.kernels);
    // A block expects `activatedTrunk` to hold the trunk after the block's own first
    // normalisation. In the network, the stage before it delivers that; here it has to be computed
    // separately.
    block->preBN().apply(buffers, buffers.trunk, buffers.activatedTrunk);
    // Only the trunk is read afterwards, so any normalisation of its width will do as the next one.
    block->apply(buffers, block->preBN());
    return buffers.trunk;
  });
}

}  // namespace

NNBackend::LayerTestOutput NNBackend::testEvaluateConv(const ConvLayerDesc& desc, const LayerTestInput& input) {
  return evaluate(input, desc.inChannels, [&desc](ComputeBuffers& buffers) -> const Tensor& {
    ConvLayer(desc, buffers.kernels).apply(buffers, buffers.trunk, buffers.mid);
    return buffers.mid;
  });
}

NNBackend::LayerTestOutput NNBackend::testEvaluateBatchNorm(const BatchNormLayerDesc& desc,
                                                            const LayerTestInput& input) {
  return evaluate(input, desc.numChannels, [&desc](ComputeBuffers& buffers) -> const Tensor& {
    // Without the activation the floor is minus infinity, so negative results come through
    // unchanged.
    BatchNormLayer(desc, buffers.kernels, {.applyRelu = false}).apply(buffers, buffers.trunk, buffers.mid);
    return buffers.mid;
  });
}

NNBackend::LayerTestOutput NNBackend::testEvaluateResidualBlock(const ResidualBlockDesc& desc,
                                                                const LayerTestInput& input) {
  return evaluateBlock(desc, desc.preBN.numChannels, input);
}

NNBackend::LayerTestOutput NNBackend::testEvaluateGlobalPoolingResidualBlock(const GlobalPoolingResidualBlockDesc& desc,
                                                                             const LayerTestInput& input) {
  return evaluateBlock(desc, desc.preBN.numChannels, input);
}
