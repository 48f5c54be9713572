/*
 * Works out in double precision what an evaluation of a position should hold, as a reference for
 * tests. The constructor runs the reference network once, under one symmetry, and keeps its raw
 * outputs turned back to the board's orientation. The other methods only convert those outputs:
 * policy to probabilities over legal moves, ownership and values to White's point of view.
 */
#include "support/reference_evaluation.h"

#include <algorithm>
#include <cmath>

#include "nn/model_version.h"
#include "nn/nn_inputs.h"
#include "nn/nn_pos.h"
#include "nn/symmetry.h"

namespace {

// Turns the inputs, runs the network, then turns the outputs back, so callers can index them by
// the position's own points whatever the symmetry.
ReferenceNetwork::Outputs forwardUnderSymmetry(const ModelDesc& model, const PlayedGame& game, int nnXLen, int nnYLen,
                                               int symmetry) {
  const int gridArea = nnXLen * nnYLen;
  std::vector<float> spatial(gridArea * model.numInputChannels);
  std::vector<float> global(model.numInputGlobalChannels);
  NNInputs::fillRow(NNModelVersion::inputsVersionOf(model.version), game.board, game.hist, game.nextPla, {},
                    {nnXLen, nnYLen, true}, spatial, global);
  std::vector<float> image(spatial.size());
  SymmetryHelpers::copyInputsWithSymmetry(spatial.data(), image.data(), 1, nnYLen, nnXLen, model.numInputChannels, true,
                                          symmetry);
  ReferenceNetwork::Outputs outputs = ReferenceNetwork::forward(model, nnXLen, nnYLen, image, global);
  // Only outputs with a value per point need turning back. The policy's entry beyond the grid
  // belongs to no point and is left alone. The copies are floats, so these planes come back with
  // float precision.
  for (std::vector<double>* plane : {&outputs.policy, &outputs.ownership}) {
    const std::vector<float> transformed(plane->begin(), plane->begin() + gridArea);
    std::vector<float> restored(gridArea);
    SymmetryHelpers::copyOutputsWithSymmetry(transformed.data(), restored.data(), 1, nnYLen, nnXLen, symmetry);
    std::ranges::copy(restored, plane->begin());
  }
  return outputs;
}

}  // namespace

ReferenceEvaluation::ReferenceEvaluation(const ModelDesc& model, const PlayedGame& game, int nnXLen, int nnYLen,
                                         int symmetry)
    : game_(game),
      version_(model.version),
      nnXLen_(nnXLen),
      nnYLen_(nnYLen),
      raw_(forwardUnderSymmetry(model, game, nnXLen, nnYLen, symmetry)) {}

// The grid may be larger than the board; positions off the board give NULL_LOC.
Loc ReferenceEvaluation::locOf(int pos) const {
  return NNPos::nnPosToLocation(pos, game_.board.x_size, game_.board.y_size, nnXLen_, nnYLen_);
}

// A softmax over the legal moves alone, with -1 marking the rest. At temperature 1, two legal
// moves with raw values 0 and ln 3 get 0.25 and 0.75; a higher temperature brings them closer.
std::vector<double> ReferenceEvaluation::policy(double temperature) const {
  const auto isLegal = [&](int pos) { return game_.hist.isLegal(game_.board, locOf(pos), game_.nextPla); };
  const auto weight = [&](int pos) { return std::exp(raw_.policy[pos] / temperature); };
  double sum = 0.0;
  for (int pos = 0; pos < std::ssize(raw_.policy); pos++) sum += isLegal(pos) ? weight(pos) : 0.0;
  std::vector<double> policy(raw_.policy.size());
  for (int pos = 0; pos < std::ssize(policy); pos++) policy[pos] = isLegal(pos) ? weight(pos) / sum : -1.0;
  return policy;
}

std::vector<double> ReferenceEvaluation::ownership() const {
  // Raw outputs are from the next player's side, so they change sign when Black is to move: a raw
  // 0.5 becomes -0.46 after tanh.
  const double sign = game_.nextPla == P_WHITE ? 1.0 : -1.0;
  std::vector<double> ownership(raw_.ownership.size());
  for (int pos = 0; pos < std::ssize(ownership); pos++) {
    ownership[pos] = locOf(pos) == Board::NULL_LOC ? 0.0 : sign * std::tanh(raw_.ownership[pos]);
  }
  return ownership;
}

std::vector<double> ReferenceEvaluation::values() const {
  const auto softplus = [](double x) { return std::log1p(std::exp(x)); };
  const bool white = game_.nextPla == P_WHITE;
  const double sign = white ? 1.0 : -1.0;
  // The first raw value is a win for the player to move, so for Black the two are swapped to give
  // White's win and loss.
  const double win = std::exp(raw_.value[white ? 0 : 1]);
  const double loss = std::exp(raw_.value[white ? 1 : 0]);
  const Rules& rules = game_.hist.rules;
  // Where no result cannot occur, its weight is zero before the division, so win and loss alone
  // sum to 1.
  const bool noResultIsPossible =
      version_ == 3 || rules.koRule == KoRule::SIMPLE || rules.scoringRule == ScoringRule::TERRITORY;
  const double noResult = noResultIsPossible ? std::exp(raw_.value[2]) : 0.0;
  const double sum = win + loss + noResult;
  // The last three stay -1 for versions below 9.
  std::vector<double> values = {win / sum, loss / sum, noResult / sum, 0, 0, 0, -1, -1, -1};

  const std::vector<double>& s = raw_.scoreValues;
  if (version_ == 3) {
    // The scale follows the board, not the grid: on 19 by 19 it is 38, so 0.1 gives 3.8 for White
    // and -3.8 for Black, with 14.44 as the square either way.
    values[3] = values[5] = sign * 2.0 * std::sqrt(game_.board.x_size * game_.board.y_size) * s[0];
    values[4] = values[3] * values[3];
    return values;
  }
  // A game without result counts as score 0, so score terms shrink by the chance of a result.
  const double resultProb = (win + loss) / sum;
  values[3] = sign * 20 * s[0] * resultProb;
  // The mean square is the squared mean plus the squared deviation, both scaled by 20 squared.
  // With s[0] at 0.5 and a softplus of 0.1, it is 400 * 0.26 = 104 when a result is certain. A
  // square needs no sign.
  values[4] = 400 * (s[0] * s[0] + softplus(s[1]) * softplus(s[1])) * resultProb;
  // Before version 8 this repeats the mean in values[3].
  values[5] = sign * 20 * s[version_ >= 8 ? 2 : 0] * resultProb;
  if (version_ >= 9) {
    values[6] = 40 * softplus(s[3]);
    // Version 9 gives these two errors directly; later versions give their squares, hence the
    // root.
    values[7] = version_ == 9 ? softplus(s[4]) : std::sqrt(0.25 * softplus(s[4]));
    values[8] = version_ == 9 ? 10 * softplus(s[5]) : std::sqrt(30 * softplus(s[5]));
  }
  return values;
}
