/*
 * Builds the cases for the layer and symmetry checks, with the expected results written out as
 * numbers. The kernels are mostly zeros, so each output is a short sum that can be redone by hand,
 * and the normalizations use variances whose square root with epsilon is simple. Inputs are shared
 * between related cases, so changing one means working out several expected tensors again. The
 * global pooling case is built in two steps: the block's result without the pooled bias, then the
 * bias added to it.
 */
#include "diagnostics/nn/layer_data.h"

#include <cmath>
#include <numeric>

namespace {

using Floats = std::vector<float>;

// With it, a variance of 0.9 divides by exactly 1.
constexpr float EPSILON = 0.1f;

// A line holds one plane or one kernel, with a wider gap between its rows.
// clang-format off

Floats convolutionInput() {
  // Two batch entries of two channels, each plane 3 rows by 4 columns; the three convolution cases
  // share it.
  return {
      5, 5, 4, 4,   5, 5, 4, 4,   1, 1, 8, 8,
      0, 1, 2, 3,   3, 4, 5, 6,   8, 7, 6, 5,
      0, 1, 0, 2,   3, 0, 4, 0,   0, 5, 0, 6,
      1, 0, 0, 2,   0, 2, 2, 0,   0, 2, 2, 0,
  };
}

// Weights go by output channel, then input channel. The first output copies input channel 1, the
// second is channel 0 minus channel 1, and the third is 10 * channel 0 + 0.1 * channel 1. At the
// second point of the first entry, where the inputs are 5 and 1, that gives 1, 4 and 50.1.
LayerCase convolution1x1() {
  return {
      .name = "1x1 convolution", .batchSize = 2, .nnXLen = 4, .nnYLen = 3,
      .layer = ConvLayerDesc{.convYSize = 1, .convXSize = 1, .inChannels = 2, .outChannels = 3,
                             .weights = {0, 1,   1, -1,   10, 0.1f}},
      .input = convolutionInput(),
      .expected = {
              0,     1,     2,     3,       3,     4,     5,     6,       8,     7,     6,     5,
              5,     4,     2,     1,       2,     1,    -1,    -2,      -7,    -6,     2,     3,
             50, 50.1f, 40.2f, 40.3f,   50.3f, 50.4f, 40.5f, 40.6f,   10.8f, 10.7f, 80.6f, 80.5f,
              1,     0,     0,     2,       0,     2,     2,     0,       0,     2,     2,     0,
             -1,     1,     0,     0,       3,    -2,     2,     0,       0,     3,    -2,     6,
           0.1f,    10,     0, 20.2f,      30,  0.2f, 40.2f,     0,       0, 50.2f,  0.2f,    60,
      },
  };
}

// Kernels are applied without flipping, and points outside the grid count as 0. The weight in the
// top left corner of the first kernel fetches the neighbour up and to the left, so the first row
// and column of that output are 0. The second output adds the right and lower neighbours in
// channel 0 and subtracts channel 1: 5 + 5 - 0 = 10 in the first corner, but 0 + 4 - 3 = 1 at the
// end of that row.
LayerCase convolution3x3() {
  return {
      .name = "3x3 convolution", .batchSize = 2, .nnXLen = 4, .nnYLen = 3,
      .layer = ConvLayerDesc{.convYSize = 3, .convXSize = 3, .inChannels = 2, .outChannels = 3, .weights = {
           1,  0,  0,    0,  0,  0,    0,  0,  0,
           0,  0,  0,    0,  0,  0,    0,  0,  0,
           0,  0,  0,    0,  0,  1,    0,  1,  0,
           0,  0,  0,    0, -1,  0,    0,  0,  0,
           0,  0,  0,    0,  1,  0,    0,  0,  0,
           0,  0,  0,    0,  0,  0,    0,  0,  2,
      }},
      .input = convolutionInput(),
      .expected = {
           0,  0,  0,  0,    0,  5,  5,  4,    0,  5,  5,  4,
          10,  8,  6,  1,    3,  1,  7,  2,   -7,  1,  2, -5,
          13, 15, 16,  4,   19, 17, 14,  4,    1,  1,  8,  8,
           0,  0,  0,  0,    0,  0,  1,  0,    0,  3,  0,  4,
           3,  0,  6, -2,    0,  7, -2,  6,    5, -2,  4,  0,
           4,  5,  0,  2,    7,  4,  4,  0,    0,  5,  0,  6,
      },
  };
}

// The kernel is taller than the 3 rows of the grid, so it reaches over an edge at every point. The
// first output sums a diagonal up to the right in channel 0 and one down to the left in channel 1:
// its third row starts with 1 + 5 + 4 + 8 = 18.
LayerCase convolution5x5() {
  return {
      .name = "5x5 convolution", .batchSize = 2, .nnXLen = 4, .nnYLen = 3,
      .layer = ConvLayerDesc{.convYSize = 5, .convXSize = 5, .inChannels = 2, .outChannels = 2, .weights = {
          0, 0, 0, 0, 1,   0, 0, 0, 1, 0,   0, 0, 1, 0, 0,   0, 0, 0, 0, 0,   0, 0, 0, 0, 0,
          0, 0, 0, 0, 0,   0, 0, 0, 0, 0,   0, 0, 1, 0, 0,   0, 1, 0, 0, 0,   1, 0, 0, 0, 0,
          0, 0, 0, 0, 0,   0, 0, 0, 0, 0,   0, 0, 0, 0, 0,   0, 0, 0, 0, 0,   0, 0, 0, 0, 2,
          0, 0, 0, 0, 0,   0, 0, 1, 0, 0,   2, 0, 0, 0, 0,   0, 0, 0, 0, 0,   0, 0, 0, 0, 0,
      }},
      .input = convolutionInput(),
      .expected = {
           5,  9, 18, 19,   13, 21, 20, 16,   18, 16, 18, 13,
          16, 16,  0,  2,    0,  1,  8, 11,    3,  4, 21, 20,
           1,  1,  2,  8,    4,  2, 10,  2,    0, 13,  2,  6,
           0, 12,  2,  0,    1,  0,  0,  6,    0,  2,  2,  4,
      },
  };
}

// Two batch entries of two channels, each plane 2 rows by 5 columns.
Floats batchNormInput() {
  return {
      5, 5, 4, 4, 9,   1, 1, 8, 8, 9,
      0, 1, 2, 3, 4,   8, 7, 6, 5, 4,
      3, 0, 4, 0, 5,   0, 5, 0, 6, 0,
      1, 0, 0, 2, 1,   0, 2, 2, 0, 2,
  };
}

// Each value becomes (x - mean) / sqrt(variance + epsilon) * scale + bias. The divisors are
// sqrt(4) = 2 and sqrt(0.25) = 0.5, so a 5 in channel 0 gives 5 / 2 * 0.1 + 10 = 10.25 and a 0 in
// channel 1 gives (0 - 2) / 0.5 = -4.
LayerCase batchNorm() {
  return {
      .name = "Batch norm", .batchSize = 2, .nnXLen = 5, .nnYLen = 2,
      .layer = BatchNormLayerDesc{.numChannels = 2, .epsilon = EPSILON, .hasScale = true, .hasBias = true,
                                  .mean = {0, 2}, .variance = {3.9f, 0.15f}, .scale = {0.1f, 1}, .bias = {10, 0}},
      .input = batchNormInput(),
      .mask = {
          1, 1, 1, 1, 1,   1, 1, 1, 1, 1,
          1, 1, 1, 1, 1,   1, 1, 1, 1, 1,
      },
      .expected = {
          10.25f, 10.25f,  10.2f,  10.2f, 10.45f,   10.05f, 10.05f,  10.4f,  10.4f, 10.45f,
              -4,     -2,      0,      2,      4,       12,     10,      8,      6,      4,
          10.15f,     10,  10.2f,     10, 10.25f,       10, 10.25f,     10,  10.3f,     10,
              -2,     -4,     -4,      0,     -2,       -4,      0,      0,     -4,      0,
      },
  };
}

// A masked point has to come out as 0 and not as the bias: in channel 0 a 5 on the board gives 5 /
// 2 + 10 = 12.5, while a masked 9 gives 0. The mask applies to both channels of its batch entry.
LayerCase batchNormWithMask() {
  return {
      .name = "Batch norm with mask", .batchSize = 2, .nnXLen = 5, .nnYLen = 2,
      .layer = BatchNormLayerDesc{.numChannels = 2, .epsilon = EPSILON, .hasBias = true,
                                  .mean = {0, 2}, .variance = {3.9f, 0.15f}, .scale = {1, 1}, .bias = {10, 0}},
      .input = batchNormInput(),
      .mask = {
          1, 1, 1, 0, 0,   1, 1, 1, 0, 0,
          1, 1, 1, 1, 1,   0, 0, 0, 0, 0,
      },
      .expected = {
          12.5f, 12.5f,    12,     0,     0,   10.5f, 10.5f,    14,     0,     0,
             -4,    -2,     0,     0,     0,      12,    10,     8,     0,     0,
          11.5f,    10,    12,    10, 12.5f,       0,     0,     0,     0,     0,
             -2,    -4,    -4,     0,    -2,       0,     0,     0,     0,     0,
      },
  };
}

// The values are doubled and rectified, then fetched from the point above into one channel and
// from the point below into the other. The first channel loses 3, both are rectified again, and
// their sum is added to the input. In the first plane the 2 in the second column becomes 4: the
// point above it gets 0 + 4 = 4, and the point below gets 0 + (4 - 3) = 1.
LayerCase residualBlock() {
  const ResidualBlockDesc block{
      .preBN = {.numChannels = 1, .epsilon = EPSILON, .hasScale = true, .hasBias = true,
                .mean = {0}, .variance = {0.9f}, .scale = {2}, .bias = {0}},
      .regularConv = {.convYSize = 3, .convXSize = 3, .inChannels = 1, .outChannels = 2, .weights = {
          0, 1, 0,   0, 0, 0,   0, 0, 0,
          0, 0, 0,   0, 0, 0,   0, 1, 0,
      }},
      .midBN = {.numChannels = 2, .epsilon = EPSILON,
                .mean = {3, 0}, .variance = {0.9f, 0.9f}, .scale = {1, 1}, .bias = {0, 0}},
      .finalConv = {.convYSize = 1, .convXSize = 1, .inChannels = 2, .outChannels = 1, .weights = {1, 1}},
  };
  return {
      .name = "Basic residual block", .batchSize = 2, .nnXLen = 4, .nnYLen = 3,
      .layer = block,
      .input = {
           1,  0,  0,  0,    0,  2,  2,  0,    0,  0,  0,  1,
           0,  0,  0,  0,    0,  3, -5,  0,    1,  1,  1,  1,
      },
      .mask = {
          1, 1, 0, 1,   1, 1, 1, 1,   1, 1, 0, 1,
          1, 1, 1, 1,   1, 1, 1, 0,   1, 1, 1, 1,
      },
      // The first plane's last row would have a 1 in its third column, but for the mask.
      .expected = {
           1,  4,  0,  0,    0,  2,  2,  2,    0,  1,  0,  1,
           0,  6,  0,  0,    2,  5, -3,  0,    1,  4,  1,  1,
      },
  };
}

// Not a complete case, since its expected values leave out what pooling adds; globalPoolingBlock
// supplies that. Without it, a positive value triples, 4 + 2 * 4 = 12, while a negative one is
// rectified away in the branch and stays itself, as -3 does. The pooling branch fetches the right
// neighbour into one channel and the left neighbour, less 2, into the other.
LayerCase globalPoolingBlockWithoutItsBias() {
  const GlobalPoolingResidualBlockDesc block{
      .preBN = {.numChannels = 1, .epsilon = EPSILON, .hasScale = true, .hasBias = true,
                .mean = {0}, .variance = {0.9f}, .scale = {1}, .bias = {0}},
      .regularConv = {.convYSize = 1, .convXSize = 1, .inChannels = 1, .outChannels = 1, .weights = {2}},
      .gpoolConv = {.convYSize = 3, .convXSize = 3, .inChannels = 1, .outChannels = 2, .weights = {
          0, 0, 0,   0, 0, 1,   0, 0, 0,
          0, 0, 0,   1, 0, 0,   0, 0, 0,
      }},
      // The bias counts although the flag denies it.
      .gpoolBN = {.numChannels = 2, .epsilon = EPSILON,
                  .mean = {0, 0}, .variance = {0.9f, 0.9f}, .scale = {1, 1}, .bias = {0, -2}},
      .gpoolToBiasMul = {.inChannels = 6, .outChannels = 1, .weights = {36, 36, 18, 18, 1, 1}},
      .midBN = {.numChannels = 1, .epsilon = EPSILON, .mean = {0}, .variance = {0.9f}, .scale = {1}, .bias = {0}},
      .finalConv = {.convYSize = 1, .convXSize = 1, .inChannels = 1, .outChannels = 1, .weights = {1}},
  };
  return {
      .name = "Global pooling residual block", .batchSize = 2, .nnXLen = 4, .nnYLen = 3,
      .layer = block,
      .input = {
           1,  2,  0,  0,    0,  3,  4,  0,    0,  0,  5,  0,
           0,  0,  0,  0,    0,  5, -3,  0,    0, -1,  1,  1,
      },
      .mask = {
          1, 1, 1, 0,   1, 1, 1, 0,   1, 1, 1, 0,
          0, 0, 0, 0,   0, 1, 1, 1,   0, 1, 1, 1,
      },
      .expected = {
           3,  6,  0,  0,    0,  9, 12,  0,    0,  0, 15,  0,
           0,  0,  0,  0,    0, 15, -3,  0,    0, -1,  3,  3,
      },
  };
}

// clang-format on

LayerCase globalPoolingBlock() {
  // The first board has nine points and the second six.
  const double sizeOffset = std::sqrt(6.0) - 14;
  // The six weights apply in pairs to the means, to the means times (sqrt(points) - 14) * 0.1, and
  // to the maxima. On the first board the rectified channels sum to 14 and 1 with maxima 5 and 1,
  // giving 36 * 15 / 9 = 60, 18 * (3 - 14) * 0.1 * 15 / 9 = -33 and 5 + 1 = 6, together 33. On the
  // second they sum to 2 and 3 with maxima 1 and 3, which gives about 16.67.
  const float pooledBiases[] = {33,
                                static_cast<float>((sizeOffset * 6 * 0.1 + 12 + 1 + 18) + sizeOffset * 9 * 0.1 + 3)};

  LayerCase layerCase = globalPoolingBlockWithoutItsBias();
  const size_t planeSize = layerCase.expected.size() / layerCase.batchSize;
  for (size_t i = 0; i < layerCase.expected.size(); i++) {
    // The bias enters before the last rectification, but adding it afterwards gives the same here,
    // because both biases are positive and the branch values are not negative. With one channel, i
    // / planeSize is the batch entry and the mask shares the index i. The first value becomes 3 +
    // 33 = 36, and masked points stay 0.
    layerCase.expected[i] = (layerCase.expected[i] + pooledBiases[i / planeSize]) * layerCase.mask[i];
  }
  return layerCase;
}

}  // namespace

std::vector<LayerCase> makeLayerCases() {
  return {convolution1x1(),    convolution3x3(), convolution5x5(),    batchNorm(),
          batchNormWithMask(), residualBlock(),  globalPoolingBlock()};
}

std::vector<SymmetryCopyCase> makeSymmetryCopyCases() {
  // The 27 values fill both shapes that use them, once as three batch entries and once as three
  // channels.
  const Floats threeSquares = {0, 1, 2, 3, 4, 5, 6, 7, 8, 3, 0, 4, 0, 5, 0, 0, 6, 0, 1, 0, 0, 1, 1, 1, 1, 0, 1};
  Floats counting(24);
  // Each value equals its own index, so a printed result shows directly where a number came from.
  // The 24 values fit both 2 * 1 * 3 * 4 and 2 * 3 * 2 * 2.
  std::iota(counting.begin(), counting.end(), 0.0f);
  return {
      {"Symmetry 3-1-3-3", {3, 1, 3, 3}, threeSquares},
      {"Symmetry 1-3-3-3", {1, 3, 3, 3}, threeSquares},
      {"Symmetry 2-1-3-4", {2, 1, 3, 4}, counting},
      {"Symmetry 2-3-2-2", {2, 3, 2, 2}, counting},
  };
}
