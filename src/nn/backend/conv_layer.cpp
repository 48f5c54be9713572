/*
 * Computes convolutions as matrix products over packed weights. A dense layer chooses its method
 * when constructed, and each call then takes its tiles, points or patches in chunks: gather the
 * inputs, multiply, and deliver the sums to the output together with any normalisation and trunk
 * addition. Weights are packed on first use under a mutex and published through an atomic flag, so
 * concurrent calls can share a layer, while scratch memory lives in the caller's workspace. The
 * sparse layer packs at once and computes one row of the batch per call.
 */
#include "nn/backend/conv_layer.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "core/errors.h"

namespace {

// Weights that stay in the cache can be read once for every few tiles, and then the tiles stay there too. Larger ones
// should serve as many tiles as a full batch has each time they are fetched.
constexpr size_t MAX_CACHED_WEIGHTS = 128 * 1024;
constexpr int FEW_TILES = 26;
constexpr int MANY_TILES = 104;
constexpr int MAX_CHUNK_POINTS = 208;
// Fewer points go through at a time when their patches are huge.
constexpr int MAX_CHUNK_FLOATS = 1 << 22;

// The interpolation points of each tile side, but for infinity, which picks a kernel's leading coefficient.
template <int SIDE>
constexpr std::array<double, SIDE - 1> INTERPOLATION_POINTS{};
// A point's position here is also its row in WEIGHT_TRANSFORM and its index along the tile's side.
// With infinity, a side of 6 has six points and so yields 6 - 3 + 1 = 4 outputs per line for a
// kernel of 3, or 2 for a kernel of 5.
template <>
constexpr std::array<double, 5> INTERPOLATION_POINTS<6> = {0, 1, -1, 2, -2};
template <>
constexpr std::array<double, 4> INTERPOLATION_POINTS<5> = {0, 1, -1, 2};
template <>
constexpr std::array<double, 6> INTERPOLATION_POINTS<7> = {0, 1, -1, 2, -2, 0.5};

// Row i evaluates a kernel, read as a polynomial, at point i, and divides the value by the product of the point's
// distances to the other points.
template <int SIDE, int KERNEL_SIDE>
constexpr auto WEIGHT_TRANSFORM = [] {
  const auto& points = INTERPOLATION_POINTS<SIDE>;
  std::array<std::array<double, KERNEL_SIDE>, SIDE - 1> rows{};
  for (size_t i = 0; i < points.size(); i++) {
    // For side 5 and point 2, the distances to 0, 1 and -1 multiply to 2 * 1 * 3 = 6, so a kernel
    // of 3 gets the row 1/6, 2/6, 4/6. For point 0 the product is 2 and the row is 1/2, 0, 0,
    // because the power starts at 1.
    double distances = 1;
    for (size_t other = 0; other < points.size(); other++) {
      if (other != i) distances *= points[i] - points[other];
    }
    double power = 1;
    for (int k = 0; k < KERNEL_SIDE; k++, power *= points[i]) rows[i][k] = power / distances;
  }
  return rows;
}();

template <int SIDE, int KERNEL_SIDE>
std::array<double, SIDE> transformKernelLine(auto coefficient) {
  std::array<double, SIDE> line{};
  for (int point = 0; point < SIDE - 1; point++) {
    for (int i = 0; i < KERNEL_SIDE; i++) line[point] += WEIGHT_TRANSFORM<SIDE, KERNEL_SIDE>[point][i] * coefficient(i);
  }
  // The point at infinity comes last and takes the highest coefficient as it is, without a
  // divisor.
  line.back() = coefficient(KERNEL_SIDE - 1);
  return line;
}

// Writes the tile's elements `stride` floats apart.
template <Tiling TILING>
void transformKernel(const float* kernel, float* tile, size_t stride) {
  constexpr int SIDE = TILE_SHAPES[TILING].side;
  constexpr int KERNEL_SIDE = TILE_SHAPES[TILING].kernelSide;
  // The transform is separable: first each kernel line is widened to SIDE values, then each of the
  // resulting columns. Values stay in double until the final store, so each element is rounded to
  // float once.
  std::array<std::array<double, SIDE>, KERNEL_SIDE> rows{};
  for (int y = 0; y < KERNEL_SIDE; y++) {
    rows[y] =
        transformKernelLine<SIDE, KERNEL_SIDE>([&](int x) { return static_cast<double>(kernel[y * KERNEL_SIDE + x]); });
  }
  for (int x = 0; x < SIDE; x++) {
    const auto column = transformKernelLine<SIDE, KERNEL_SIDE>([&](int y) { return rows[y][x]; });
    for (int y = 0; y < SIDE; y++) tile[(y * SIDE + x) * stride] = static_cast<float>(column[y]);
  }
}

// Indexed by Tiling, so the entries must stand in the order of its values.
constexpr void (*TRANSFORM_KERNEL[NUM_TILINGS])(const float*, float*, size_t) = {
    transformKernel<SIX_FOR_3X3>, transformKernel<SIX_FOR_5X5>, transformKernel<FIVE_FOR_3X3>,
    transformKernel<SEVEN_FOR_3X3>};

// The weights from one input channel to a panel of output channels, as [element or tap][channel of the panel]: the
// elements of a tiling's tiles if there is one, else the taps of the kernel.
void collectPanelRows(const ConvLayerDesc& desc, std::optional<Tiling> tiling, int in, int firstOut, int width,
                      std::vector<float>& rows) {
  const size_t numTaps = static_cast<size_t>(desc.convYSize) * desc.convXSize;
  // Zeros fill the lanes beyond the last real channel. With 20 output channels, a panel of width 8
  // from channel 16 gets four kernels and four lanes of zeros.
  rows.assign((tiling ? TILE_SHAPES[*tiling].elements : numTaps) * width, 0.0f);
  for (int i = 0; i < std::min(width, desc.outChannels - firstOut); i++) {
    const float* kernel = &desc.weights[(static_cast<size_t>(firstOut + i) * desc.inChannels + in) * numTaps];
    if (tiling) {
      TRANSFORM_KERNEL[*tiling](kernel, &rows[i], width);
    } else {
      for (size_t tap = 0; tap < numTaps; tap++) rows[tap * width + i] = kernel[tap];
    }
  }
}

void requireUndilated(const ConvLayerDesc& desc) {
  if (desc.dilationX != 1 || desc.dilationY != 1) {
    throw StringError("Eigen backend: Encountered convolution dilation factors other than 1, not supported");
  }
}

// A patch is made of whole vectors.
int patchSizeOf(const ConvLayerDesc& desc, int lanes) {
  // With 22 input channels and 8 lanes, each tap takes 24 floats, so a 7x7 patch takes 49 * 24 =
  // 1176. The product is formed in 64 bits so that the check sees its true size, and the margin of
  // one vector leaves room for later rounding up.
  const int64_t size = int64_t{desc.convYSize} * desc.convXSize * ceilDiv(desc.inChannels, lanes) * lanes;
  if (size > std::numeric_limits<int>::max() - lanes)
    throw StringError("Eigen backend: convolution kernel is too large");
  return static_cast<int>(size);
}

TilePlanes reserveTilePlanes(AlignedFloats& storage, int numElements, int numGroups, int numItems, int lanes) {
  constexpr ptrdiff_t LINE_FLOATS = 16;
  // Elements are outermost, then groups, then items. With 26 items, 8 lanes and 4 groups, an
  // element needs 4 * 208 = 832 floats or 52 lines; setting the lowest bit makes that 53, so
  // elements start 848 floats apart.
  const ptrdiff_t groupStride = ptrdiff_t{numItems} * lanes;
  // An odd number of cache lines apart, the elements of a tile do not compete for the same few cache sets.
  const ptrdiff_t elementStride = ((numGroups * groupStride + LINE_FLOATS - 1) / LINE_FLOATS | 1) * LINE_FLOATS;
  return {{storage.reserve(numElements * elementStride), groupStride}, elementStride};
}

Destination destinationOf(const Tensor& output, const ConvEpilogue& epilogue, int firstGroup, int lanes) {
  // The mode is raised step by step, so the trunk must be tested last. Of the trunk just the data
  // pointer is passed on, so it has to be laid out like the output.
  Destination destination{Destination::Mode::PLAIN, output.planes(firstGroup), nullptr, {}};
  if (epilogue.batchNorm != nullptr) {
    destination.mode = Destination::Mode::NORMALIZED;
    destination.normalization = epilogue.batchNorm->normalization(firstGroup * lanes);
  }
  if (epilogue.trunk != nullptr) {
    assert(epilogue.batchNorm != nullptr && epilogue.trunk->numChannels() == output.numChannels());
    destination.mode = Destination::Mode::RESIDUAL;
    destination.trunk = epilogue.trunk->planes(firstGroup).data;
  }
  return destination;
}

}  // namespace

