#include "play/komi_curve.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/rand.h"
#include "game/board.h"
#include "game/rules.h"

namespace PlayUtils {
namespace {

constexpr float KOMI_BOUND_MARGIN = 40.0f;
constexpr double HALF_POINT = 0.5;
constexpr int MAX_STEPS_BY_LEAD = 3;
// After a smaller step the even komi is within easy reach of the bracket.
constexpr double MIN_STEP_TO_CONTINUE = 16.0;
constexpr double MAX_BRACKET_WIDTH = 32.0;
constexpr double FINAL_BRACKET_WIDTH = 0.50001;
constexpr double MIN_RISE = 1e-30;

double floorToHalfPoint(double komi) {
  return std::floor(2.0 * komi) / 2.0;
}

// Where the line through (low, valueAtLow) and (high, valueAtHigh) is zero.
double findZero(double low, double high, double valueAtLow, double valueAtHigh) {
  return low + (high - low) * (0.0 - valueAtLow) / (valueAtHigh - valueAtLow);
}

// Whether a change of komi meant to even out `before` has only widened the gap.
bool wentWrongWay(const LeadAndWinLoss& before, const LeadAndWinLoss& after) {
  return (before.lead > 0.0 && after.lead > before.lead + 5.0 && after.winLoss < 0.75) ||
         (before.lead < 0.0 && after.lead < before.lead - 5.0 && after.winLoss > -0.75) ||
         (before.winLoss > 0.0 && after.winLoss > before.winLoss + 0.1) ||
         (before.winLoss < 0.0 && after.winLoss < before.winLoss - 0.1);
}

}  // namespace

float clampAndRoundKomi(double komi, const Board& board, KomiBound bound) {
  const float shareOfArea = bound == KomiBound::Loose ? 1.0f : 0.5f;
  const double limit =
      static_cast<float>(board.x_size) * shareOfArea * static_cast<float>(board.y_size) + KOMI_BOUND_MARGIN;
  return static_cast<float>(std::round(2.0 * std::clamp(komi, -limit, limit)) / 2.0);
}

KomiCurve::KomiCurve(const Board& board, KomiBound bound, Evaluate evaluate)
    : board_(board), bound_(bound), evaluate_(std::move(evaluate)) {}

double KomiCurve::searchKomiToEven(float startKomi) {
  const float komi = stepByLead(startKomi);
  auto [low, high, winLossAtLow, winLossAtHigh] = bracketEven(komi);
  while (high - low > FINAL_BRACKET_WIDTH) {
    const double mid = (low + high) / 2.0;
    const double winLoss = winLossNear(komi + mid);
    if (winLoss < 0.0) {
      low = mid;
      winLossAtLow = winLoss;
    } else {
      high = mid;
      winLossAtHigh = winLoss;
    }
  }

  if (winLossAtLow >= winLossAtHigh - MIN_RISE) return komi + (low + high) / 2.0;
  if (winLossAtHigh <= 0.0) return komi + high;
  if (winLossAtLow >= 0.0) return komi + low;
  return komi + findZero(low, high, winLossAtLow, winLossAtHigh);
}

float KomiCurve::drawFairKomi(float startKomi, Rand& rand) {
  const double evenKomi = searchKomiToEven(startKomi);
  const double lower = floorToHalfPoint(evenKomi);
  const bool roundUp = rand.nextDouble() < (evenKomi - lower) / HALF_POINT;
  return clampAndRoundKomi(roundUp ? lower + HALF_POINT : lower, board_, bound_);
}

float KomiCurve::computeLead(const Rules& rules) {
  const double evenKomi = searchKomiToEven(rules.komi);
  const bool scoresMoveInTwos = rules.scoringRule == ScoringRule::AREA && !rules.hasButton;
  const bool needsSmoothing = scoresMoveInTwos && evenKomi != std::round(evenKomi);
  return static_cast<float>(rules.komi - (needsSmoothing ? smoothOverParity(evenKomi) : evenKomi));
}

LeadAndWinLoss KomiCurve::getWhiteScoreAndWinLossAtKomi(float komi) {
  auto entry = cache_.find(komi);
  if (entry == cache_.end()) entry = cache_.emplace(komi, evaluate_(komi)).first;
  return entry->second;
}

double KomiCurve::winLossNear(double komi) {
  return getWhiteScoreAndWinLossAtKomi(clampAndRoundKomi(komi, board_, bound_)).winLoss;
}

// Far from even the win rate is flat and says nothing about the distance, so the first steps follow the lead.
float KomiCurve::stepByLead(float komi) {
  LeadAndWinLoss last;
  double lastStep = 0.0;
  for (int i = 0; i < MAX_STEPS_BY_LEAD; i++) {
    const LeadAndWinLoss values = getWhiteScoreAndWinLossAtKomi(komi);
    double step = -values.lead;
    if (i > 0) {
      if (wentWrongWay(last, values)) return clampAndRoundKomi(komi - 0.5 * lastStep, board_, bound_);
      step = std::clamp(step, -std::abs(lastStep), std::abs(lastStep));
    }
    last = values;
    lastStep = step;

    const bool helpsTheWinner = (step > 0.0 && values.winLoss > 0.0) || (step < 0.0 && values.winLoss < 0.0);
    if (helpsTheWinner) break;
    komi = clampAndRoundKomi(komi + step, board_, bound_);
    if (std::abs(step) < MIN_STEP_TO_CONTINUE) break;
  }
  return komi;
}

// Doubles the offset towards the losing side's benefit until the winner changes or the bracket is as wide as allowed.
KomiCurve::Bracket KomiCurve::bracketEven(float komi) {
  const double winLossAtKomi = winLossNear(komi);
  const double direction = winLossAtKomi < 0.0 ? 1.0 : -1.0;
  double width = 1.0;
  double winLoss = winLossNear(komi + direction * width);
  while (direction * winLoss < 0.0 && width < MAX_BRACKET_WIDTH) {
    width *= 2.0;
    winLoss = winLossNear(komi + direction * width);
  }
  if (direction > 0.0) return {.low = 0.0, .high = width, .winLossAtLow = winLossAtKomi, .winLossAtHigh = winLoss};
  return {.low = -width, .high = 0.0, .winLossAtLow = winLoss, .winLossAtHigh = winLossAtKomi};
}

// Area scores come in steps of two, so the win rate is a staircase in komi. Averaging komis a point apart evens it out.
double KomiCurve::smoothOverParity(double evenKomi) {
  const double lower = floorToHalfPoint(evenKomi);
  const double upper = lower + HALF_POINT;
  const double atUpper = winLossNear(upper);
  const double belowLower = winLossNear(lower - HALF_POINT);
  const double aboveUpper = winLossNear(upper + HALF_POINT);
  const double atLower = winLossNear(lower);

  const double aroundLower = (atUpper + belowLower) / 2.0;
  const double aroundUpper = (aboveUpper + atLower) / 2.0;
  if (aroundLower >= aroundUpper - MIN_RISE) return (lower + upper) / 2.0;
  return std::clamp(findZero(lower, upper, aroundLower, aroundUpper), lower - HALF_POINT, upper + HALF_POINT);
}

}  // namespace PlayUtils
