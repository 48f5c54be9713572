// What the search does to the root's policy: temperature, Dirichlet noise and the hint.

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/errors.h"
#include "search/search_internal.h"

namespace {

// Moves above this prior all count as equally plausible for the noise.
constexpr double PLAUSIBLE_PRIOR = 0.01;
constexpr double HINT_SHARE = 0.02;

// Raises each positive prior to the power 1 / temperature and rescales the sum to 1. Priors of
// zero or below stay as they are, so the mark of an illegal move survives. At temperature 0.5,
// priors 0.6 and 0.3 become 1 and 0.25, then 0.8 and 0.2.
void applyTemperature(std::span<float> policy, double temperature) {
  // Measuring from the largest prior maps it to exp(0) = 1, so a low temperature cannot underflow
  // every prior and leave a zero sum to divide by.
  const double logMax = std::log(static_cast<double>(std::ranges::max(policy)));
  double sum = 0.0;
  for (float& prior : policy) {
    if (prior <= 0) continue;
    prior = static_cast<float>(std::exp((std::log(static_cast<double>(prior)) - logMax) / temperature));
    sum += prior;
  }
  for (float& prior : policy) {
    if (prior > 0) prior = static_cast<float>(prior / sum);
  }
}

// Moves a fixed share of every legal prior to the hinted move and keeps the total. With priors
// that sum to 1, a hint at 0.10 drops to 0.098 and then gains 0.02, giving 0.118; one at zero
// still gets 0.02. An illegal hint changes nothing.
void favourHint(std::span<float> policy, int hintIdx) {
  if (policy[hintIdx] < 0) return;
  double taken = 0.0;
  for (float& prior : policy) {
    if (prior < 0) continue;
    taken += prior * HINT_SHARE;
    prior = static_cast<float>(prior * (1.0 - HINT_SHARE));
  }
  policy[hintIdx] += static_cast<float>(taken);
}

}  // namespace

// Half of the concentration is spread evenly, and half goes to the moves whose priors stand out.
std::vector<double> Search::computeDirichletAlphaDistribution(std::span<const float> policy) {
  // Illegal moves keep this -1; the legal entries are reused in place, first for logarithms, then
  // for excesses, then for the final shares.
  std::vector<double> alpha(policy.size(), -1.0);
  const auto forEachLegal = [&](auto visit) {
    for (size_t i = 0; i < policy.size(); i++) {
      if (policy[i] >= 0) visit(alpha[i], static_cast<double>(policy[i]));
    }
  };

  int numLegal = 0;
  double logSum = 0.0;
  forEachLegal([&](double& share, double prior) {
    // The tiny addend keeps the logarithm of a zero prior finite.
    share = std::log(std::min(prior, PLAUSIBLE_PRIOR) + 1e-20);
    logSum += share;
    numLegal++;
  });
  if (numLegal == 0) {
    throw StringError("computeDirichletAlphaDistribution: No move with nonnegative policy value - can't even pass?");
  }

  double excessSum = 0.0;
  // Only moves above the mean logarithm keep an excess. Priors 0.5 and 0.0001 are taken as 0.01
  // and 0.0001, with logarithms -4.6 and -9.2 and mean -6.9, so the excesses are 2.3 and 0.
  forEachLegal([&, logMean = logSum / numLegal](double& share, double) {
    share = std::max(0.0, share - logMean);
    excessSum += share;
  });
  const double uniform = 1.0 / numLegal;
  // Those excesses give shares of 0.75 and 0.25. When all capped priors are equal there is no
  // excess to divide by, and the even share stands alone; either way the shares sum to 1.
  forEachLegal([&](double& share, double) { share = excessSum <= 0 ? uniform : 0.5 * (share / excessSum + uniform); });
  return alpha;
}

void Search::addDirichletNoise(const SearchParams& params, Rand& rand, std::span<float> policy) {
  std::vector<double> noise = computeDirichletAlphaDistribution(policy);
  double sum = 0.0;
  for (size_t i = 0; i < policy.size(); i++) {
    if (policy[i] < 0) continue;
    // Gamma draws divided by their sum follow a Dirichlet distribution, so the loop below needs
    // the finished sum.
    noise[i] = rand.nextGamma(noise[i] * params.rootDirichletNoiseTotalConcentration);
    sum += noise[i];
  }
  // At a tiny concentration every draw may underflow.
  if (sum <= 0) return;

  const double weight = params.rootDirichletNoiseWeight;
  for (size_t i = 0; i < policy.size(); i++) {
    // At weight 0.25, a prior of 0.4 with a noise share of 0.8 becomes 0.2 + 0.3 = 0.5.
    if (policy[i] >= 0) policy[i] = static_cast<float>(weight * (noise[i] / sum) + (1.0 - weight) * policy[i]);
  }
}

void SearchCore::maybeRecomputeExistingNNOutput(Rand& rand, std::shared_ptr<const NNOutput>& rootOutput) const {
  const SearchParams& params = searchParams;
  const bool hasTemperature = params.rootPolicyTemperature != 1.0 || params.rootPolicyTemperatureEarly != 1.0;
  if (!params.rootNoiseEnabled && !hasTemperature && rootHintLoc == Board::NULL_LOC) return;
  // An output that already carries a noised policy is kept, so repeated calls do not stack noise
  // upon noise.
  if (rootOutput->noisedPolicyProbs) return;

  // The evaluator's cache shares the original.
  auto output = std::make_shared<NNOutput>(*rootOutput);
  // The steps below change this copy in turn, and policyProbs keeps the network's own values. The
  // hint comes last, so neither temperature nor noise dilutes its share.
  NNPolicy& policy = output->noisedPolicyProbs.emplace(output->policyProbs);
  if (hasTemperature) {
    applyTemperature(policy.values(),
                     interpolateEarly(params.rootPolicyTemperatureEarly, params.rootPolicyTemperature));
  }
  if (params.rootNoiseEnabled) addDirichletNoise(params, rand, policy.values());
  // The hint outlives the position that it was given for.
  if (rootHintLoc == Board::PASS_LOC || rootBoard.isOnBoard(rootHintLoc)) {
    favourHint(policy.values(), policy.indexOfMove(rootHintLoc));
  }
  rootOutput = std::move(output);
}
