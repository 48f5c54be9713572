/*
 * Takes a batch through the network. The layout is made from the rows' sizes, the trunk leaves its
 * result in `activatedTrunk`, and the two heads read it there and write their answers into the
 * spans of the rows. Within the trunk, each stage is given the normalisation of the stage after
 * it, and so delivers an input that is ready for use. The heads reuse `mid` and `scratch`, so they
 * have to run one after the other.
 */
#include "nn/backend/model.h"

#include <algorithm>

Trunk::Trunk(const TrunkDesc& desc, const Kernels& kernels)
    : initialConv_(desc.initialConv, kernels),
      initialMatMul_(desc.initialMatMul),
      trunkTipBN_(desc.trunkTipBN, kernels) {
  for (const BlockDesc& block : desc.blocks) blocks_.push_back(ResidualBlockIntf::create(block, kernels));
}

const BatchNormLayer& Trunk::batchNormBefore(size_t blockIndex) const {
  // After the last block comes the normalisation of the trunk's tip. A network without blocks gets
  // it right after the first convolution.
  return blockIndex < blocks_.size() ? blocks_[blockIndex]->preBN() : trunkTipBN_;
}

void Trunk::apply(ComputeBuffers& buffers, std::span<const NNBatchRow> rows) const {
  Tensor& trunk = buffers.trunk;
  trunk.reshape(buffers.layout, initialMatMul_.outChannels());
  buffers.activatedTrunk.reshape(buffers.layout, trunk.numChannels());
  // Padded to whole groups, because `fill` works on whole vectors. The matrix product writes only
  // the real channels, so the padding stays 0.
  buffers.biases.assign(static_cast<size_t>(trunk.numGroups()) * buffers.kernels.lanes, 0.0f);

  // The trunk starts as the share of the global input, and the first convolution adds to it as a block would.
  for (size_t i = 0; i < rows.size(); i++) {
    const BatchLayout::Row& points = buffers.layout.rows()[i];
    initialMatMul_.apply(rows[i].globalInput, buffers.biases);
    buffers.kernels.fill(buffers.biases.data(), trunk.planes(), trunk.rangeOf(points));
    // Adds the convolution to the trunk and puts the normalised trunk into `activatedTrunk`, where
    // the first block looks for it. The fill above must therefore come first.
    initialConv_.apply(buffers, rows[i].spatialInput, points, buffers.activatedTrunk,
                       {.batchNorm = &batchNormBefore(0), .trunk = &trunk});
  }

  // Each block builds on the trunk and the activated trunk left by the one before, so the order
  // matters.
  for (size_t i = 0; i < blocks_.size(); i++) blocks_[i]->apply(buffers, batchNormBefore(i + 1));
}

PolicyHead::PolicyHead(const PolicyHeadDesc& desc, const Kernels& kernels)
    : poolingStage_({desc.p1Conv, desc.g1Conv, desc.g1BN, desc.gpoolToBiasMul, desc.p1BN}, kernels),
      p2Conv_(desc.p2Conv, kernels),
      gpoolToPassMul_(desc.gpoolToPassMul) {}

void PolicyHead::apply(ComputeBuffers& buffers, std::span<const NNBatchRow> rows) const {
  // Has to run first: it leaves the input of `p2Conv_` in `mid`, and the pooled features that the
  // pass output is computed from.
  poolingStage_.apply(buffers);
  p2Conv_.apply(buffers, buffers.mid, buffers.scratch);
  for (size_t i = 0; i < rows.size(); i++) {
    const BatchLayout::Row& points = buffers.layout.rows()[i];
    buffers.scratch.getRow(points, rows[i].policy);
    // The pass follows the points of the board: on 9x9 they take entries 0 to 80, and the pass
    // starts at 81.
    gpoolToPassMul_.apply(poolingStage_.pooledFeatures(buffers, i), rows[i].policy.subspan(points.numPoints()));
  }
}

ValueHead::ValueHead(const ValueHeadDesc& desc, const Kernels& kernels)
    : v1Conv_(desc.v1Conv, kernels),
      v1BN_(desc.v1BN, kernels),
      v2Mul_(desc.v2Mul),
      v2Bias_(desc.v2Bias),
      v3Mul_(desc.v3Mul),
      v3Bias_(desc.v3Bias),
      sv3Mul_(desc.sv3Mul),
      sv3Bias_(desc.sv3Bias),
      vOwnershipConv_(desc.vOwnershipConv, kernels) {}

void ValueHead::apply(ComputeBuffers& buffers, std::span<const NNBatchRow> rows) const {
  v1Conv_.apply(buffers, buffers.activatedTrunk, buffers.mid, {.batchNorm = &v1BN_});
  for (size_t i = 0; i < rows.size(); i++) computeValues(buffers, buffers.layout.rows()[i], rows[i]);

  const auto wantsOwnership = [](const NNBatchRow& row) { return !row.ownership.empty(); };
  // An empty span means that a row wants no ownership. The convolution covers the whole batch, so
  // it can be left out only if no row wants it.
  if (std::ranges::none_of(rows, wantsOwnership)) return;
  vOwnershipConv_.apply(buffers, buffers.mid, buffers.scratch);
  for (size_t i = 0; i < rows.size(); i++) {
    if (wantsOwnership(rows[i])) buffers.scratch.getRow(buffers.layout.rows()[i], rows[i].ownership);
  }
}

void ValueHead::computeValues(ComputeBuffers& buffers, const BatchLayout::Row& points, const NNBatchRow& row) const {
  // The pooling takes its number of channels from this size, three features for each: 96 inputs
  // pool the last 32 channels of `mid`.
  buffers.pooled.resize(v2Mul_.inChannels());
  poolScaledMeans(buffers, buffers.mid, points, buffers.pooled);

  buffers.hidden.resize(v2Mul_.outChannels());
  v2Mul_.apply(buffers.pooled, buffers.hidden);
  v2Bias_.apply(buffers.hidden);
  for (float& value : buffers.hidden) value = std::max(value, 0.0f);

  // The value and the score values are both computed from the same hidden layer, which must not
  // change between them.
  v3Mul_.apply(buffers.hidden, row.value);
  v3Bias_.apply(row.value);
  sv3Mul_.apply(buffers.hidden, row.scoreValues);
  sv3Bias_.apply(row.scoreValues);
}

Model::Model(const ModelDesc& desc, const Kernels& kernels)
    : name_(desc.name),
      version_(desc.version),
      kernels_(kernels),
      trunk_(desc.trunk, kernels),
      policyHead_(desc.policyHead, kernels),
      valueHead_(desc.valueHead, kernels) {}

void Model::apply(ComputeBuffers& buffers, std::span<const NNBatchRow> rows) const {
  // The buffers are reused from batch to batch, so the previous rows must go. Rows are added in
  // batch order, since the trunk and the heads match them to the batch by index.
  buffers.layout.clear();
  for (const NNBatchRow& row : rows) buffers.layout.addRow(row.xSize, row.ySize);
  trunk_.apply(buffers, rows);
  policyHead_.apply(buffers, rows);
  valueHead_.apply(buffers, rows);
}
