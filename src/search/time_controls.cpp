/*
 * Turns a player's clock into a minimum, recommended and maximum time for the next move. getTime
 * estimates from the board how many moves are still to come, then shares out main time for Fischer
 * and absolute clocks, or plans main time or overtime for clocks with periods; an allowance for
 * lag comes off last. roundUpTimeLimitIfNeeded serves a move already under way: it advances a copy
 * of the clock by the time used and may extend the limit over time that would otherwise be lost.
 */
#include "search/time_controls.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "core/errors.h"

namespace {

// Anything longer stands for no limit.
constexpr double LONGEST_REAL_TIME = 1e20;
// Periods beyond these are spent like main time.
constexpr int NUM_RESERVED_PERIODS = 5;

// Estimates of how many more moves the player has to make.
struct Horizons {
  // The halves count one player's moves out of both players'. The first argument of max is a floor
  // for a filling board: on 19x19, typical is 142.875 with no stones and 28.05 with 300.
  explicit Horizons(const Board& board) {
    const double area = board.x_size * board.y_size;
    const double stones = board.numStonesOnBoard();
    typical = 0.5 * std::max(0.1 * area + 20.0, 0.75 * area + 15.0 - stones);
    cautious = 0.5 * std::max(0.15 * area + 30.0, 0.95 * area + 20.0 - stones);
    decisive = 0.5 * std::max(0.02 * area + 4.0, 0.5 * area + 10.0 - stones);
  }

  double typical;
  double cautious;  // a long game, which must not be lost on time
  double decisive;  // the moves that are worth main time when overtime follows
};

// A budget before the allowance for lag.
struct RawBudget {
  TimeBudget time{};
  bool riskLosingOnTime = false;  // there is no further period to fall back on
};

// A clock with periods after some more time has passed, any overdraft being taken out of the periods.
struct EffectiveClock {
  // With 5 s of main time and 3 periods of 10 s, using 12 s leaves 3 s in the first period, and
  // using 30 s leaves 5 s in the last. The last period is not refilled, so its time stays negative
  // once the clock has run out.
  EffectiveClock(const TimeControls& clock, double timeUsed)
      : mainTimeLeft(clock.mainTimeLeft),
        timeLeftInPeriod(clock.timeLeftInPeriod),
        numPeriodsLeft(clock.numPeriodsLeftIncludingCurrent),
        numStonesLeftInPeriod(clock.numStonesLeftInPeriod),
        inOvertime(clock.inOvertime) {
    (inOvertime ? timeLeftInPeriod : mainTimeLeft) -= timeUsed;
    if (mainTimeLeft < 0 && !inOvertime) {
      timeLeftInPeriod = mainTimeLeft + clock.perPeriodTime;
      numStonesLeftInPeriod = clock.numStonesPerPeriod;
      inOvertime = true;
    }
    while (inOvertime && timeLeftInPeriod < 0 && numPeriodsLeft > 1) {
      timeLeftInPeriod += clock.perPeriodTime;
      numPeriodsLeft--;
    }
  }

