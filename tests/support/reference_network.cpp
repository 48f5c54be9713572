/*
 * Runs a network with plain loops over points and channels. `forward` splits the flat input into
 * one channel vector per point and takes the mask from channel 0, then hands the finished trunk to
 * the policy and value heads. The mask enters at each activation and in the area that pooling
 * divides by. A trunk image that comes straight from a convolution can therefore hold values off
 * the board until the next activation clears them.
 */
#include "support/reference_network.h"

#include <algorithm>
#include <cmath>
#include <variant>

namespace {

using Values = std::vector<double>;
using Image = std::vector<Values>;  // [point][channel]

// Weights run by input first: with 3 outputs, the weight from input 2 to output 1 is at 2 * 3 + 1
// = 7. An input shorter than inChannels makes `at` throw.
Values times(const Values& input, const MatMulLayerDesc& mul) {
  Values output(mul.outChannels);
  for (int in = 0; in < mul.inChannels; in++) {
    for (int out = 0; out < mul.outChannels; out++)
      output[out] += input.at(in) * mul.weights[in * mul.outChannels + out];
  }
  return output;
}

// The addends may be floats, as a bias layer's weights are. Too few of them throw; surplus ones go
// unread.
Values plus(Values values, const auto& addends) {
  for (size_t i = 0; i < values.size(); i++) values[i] += addends.at(i);
  return values;
}

// Points off the board get the biases too, which is harmless only because the next activation
// multiplies them by the mask.
Image plusAtEveryPoint(Image image, const Values& biases) {
  for (Values& point : image) point = plus(point, biases);
  return image;
}

Image sumOf(Image image, const Image& other) {
  for (size_t point = 0; point < image.size(); point++) image[point] = plus(image[point], other[point]);
  return image;
}

Values firstChannelOf(const Image& image) {
  Values plane;
  for (const Values& point : image) plane.push_back(point[0]);
  return plane;
}

// The layers that depend on the grid and on where the board is.
struct Grid {
  // The kernel is centred on (x, y): at x = 0 a 3-wide one reads columns -1, 0 and 1. Skipping the
  // column outside the grid amounts to zero padding.
  Values convolveAt(const Image& input, const ConvLayerDesc& conv, int x, int y) const {
    Values output(conv.outChannels);
    for (int ky = 0; ky < conv.convYSize; ky++) {
      for (int kx = 0; kx < conv.convXSize; kx++) {
        const int sourceY = y + ky - conv.convYSize / 2;
        const int sourceX = x + kx - conv.convXSize / 2;
        if (sourceX < 0 || sourceX >= xLen || sourceY < 0 || sourceY >= yLen) continue;
        for (int in = 0; in < conv.inChannels; in++) {
          const double value = input[sourceY * xLen + sourceX][in];
          if (value == 0.0) continue;  // most of a large grid is
          for (int out = 0; out < conv.outChannels; out++) {
            // Weights run [out][in][ky][kx]. With 2 inputs and a 3 x 3 kernel, out 1, in 0, ky 2,
            // kx 1 is at ((1 * 2 + 0) * 3 + 2) * 3 + 1 = 25.
            output[out] +=
                value * conv.weights[((out * conv.inChannels + in) * conv.convYSize + ky) * conv.convXSize + kx];
          }
        }
      }
    }
    return output;
  }

  Image convolve(const Image& input, const ConvLayerDesc& conv) const {
    Image output;
    for (int y = 0; y < yLen; y++) {
      for (int x = 0; x < xLen; x++) output.push_back(convolveAt(input, conv, x, y));
    }
    return output;
  }

  // Batch normalisation with the stored mean and variance, then ReLU. A value of 3 with mean 1,
  // deviation 2, scale 1 and bias 0.5 gives 1.5. The mask has to come last, since the mean and
  // bias can turn a 0 off the board into something positive.
  Image activate(Image image, const BatchNormLayerDesc& norm) const {
    for (size_t point = 0; point < image.size(); point++) {
      for (int c = 0; c < norm.numChannels; c++) {
        const double deviation = std::sqrt(static_cast<double>(norm.variance[c]) + norm.epsilon);
        const double normalized = (image[point][c] - norm.mean[c]) / deviation * norm.scale[c] + norm.bias[c];
        image[point][c] = std::max(normalized, 0.0) * mask[point];
      }
    }
    return image;
  }

  enum class ThirdFeature { MAXIMUM, QUADRATIC_MEAN };