ConvLayer::ConvLayer(const ConvLayerDesc& desc, const Kernels& kernels)
    : method_(methodFor(desc)),
      convYSize_(desc.convYSize),
      convXSize_(desc.convXSize),
      outChannels_(desc.outChannels),
      depth_(desc.inChannels),
      lanes_(kernels.lanes),
      unpacked_(std::make_unique<const ConvLayerDesc>(desc)) {
  requireUndilated(desc);
  // For patches a sum runs over the whole padded patch instead of over the input channels alone.
  if (method_ == Method::PATCHES) depth_ = patchSizeOf(desc, lanes_);
  if (method_ != Method::WINOGRAD) {
    packings_.emplace_back(std::nullopt, 1);
    return;
  }
  for (const Tiling tiling : BatchLayout::tilingsFor(convXSize_))
    packings_.emplace_back(tiling, TILE_SHAPES[tiling].elements);
}

ConvLayer::Method ConvLayer::methodFor(const ConvLayerDesc& desc) {
  // Once unequal sides are ruled out, the width alone decides: 3x5 and 7x7 use patches, 5x5 uses
  // tiles.
  if (desc.convXSize != desc.convYSize) return Method::PATCHES;
  if (desc.convXSize == 3 || desc.convXSize == 5) return Method::WINOGRAD;
  return desc.convXSize == 1 ? Method::POINTWISE : Method::PATCHES;
}

