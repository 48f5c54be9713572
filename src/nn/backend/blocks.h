#pragma once

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "nn/backend/conv_layer.h"
#include "nn/backend/layers.h"
#include "nn/model_desc.h"

// Everything that a forward pass writes. Each member grows when a larger batch or layer first needs it.
struct ComputeBuffers : Workspace {
  using Workspace::Workspace;

  Tensor trunk{kernels};
  Tensor activatedTrunk{kernels};  // the trunk after the batch normalisation that comes next
  Tensor mid{kernels};
  Tensor scratch{kernels};
  std::vector<float> pooled;  // these hold the values of each row in turn
  std::vector<float> biases;
  std::vector<float> hidden;  // of one row
};

// The layers that a global-pooling block and the policy head both begin with.
struct PoolingStageDesc {
  const ConvLayerDesc& regularConv;
  const ConvLayerDesc& gpoolConv;
  const BatchNormLayerDesc& gpoolBN;
  const MatMulLayerDesc& gpoolToBiasMul;
  const BatchNormLayerDesc& midBN;
};

// Two convolutions side by side, the second of which is pooled over the board into biases for the first.
class PoolingStage {
 public:
  PoolingStage(const PoolingStageDesc& desc, const Kernels& kernels);

  // From `activatedTrunk` to `mid`.
  void apply(ComputeBuffers& buffers) const;

  // What the last `apply` pooled for a row.
  std::span<float> pooledFeatures(ComputeBuffers& buffers, size_t rowIndex) const;

 private:
  ConvLayer conv_;  // both convolutions as one if their kernels have one shape, as they usually do; else the first
  std::optional<ConvLayer> separateGpoolConv_;
  BatchNormLayer gpoolBN_;
  MatMulLayer gpoolToBiasMul_;
  BatchNormLayer midBN_;
};

// A block's first batch normalisation is applied by the convolution before it, while the values are in registers.
class ResidualBlockIntf {
 public:
  // Throws StringError for a dilated block.
  static std::unique_ptr<const ResidualBlockIntf> create(const BlockDesc& desc, const Kernels& kernels);

  virtual ~ResidualBlockIntf() = default;

  const BatchNormLayer& preBN() const { return preBN_; }

  // Expects `activatedTrunk` to be preBN of `trunk`. Adds to `trunk`, and leaves nextBN of it in `activatedTrunk`.
  virtual void apply(ComputeBuffers& buffers, const BatchNormLayer& nextBN) const = 0;

 protected:
  ResidualBlockIntf(const BatchNormLayerDesc& preBN, const Kernels& kernels) : preBN_(preBN, kernels) {}

 private:
  BatchNormLayer preBN_;
};
