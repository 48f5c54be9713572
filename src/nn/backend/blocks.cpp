/*
 * Builds the residual blocks of the network and the pooling stage, and runs them on the tensors of
 * a shared ComputeBuffers. A block reads the activated trunk, leaves its intermediate result in
 * the mid tensor, and lets its last convolution add to the trunk and prepare the activated trunk
 * for whatever follows. The blocks hold just layers and write just to the buffers, so their order
 * of calls matters: each relies on what the one before left there.
 */
#include "nn/backend/blocks.h"

#include <tuple>
#include <variant>

#include "core/errors.h"

namespace {

class ResidualBlock final : public ResidualBlockIntf {
 public:
  ResidualBlock(const ResidualBlockDesc& desc, const Kernels& kernels)
      : ResidualBlockIntf(desc.preBN, kernels),
        regularConv_(desc.regularConv, kernels),
        midBN_(desc.midBN, kernels),
        finalConv_(desc.finalConv, kernels) {}

  void apply(ComputeBuffers& buffers, const BatchNormLayer& nextBN) const override {
    regularConv_.apply(buffers, buffers.activatedTrunk, buffers.mid, {.batchNorm = &midBN_});
    // The activated trunk can be overwritten here because the first convolution was its last
    // reader.
    finalConv_.apply(buffers, buffers.mid, buffers.activatedTrunk, {.batchNorm = &nextBN, .trunk = &buffers.trunk});
  }

 private:
  ConvLayer regularConv_;
  BatchNormLayer midBN_;
  ConvLayer finalConv_;
};

class GlobalPoolingResidualBlock final : public ResidualBlockIntf {
 public:
  GlobalPoolingResidualBlock(const GlobalPoolingResidualBlockDesc& desc, const Kernels& kernels)
      : ResidualBlockIntf(desc.preBN, kernels),
        poolingStage_({desc.regularConv, desc.gpoolConv, desc.gpoolBN, desc.gpoolToBiasMul, desc.midBN}, kernels),
        finalConv_(desc.finalConv, kernels) {}

  void apply(ComputeBuffers& buffers, const BatchNormLayer& nextBN) const override {
    // Fills the mid tensor, which the final convolution then reads, so the two calls cannot be
    // swapped.
    poolingStage_.apply(buffers);
    finalConv_.apply(buffers, buffers.mid, buffers.activatedTrunk, {.batchNorm = &nextBN, .trunk = &buffers.trunk});
  }

 private:
  PoolingStage poolingStage_;
  ConvLayer finalConv_;
};

bool canRunAsOne(const PoolingStageDesc& desc) {
  const auto kernelOf = [](const ConvLayerDesc& conv) {
    return std::tie(conv.convYSize, conv.convXSize, conv.dilationY, conv.dilationX);
  };
  // Two undilated 3x3 kernels can be joined, for example, but a 3x3 and a 1x1 cannot. Channel
  // counts do not matter.
  return kernelOf(desc.regularConv) == kernelOf(desc.gpoolConv);
}

// The output channels of the first, then those of the second.
ConvLayerDesc concatenate(ConvLayerDesc first, const ConvLayerDesc& second) {
  first.outChannels += second.outChannels;
  // Appending is enough because weights are ordered by output channel first. Joining 96 and 32
  // channels gives 128, and the pooled ones start at channel 96, which is where the constructor
  // below makes gpoolBN_ start.
  first.weights.insert(first.weights.end(), second.weights.begin(), second.weights.end());
  return first;
}

}  // namespace

PoolingStage::PoolingStage(const PoolingStageDesc& desc, const Kernels& kernels)
    : conv_(canRunAsOne(desc) ? concatenate(desc.regularConv, desc.gpoolConv) : desc.regularConv, kernels),
      gpoolBN_(desc.gpoolBN, kernels, {.firstChannel = canRunAsOne(desc) ? desc.regularConv.outChannels : 0}),
      gpoolToBiasMul_(desc.gpoolToBiasMul),
      midBN_(desc.midBN, kernels) {
  if (!canRunAsOne(desc)) separateGpoolConv_.emplace(desc.gpoolConv, kernels);
}

void PoolingStage::apply(ComputeBuffers& buffers) const {
  // No batch normalisation is attached, since midBN_ needs biases that are known only after
  // pooling. The raw sums wait in the scratch tensor.
  conv_.apply(buffers, buffers.activatedTrunk, buffers.scratch);
  if (separateGpoolConv_) {
    separateGpoolConv_->apply(buffers, buffers.activatedTrunk, buffers.mid, {.batchNorm = &gpoolBN_});
  } else {
    // The mid tensor holds the channels to be pooled for now; the last step overwrites it with the
    // stage's result.
    gpoolBN_.apply(buffers, buffers.scratch, buffers.mid);
  }

  const std::span<const BatchLayout::Row> rows = buffers.layout.rows();
  const size_t numBiases = gpoolToBiasMul_.outChannels();
  // Both vectors get their full size before the loop takes views of them, as growing could move
  // their storage.
  buffers.pooled.resize(rows.size() * gpoolToBiasMul_.inChannels());
  buffers.biases.resize(rows.size() * numBiases);
  for (size_t i = 0; i < rows.size(); i++) {
    const std::span<float> features = pooledFeatures(buffers, i);
    poolMeanScaledMax(buffers, buffers.mid, rows[i], features);
    // Row i owns the biases from i * numBiases on: with 64 biases, row 2 starts at 128.
    gpoolToBiasMul_.apply(features, std::span(buffers.biases).subspan(i * numBiases));
  }
  midBN_.apply(buffers, buffers.scratch, buffers.mid, buffers.biases);
}

std::span<float> PoolingStage::pooledFeatures(ComputeBuffers& buffers, size_t rowIndex) const {
  const size_t count = gpoolToBiasMul_.inChannels();
  // The view points into the shared buffers, so the next apply may overwrite or move what it
  // shows.
  return std::span(buffers.pooled).subspan(rowIndex * count, count);
}

std::unique_ptr<const ResidualBlockIntf> ResidualBlockIntf::create(const BlockDesc& desc, const Kernels& kernels) {
  if (const auto* block = std::get_if<ResidualBlockDesc>(&desc))
    return std::make_unique<ResidualBlock>(*block, kernels);
  if (const auto* block = std::get_if<GlobalPoolingResidualBlockDesc>(&desc)) {
    return std::make_unique<GlobalPoolingResidualBlock>(*block, kernels);
  }
  throw StringError("Eigen backend: Dilated residual blocks are not supported right now");
}