size_t ConvLayer::packedBytes() const {
  size_t bytes = 0;
  for (const Packing& packing : packings_) {
    if (packing.isPacked.load(std::memory_order_acquire)) bytes += packing.weights.capacity() * sizeof(float);
  }
  return bytes;
}

const float* ConvLayer::weightsOf(const Packing& packing) const {
  // The acquiring load pairs with the releasing store in pack: whoever sees the flag also sees the
  // finished weights, and needs no lock.
  if (!packing.isPacked.load(std::memory_order_acquire)) pack(packing);
  return packing.weights.data();
}

void ConvLayer::pack(const Packing& packing) const {
  const MutexLock lock(packingMutex_);
  // Several threads can find the flag unset and queue for the lock. Without this second look, a
  // later one would rewrite weights already in use, or read the model's copy after it was freed.
  if (packing.isPacked.load(std::memory_order_relaxed)) return;

  const ConvLayerDesc& desc = *unpacked_;
  const auto depth = static_cast<size_t>(depth_);
  const auto numElements = static_cast<size_t>(packing.numElements);
  const int paddedChannels = ceilDiv(outChannels_, lanes_) * lanes_;
  const int fullWidth = GROUPS_PER_PANEL * lanes_;
  float* const weights = packing.weights.reserve(depth * (numElements * paddedChannels + fullWidth));

  std::vector<float> rows;
  for (int firstOut = 0; firstOut < paddedChannels; firstOut += fullWidth) {
    const int width = std::min(fullWidth, paddedChannels - firstOut);
    // Within a panel the order is row, input channel, output channel. For a patch with 24 padded
    // inputs per tap and a panel 16 wide, rows are 24 * 16 = 384 floats apart, so tap 2 of input 3
    // starts at 2 * 384 + 3 * 16 = 816.
    float* const panel = weights + depth * firstOut;
    // An element has the whole depth of every panel to itself, whereas the taps of a patch share it.
    const size_t rowStride = packing.tiling ? depth * paddedChannels : depth / convYSize_ / convXSize_ * width;
    for (int in = 0; in < desc.inChannels; in++) {
      collectPanelRows(desc, packing.tiling, in, firstOut, width, rows);
      for (size_t row = 0; row < rows.size() / width; row++) {
        std::copy_n(&rows[row * width], width, panel + row * rowStride + static_cast<size_t>(in) * width);
      }
    }
  }
  packing.isPacked.store(true, std::memory_order_release);
  // This follows the store so that the set just packed counts too. The lock is still held, so no
  // other thread is reading the copy being freed.
  if (std::ranges::all_of(packings_, [](const Packing& made) { return made.isPacked.load(); })) unpacked_.reset();
}

int ConvLayer::numItemsOf(Workspace& workspace, const Packing& packing) const {
  if (!packing.tiling) return workspace.layout.numPoints();
  // The layout lists one point for each element of each tile: 936 entries at 36 elements are 26
  // tiles.
  return static_cast<int>(workspace.layout.tilePoints(*packing.tiling).size()) / packing.numElements;
}

