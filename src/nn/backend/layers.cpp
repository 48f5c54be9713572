/*
 * Does the network's arithmetic outside the convolutions: normalisation, dense products, biases
 * and pooled features. Normalisation is folded into one scale and one offset per channel at
 * construction, and the same numbers serve `apply` and the kernels that normalise on the fly.
 * Normalisation and pooling both take their scratch space from the workspace's `channelValues`, so
 * neither may count on values left there by an earlier call.
 */
#include "nn/backend/layers.h"

#include <Eigen/Core>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

namespace {

// The side of a board relative to a middling one.
float sizeOffsetOf(const BatchLayout::Row& row) {
  // A 9x9 board gives 9 - 14 = -5 and a 19x19 board gives 5.
  return std::sqrt(row.maskSum) - 14.0f;
}

// Calls thirdFeature(mean, maximum) for the one feature in which the two poolings differ.
void pool(Workspace& workspace, const Tensor& input, const BatchLayout::Row& row, std::span<float> features,
          auto thirdFeature) {
  // The kernel works on whole groups, so the sums and the maxima each need room for the padding:
  // 33 channels in groups of 8 take 40 floats.
  const int paddedChannels = input.numGroups() * workspace.kernels.lanes;
  float* const sums = workspace.channelValues.reserve(2 * static_cast<size_t>(paddedChannels));
  float* const maxima = sums + paddedChannels;
  workspace.kernels.pool(input.planes(), input.rangeOf(row), sums, maxima);

  const float sizeOffset = sizeOffsetOf(row);
  const size_t count = features.size() / 3;
  // Only the last channels are pooled: 96 features from 48 channels make a count of 32, starting
  // at channel 16.
  const size_t firstChannel = input.numChannels() - count;
  for (size_t i = 0; i < count; i++) {
    const float mean = sums[firstChannel + i] / row.maskSum;
    features[i] = mean;
    features[count + i] = mean * sizeOffset * 0.1f;
    features[2 * count + i] = thirdFeature(mean, maxima[firstChannel + i]);
  }
}

// The sums stay in registers. Input by input, the order of the additions depends on nothing but the layer.
template <int COUNT>
void multiplyRows(const MatMulLayerDesc& desc, int first, std::span<const float> input, std::span<float> output) {
  using Block = Eigen::Matrix<float, COUNT, 1>;
  Block sums = Block::Zero();
  // The weights are stored input by input, so one input's weights for neighbouring outputs are
  // adjacent. With 20 outputs, input 2 and `first` = 16, the block starts at weight 56.
  for (ptrdiff_t i = 0; i < desc.inChannels; i++)
    sums += Block::Map(&desc.weights[i * desc.outChannels + first]) * input[i];
  Block::Map(&output[first]) = sums;
}

}  // namespace

// The initialisers depend on the order of the members: `scale_` needs `numChannels_`, and
// `offset_` needs the size of `scale_`. Both vectors start as zeros, which is what turns the
// channels before `firstChannel` into 0.
BatchNormLayer::BatchNormLayer(const BatchNormLayerDesc& desc, const Kernels& kernels, BatchNormOptions options)
    : numChannels_(options.firstChannel + desc.numChannels),
      floor_(options.applyRelu ? 0.0f : -std::numeric_limits<float>::infinity()),
      scale_(static_cast<size_t>(ceilDiv(numChannels_, kernels.lanes)) * kernels.lanes),
      offset_(scale_.size()) {
  for (int i = 0; i < desc.numChannels; i++) {
    const float scale = desc.scale[i] / std::sqrt(desc.variance[i] + desc.epsilon);
    scale_[options.firstChannel + i] = scale;
    // Folds (x - mean) / deviation * scale + bias into x * scale + offset. A scale of 2, a
    // deviation of 2, a mean of 3 and a bias of 0.5 become 1 and -2.5, so an input of 5 gives 2.5
    // either way.
    offset_[options.firstChannel + i] = desc.bias[i] - scale * desc.mean[i];
  }
}

void BatchNormLayer::apply(Workspace& workspace, const Tensor& input, Tensor& output,
                           std::span<const float> rowBiases) const {
  assert(input.numChannels() >= numChannels_ && &input != &output);
  output.reshape(workspace.layout, numChannels_);
  float* const offset = workspace.channelValues.reserve(offset_.size());
  // The row's offsets go into a copy because the layer is shared between threads. Copying
  // everything also fills the padding, which the loop below leaves alone.
  std::ranges::copy(offset_, offset);
  for (const BatchLayout::Row& row : workspace.layout.rows()) {
    if (!rowBiases.empty()) {
      // Adding b to the input is the same as adding scale * b to the offset, so the kernel needs
      // no extra step.
      for (int i = 0; i < numChannels_; i++) offset[i] = offset_[i] + scale_[i] * rowBiases[i];
      rowBiases = rowBiases.subspan(numChannels_);
    }
    workspace.kernels.normalize(input.planes(), {scale_.data(), offset, floor_}, output.planes(), output.rangeOf(row));
  }
  // The offsets make even an input of 0 nonzero, so masked points have to be cleared again.
  output.clearMaskedPoints(workspace.layout);
}

void MatMulLayer::apply(std::span<const float> input, std::span<float> output) const {
  assert(std::ssize(input) >= inChannels() && std::ssize(output) >= outChannels());
  constexpr int VECTOR_LEN = 8;
  int first = 0;
  // Strips of 16 outputs come first, then of 8, then single ones: 27 outputs are split into 16, 8
  // and three times 1. The strip widths are fixed, whatever kernels are in use.
  for (; first + 2 * VECTOR_LEN <= outChannels(); first += 2 * VECTOR_LEN)
    multiplyRows<2 * VECTOR_LEN>(desc_, first, input, output);
  for (; first + VECTOR_LEN <= outChannels(); first += VECTOR_LEN)
    multiplyRows<VECTOR_LEN>(desc_, first, input, output);
  for (; first < outChannels(); first++) multiplyRows<1>(desc_, first, input, output);
}

void MatBiasLayer::apply(std::span<float> values) const {
  for (size_t i = 0; i < bias_.size(); i++) values[i] += bias_[i];
}

void poolMeanScaledMax(Workspace& workspace, const Tensor& input, const BatchLayout::Row& row,
                       std::span<float> features) {
  pool(workspace, input, row, features, [](float, float maximum) { return maximum; });
}

void poolScaledMeans(Workspace& workspace, const Tensor& input, const BatchLayout::Row& row,
                     std::span<float> features) {
  const float sizeOffset = sizeOffsetOf(row);
  // The factor is 0.15 for both 9x9 and 19x19, whose offsets are -5 and 5, and falls to its
  // minimum of -0.1 at 14x14.
  const float factor = sizeOffset * sizeOffset * 0.01f - 0.1f;
  pool(workspace, input, row, features, [factor](float mean, float) { return factor * mean; });
}