  double mainTimeLeft;
  double timeLeftInPeriod;
  int numPeriodsLeft;
  int numStonesLeftInPeriod;
  bool inOvertime;
};

// Takes off the buffer but at most half of the time, so a positive time stays positive: with a
// buffer of 1, 10 becomes 9 and 1.5 becomes 0.75.
double applyLagBuffer(double time, double lagBuffer) {
  if (time < 0) return time;
  return 2.0 * lagBuffer > time ? time / 2.0 : time - lagBuffer;
}

bool isFischerOrAbsolute(const TimeControls& clock) {
  return clock.increment > 0 || clock.numPeriodsLeftIncludingCurrent <= 0;
}

void refuseIf(bool inconsistent, const char* reason) {
  if (inconsistent) throw StringError(std::string("TimeControls: ") + reason);
}

RawBudget budgetWithoutPeriods(const TimeControls& clock, const Horizons& movesLeft, double lagBuffer) {
  refuseIf(clock.inOvertime, "inOvertime with Fischer or absolute time, inconsistent time control?");
  refuseIf(clock.numPeriodsLeftIncludingCurrent != 0,
           "numPeriodsLeftIncludingCurrent != 0 with Fischer or absolute time, inconsistent time control?");
  refuseIf(clock.originalMainTime > clock.mainTimeLimit, "mainTimeLimit is smaller than original mainTime");

  TimeBudget time;
  // What the cap would cut from the increment if the move took no time: 58 s left, an increment of
  // 5 s and a limit of 60 s would lose 3 s.
  const double swallowedByCap = std::max(clock.mainTimeLeft + clock.increment - clock.mainTimeLimit, 0.0);
  time.minTime = std::min(swallowedByCap, std::max(0.5 * clock.mainTimeLeft, 0.0));
  if (clock.increment >= clock.mainTimeLeft) {
    time.recommendedTime = applyLagBuffer(clock.mainTimeLeft, lagBuffer);
    time.maxTime = clock.mainTimeLeft;
  } else {
    const double reserve = applyLagBuffer(clock.mainTimeLeft - clock.increment, lagBuffer);
    // Without an increment the longer, cautious horizon decides; a growing increment raises the
    // first term until the typical horizon limits it. On an empty 19x19 board, 100 s left, an
    // increment of 10 s and a buffer of 1 s give a reserve of 89 s and a share of 0.62 s.
    const double share =
        reserve <= 0 ? reserve
                     : std::min(2.0 * clock.increment + reserve / movesLeft.cautious, reserve / movesLeft.typical);
    time.recommendedTime = clock.increment + share;
    time.maxTime = std::min(reserve / 5.0 + clock.increment, clock.mainTimeLeft);
  }
  return {.time = time};
}

double recommendedMainTime(const TimeControls& clock, double mainTime, const Horizons& movesLeft) {
  const double evenShare = mainTime / movesLeft.cautious;
  if (clock.perPeriodTime <= 0) return evenShare;

  // If strength grows with the logarithm of time, main time is best spent on moves that take e times an overtime move.
  const double overtimeMove = clock.perPeriodTime / clock.numStonesPerPeriod;
  // On an empty 19x19 board, 600 s of main time and 30 s per overtime move give 7.36 moves. That
  // is below decisive, so it is stretched to 12.88, and the move gets 46.6 s.
  double numMoves = std::exp(-1.0) * mainTime / overtimeMove;
  if (numMoves < movesLeft.decisive) numMoves = std::min(1.75 * numMoves, movesLeft.decisive);
  numMoves = std::max(1.0, std::min(movesLeft.cautious, numMoves));

  const double time = std::max(overtimeMove, std::min(3.0 * overtimeMove + evenShare, mainTime / numMoves));
  // A remainder too small for another such move is spent together with an overtime move: 40 s left
  // and 30 s per overtime move make 70 s.
  const bool isLastScrap = time < 1.5 * overtimeMove && mainTime < 1.5 * overtimeMove;
  return isLastScrap ? overtimeMove + mainTime : time;
}

// The most that one move may take of a period that has to last for numStones moves.
double largestShareOfPeriod(double periodTime, int numStones) {
  // One stone may take the whole period; with 25 stones in 300 s the most is 300 / 19, about 15.8
  // s, against an even share of 12 s.
  return periodTime / (0.75 * numStones + 0.25);
}

RawBudget budgetInMainTime(const TimeControls& clock, const EffectiveClock& now, const Horizons& movesLeft) {
  const double mainTime = now.mainTimeLeft;
  const double periodShare = largestShareOfPeriod(clock.perPeriodTime, clock.numStonesPerPeriod);
  double maxTime = std::max(std::min(mainTime, 1.75 * periodShare), mainTime / 5.0) + periodShare;
  // A move that may run into overtime may use up the main time and its share of the period: with
  // 60 s left and 30 s periods of one stone, 82.5 s becomes 90 s.
  if (maxTime > mainTime) maxTime = std::max(maxTime, mainTime + periodShare);
  return {.time = {.recommendedTime = recommendedMainTime(clock, mainTime, movesLeft), .maxTime = maxTime},
          .riskLosingOnTime = maxTime > mainTime && now.numPeriodsLeft <= 1 && clock.numStonesPerPeriod <= 1};
}

RawBudget budgetInOvertime(const TimeControls& clock, EffectiveClock now, double lagBuffer) {
  const int numStones = now.numStonesLeftInPeriod;
  refuseIf(numStones < 1, "effectiveNumStonesLeftInPeriod < 1 while in overtime, inconsistent time control?");

  // The more periods are left, the sooner the rest of this one is given up.
  const double worthKeeping = 0.25 * (now.numPeriodsLeft - 1) * applyLagBuffer(0.5 * clock.perPeriodTime, lagBuffer);
  // With 5 periods of 30 s and a buffer of 1 s, 14 s is worth keeping. A rest of 10 s counts as 9,
  // so the move is planned to run on into the next period, with 40 s in total.
  if (now.numPeriodsLeft > 1 && applyLagBuffer(now.timeLeftInPeriod, lagBuffer) < worthKeeping) {
    now.numPeriodsLeft--;
    now.timeLeftInPeriod += clock.perPeriodTime;
  }
  // With one stone to play, the period starts afresh after the move and unused time is lost, so
  // the minimum is all of it. With more stones, the rest serves the later moves.
  return {.time = {.minTime = numStones > 1 ? 0.0 : now.timeLeftInPeriod,
                   .recommendedTime = now.timeLeftInPeriod / numStones,
                   .maxTime = largestShareOfPeriod(now.timeLeftInPeriod, numStones)},
          .riskLosingOnTime = now.numPeriodsLeft <= 1 && numStones <= 1};
}

RawBudget budgetWithPeriods(const TimeControls& clock, const Horizons& movesLeft, double lagBuffer) {
  refuseIf(clock.mainTimeLimit < LONGEST_REAL_TIME,
           "mainTimeLimit is used with byo-yomiish periods, inconsistent time control?");
  refuseIf(clock.numStonesPerPeriod <= 0,
           "numStonesPerPeriod <= 0 with byo-yomiish periods, inconsistent time control?");
  refuseIf(!clock.inOvertime && clock.numPeriodsLeftIncludingCurrent != clock.originalNumPeriods,
           "not in overtime, but numPeriodsLeftIncludingCurrent != originalNumPeriods");
  refuseIf(clock.inOvertime && clock.numStonesLeftInPeriod < 1,
           "numStonesLeftInPeriod < 1 while in overtime, inconsistent time control?");

  EffectiveClock now(clock, 0.0);
  const int numSparePeriods = now.numPeriodsLeft - NUM_RESERVED_PERIODS;
  if (numSparePeriods > 0) {
    // In overtime the current period counts for what is left of it: 8 periods of 30 s, the current
    // one down to 12 s, add 2 * 30 + 12 = 72 s.
    now.mainTimeLeft += clock.inOvertime ? (numSparePeriods - 1) * clock.perPeriodTime + now.timeLeftInPeriod
                                         : numSparePeriods * clock.perPeriodTime;
  } else if (now.inOvertime) {
    return budgetInOvertime(clock, now, lagBuffer);
  }
  return budgetInMainTime(clock, now, movesLeft);
}

}  // namespace

