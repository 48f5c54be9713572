#pragma once

#include <cstddef>

// The backend's inner loops, compiled once for each vector width.
//
// Channels are stored in groups that fill one vector of `lanes` floats, so every loop works on whole vectors and no
// lane ever meets another. Each output is therefore the same sequence of roundings at any width and in any batch.
//
// This header is also compiled with AVX-512 enabled, so it must stay free of inline functions: the linker might keep
// that copy for everybody.

// The ways to cut a board into Winograd tiles. A 6x6 tile gives 4x4 outputs of a 3x3 kernel or 2x2 of a 5x5 one. A
// 5x5 tile gives 3x3 outputs of a 3x3 kernel, which covers boards such as 9x9 with fewer products, and a 7x7 tile gives
// 5x5 outputs, which cover boards such as 19x19 with fewer.
enum Tiling { SIX_FOR_3X3, SIX_FOR_5X5, FIVE_FOR_3X3, SEVEN_FOR_3X3, NUM_TILINGS };

struct TileShape {
  int side;
  int kernelSide;
  int elements;
};

constexpr TileShape TILE_SHAPES[NUM_TILINGS] = {{6, 3, 36}, {6, 5, 36}, {5, 3, 25}, {7, 3, 49}};
constexpr int MAX_TILE_SIDE = 7;

// The products of an element are computed a panel of output channels at a time: two groups, or one when no more is
// left.
constexpr int GROUPS_PER_PANEL = 2;

// Channel c of item i (a point or a tile) is data[c / lanes * groupStride + i * lanes + c % lanes].
struct Planes {
  float* data;
  ptrdiff_t groupStride;
};

// One set of planes for each element of a tile, `elementStride` floats apart.
struct TilePlanes {
  Planes first;
  ptrdiff_t elementStride;
};

// Consecutive points of some planes, over their first groups.
struct PlanePoints {
  int firstPoint;
  int numPoints;
  int numGroups;
};

// value -> max(value * scale + offset, floor), with a scale and an offset for each channel.
struct Normalization {
  const float* scale;
  const float* offset;
  float floor;
};

struct TileRange {
  const int* points;  // for each tile, the point under each of its elements, row by row
  int numTiles;
  int numGroups;
};

// For each element, (items x depth) inputs times (depth x channels) weights.
struct Product {
  TilePlanes input;
  // [element][panel][depth][channel of the panel], followed by at least one more panel that may be prefetched
  const float* weights;
  TilePlanes output;
  int numElements;
  int numItems;
  int depth;
  int numGroups;
};

// An input that is not 0.
struct NonzeroInput {
  int channel;
  float value;
};

// The sparse convolution computes its output groups in blocks: of this many while there are enough, and then of half as
// many, a quarter and so on, while there are enough for them.
constexpr int MAX_SPARSE_BLOCK_GROUPS = 4;

// A convolution of one row whose inputs are nearly all 0, so that each output is the sum over its neighbours on the
// board, in raster order, and over their inputs that are not 0, in ascending order of channel, of input times weight.
struct SparseConvolution {
  const float* input;  // [y][x][channel]
  int xSize;
  int ySize;
  int numChannels;
  int firstPoint;  // where the row starts in the output
  // For each block in turn, [input channel][y][x][output channel of the block], the output channels padded to whole
  // groups.
  const float* weights;
  int kernelXSize;
  int kernelYSize;
  int numGroups;           // of output channels
  NonzeroInput* nonzeros;  // room for every input
  int* firstNonzeros;      // room for each point's first in `nonzeros`, and then the end
};

// Where the sums of a convolution go.
struct Destination {
  enum class Mode {
    PLAIN,       // output = sum
    NORMALIZED,  // output = normalization(sum)
    RESIDUAL,    // trunk += sum, and output = normalization(trunk)
  };

  Mode mode;
  Planes output;
  float* trunk;  // laid out like the output
  Normalization normalization;
};

// What the kernels' choices of blocks, strips, panels and packing follow from, besides the constants above. The tests
// also build the 512-bit shape out of 256-bit vectors, which takes those choices on any processor.
struct VectorShape {
  int lanes;  // floats in a vector
  int numRegisters;
};

constexpr VectorShape SHAPE_256 = {8, 16};
constexpr VectorShape SHAPE_512 = {16, 32};

struct Kernels {
  const char* name;  // of the vectors, for the log
  int lanes;

  // Gives every point the same channel values.
  void (*fill)(const float* values, Planes output, PlanePoints range);
  void (*normalize)(Planes input, Normalization normalization, Planes output, PlanePoints range);
  // The sum and the maximum (at least 0) of each channel.
  void (*pool)(Planes input, PlanePoints range, float* sums, float* maxima);

  void (*convolveSparse)(const SparseConvolution& job, const Destination& destination);
  void (*multiply)(const Product& product);
  // These deliver products that start at item 0: the sums themselves here, and the tiles of each tiling below.
  void (*deliverPoints)(Planes products, PlanePoints range, const Destination& destination);

  // For each tiling, the way of its tiles into the products and out of them.
  struct TileKernels {
    void (*transformInput)(Planes input, TileRange tiles, TilePlanes output);
    void (*deliver)(TilePlanes products, TileRange tiles, const Destination& destination);
  };
  TileKernels tiles[NUM_TILINGS];
};

extern const Kernels KERNELS_256;
extern const Kernels KERNELS_512;
