/*
 * Builds clocks of many kinds, by factory, by designated fields or by changing a copy, and
 * compares the text or error they give with fixed strings. The budgets come from the tail of
 * toDebugString and the field list from its head, so one method serves two tests. Contradictory
 * clocks go through getTime, whose message is caught by errorOf and compared whole. No state
 * passes between tests, and all budgets share one lag.
 */
#include "search/time_controls.h"

#include <gmock/gmock.h>

#include "support/errors.h"

namespace {

using testing::EndsWith;

// Several budgets below are a round number less this second: a capped clock whose last argument is
// 5 has 4 seconds at most, and one with 30 has 29.
constexpr double LAG = 1.0;

// The clock is a copy, and its original main time stays as it was, so a clock can stand at 595 of
// 600 seconds. A negative value means main time has been overrun: -40 with 30-second periods
// leaves 60 - 40 = 20 seconds of the second period, and the expected budget is that less the lag,
// 19.
TimeControls withMainTimeLeft(TimeControls clock, double seconds) {
  clock.mainTimeLeft = seconds;
  return clock;
}

// Only the running fields change. The original main time, period count and stones per period still
// come from the clock passed in, which must therefore be one with periods.
TimeControls inOvertime(TimeControls clock, int numPeriods, int numStones, double seconds) {
  clock.mainTimeLeft = 0;
  clock.inOvertime = true;
  clock.numPeriodsLeftIncludingCurrent = numPeriods;
  clock.numStonesLeftInPeriod = numStones;
  clock.timeLeftInPeriod = seconds;
  return clock;
}

// One stone per period of 30 seconds makes it byo-yomi.
TimeControls byoYomi(double mainTime, int numPeriods) {
  return TimeControls::canadianOrByoYomiTime(mainTime, 30, numPeriods, 1);
}

// A single period of 30 seconds for three stones.
TimeControls canadian(double mainTime) {
  return TimeControls::canadianOrByoYomiTime(mainTime, 30, 1, 3);
}

// The budgets are a snapshot of Quorin's own output: a difference shows that the sharing out of time has changed, not
// that it was wrong.
TEST(TimeControls, BudgetsAndRoundsUpEveryKindOfClock) {
  // The board size is part of each case because the budget is worked out for a given board.
  const struct {
    TimeControls clock;
    int boardLen;
    const char* budget;
  } cases[] = {
      {TimeControls(), 19, "0 5.5104e+27 2e+29 rrec0 5.5104e+27 rreclimit 5.5104e+27 rreclimit2 5.5104e+27"},
      {TimeControls::absoluteTime(600), 19, "0 2.30073 118.8 rrec0 2.30073 rreclimit 2.30073 rreclimit2 2.30073"},
      {TimeControls::absoluteTime(60), 9, "0 0.608561 10.8 rrec0 0.608561 rreclimit 0.608561 rreclimit2 0.608561"},
      {TimeControls::absoluteTime(-1), 9, "0 0 0 rrec0 0 rreclimit 0 rreclimit2 0"},
      {TimeControls::fischerTime(600, 10), 19, "0 13.1225 126.8 rrec0 13.1225 rreclimit 13.1225 rreclimit2 13.1225"},
      {TimeControls::fischerTime(8, 10), 19, "0 6 7 rrec0 6 rreclimit 6 rreclimit2 6"},
      {withMainTimeLeft(TimeControls::fischerCappedTime(600, 10, 600, 30), 595), 19,
       "4 13.0875 29 rrec0 13.0875 rreclimit 13.0875 rreclimit2 13.0875"},
      {TimeControls::fischerCappedTime(600, 10, 600, 5), 19, "4 4 4 rrec0 4 rreclimit 4 rreclimit2 4"},
      {byoYomi(60, 5), 19, "0 45.5991 89 rrec0 45.5991 rreclimit 89 rreclimit2 89"},
      {byoYomi(100, 10), 19, "0 45.5991 81.5 rrec0 45.5991 rreclimit 45.5991 rreclimit2 45.5991"},
      {withMainTimeLeft(byoYomi(60, 5), -40), 19, "19 19 19 rrec0 19 rreclimit 19 rreclimit2 19"},
      {inOvertime(byoYomi(60, 5), 1, 1, 30), 19, "28 28 28 rrec0 29 rreclimit 29 rreclimit2 29"},
      {inOvertime(byoYomi(60, 5), 3, 1, 5), 19, "34 34 34 rrec0 34 rreclimit 34 rreclimit2 34"},
      {canadian(4), 19, "0 13 15 rrec0 13 rreclimit 13 rreclimit2 13"},
      {inOvertime(canadian(60), 1, 2, 15), 19, "0 6.5 7.57143 rrec0 6.5 rreclimit 6.5 rreclimit2 6.5"},
  };
  for (const auto& [clock, boardLen, budget] : cases) {
    // Matching only the end keeps these cases independent of how the clock's own fields are
    // printed. Numbers appear with six significant digits, so a smaller change in a budget goes
    // unnoticed.
    EXPECT_THAT(clock.toDebugString(Board(boardLen, boardLen), LAG), EndsWith(std::string(" minRecMax ") + budget));
  }
}

TEST(TimeControls, DescribesOnlyTheFieldsInUse) {
  // The label minRecMax must follow timeLeftInPeriod directly, which proves that no increment,
  // main time limit or cap per move is printed for this clock.
  EXPECT_THAT(inOvertime(canadian(60), 1, 2, 15).toDebugString(Board(), LAG),
              testing::StartsWith("originalMainTime 60 originalNumPeriods 1 numStonesPerPeriod 3 perPeriodTime 30 "
                                  "mainTimeLeft 0 inOvertime 1 numPeriodsLeftIncludingCurrent 1 "
                                  "numStonesLeftInPeriod 2 timeLeftInPeriod 15 minRecMax "));
}

TEST(TimeControls, OnlyAClockWithoutAnyLimitIsUnlimited) {
  EXPECT_TRUE(TimeControls().isEffectivelyUnlimitedTime());
  // A cap per move is enough to make a clock limited, even with every other field at its default.
  EXPECT_FALSE(TimeControls{.maxTimePerMove = 5}.isEffectivelyUnlimitedTime());
  EXPECT_FALSE(byoYomi(60, 5).isEffectivelyUnlimitedTime());
}

// Fields left out keep their defaults, and some cases break two rules at once, so the order of the
// checks matters too. The fourth has no stones per period, yet the main time limit must be
// reported first; the sixth sets one stone to get past that check and reach the next.
TEST(TimeControls, RefusesContradictions) {
  const struct {
    TimeControls clock;
    const char* message;
  } cases[] = {
      {{.increment = 1, .inOvertime = true}, "inOvertime with Fischer or absolute time, inconsistent time control?"},
      {{.increment = 1, .numPeriodsLeftIncludingCurrent = 1},
       "numPeriodsLeftIncludingCurrent != 0 with Fischer or absolute time, inconsistent time control?"},
      {{.mainTimeLimit = 5}, "mainTimeLimit is smaller than original mainTime"},
      {{.mainTimeLimit = 5, .numPeriodsLeftIncludingCurrent = 1},
       "mainTimeLimit is used with byo-yomiish periods, inconsistent time control?"},
      {{.numPeriodsLeftIncludingCurrent = 1},
       "numStonesPerPeriod <= 0 with byo-yomiish periods, inconsistent time control?"},
      {{.numStonesPerPeriod = 1, .numPeriodsLeftIncludingCurrent = 1},
       "not in overtime, but numPeriodsLeftIncludingCurrent != originalNumPeriods"},
      {inOvertime(canadian(60), 1, 0, 15), "numStonesLeftInPeriod < 1 while in overtime, inconsistent time control?"},
  };
  for (const auto& c : cases) {
    // A clock that is accepted fails here as well, since errorOf then returns a text that matches
    // no message.
    EXPECT_EQ(errorOf([&] { c.clock.getTime(Board(), LAG); }), std::string("TimeControls: ") + c.message);
  }
  // Here the factory itself must throw, as the limit of 9 is below the main time of 10, without
  // waiting for getTime.
  EXPECT_EQ(errorOf([] { TimeControls::fischerCappedTime(10, 1, 9, 5); }),
            "TimeControls: mainTimeLimit is smaller than mainTime");
}

}  // namespace