TimeControls TimeControls::absoluteTime(double mainTime) {
  return {.originalMainTime = mainTime, .mainTimeLeft = mainTime};
}

TimeControls TimeControls::fischerTime(double mainTime, double increment) {
  return {.originalMainTime = mainTime, .increment = increment, .mainTimeLeft = mainTime};
}

TimeControls TimeControls::fischerCappedTime(double mainTime, double increment, double mainTimeLimit,
                                             double maxTimePerMove) {
  refuseIf(mainTime > mainTimeLimit, "mainTimeLimit is smaller than mainTime");
  TimeControls clock = fischerTime(mainTime, increment);
  clock.mainTimeLimit = mainTimeLimit;
  clock.maxTimePerMove = maxTimePerMove;
  return clock;
}

TimeControls TimeControls::canadianOrByoYomiTime(double mainTime, double perPeriodTime, int numPeriods,
                                                 int numStonesPerPeriod) {
  return {.originalMainTime = mainTime,
          .originalNumPeriods = numPeriods,
          .numStonesPerPeriod = numStonesPerPeriod,
          .perPeriodTime = perPeriodTime,
          .mainTimeLeft = mainTime,
          .numPeriodsLeftIncludingCurrent = numPeriods};
}

bool TimeControls::isEffectivelyUnlimitedTime() const {
  return (mainTimeLeft > LONGEST_REAL_TIME || (inOvertime && timeLeftInPeriod > LONGEST_REAL_TIME)) &&
         maxTimePerMove > LONGEST_REAL_TIME;
}

TimeBudget TimeControls::getTime(const Board& board, double lagBuffer) const {
  const Horizons movesLeft(board);
  const RawBudget raw = isFischerOrAbsolute(*this) ? budgetWithoutPeriods(*this, movesLeft, lagBuffer)
                                                   : budgetWithPeriods(*this, movesLeft, lagBuffer);

  // No further period would absorb an overrun, so twice the buffer is held back.
  const double lag = raw.riskLosingOnTime ? 2.0 * lagBuffer : lagBuffer;
  const auto afterLag = [lag](double time) { return std::max(applyLagBuffer(time, lag), 0.0); };
  const double maxTime = afterLag(std::min(raw.time.maxTime, maxTimePerMove));
  return {.minTime = std::min(afterLag(raw.time.minTime), maxTime),
          .recommendedTime = std::min(afterLag(raw.time.recommendedTime), maxTime),
          .maxTime = maxTime};
}