  // Gives three features per channel, laid out as all means, all scaled means, then all third
  // features. The image must be activated: then points off the board are 0 and don't disturb the
  // sum, and a maximum that starts from 0 is exact. The mask needs at least one 1, as the area is
  // a divisor.
  Values pool(const Image& image, ThirdFeature third) const {
    const auto area = static_cast<double>(std::ranges::count(mask, 1.0));
    // 0.5 on a 19 x 19 board and -0.5 on 9 x 9. The quadratic factor below is then 0.25 - 0.1 =
    // 0.15 for both.
    const double offset = (std::sqrt(area) - 14) / 10;
    const size_t count = image[0].size();
    Values features(3 * count);
    for (size_t c = 0; c < count; c++) {
      double mean = 0;
      double maximum = 0;
      for (const Values& point : image) {
        mean += point[c] / area;
        maximum = std::max(maximum, point[c]);
      }
      features[c] = mean;
      features[count + c] = mean * offset;
      features[2 * count + c] = third == ThirdFeature::MAXIMUM ? maximum : mean * (offset * offset - 0.1);
    }
    return features;
  }

  // Returns only the change, which `runTrunk` adds to the trunk. A block of a kind other than
  // these two makes std::get throw.
  Image residualOf(const Image& trunk, const BlockDesc& desc) const {
    if (const auto* block = std::get_if<ResidualBlockDesc>(&desc)) {
      const Image mid = convolve(activate(trunk, block->preBN), block->regularConv);
      return convolve(activate(mid, block->midBN), block->finalConv);
    }
    const auto& block = std::get<GlobalPoolingResidualBlockDesc>(desc);
    const Image input = activate(trunk, block.preBN);
    const Values pooled = pool(activate(convolve(input, block.gpoolConv), block.gpoolBN), ThirdFeature::MAXIMUM);
    // Pooling reaches the points as one bias per regular channel, the same at every point.
    const Image mid = plusAtEveryPoint(convolve(input, block.regularConv), times(pooled, block.gpoolToBiasMul));
    return convolve(activate(mid, block.midBN), block.finalConv);
  }

  Image runTrunk(const Image& spatial, const Values& global, const TrunkDesc& desc) const {
    Image trunk = plusAtEveryPoint(convolve(spatial, desc.initialConv), times(global, desc.initialMatMul));
    for (const BlockDesc& block : desc.blocks) trunk = sumOf(trunk, residualOf(trunk, block));
    // Blocks normalise their input and not their sum, so the sum is still unactivated here.
    return activate(trunk, desc.trunkTipBN);
  }

  Values runPolicyHead(const Image& trunk, const PolicyHeadDesc& head) const {
    const Values pooled = pool(activate(convolve(trunk, head.g1Conv), head.g1BN), ThirdFeature::MAXIMUM);
    const Image p1 = plusAtEveryPoint(convolve(trunk, head.p1Conv), times(pooled, head.gpoolToBiasMul));
    Values policy = firstChannelOf(convolve(activate(p1, head.p1BN), head.p2Conv));
    // The pass has no point of its own and is computed from the pooled features alone. It lands at
    // index xLen * yLen.
    policy.push_back(times(pooled, head.gpoolToPassMul)[0]);
    return policy;
  }

  int xLen;
  int yLen;
  Values mask;
};

}  // namespace

ReferenceNetwork::Outputs ReferenceNetwork::forward(const ModelDesc& model, int xLen, int yLen,
                                                    std::span<const float> spatialInput,
                                                    std::span<const float> globalInput) {
  Image spatial;
  for (int point = 0; point < xLen * yLen; point++) {
    const std::span<const float> channels =
        spatialInput.subspan(point * model.numInputChannels, model.numInputChannels);
    spatial.emplace_back(channels.begin(), channels.end());
  }
  const Grid grid{xLen, yLen, firstChannelOf(spatial)};
  const Image trunk = grid.runTrunk(spatial, Values(globalInput.begin(), globalInput.end()), model.trunk);

  const ValueHeadDesc& head = model.valueHead;
  const Image v1 = grid.activate(grid.convolve(trunk, head.v1Conv), head.v1BN);
  // No grid is left after pooling, so this layer has a plain bias and ReLU without a mask.
  // Ownership needs a value per point and therefore starts from v1 again.
  Values v2 = plus(times(grid.pool(v1, Grid::ThirdFeature::QUADRATIC_MEAN), head.v2Mul), head.v2Bias.weights);
  for (double& value : v2) value = std::max(value, 0.0);

  return {.policy = grid.runPolicyHead(trunk, model.policyHead),
          .value = plus(times(v2, head.v3Mul), head.v3Bias.weights),
          .scoreValues = plus(times(v2, head.sv3Mul), head.sv3Bias.weights),
          .ownership = firstChannelOf(grid.convolve(v1, head.vOwnershipConv))};
}
