/*
 * Builds a network whose answer can be worked out by hand: the lead is own area minus opponent
 * area plus komi, with an optional bonus for the side to move. It starts from a small seeded
 * model, clears the layers that would disturb the sum and sets single weights that carry three
 * values through the trunk to the value head. The policy weights are cleared too, so the features
 * favour no move.
 */
#include "play/counting_network.h"

#include <algorithm>

#include "support/seeded_model.h"

namespace {

constexpr int ON_BOARD_FEATURE = 0;
constexpr int OWN_AREA_FEATURE = 18;
constexpr int OPPONENT_AREA_FEATURE = 19;
constexpr int KOMI_FEATURE = 5;
constexpr float POINTS_PER_UNIT = 20.0f;  // of the komi feature and of the score outputs

// The channels of the trunk and of the value head.
enum Channel { OWN_AREA, OPPONENT_AREA, KOMI, NUM_CHANNELS };
// Keeps the komi and the lead positive on their way through the activations.
constexpr float LIFT = 10.0f;

template <typename Layer>
void zero(Layer& layer) {
  std::ranges::fill(layer.weights, 0.0f);
}

void makeIdentity(BatchNormLayerDesc& layer) {
  std::ranges::fill(layer.mean, 0.0f);
  // Normalising adds epsilon to the variance, so this makes the divisor exactly 1.
  std::ranges::fill(layer.variance, 1.0f - layer.epsilon);
  std::ranges::fill(layer.scale, 1.0f);
  std::ranges::fill(layer.bias, 0.0f);
}

float& weight(ConvLayerDesc& conv, int in, int out) {
  const int kernelSize = conv.convXSize * conv.convYSize;
  // Weights are ordered by output, then input, then kernel position. Half the kernel size, rounded
  // down, is the centre of an odd square kernel: 9 / 2 = 4 for 3x3.
  return conv.weights[(out * conv.inChannels + in) * kernelSize + kernelSize / 2];
}

float& weight(MatMulLayerDesc& mul, int in, int out) {
  return mul.weights[in * mul.outChannels + out];
}

void passOnAreasAndKomi(TrunkDesc& trunk) {
  zero(trunk.initialConv);
  zero(trunk.initialMatMul);
  // A residual block adds its result to its input, so a zero last convolution passes the input on.
  // Only the first block is treated, which fits the single block requested in makeCountingNetwork.
  zero(std::get<ResidualBlockDesc>(trunk.blocks.front()).finalConv);
  makeIdentity(trunk.trunkTipBN);
  weight(trunk.initialConv, OWN_AREA_FEATURE, OWN_AREA) = 1.0f;
  weight(trunk.initialConv, OPPONENT_AREA_FEATURE, OPPONENT_AREA) = 1.0f;
  weight(trunk.initialConv, ON_BOARD_FEATURE, KOMI) = LIFT;
  weight(trunk.initialMatMul, KOMI_FEATURE, KOMI) = 1.0f;
}

void countLead(ValueHeadDesc& head, float boardArea, float bonusForMover) {
  zero(head.v1Conv);
  makeIdentity(head.v1BN);
  for (int channel = 0; channel < NUM_CHANNELS; channel++) weight(head.v1Conv, channel, channel) = 1.0f;

  zero(head.vOwnershipConv);
  weight(head.vOwnershipConv, OWN_AREA, 0) = 5.0f;
  weight(head.vOwnershipConv, OPPONENT_AREA, 0) = -5.0f;

  // The first hidden unit is the lifted lead.
  zero(head.v2Mul);
  zero(head.v2Bias);
  // Pooling averages over the board, and multiplying by the area restores the count. With 45
  // against 36 points on 81, the unit rises by 9 / 20 = 0.45.
  weight(head.v2Mul, OWN_AREA, 0) = boardArea / POINTS_PER_UNIT;
  weight(head.v2Mul, OPPONENT_AREA, 0) = -boardArea / POINTS_PER_UNIT;
  weight(head.v2Mul, KOMI, 0) = 1.0f;
  head.v2Bias.weights[0] = bonusForMover / POINTS_PER_UNIT;

  zero(head.v3Mul);
  weight(head.v3Mul, 0, 0) = 1.0f;
  weight(head.v3Mul, 0, 1) = -1.0f;
  // Takes the lift off again, so win and loss get the lead and its negative. The -40 makes the
  // third outcome negligible.
  head.v3Bias.weights = {-LIFT, LIFT, -40.0f};

  zero(head.sv3Mul);
  zero(head.sv3Bias);
  for (int scoreMeanOrLead : {0, 2}) {
    weight(head.sv3Mul, 0, scoreMeanOrLead) = 1.0f;
    head.sv3Bias.weights[scoreMeanOrLead] = -LIFT;
  }
}

}  // namespace

ModelDesc makeCountingNetwork(int boardArea, float bonusForMover) {
  ModelDesc model = SeededModel::make({.numBlocks = 1, .poolingInterval = 0});
  passOnAreasAndKomi(model.trunk);
  countLead(model.valueHead, static_cast<float>(boardArea), bonusForMover);
  zero(model.policyHead.p2Conv);
  zero(model.policyHead.gpoolToPassMul);
  return model;
}
