/*
 * Fits ratings to a matrix of game results by climbing the log-likelihood one player at a time.
 * logLikelihood scores one ordered pairing, and computeLocalLogLikelihood sums the pairings that
 * involve one player. computeElos moves ratings by comparing that sum before and after a step;
 * computeApproxEloStdevs scans the same sum around finished ratings to measure how sharply the
 * results pin them down.
 */
#include "core/elo.h"

#include <algorithm>
#include <cmath>
#include <ostream>

namespace {

// This is 400 / ln(10), so a lead of 400 points means odds of 10 to 1, and probWin(400) is about
// 0.909.
constexpr double ELO_PER_LOGIT = 173.717792761;

// Computes ln(1 + e^x). From x = 50 on the result is a flat 50, which keeps exp from overflowing
// on a huge rating gap.
double cappedSoftplus(double x) {
  constexpr double CAP = 50.0;
  return x >= CAP ? CAP : std::log(1.0 + std::exp(x));
}

double logLikelihood(double firstEloLead, const WinRecord& record) {
  const double logit = firstEloLead / ELO_PER_LOGIT;
  // Between equal ratings each win, by either side, adds -ln 2, about -0.693.
  return record.secondWins * -cappedSoftplus(logit) + record.firstWins * -cappedSoftplus(-logit);
}

}  // namespace

namespace ComputeElos {

double probWin(double eloDiff) {
  return 1.0 / (1.0 + std::exp(-eloDiff / ELO_PER_LOGIT));
}

double computeLocalLogLikelihood(int player, const std::vector<double>& elos, WinMatrix winMatrix, int numPlayers,
                                 double priorWL) {
  double sum = 0.0;
  for (int other = 0; other < numPlayers; other++) {
    if (other == player) continue;
    sum += logLikelihood(elos[player] - elos[other], winMatrix[player * numPlayers + other]);
    sum += logLikelihood(elos[other] - elos[player], winMatrix[other * numPlayers + player]);
  }
  // The virtual games anchor the scale: the pairings depend only on rating differences, so
  // shifting all players together would change nothing in them.
  return sum + logLikelihood(elos[player], {priorWL, priorWL});
}

// Coordinate ascent, with a step for each player that grows after a success and shrinks after a failure.
std::vector<double> computeElos(WinMatrix winMatrix, int numPlayers, double priorWL, int maxIters, double tolerance,
                                std::ostream* progressOut) {
  constexpr double FIRST_STEP = 100.0;
  constexpr double STEP_GROWTH = 1.1;
  constexpr double STEP_DECAY = 0.8;
  constexpr int ITERATIONS_PER_REPORT = 50;

  std::vector<double> elos(numPlayers, 0.0);
  // Keeps the first strictly better rating in elos, where later players of the same pass already
  // see it. A tie counts as a failure, so that the step shrinks.
  const auto tryStep = [&](int player, double step) {
    const double current = elos[player];
    const double before = computeLocalLogLikelihood(player, elos, winMatrix, numPlayers, priorWL);
    for (double candidate : {current + step, current - step}) {
      elos[player] = candidate;
      if (computeLocalLogLikelihood(player, elos, winMatrix, numPlayers, priorWL) > before) return true;
    }
    elos[player] = current;
    return false;
  };

  std::vector<double> steps(numPlayers, FIRST_STEP);
  for (int iteration = 0; iteration < maxIters; iteration++) {
    double maxEloDiff = 0.0;
    for (int player = 0; player < numPlayers; player++) {
      const bool improved = tryStep(player, steps[player]);
      steps[player] *= improved ? STEP_GROWTH : STEP_DECAY;
      // This is the largest step after resizing, not a rating gap. From 100, it takes 52 straight
      // failures to bring a step below 0.001.
      maxEloDiff = std::max(maxEloDiff, steps[player]);
    }
    if (progressOut != nullptr && iteration % ITERATIONS_PER_REPORT == 0) {
      *progressOut << "Iteration " << iteration << " maxEloDiff = " << maxEloDiff << std::endl;
    }
    if (maxEloDiff < tolerance) break;
  }
  return elos;
}

std::vector<double> computeApproxEloStdevs(const std::vector<double>& elos, WinMatrix winMatrix, int numPlayers,
                                           double priorWL) {
  constexpr int RADIUS = 1500;
  std::vector<double> stdevs;
  for (int player = 0; player < numPlayers; player++) {
    const double atRating = computeLocalLogLikelihood(player, elos, winMatrix, numPlayers, priorWL);
    std::vector<double> shifted = elos;
    double weightSum = 0.0;
    double weightedSquareSum = 0.0;
    for (int offset = -RADIUS; offset <= RADIUS; offset++) {
      shifted[player] = elos[player] + offset;
      // Taken relative to the given rating, the weight is 1 at offset 0 and exp does not underflow
      // there, however many games there are. The common factor cancels in the final ratio.
      const double weight =
          std::exp(computeLocalLogLikelihood(player, shifted, winMatrix, numPlayers, priorWL) - atRating);
      const double distance = shifted[player] - elos[player];
      weightSum += weight;
      weightedSquareSum += weight * distance * distance;
    }
    stdevs.push_back(std::sqrt(weightedSquareSum / weightSum));
  }
  return stdevs;
}

}  // namespace ComputeElos
