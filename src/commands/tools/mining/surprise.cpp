/*
 * Scores how surprising and how hard to find a move is, and smooths a game's values over its
 * turns. The results depend on the arguments alone, except that small surprise weights are settled
 * by a random draw.
 */
#include "commands/tools/mining/surprise.h"

#include <algorithm>
#include <cmath>

#include "core/rand.h"

namespace {

constexpr double MIN_MARKED_WEIGHT = 0.5;
constexpr double MIN_WEIGHT = 0.2;
constexpr double VALUE_PER_POINT_OF_LEAD = 0.01;
// A turn's own share in each moving average: the past fades quickly, and the future slowly.
constexpr double SHARE_AGAINST_PAST = 0.5;
constexpr double SHARE_AGAINST_FUTURE = 0.1;

TurnValues blend(TurnValues turn, double share, TurnValues others) {
  return {.winLoss = share * turn.winLoss + (1.0 - share) * others.winLoss,
          .lead = share * turn.lead + (1.0 - share) * others.lead};
}

double combined(TurnValues values) {
  return values.winLoss + VALUE_PER_POINT_OF_LEAD * values.lead;
}

}  // namespace

double computeSurpriseWeight(double policyProb, Rand& rand, bool markedAsHint) {
  if (policyProb < 0.0) return 0.0;
  // Falls as the policy rises: 5.5 at 0, 0.5 at 0.1 and 0 at 0.22.
  double weight = 0.12 / (policyProb + 0.02) - 0.5;
  if (markedAsHint) weight = std::max(weight, MIN_MARKED_WEIGHT);
  if (weight <= 0.0) return 0.0;
  // Smaller weights go to the draw below: a policy of 0.18 gives 0.1, which becomes 0.2 half the
  // time and 0 otherwise.
  if (weight >= MIN_WEIGHT) return weight;
  // The same weight on average, for fewer searches.
  return rand.nextDouble(MIN_WEIGHT) < weight ? MIN_WEIGHT : 0.0;
}

double SearchVerdicts::computeDifficulty(Loc move, double surpriseWeight) const {
  double difficulty = std::abs(full.utility - medium.utility) + surpriseWeight + std::abs(full.utility - quick.utility);
  // From a difficulty of 1, a miss by the full search gives 2.5. If it finds the move, one weaker
  // hit gives 0.65 and two give 0.3875; from a small start the result can be negative.
  if (full.bestMove != move) return 1.5 * difficulty + 1.0;
  for (const SearchVerdict& weaker : {medium, quick}) {
    if (weaker.bestMove == move) difficulty = 0.75 * difficulty - 0.1;
  }
  return difficulty;
}

std::vector<Outlook> smoothOutlooks(std::span<const TurnValues> turns) {
  std::vector<Outlook> outlooks(turns.size());
  if (turns.empty()) return outlooks;
  // For win-loss values 0 then 1 and no lead, before is 0 then 0.5, and after is 0.9 then 1.
  TurnValues past = turns.front();
  for (size_t turn = 0; turn < turns.size(); turn++) {
    past = blend(turns[turn], SHARE_AGAINST_PAST, past);
    outlooks[turn].before = combined(past);
  }
  TurnValues future = turns.back();
  for (size_t turn = turns.size(); turn-- > 0;) {
    future = blend(turns[turn], SHARE_AGAINST_FUTURE, future);
    outlooks[turn].after = combined(future);
  }
  return outlooks;
}
