/*
 * Turns a move's situation into limits on visits and playouts, then runs the bot's search under
 * them. computeSearchLimits starts from the bot's own limits and lets at most one of three steps
 * change them: a hint, a cheap search or a reduction in decided games. Playout doubling comes last
 * because it scales whatever those steps left. searchWithLimits applies the outcome to a copy of
 * the bot's parameters, since the bot must get its own back afterwards.
 */
#include "play/search_limits.h"

#include <algorithm>
#include <cmath>

#include "core/errors.h"
#include "core/rand.h"
#include "play/play_utils.h"
#include "search/search.h"

namespace Play {
namespace {

constexpr double HINT_VISITS_FACTOR = 4.0;
// For this many turns after a hint, fewer searches are cheap.
constexpr int HINT_FOLLOW_UP_TURNS = 6;
constexpr int64_t MIN_ASYMMETRIC_VISITS = 5;
constexpr int64_t WARM_UP_VISITS = 10;

// Marks the limits as altered even when `change` returns the same number. The cast cuts off
// fractions, so a change that should round does it itself.
template <typename Change>
void changeBothLimits(SearchLimitsThisMove& limits, Change change) {
  limits.alterLimits = true;
  limits.maxVisits = static_cast<int64_t>(change(static_cast<double>(limits.maxVisits)));
  limits.maxPlayouts = static_cast<int64_t>(change(static_cast<double>(limits.maxPlayouts)));
}

// Compares with the smaller of the bot's two limits. It runs only once its step is chosen, so an
// unsuitable setting throws at that move and not at the start.
void checkVisitsSetting(int visits, const std::string& name, const SearchParams& params) {
  if (visits <= 0) throw StringError("playSettings." + name + " <= 0");
  if (visits > std::min(params.maxVisits, params.maxPlayouts)) {
    throw StringError("playSettings." + name + " > maxVisits and/or maxPlayouts");
  }
}

void applyHint(SearchLimitsThisMove& limits, Loc hintLoc) {
  limits.hintLoc = hintLoc;
  // The cap keeps a limit that already equals NO_VISIT_LIMIT from being multiplied past it.
  changeBothLimits(limits, [](double limit) {
    return std::min(HINT_VISITS_FACTOR * limit, static_cast<double>(SearchParams::NO_VISIT_LIMIT));
  });
}

double getCheapSearchProb(const MoveSituation& situation) {
  const GameInitProperties& props = situation.gameProps;
  // With a hintTurn of 10, positions with fewer than 16 moves count as following the hint, and a
  // cheapSearchProb of 0.5 becomes 0.25 there.
  const bool followsHint = (props.hintLoc != Board::NULL_LOC || props.isHintFork) &&
                           situation.position.numMoves() < props.hintTurn + HINT_FOLLOW_UP_TURNS;
  return situation.settings.cheapSearchProb * (followsHint ? 0.5 : 1.0);
}

void applyCheapSearch(SearchLimitsThisMove& limits, const MoveSituation& situation) {
  const PlaySettings& settings = situation.settings;
  checkVisitsSetting(settings.cheapSearchVisits, "cheapSearchVisits", situation.params);
  changeBothLimits(limits, [&](double /*limit*/) { return settings.cheapSearchVisits; });
  limits.targetWeight = settings.cheapSearchTargetWeight;
  // A move that will not be trained on may as well be a strong one.
  if (limits.targetWeight <= 0.0f) {
    limits.removeRootNoise = true;
    // Keeps the earlier tree for this search, unless applyPlayoutDoubling later asks for a cleared
    // one.
    limits.clearBotBeforeSearch = false;
  }
}

// How far all of the values stay from 0 on one side: at most 1, and negative when they lie on both sides.
double getProximityToDecision(std::span<const double> winLossValues) {
  // The values 0.9, 0.95 and 0.8 give 0.8 for White and -0.95 for Black, so the result is 0.8. For
  // 0.9 and -0.2 it is -0.2. Without values it is 1.
  double forWhite = 1.0;
  double forBlack = 1.0;
  for (double value : winLossValues) {
    forWhite = std::min(forWhite, value);
    forBlack = std::min(forBlack, -value);
  }
  return std::max(forWhite, forBlack);
}

void applyReducedVisits(SearchLimitsThisMove& limits, const MoveSituation& situation) {
  const PlaySettings& settings = situation.settings;
  checkVisitsSetting(settings.reducedVisitsMin, "reducedVisitsMin", situation.params);
  const size_t lookback = settings.reduceVisitsThresholdLookback;
  if (situation.winLossValues.size() < lookback) return;
  const double excess = getProximityToDecision(situation.winLossValues.last(lookback)) - settings.reduceVisitsThreshold;
  // Because the proximity is at most 1, a threshold of 1 always returns here, before the division
  // below could be by zero.
  if (excess <= 0.0) return;

  // Squared, so visits fall slowly just past the threshold and reach the minimum only at a
  // proximity of 1. With a threshold of 0.9 and a proximity of 0.95, the reduction is 0.5 squared,
  // or 0.25: a limit of 600 with a minimum of 100 becomes 475, and a reducedVisitsWeight of 0.1
  // gives a target weight of 0.775.
  const double reduction = std::pow(excess / (1.0 - settings.reduceVisitsThreshold), 2);
  const double least = settings.reducedVisitsMin;
  changeBothLimits(limits,
                   [&](double limit) { return std::max(least, std::round(limit + reduction * (least - limit))); });
  limits.targetWeight = static_cast<float>(1.0 + reduction * (settings.reducedVisitsWeight - 1.0));
}

// The two players' budgets keep their sum.
void applyPlayoutDoubling(SearchLimitsThisMove& limits, const GameInitProperties& props, Player pla) {
  // An advantage of 1 gives a ratio of 2 and the factors 4/3 and 2/3, which sum to 2: from 600
  // visits each, one side gets 800 and the other 400.
  const double ratio = std::pow(2.0, props.playoutDoublingAdvantage);
  const double factor = 2.0 * (pla == props.playoutDoublingAdvantagePla ? ratio : 1.0) / (ratio + 1.0);
  changeBothLimits(limits, [&](double limit) { return std::round(limit * factor); });
  limits.clearBotBeforeSearch = true;
  limits.playoutDoublingAdvantage = props.playoutDoublingAdvantage;
  limits.playoutDoublingAdvantagePla = props.playoutDoublingAdvantagePla;

  // Checked after rounding: with an advantage of 1, the weaker side's 7 visits become 5 and pass,
  // while 6 become 4 and throw.
  if (limits.maxVisits < MIN_ASYMMETRIC_VISITS) {
    throw StringError("ERROR: asymmetric playout doubling resulted in fewer than 5 visits");
  }
  if (limits.maxPlayouts < MIN_ASYMMETRIC_VISITS) {
    throw StringError("ERROR: asymmetric playout doubling resulted in fewer than 5 playouts");
  }
}

SearchParams getParamsWithin(SearchParams params, const SearchLimitsThisMove& limits) {
  if (limits.removeRootNoise) params = PlayUtils::withoutRootNoise(params);
  params.maxVisits = limits.maxVisits;
  params.maxPlayouts = limits.maxPlayouts;
  if (limits.playoutDoublingAdvantagePla != C_EMPTY) {
    params.playoutDoublingAdvantage = limits.playoutDoublingAdvantage;
    params.playoutDoublingAdvantagePla = limits.playoutDoublingAdvantagePla;
  }
  return params;
}

// Leaves the bot with `params`.
Loc searchWithParams(Search& bot, const SearchParams& params, Logger& logger) {
  bot.setParamsNoClearing(params);
  return bot.runWholeSearchAndGetMove(bot.getRootPla(), logger);
}

}  // namespace

SearchLimitsThisMove computeSearchLimits(const MoveSituation& situation, Rand& rand) {
  const GameInitProperties& props = situation.gameProps;
  SearchLimitsThisMove limits{
      .maxVisits = situation.params.maxVisits,
      .maxPlayouts = situation.params.maxPlayouts,
      .clearBotBeforeSearch = situation.clearBotBeforeSearch,
  };
  if (props.hintAppliesTo(situation.position.board, situation.position.hist)) {
    applyHint(limits, props.hintLoc);
  } else if (rand.maybe(getCheapSearchProb(situation))) {
    applyCheapSearch(limits, situation);
  } else if (situation.settings.reduceVisits) {
    applyReducedVisits(limits, situation);
  }
  if (props.playoutDoublingAdvantage != 0.0 && props.playoutDoublingAdvantagePla != C_EMPTY) {
    applyPlayoutDoubling(limits, props, situation.position.pla);
  }
  return limits;
}

Loc searchWithLimits(Search& bot, const SearchLimitsThisMove& limits, const PlaySettings& settings, Logger& logger) {
  const SearchParams ownParams = bot.getParams();
  SearchParams params = getParamsWithin(ownParams, limits);
  if (settings.forSelfPlay) params.useLcbForSelection = false;

  if (limits.clearBotBeforeSearch) {
    bot.clearSearch();
    // A search centres its score utility on the tree that it begins with, so give it a small one.
    if (limits.alterLimits && std::min(limits.maxVisits, limits.maxPlayouts) > WARM_UP_VISITS) {
      // Differs from the real search only in its visits and in running before the hint is set; its
      // move is thrown away.
      SearchParams warmUp = params;
      warmUp.maxVisits = WARM_UP_VISITS;
      searchWithParams(bot, warmUp, logger);
    }
  }
  bot.setRootHintLoc(limits.hintLoc);
  const Loc move = searchWithParams(bot, params, logger);
  bot.setRootHintLoc(Board::NULL_LOC);
  bot.setParamsNoClearing(ownParams);
  return move;
}

}  // namespace Play
