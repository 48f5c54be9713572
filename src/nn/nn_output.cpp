/*
 * Averages several evaluations of one position into a new NNOutput and prints an evaluation as
 * text. The averaging constructor builds the policy and the ownership through helpers in its
 * initializer list, then averages the plain values in its body. It needs at least one output,
 * since the hash, the grid size and the fallback policy come from the first.
 */
#include "nn/nn_output.h"

#include <cassert>
#include <cmath>
#include <ostream>

#include "core/global.h"

namespace {

using Outputs = std::span<const std::shared_ptr<NNOutput>>;

// The averaging constructor reaches the values through this list, so a float field left out of it
// would stay 0 in every average.
constexpr float NNOutput::*VALUE_FIELDS[] = {
    &NNOutput::whiteWinProb,   &NNOutput::whiteLossProb,         &NNOutput::whiteNoResultProb,
    &NNOutput::whiteScoreMean, &NNOutput::whiteScoreMeanSq,      &NNOutput::whiteLead,
    &NNOutput::varTimeLeft,    &NNOutput::shorttermWinlossError, &NNOutput::shorttermScoreError,
};

NNPolicy averagePolicy(Outputs outputs) {
  const NNPolicy& first = outputs.front()->policyProbs;
  NNPolicy average = first;
  const std::span<float> sums = average.values();
  for (const std::shared_ptr<NNOutput>& output : outputs.subspan(1)) {
    assert(output->policyProbs.shape() == first.shape());
    const std::span<const float> probs = output->policyProbs.values();
    for (size_t i = 0; i < sums.size(); i++) {
      // A move must be illegal in both or in neither, or a -1 would be mixed into a probability.
      // Agreed illegal moves stay at -1: three of them sum to -3, and -3 / 3 = -1. On a mismatch
      // the partial sums are dropped.
      if ((probs[i] < 0) != (sums[i] < 0)) return first;
      sums[i] += probs[i];
    }
  }
  for (float& sum : sums) sum /= static_cast<float>(outputs.size());
  return average;
}

std::optional<NNOwnerMap> averageOwnership(Outputs outputs) {
  std::optional<NNOwnerMap> average;
  float numMaps = 0.0f;
  for (const std::shared_ptr<NNOutput>& output : outputs) {
    // Outputs without a map count neither in the sum nor in the divisor: values 0.5 and -0.1
    // beside a missing map give 0.4 / 2 = 0.2. With no maps at all the result is empty.
    if (!output->whiteOwnerMap) continue;
    if (!average) average.emplace(output->whiteOwnerMap->shape());
    const std::span<float> sums = average->values();
    const std::span<const float> owners = output->whiteOwnerMap->values();
    for (size_t i = 0; i < sums.size(); i++) sums[i] += owners[i];
    numMaps += 1.0f;
  }
  if (average) {
    for (float& sum : average->values()) sum /= numMaps;
  }
  return average;
}

// Rounds to the nearest, with halves away from zero: -0.0456 becomes -46.
int thousandths(float value) {
  return static_cast<int>(std::round(value * 1000.0f));
}

}  // namespace

NNOutput::NNOutput(Outputs outputs)
    : nnHash(outputs.front()->nnHash),
      policyProbs(averagePolicy(outputs)),
      nnXLen(outputs.front()->nnXLen),
      nnYLen(outputs.front()->nnYLen),
      whiteOwnerMap(averageOwnership(outputs)) {
  for (float NNOutput::*field : VALUE_FIELDS) {
    // The sum can start at once because the fields' default initializers set them to 0.
    for (const std::shared_ptr<NNOutput>& output : outputs) this->*field += (*output).*field;
    this->*field /= static_cast<float>(outputs.size());
  }
}

void NNOutput::debugPrint(std::ostream& out, const Board& board) const {
  out << Global::strprintf("Win %.2fc\n", whiteWinProb * 100);
  out << Global::strprintf("Loss %.2fc\n", whiteLossProb * 100);
  out << Global::strprintf("NoResult %.2fc\n", whiteNoResultProb * 100);
  out << Global::strprintf("ScoreMean %.1f\n", whiteScoreMean);
  out << Global::strprintf("ScoreMeanSq %.1f\n", whiteScoreMeanSq);
  out << Global::strprintf("Lead %.1f\n", whiteLead);
  out << Global::strprintf("VarTimeLeft %.1f\n", varTimeLeft);
  out << Global::strprintf("STWinlossError %.1f\n", shorttermWinlossError);
  out << Global::strprintf("STScoreError %.1f\n", shorttermScoreError);

  out << "Policy\n";
  for (int y = 0; y < board.y_size; y++) {
    for (int x = 0; x < board.x_size; x++) {
      const float prob = policyProbs[NNPos::xyToNNPos(x, y, nnXLen)];
      // The dash takes five columns, like "%4d ", which keeps the board aligned. Only board points
      // are looped over, so the pass is not printed.
      out << (prob < 0 ? "   - " : Global::strprintf("%4d ", thousandths(prob)));
    }
    out << '\n';
  }

  if (!whiteOwnerMap) return;
  for (int y = 0; y < board.y_size; y++) {
    for (int x = 0; x < board.x_size; x++) {
      out << Global::strprintf("%5d ", thousandths((*whiteOwnerMap)[NNPos::xyToNNPos(x, y, nnXLen)]));
    }
    out << '\n';
  }
  out << '\n';
}
