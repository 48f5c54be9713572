#pragma once

#include <atomic>
#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <span>

#include "core/mutex.h"
#include "nn/backend/layers.h"
#include "nn/backend/tensor.h"
#include "nn/model_desc.h"

// What a convolution does with its sums on their way to the output, which saves passes over the tensor.
struct ConvEpilogue {
  const BatchNormLayer* batchNorm = nullptr;
  // If set, the sums are added to it, and the batch normalisation (then required) sees the total.
  Tensor* trunk = nullptr;
};

// A convolution with stride 1 and zeros beyond the edges. Immutable to its callers, and safe for concurrent use.
//
// Every method comes down to matrix products with packed weights: one for each element of the Winograd tiles of
// square 3x3 and 5x5 kernels, one over the points themselves for 1x1, and one over image patches for any other kernel.
// A 3x3 kernel has three tilings, whose weights take 36, 25 and 49 floats where the model has 9. Each set of weights is
// packed when a batch first has rows for it, so that a layer only ever used on large boards never holds the small
// tiles' weights; the layer keeps a copy of the model's weights until it has packed every set.
class ConvLayer {
 public:
  // Throws StringError for a dilated convolution. Packs nothing yet.
  ConvLayer(const ConvLayerDesc& desc, const Kernels& kernels);

  // Of the input, only the outside point is written. The first call that needs a set of weights packs it, while any
  // other call that needs it too waits.
  void apply(Workspace& workspace, Tensor& input, Tensor& output, const ConvEpilogue& epilogue = {}) const;

  // The memory of the weights packed so far.
  size_t packedBytes() const;

 private:
  enum class Method { WINOGRAD, POINTWISE, PATCHES };

  // Consecutive tiles or points that go through the products together.
  struct Chunk {
    int first;
    int count;
  };

  // The items that go through one set of products, and their weights.
  struct Packing {
    Packing(std::optional<Tiling> itemTiling, int itemElements) : tiling(itemTiling), numElements(itemElements) {}

    const std::optional<Tiling> tiling;  // the tiles of Winograd's method, or else the points
    const int numElements;               // the number of products
    // The weights of each panel in turn, as the product kernel wants them. Written once, before `isPacked` is set.
    mutable AlignedFloats weights;
    mutable std::atomic<bool> isPacked = false;
  };

  static Method methodFor(const ConvLayerDesc& desc);
  const float* weightsOf(const Packing& packing) const;
  void pack(const Packing& packing) const;
  int numItemsOf(Workspace& workspace, const Packing& packing) const;
  int maxChunkItems(const Packing& packing) const;
  void applyPacking(Workspace& workspace, const Packing& packing, const Tensor& input, Tensor& output,
                    const ConvEpilogue& epilogue) const;
  TileRange tilesOf(Workspace& workspace, const Packing& packing, Chunk chunk, int numGroups) const;
  TilePlanes prepareInputs(Workspace& workspace, const Packing& packing, const Tensor& input, Chunk chunk) const;
  void copyPatches(const Workspace& workspace, const Tensor& input, Chunk chunk, Planes patches) const;
  void deliver(Workspace& workspace, const Packing& packing, TilePlanes products, Chunk chunk, int numGroups,
               const Destination& destination) const;

  Method method_;
  int convYSize_;
  int convXSize_;
  int outChannels_;
  int depth_;  // the length of each sum of the products
  int lanes_;
  std::deque<Packing> packings_;  // a deque, since a packing must stay where it was made
  mutable Mutex packingMutex_;
  // The model's layer, until every set is packed.
  mutable std::unique_ptr<const ConvLayerDesc> unpacked_ GUARDED_BY(packingMutex_);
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
  AlignedFloats weights_;  // as the sparse kernel wants them
};