int ConvLayer::maxChunkItems(const Packing& packing) const {
  if (!packing.tiling) return std::clamp(MAX_CHUNK_FLOATS / depth_, 1, MAX_CHUNK_POINTS);
  // The size is in floats: 64 channels in and out give 25 * 64 * 64 = 102400 for side 5, which
  // fits, but 147456 for side 6, which takes the larger chunks.
  return size_t(packing.numElements) * depth_ * outChannels_ <= MAX_CACHED_WEIGHTS ? FEW_TILES : MANY_TILES;
}

TileRange ConvLayer::tilesOf(Workspace& workspace, const Packing& packing, Chunk chunk, int numGroups) const {
  const int* points = workspace.layout.tilePoints(*packing.tiling).data() + chunk.first * packing.numElements;
  return {points, chunk.count, numGroups};
}

void ConvLayer::apply(Workspace& workspace, Tensor& input, Tensor& output, const ConvEpilogue& epilogue) const {
  assert(&input != &output && workspace.kernels.lanes == lanes_);
  // Tiles and patches that reach over the edge read this point, so it must be zero before any
  // input is gathered.
  input.clearPoint(workspace.layout.outsidePoint());
  output.reshape(workspace.layout, outChannels_);
  for (const Packing& packing : packings_) applyPacking(workspace, packing, input, output, epilogue);
  // Normalisation can turn a sum of 0 into something else, so masked points are cleared after the
  // last packing has delivered.
  if (epilogue.batchNorm != nullptr) output.clearMaskedPoints(workspace.layout);
}

void ConvLayer::applyPacking(Workspace& workspace, const Packing& packing, const Tensor& input, Tensor& output,
                             const ConvEpilogue& epilogue) const {
  const int lanes = workspace.kernels.lanes;
  const int numItems = numItemsOf(workspace, packing);
  // No row needs these weights, which may then stay unpacked.
  if (numItems == 0) return;
  const float* const weights = weightsOf(packing);
  Chunk chunk{0, 0};
  for (int chunksLeft = ceilDiv(numItems, maxChunkItems(packing)); chunksLeft > 0;
       chunksLeft--, chunk.first += chunk.count) {
    // Dividing what is left by the chunks left keeps them even and within the maximum: 53 tiles at
    // most 26 at a time go as 18, 18 and 17, not 26, 26 and 1.
    chunk.count = ceilDiv(numItems - chunk.first, chunksLeft);
    const TilePlanes inputs = prepareInputs(workspace, packing, input, chunk);
    const TilePlanes products =
        reserveTilePlanes(workspace.products, packing.numElements, output.numGroups(), chunk.count, lanes);
    workspace.kernels.multiply({.input = inputs,
                                .weights = weights,
                                .output = products,
                                .numElements = packing.numElements,
                                .numItems = chunk.count,
                                .depth = depth_,
                                .numGroups = output.numGroups()});
    // Must finish before the next round, which reuses the memory of the products. Each item is
    // delivered once, as a repeat would add it to the trunk twice.
    deliver(workspace, packing, products, chunk, output.numGroups(), destinationOf(output, epilogue, 0, lanes));
  }
}

TilePlanes ConvLayer::prepareInputs(Workspace& workspace, const Packing& packing, const Tensor& input,
                                    Chunk chunk) const {
  // The tensor already has the form the product wants, so it is read in place. There is a single
  // element, hence the stride of 0.
  if (method_ == Method::POINTWISE) return {{input.vectorAt(0, chunk.first), input.planes().groupStride}, 0};

  const int lanes = workspace.kernels.lanes;
  const int numGroups = ceilDiv(depth_, lanes);
  const TilePlanes inputs =
      reserveTilePlanes(workspace.productInputs, packing.numElements, numGroups, chunk.count, lanes);
  if (method_ == Method::WINOGRAD) {
    workspace.kernels.tiles[*packing.tiling].transformInput(input.planes(),
                                                            tilesOf(workspace, packing, chunk, numGroups), inputs);
  } else {
    copyPatches(workspace, input, chunk, inputs.first);
  }
  return inputs;
}

