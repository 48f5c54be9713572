/*
 * Prints the time budget that TimeControls gives for four boards under every clock of the two
 * tables. Clocks with periods are first expanded into a ClockCase, so both tables go through the
 * same printing. No search runs and nothing is asserted; the printed numbers are the result.
 */
#include <iostream>
#include <span>

#include "diagnostics/common/printing.h"
#include "diagnostics/search/search_checks.h"
#include "diagnostics/search/time_control_data.h"

namespace {

using namespace TimeControlData;

struct NamedBoard {
  const char* name;
  Board board;
};

// With three stones per period, one played and 15 seconds left, the clock is in overtime with two
// stones to go. The lag buffer is not set and stays at its default of 1.0.
ClockCase toClockCase(const PeriodClockCase& periodCase) {
  const auto& state = periodCase.state;
  return {periodCase.label,
          {.originalMainTime = 3600.0,
           .maxTimePerMove = state.maxTimePerMove,
           .originalNumPeriods = state.numPeriods,
           .numStonesPerPeriod = state.numStonesPerPeriod,
           .perPeriodTime = 30.0,
           .mainTimeLeft = state.mainTimeLeft,
           .inOvertime = state.timeLeftInPeriod > 0.0,
           .numPeriodsLeftIncludingCurrent = state.numPeriods,
           .numStonesLeftInPeriod = state.numStonesPerPeriod - state.numStonesPlayed,
           .timeLeftInPeriod = state.timeLeftInPeriod}};
}

void printTimeControlsCase(const NamedBoard& position, const TimeControls& clock, double lagBuffer) {
  // Asks just before the limit is reached: for a limit of 10 the time used is 9.999999. The last
  // figure on the line feeds the rounded limit back in, which shows whether it would be extended a
  // second time.
  const auto roundUpAtLimit = [&](double limit) {
    return clock.roundUpTimeLimitIfNeeded(lagBuffer, limit - 1e-6, limit);
  };
  const TimeBudget budget = clock.getTime(position.board, lagBuffer);
  const double atStart = clock.roundUpTimeLimitIfNeeded(lagBuffer, 0.0, budget.recommendedTime);
  const double atLimit = roundUpAtLimit(budget.recommendedTime);
  std::cout << position.name << " min rec max = " << budget.minTime << " " << budget.recommendedTime << " "
            << budget.maxTime << " roundedrec(used0) " << atStart << " roundedrec(usedlimit) " << atLimit
            << " roundedrec(usedlimit2) " << roundUpAtLimit(atLimit) << "\n";
}

void printTimeControlsBoards(std::span<const NamedBoard> positions, const ClockCase& clockCase) {
  printBanner(clockCase.label);
  for (const NamedBoard& position : positions) printTimeControlsCase(position, clockCase.clock, clockCase.lagBuffer);
}

}  // namespace

void runTimeControlsTests() {
  // The early boards are empty, so under one clock an early and a late board of the same size
  // differ only in their stones.
  const NamedBoard positions[] = {{"board9Early", Board(9, 9)},
                                  {"board9Late", LATE_9.parse()},
                                  {"board19Early", Board(19, 19)},
                                  {"board19Late", LATE_19.parse()}};
  for (const ClockCase& clockCase : CLOCKS_WITHOUT_PERIODS) printTimeControlsBoards(positions, clockCase);
  for (const PeriodClockCase& clockCase : CLOCKS_WITH_PERIODS) {
    printTimeControlsBoards(positions, toClockCase(clockCase));
  }
}
