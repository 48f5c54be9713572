#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "nn/backend/blocks.h"
#include "nn/backend/nn_backend.h"

// The network, ready to run. Everything here is immutable; a forward pass writes only to its buffers and rows.

// From the rows' inputs to `activatedTrunk`.
class Trunk {
 public:
  Trunk(const TrunkDesc& desc, const Kernels& kernels);

  void apply(ComputeBuffers& buffers, std::span<const NNBatchRow> rows) const;

 private:
  const BatchNormLayer& batchNormBefore(size_t blockIndex) const;

  SparseConvLayer initialConv_;
  MatMulLayer initialMatMul_;
  std::vector<std::unique_ptr<const ResidualBlockIntf>> blocks_;
  BatchNormLayer trunkTipBN_;
};

// From `activatedTrunk` to the rows' policy.
class PolicyHead {
 public:
  PolicyHead(const PolicyHeadDesc& desc, const Kernels& kernels);

  void apply(ComputeBuffers& buffers, std::span<const NNBatchRow> rows) const;

 private:
  PoolingStage poolingStage_;
  ConvLayer p2Conv_;
  MatMulLayer gpoolToPassMul_;
};

// From `activatedTrunk` to the rows' value, score values and ownership.
class ValueHead {
 public:
  ValueHead(const ValueHeadDesc& desc, const Kernels& kernels);

  void apply(ComputeBuffers& buffers, std::span<const NNBatchRow> rows) const;

 private:
  void computeValues(ComputeBuffers& buffers, const BatchLayout::Row& points, const NNBatchRow& row) const;

  ConvLayer v1Conv_;
  BatchNormLayer v1BN_;
  MatMulLayer v2Mul_;
  MatBiasLayer v2Bias_;
  MatMulLayer v3Mul_;
  MatBiasLayer v3Bias_;
  MatMulLayer sv3Mul_;
  MatBiasLayer sv3Bias_;
  ConvLayer vOwnershipConv_;
};

class Model {
 public:
  Model(const ModelDesc& desc, const Kernels& kernels);

  const std::string& name() const { return name_; }
  int version() const { return version_; }
  const Kernels& kernels() const { return kernels_; }

  // The buffers must have been made for the same kernels.
  void apply(ComputeBuffers& buffers, std::span<const NNBatchRow> rows) const;

 private:
  std::string name_;
  int version_;
  const Kernels& kernels_;
  Trunk trunk_;
  PolicyHead policyHead_;
  ValueHead valueHead_;
};