void ConvLayer::copyPatches(const Workspace& workspace, const Tensor& input, Chunk chunk, Planes patches) const {
  const int lanes = workspace.kernels.lanes;
  // Items are numbered across all rows of the batch and only go up, so the row moves forward, even
  // within a chunk.
  auto row = workspace.layout.rows().begin();
  for (int item = 0; item < chunk.count; item++) {
    while (chunk.first + item >= row->firstPoint + row->numPoints()) ++row;
    const int centre = chunk.first + item - row->firstPoint;
    // On a board 9 wide, point 20 is at x 2, y 2, so a 7x7 patch starts at -1, -1. An even side
    // reaches one further down and right than up and left.
    const int top = centre / row->xSize - (convYSize_ - 1) / 2;
    const int left = centre % row->xSize - (convXSize_ - 1) / 2;
    ptrdiff_t target = ptrdiff_t{item} * lanes;
    for (int y = top; y < top + convYSize_; y++) {
      for (int x = left; x < left + convXSize_; x++) {
        // Both coordinates need checking: x = -1 would otherwise land on the end of the line
        // above, and a y past the last line in another row's points.
        const bool isInside = x >= 0 && x < row->xSize && y >= 0 && y < row->ySize;
        const int point = isInside ? row->firstPoint + y * row->xSize + x : workspace.layout.outsidePoint();
        // The target runs on from tap to tap, giving the order line, column, channel group that
        // the weights were packed in.
        for (int group = 0; group < input.numGroups(); group++, target += patches.groupStride) {
          std::copy_n(input.vectorAt(group, point), lanes, patches.data + target);
        }
      }
    }
  }
}

void ConvLayer::deliver(Workspace& workspace, const Packing& packing, TilePlanes products, Chunk chunk, int numGroups,
                        const Destination& destination) const {
  const Kernels& kernels = workspace.kernels;
  if (method_ == Method::WINOGRAD) {
    // Tiles need the layout's point lists to find their outputs, while points and patches map to
    // consecutive output points.
    kernels.tiles[*packing.tiling].deliver(products, tilesOf(workspace, packing, chunk, numGroups), destination);
  } else {
    kernels.deliverPoints(products.first, {chunk.first, chunk.count, numGroups}, destination);
  }
}

SparseConvLayer::SparseConvLayer(const ConvLayerDesc& desc, const Kernels& kernels)
    : convYSize_(desc.convYSize), convXSize_(desc.convXSize), inChannels_(desc.inChannels) {
  requireUndilated(desc);
  const int lanes = kernels.lanes;
  const int numGroups = ceilDiv(desc.outChannels, lanes);
  float* packed = weights_.reserve(desc.weights.size() / desc.outChannels * numGroups * lanes);
  std::vector<float> taps;
  int firstGroup = 0;
  // Takes the largest blocks first and halves the size for the remainder: if the maximum is 4,
  // then 7 groups go as 4, 2 and 1. The last size is 1, so no group is left over, and the weights
  // lie in this same order.
  for (int blockGroups = MAX_SPARSE_BLOCK_GROUPS; blockGroups > 0; blockGroups /= 2) {
    for (; firstGroup + blockGroups <= numGroups; firstGroup += blockGroups) {
      for (int in = 0; in < inChannels_; in++) {
        collectPanelRows(desc, std::nullopt, in, firstGroup * lanes, blockGroups * lanes, taps);
        packed = std::ranges::copy(taps, packed).out;
      }
    }
  }
}

void SparseConvLayer::apply(Workspace& workspace, std::span<const float> input, const BatchLayout::Row& row,
                            Tensor& output, const ConvEpilogue& epilogue) const {
  assert(std::ssize(input) >= ptrdiff_t{row.numPoints()} * inChannels_);
  // Room for every input of the row. A smaller row leaves what a larger one made.
  const auto numPoints = static_cast<size_t>(row.numPoints());
  // Sized for the worst case of no zeros at all: a 19x19 row with 22 channels needs 361 * 22 =
  // 7942 inputs, and 362 starts.
  if (workspace.nonzeroInputs.size() < numPoints * inChannels_) workspace.nonzeroInputs.resize(numPoints * inChannels_);
  if (workspace.firstNonzeroInputs.size() <= numPoints) workspace.firstNonzeroInputs.resize(numPoints + 1);
  // Neither reshapes the output nor clears its masked points, unlike the dense layer's apply; both
  // stay with the caller.
  workspace.kernels.convolveSparse({.input = input.data(),
                                    .xSize = row.xSize,
                                    .ySize = row.ySize,
                                    .numChannels = inChannels_,
                                    .firstPoint = row.firstPoint,
                                    .weights = weights_.data(),
                                    .kernelXSize = convXSize_,
                                    .kernelYSize = convYSize_,
                                    .numGroups = output.numGroups(),
                                    .nonzeros = workspace.nonzeroInputs.data(),
                                    .firstNonzeros = workspace.firstNonzeroInputs.data()},
                                   destinationOf(output, epilogue, 0, workspace.kernels.lanes));
}