double TimeControls::roundUpTimeLimitIfNeeded(double lagBuffer, double timeUsed, double timeLimit) const {
  if (isFischerOrAbsolute(*this)) return timeLimit;

  const EffectiveClock now(*this, timeUsed);
  const double overtimeMove = perPeriodTime / numStonesPerPeriod;
  const double usableOvertimeMove = applyLagBuffer(overtimeMove, lagBuffer);
  // Enough to be sure that the opponent's clock agrees that the period has begun.
  const double bitOfPeriod = std::min(usableOvertimeMove, std::max(0.01 * usableOvertimeMove, lagBuffer));

  double newLimit;
  if (!now.inOvertime) {
    // This much main time is worth saving. With less, the limit moves into the first period: 100 s
    // of main time, 90 s used, 30 s periods of one stone and a buffer of 1 s give 10 + 90 + 29 =
    // 129 s.
    if (now.mainTimeLeft >= 0.5 * overtimeMove) return timeLimit;
    newLimit = now.mainTimeLeft + timeUsed + (numStonesPerPeriod > 1 ? bitOfPeriod : usableOvertimeMove);
  } else if (now.timeLeftInPeriod <= 0) {
    return timeLimit;
  } else if (now.numStonesLeftInPeriod > 1) {
    const double usedOfPeriod = perPeriodTime - now.timeLeftInPeriod;
    // Time saved in a period of several stones serves the next moves, so the limit moves only if
    // this move has just left main time, and then just far enough to use a bit of the period.
    if (inOvertime || usedOfPeriod >= bitOfPeriod) return timeLimit;
    newLimit = bitOfPeriod + timeUsed - usedOfPeriod;
  } else {
    // The rest of the period would be lost, so the limit goes to its end less the buffer: 20 s
    // left after 10 s used gives 29 s with a buffer of 1 s.
    newLimit = applyLagBuffer(now.timeLeftInPeriod + timeUsed, lagBuffer);
  }
  return timeUsed > newLimit ? timeLimit : std::max(newLimit, timeLimit);
}

std::string TimeControls::toDebugString(const Board& board, double lagBuffer) const {
  std::ostringstream out;
  const auto writeUnlessZero = [&out](const char* name, auto value) {
    if (value != 0) out << ' ' << name << ' ' << value;
  };
  out << "originalMainTime " << originalMainTime;
  writeUnlessZero("increment", increment);
  if (mainTimeLimit < LONGEST_REAL_TIME) out << " mainTimeLimit " << mainTimeLimit;
  if (maxTimePerMove < LONGEST_REAL_TIME) out << " maxTimePerMove " << maxTimePerMove;
  writeUnlessZero("originalNumPeriods", originalNumPeriods);
  writeUnlessZero("numStonesPerPeriod", numStonesPerPeriod);
  writeUnlessZero("perPeriodTime", perPeriodTime);
  out << " mainTimeLeft " << mainTimeLeft << " inOvertime " << inOvertime;
  writeUnlessZero("numPeriodsLeftIncludingCurrent", numPeriodsLeftIncludingCurrent);
  writeUnlessZero("numStonesLeftInPeriod", numStonesLeftInPeriod);
  writeUnlessZero("timeLeftInPeriod", timeLeftInPeriod);

  const auto [minTime, recommendedTime, maxTime] = getTime(board, lagBuffer);
  out << " minRecMax " << minTime << ' ' << recommendedTime << ' ' << maxTime;

  // Asks as if the move were about to stop at its limit; feeding the first result back in shows
  // whether another extension follows.
  const auto roundUpJustBefore = [&](double limit) { return roundUpTimeLimitIfNeeded(lagBuffer, limit - 1e-6, limit); };
  const double roundedOnce = roundUpJustBefore(recommendedTime);
  out << " rrec0 " << roundUpTimeLimitIfNeeded(lagBuffer, 0.0, recommendedTime) << " rreclimit " << roundedOnce
      << " rreclimit2 " << roundUpJustBefore(roundedOnce);
  return out.str();
}
