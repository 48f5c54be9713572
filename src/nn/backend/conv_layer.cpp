#include "nn/backend/conv_layer.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>
#include <limits>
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

// Row i evaluates a kernel, read as a polynomial, at the interpolation point 0, 1, -1, 2 or -2, and scales the value.
// The last point is infinity, which picks the leading coefficient.
constexpr double WEIGHT_TRANSFORM[TILE_SIDE - 1][5] = {
    {1.0 / 4, 0, 0, 0, 0},
    {-1.0 / 6, -1.0 / 6, -1.0 / 6, -1.0 / 6, -1.0 / 6},
    {-1.0 / 6, 1.0 / 6, -1.0 / 6, 1.0 / 6, -1.0 / 6},
    {1.0 / 24, 1.0 / 12, 1.0 / 6, 1.0 / 3, 2.0 / 3},
    {1.0 / 24, -1.0 / 12, 1.0 / 6, -1.0 / 3, 2.0 / 3},
};

template <int KERNEL_SIDE>
std::array<double, TILE_SIDE> transformKernelLine(auto coefficient) {
  std::array<double, TILE_SIDE> line{};
  for (int point = 0; point < TILE_SIDE - 1; point++) {
    for (int i = 0; i < KERNEL_SIDE; i++) line[point] += WEIGHT_TRANSFORM[point][i] * coefficient(i);
  }
  line.back() = coefficient(KERNEL_SIDE - 1);
  return line;
}

// Writes the tile's elements `stride` floats apart.
template <int KERNEL_SIDE>
void transformKernel(const float* kernel, float* tile, size_t stride) {
  std::array<std::array<double, TILE_SIDE>, KERNEL_SIDE> rows{};
  for (int y = 0; y < KERNEL_SIDE; y++) {
    rows[y] = transformKernelLine<KERNEL_SIDE>([&](int x) { return static_cast<double>(kernel[y * KERNEL_SIDE + x]); });
  }
  for (int x = 0; x < TILE_SIDE; x++) {
    const auto column = transformKernelLine<KERNEL_SIDE>([&](int y) { return rows[y][x]; });
    for (int y = 0; y < TILE_SIDE; y++) tile[(y * TILE_SIDE + x) * stride] = static_cast<float>(column[y]);
  }
}

