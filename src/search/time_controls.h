#pragma once

#include <string>

#include "game/board.h"

// Seconds to spend on one move.
struct TimeBudget {
  double minTime = 0.0;
  double recommendedTime = 0.0;  // never above maxTime, but possibly below minTime
  double maxTime = 0.0;
};

// One player's clock, in seconds. The default clock has no limit. Whoever learns the time left writes the fields
// directly; a lag buffer is the time to hold back from each move for its way to the opponent.
struct TimeControls {
  static constexpr double UNLIMITED_TIME = 1e30;
  static constexpr double NO_CAP = 1e40;

  static TimeControls absoluteTime(double mainTime);
  static TimeControls fischerTime(double mainTime, double increment);
  // Throws StringError if mainTime exceeds mainTimeLimit.
  static TimeControls fischerCappedTime(double mainTime, double increment, double mainTimeLimit, double maxTimePerMove);
  // Byo-yomi is several periods of one stone; Canadian overtime is one period of several stones.
  static TimeControls canadianOrByoYomiTime(double mainTime, double perPeriodTime, int numPeriods,
                                            int numStonesPerPeriod);

  bool isEffectivelyUnlimitedTime() const;

  // The budget of the next move on this board. Throws StringError if the fields contradict each other.
  TimeBudget getTime(const Board& board, double lagBuffer) const;

  // The given limit, or a later one if stopping there would waste time that the move can have for free.
  double roundUpTimeLimitIfNeeded(double lagBuffer, double timeUsed, double timeLimit) const;

  // The fields in use, the budget and its round-ups, on one line. Throws as getTime does.
  std::string toDebugString(const Board& board, double lagBuffer) const;

  double originalMainTime = UNLIMITED_TIME;
  double increment = 0.0;
  double mainTimeLimit = NO_CAP;  // the most main time that increments may build up
  double maxTimePerMove = NO_CAP;
  int originalNumPeriods = 0;
  int numStonesPerPeriod = 0;
  double perPeriodTime = 0.0;

  double mainTimeLeft = UNLIMITED_TIME;
  bool inOvertime = false;
  int numPeriodsLeftIncludingCurrent = 0;
  int numStonesLeftInPeriod = 0;
  double timeLeftInPeriod = 0.0;
};
