#pragma once

#include <span>

#include "nn/backend/layers.h"
#include "nn/backend/tensor.h"
#include "nn/model_desc.h"

// What a convolution does with its sums on their way to the output, which saves passes over the tensor.
struct ConvEpilogue {
  const BatchNormLayer* batchNorm = nullptr;
  // If set, the sums are added to it, and the batch normalisation (then required) sees the total.
  Tensor* trunk = nullptr;
};

// A convolution with stride 1 and zeros beyond the edges. Immutable.
//
// Every method comes down to matrix products with weights that were packed at construction: 36 products over
// Winograd tiles for square 3x3 and 5x5 kernels, one over the points themselves for 1x1, and one over image patches
// for any other kernel.
class ConvLayer {
 public:
  // Throws StringError for a dilated convolution.
  ConvLayer(const ConvLayerDesc& desc, const Kernels& kernels);

  // Of the input, only the outside point is written.
  void apply(Workspace& workspace, Tensor& input, Tensor& output, const ConvEpilogue& epilogue = {}) const;

 private:
  enum class Method { WINOGRAD, POINTWISE, PATCHES };

  // Consecutive tiles or points that go through the products together.
  struct Chunk {
    int first;
    int count;
  };

  static Method methodFor(const ConvLayerDesc& desc);
  void packWeights(const ConvLayerDesc& desc, int lanes);
  int maxChunkItems() const;
  TileRange tilesOf(Workspace& workspace, Chunk chunk, int numGroups) const;
  TilePlanes prepareInputs(Workspace& workspace, const Tensor& input, Chunk chunk) const;
  void copyPatches(const Workspace& workspace, const Tensor& input, Chunk chunk, Planes patches) const;
  void deliver(Workspace& workspace, TilePlanes products, Chunk chunk, int numGroups,
               const Destination& destination) const;

  Method method_;
  int convYSize_;
  int convXSize_;
  int outChannels_;
  int numElements_;        // the number of products
  int depth_;              // the length of each of their sums
  AlignedFloats weights_;  // the weights of each panel in turn, as the product kernel wants them
};

// The same for dense [point][channel] values of which nearly all are 0, as the input features are: its cost follows
// the number of the others. Immutable.
class SparseConvLayer {
 public:
  // Throws StringError for a dilated convolution.
  SparseConvLayer(const ConvLayerDesc& desc, const Kernels& kernels);

  // Computes one row of the output, which must have its shape already.
  void apply(Workspace& workspace, std::span<const float> input, const BatchLayout::Row& row, Tensor& output,
             const ConvEpilogue& epilogue) const;

 private:
  int convYSize_;
  int convXSize_;
  int inChannels_;
  size_t weightsPerGroup_;
  AlignedFloats weights_;  // the weights of each group in turn, as the scatter kernel wants them
};