// The weights from one input channel to a panel of output channels, as [element or tap][channel of the panel].
void collectPanelRows(const ConvLayerDesc& desc, bool asTiles, int in, int firstOut, int width,
                      std::vector<float>& rows) {
  const size_t numTaps = static_cast<size_t>(desc.convYSize) * desc.convXSize;
  rows.assign((asTiles ? TILE_ELEMENTS : numTaps) * width, 0.0f);
  for (int i = 0; i < std::min(width, desc.outChannels - firstOut); i++) {
    const float* kernel = &desc.weights[(static_cast<size_t>(firstOut + i) * desc.inChannels + in) * numTaps];
    if (!asTiles) {
      for (size_t tap = 0; tap < numTaps; tap++) rows[tap * width + i] = kernel[tap];
    } else if (desc.convXSize == 3) {
      transformKernel<3>(kernel, &rows[i], width);
    } else {
      transformKernel<5>(kernel, &rows[i], width);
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
  const int64_t size = int64_t{desc.convYSize} * desc.convXSize * ceilDiv(desc.inChannels, lanes) * lanes;
  if (size > std::numeric_limits<int>::max() - lanes)
    throw StringError("Eigen backend: convolution kernel is too large");
  return static_cast<int>(size);
}

TilePlanes reserveTilePlanes(AlignedFloats& storage, int numElements, int numGroups, int numItems, int lanes) {
  constexpr ptrdiff_t LINE_FLOATS = 16;
  const ptrdiff_t groupStride = ptrdiff_t{numItems} * lanes;
  // An odd number of cache lines apart, the elements of a tile do not compete for the same few cache sets.
  const ptrdiff_t elementStride = ((numGroups * groupStride + LINE_FLOATS - 1) / LINE_FLOATS | 1) * LINE_FLOATS;
  return {{storage.reserve(numElements * elementStride), groupStride}, elementStride};
}

Destination destinationOf(const Tensor& output, const ConvEpilogue& epilogue, int firstGroup, int lanes) {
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
      numElements_(method_ == Method::WINOGRAD ? TILE_ELEMENTS : 1),
      depth_(desc.inChannels) {
  requireUndilated(desc);
  if (method_ == Method::PATCHES) depth_ = patchSizeOf(desc, kernels.lanes);
  packWeights(desc, kernels.lanes);
}

ConvLayer::Method ConvLayer::methodFor(const ConvLayerDesc& desc) {
  if (desc.convXSize != desc.convYSize) return Method::PATCHES;
  if (desc.convXSize == 3 || desc.convXSize == 5) return Method::WINOGRAD;
  return desc.convXSize == 1 ? Method::POINTWISE : Method::PATCHES;
}

void ConvLayer::packWeights(const ConvLayerDesc& desc, int lanes) {
  const auto depth = static_cast<size_t>(depth_);
  const int paddedChannels = ceilDiv(outChannels_, lanes) * lanes;
  const int fullWidth = GROUPS_PER_PANEL * lanes;
  weights_.reserve(depth * (static_cast<size_t>(numElements_) * paddedChannels + fullWidth));

  const bool asTiles = method_ == Method::WINOGRAD;
  std::vector<float> rows;
  for (int firstOut = 0; firstOut < paddedChannels; firstOut += fullWidth) {
    const int width = std::min(fullWidth, paddedChannels - firstOut);
    float* const panel = weights_.data() + depth * numElements_ * firstOut;
    // An element has the whole depth to itself, whereas the taps of a patch share it.
    const size_t rowStride = (asTiles ? depth : depth / convYSize_ / convXSize_) * width;
    for (int in = 0; in < desc.inChannels; in++) {
      collectPanelRows(desc, asTiles, in, firstOut, width, rows);
      for (size_t row = 0; row < rows.size() / width; row++) {
        std::copy_n(&rows[row * width], width, panel + row * rowStride + static_cast<size_t>(in) * width);
      }
    }
  }
}

int ConvLayer::maxChunkItems() const {
  if (method_ != Method::WINOGRAD) return std::clamp(MAX_CHUNK_FLOATS / depth_, 1, MAX_CHUNK_POINTS);
  return size_t{TILE_ELEMENTS} * depth_ * outChannels_ <= MAX_CACHED_WEIGHTS ? FEW_TILES : MANY_TILES;
}

TileRange ConvLayer::tilesOf(Workspace& workspace, Chunk chunk, int numGroups) const {
  return {workspace.layout.tilePoints(convXSize_).data() + chunk.first * TILE_ELEMENTS, chunk.count, numGroups};
}

void ConvLayer::apply(Workspace& workspace, Tensor& input, Tensor& output, const ConvEpilogue& epilogue) const {
  assert(&input != &output);
  BatchLayout& layout = workspace.layout;
  const int lanes = workspace.kernels.lanes;
  input.clearPoint(layout.outsidePoint());
  output.reshape(layout, outChannels_);

  const int numItems = method_ == Method::WINOGRAD
                           ? static_cast<int>(layout.tilePoints(convXSize_).size()) / TILE_ELEMENTS
                           : layout.numPoints();
  Chunk chunk{0, 0};
  for (int chunksLeft = ceilDiv(numItems, maxChunkItems()); chunksLeft > 0; chunksLeft--, chunk.first += chunk.count) {
    chunk.count = ceilDiv(numItems - chunk.first, chunksLeft);
    const TilePlanes inputs = prepareInputs(workspace, input, chunk);
    for (int firstGroup = 0; firstGroup < output.numGroups(); firstGroup += GROUPS_PER_PANEL) {
      const int numGroups = std::min(GROUPS_PER_PANEL, output.numGroups() - firstGroup);
      const TilePlanes products = reserveTilePlanes(workspace.products, numElements_, numGroups, chunk.count, lanes);
      workspace.kernels.multiply({.input = inputs,
                                  .weights = weights_.data() + ptrdiff_t{firstGroup} * lanes * numElements_ * depth_,
                                  .output = products,
                                  .numElements = numElements_,
                                  .numItems = chunk.count,
                                  .depth = depth_,
                                  .numGroups = numGroups});
      deliver(workspace, products, chunk, numGroups, destinationOf(output, epilogue, firstGroup, lanes));
    }
  }
  if (epilogue.batchNorm != nullptr) output.clearMaskedPoints(layout);
}

TilePlanes ConvLayer::prepareInputs(Workspace& workspace, const Tensor& input, Chunk chunk) const {
  if (method_ == Method::POINTWISE) return {{input.vectorAt(0, chunk.first), input.planes().groupStride}, 0};

  const int lanes = workspace.kernels.lanes;
  const int numGroups = ceilDiv(depth_, lanes);
  const TilePlanes inputs = reserveTilePlanes(workspace.productInputs, numElements_, numGroups, chunk.count, lanes);
  if (method_ == Method::WINOGRAD) {
    workspace.kernels.transformInput(input.planes(), tilesOf(workspace, chunk, numGroups), inputs);
  } else {
    copyPatches(workspace, input, chunk, inputs.first);
  }
  return inputs;
}

void ConvLayer::copyPatches(const Workspace& workspace, const Tensor& input, Chunk chunk, Planes patches) const {
  const int lanes = workspace.kernels.lanes;
  auto row = workspace.layout.rows().begin();
  for (int item = 0; item < chunk.count; item++) {
    while (chunk.first + item >= row->firstPoint + row->numPoints()) ++row;
    const int centre = chunk.first + item - row->firstPoint;
    const int top = centre / row->xSize - (convYSize_ - 1) / 2;
    const int left = centre % row->xSize - (convXSize_ - 1) / 2;
    ptrdiff_t target = ptrdiff_t{item} * lanes;
    for (int y = top; y < top + convYSize_; y++) {
      for (int x = left; x < left + convXSize_; x++) {
        const bool isInside = x >= 0 && x < row->xSize && y >= 0 && y < row->ySize;
        const int point = isInside ? row->firstPoint + y * row->xSize + x : workspace.layout.outsidePoint();
        for (int group = 0; group < input.numGroups(); group++, target += patches.groupStride) {
          std::copy_n(input.vectorAt(group, point), lanes, patches.data + target);
        }
      }
    }
  }
}

void ConvLayer::deliver(Workspace& workspace, TilePlanes products, Chunk chunk, int numGroups,
                        const Destination& destination) const {
  const Kernels& kernels = workspace.kernels;
  if (method_ == Method::WINOGRAD) {
    const auto deliverTiles = convXSize_ == 3 ? kernels.deliverTiles3x3 : kernels.deliverTiles5x5;
    deliverTiles(products, tilesOf(workspace, chunk, numGroups), destination);
  } else {
    kernels.deliverPoints(products.first, {chunk.first, chunk.count, numGroups}, destination);
  }
}

SparseConvLayer::SparseConvLayer(const ConvLayerDesc& desc, const Kernels& kernels)
    : convYSize_(desc.convYSize),
      convXSize_(desc.convXSize),
      inChannels_(desc.inChannels),
      weightsPerGroup_(desc.weights.size() / desc.outChannels * kernels.lanes) {
  requireUndilated(desc);
  const int lanes = kernels.lanes;
  float* packed = weights_.reserve(ceilDiv(desc.outChannels, lanes) * weightsPerGroup_);
  std::vector<float> taps;
  for (int firstOut = 0; firstOut < desc.outChannels; firstOut += lanes) {
    for (int in = 0; in < inChannels_; in++) {
      collectPanelRows(desc, /*asTiles=*/false, in, firstOut, lanes, taps);
      // Seen from an input, the kernel is turned by half a circle.
      for (auto end = taps.end(); end != taps.begin(); end -= lanes) packed = std::copy(end - lanes, end, packed);
    }
  }
}

void SparseConvLayer::apply(Workspace& workspace, std::span<const float> input, const BatchLayout::Row& row,
                            Tensor& output, const ConvEpilogue& epilogue) const {
  assert(std::ssize(input) >= ptrdiff_t{row.numPoints()} * inChannels_);
  const Kernels& kernels = workspace.kernels;
  // The sums have a margin around the board, so that the edges need no special cases.
  const ptrdiff_t rowStride = (ptrdiff_t{row.xSize} + convXSize_ - 1) * kernels.lanes;
  const ptrdiff_t numSums = (ptrdiff_t{row.ySize} + convYSize_ - 1) * rowStride;
  float* const sums = workspace.products.reserve(numSums);
  float* const sumsOfBoard = sums + convYSize_ / 2 * rowStride + ptrdiff_t{convXSize_ / 2} * kernels.lanes;

  for (int group = 0; group < output.numGroups(); group++) {
    std::fill_n(sums, numSums, 0.0f);
    kernels.scatter({.input = input.data(),
                     .xSize = row.xSize,
                     .ySize = row.ySize,
                     .numChannels = inChannels_,
                     .weights = weights_.data() + group * weightsPerGroup_,
                     .kernelXSize = convXSize_,
                     .kernelYSize = convYSize_,
                     .sums = sums,
                     .sumsRowStride = rowStride});
    const Destination destination = destinationOf(output, epilogue, group, kernels.lanes);
    for (int y = 0; y < row.ySize; y++) {
      const PointRange line{.firstPoint = row.firstPoint + y * row.xSize, .numPoints = row.xSize, .numGroups = 1};
      kernels.deliverPoints({.data = sumsOfBoard + y * rowStride, .groupStride = 0}, line, destination);
    }
  }
}
