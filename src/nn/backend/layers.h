#pragma once

#include <span>
#include <vector>

#include "nn/backend/tensor.h"
#include "nn/model_desc.h"

// The layers other than the convolution. All are immutable and can be shared between threads.

// What every layer of one thread works with.
struct Workspace {
  explicit Workspace(const Kernels& vectorKernels) : kernels(vectorKernels) {}

  const Kernels& kernels;
  BatchLayout layout;
  AlignedFloats productInputs;
  AlignedFloats products;
  AlignedFloats channelValues;
  // The inputs of the first convolution that are not 0.
  std::vector<NonzeroInput> nonzeroInputs;
  std::vector<int> firstNonzeroInputs;
};

struct BatchNormOptions {
  bool applyRelu = true;
  int firstChannel = 0;  // where the layer's channels start in its tensors; the ones before become 0
};

// Batch normalisation with its activation.
class BatchNormLayer {
 public:
  BatchNormLayer(const BatchNormLayerDesc& desc, const Kernels& kernels, BatchNormOptions options = {});

  // The input may have further channels, which are dropped. `rowBiases`, if given, holds a value for each row and
  // channel that is added to the input first.
  void apply(Workspace& workspace, const Tensor& input, Tensor& output, std::span<const float> rowBiases = {}) const;

  // For kernels that apply the layer on the fly, to the channels from `firstChannel` on.
  Normalization normalization(int firstChannel) const {
    return {scale_.data() + firstChannel, offset_.data() + firstChannel, floor_};
  }

 private:
  int numChannels_;
  float floor_;
  std::vector<float> scale_;  // both are padded to whole vectors
  std::vector<float> offset_;
};

class MatMulLayer {
 public:
  explicit MatMulLayer(const MatMulLayerDesc& desc) : desc_(desc) {}

  int inChannels() const { return desc_.inChannels; }
  int outChannels() const { return desc_.outChannels; }

  // One row of a batch.
  void apply(std::span<const float> input, std::span<float> output) const;

 private:
  MatMulLayerDesc desc_;
};

class MatBiasLayer {
 public:
  explicit MatBiasLayer(const MatBiasLayerDesc& desc) : bias_(desc.weights) {}

  // One row of a batch.
  void apply(std::span<float> values) const;

 private:
  std::vector<float> bias_;
};

// Both give three features for each of the last features.size() / 3 channels of one row, feature by feature.
// The mean, the mean scaled by the board's size, and the maximum:
void poolMeanScaledMax(Workspace& workspace, const Tensor& input, const BatchLayout::Row& row,
                       std::span<float> features);
// The mean, and the mean scaled by a linear and by a quadratic function of the board's size:
void poolScaledMeans(Workspace& workspace, const Tensor& input, const BatchLayout::Row& row, std::span<float> features);
