/*
 * Two tables of clocks and two late boards from which time budgets are printed. The clocks without
 * periods are complete TimeControls values. The clocks with periods state only what varies between
 * them, and toClockCase adds the common hour and the 30 seconds and derives the overtime flag and
 * the stones left. Labels are plain text that nothing compares with the numbers beside them, so a
 * change to one has to be carried over to the other by hand.
 */
#pragma once

#include "diagnostics/common/board_diagram.h"
#include "search/time_controls.h"

// The boards and clocks of runTimeControlsTests. Times are in seconds.
namespace TimeControlData {

// Stones fill 44 of the 81 points, which leaves 37 empty, against 81 on the early board of the
// same size.
inline constexpr BoardDiagram LATE_9 = {9, 9, R"(
..xoo..x.
.x.x.ox.x
..xoxo.x.
xx.oooo..
oxx..oxo.
oox.ox...
..o.ooxx.
.o..ox.x.
...oxxx..
)"};

// Unlike the bare rows of LATE_9, this text carries column letters, row numbers and a few digits
// between points. The heading contains the letter O as a column name, which must not be read as a
// stone. Each digit takes the place of a space, as in X1X, so every row still has 19 points once
// the digits are dropped.
inline constexpr BoardDiagram LATE_19 = {19, 19, R"(
   A B C D E F G H J K L M N O P Q R S T
19 . . . . . . . . . . . . . . . . . . .
18 . . O . O . . X X . . . . . . . X O .
17 . O . X O . O O . X . X . . . . X X O
16 O X X . O X X O . . . . . X . X X O .
15 . . . . X O O O X . . . . X . . . O .
14 . . X X X O . O . . . . O X O X X O .
13 . . . . X X O O . . . . O . O O O O .
12 . . O . O O X . . . X . . O . O X . .
11 X X X . . X X . X X O O . O X . X . .
10 O O X . X . . . X O . . . . X . . . .
 9 O X . X . . . . . O . X . O O X . X .
 8 O O O O O O O . O . O X . . O X X O .
 7 . X . . . X O . . . O O O . . X O O .
 6 X . X X . X X . X . . O X X X . X O .
 5 . X O O X X X X . . O X O . . X . . .
 4 . O . O X O O O X X X X . . X . O O .
 3 . O . O O X O O O O . X . . X O O X .
 2 . O . O X . X O O X1X . . . . X X O O
 1 . . O . . X .2X3. O . . . . . . . X .
)"};

// The tables fill this by position, as label, clock and lag buffer, so the order of the fields
// matters. An entry that stops after the clock gets the default buffer.
struct ClockCase {
  // Printed as a banner above the four board lines of the case.
  const char* label;
  // Fields that an entry leaves out keep the defaults of TimeControls, so empty braces give the
  // unlimited clock. The original and the remaining main time are set separately: 3600 with 600
  // left is a game in which fifty minutes are gone. The remaining time may also be negative, as in
  // the cases at -1.
  TimeControls clock;
  // Only two entries set it: the unlimited clock uses 0, and one Fischer clock uses 5 to repeat
  // the case before it with nothing else changed.
  double lagBuffer = 1.0;
};

// The fields are set directly, so that no factory can refuse or adjust them.
inline constexpr ClockCase CLOCKS_WITHOUT_PERIODS[] = {
    {"Unlimited time controls", {}, 0},
    {"Basic 1h absolute time controls, all time left", {.originalMainTime = 3600, .mainTimeLeft = 3600}},
    {"Basic 1h absolute time controls, 10m left", {.originalMainTime = 3600, .mainTimeLeft = 600}},
    {"Basic 1h fischer time controls, 10m left, 10s increment",
     {.originalMainTime = 3600, .increment = 10, .mainTimeLeft = 600}},
    {"Basic 1h fischer time controls, 10m left, 10s increment, larger lag buffer",
     {.originalMainTime = 3600, .increment = 10, .mainTimeLeft = 600},
     5},
    {"Basic 10m fischer time controls, 10m left, 10s increment, main time limit 10m",
     {.originalMainTime = 600, .increment = 10, .mainTimeLimit = 600, .mainTimeLeft = 600}},
    {"Basic 10m fischer time controls, 10m left, 10s increment, main time limit 10m+5s",
     {.originalMainTime = 600, .increment = 10, .mainTimeLimit = 605, .mainTimeLeft = 600}},
    {"Basic 1h fischer time controls, 10m left, 10s increment, max time per move 20s",
     {.originalMainTime = 3600, .increment = 10, .maxTimePerMove = 20, .mainTimeLeft = 600}},
    {"Basic 1h fischer time controls, 10m left, 10s increment, max time per move 30s",
     {.originalMainTime = 3600, .increment = 10, .maxTimePerMove = 30, .mainTimeLeft = 600}},
    {"Basic 1h fischer time controls, 15s left, 10s increment",
     {.originalMainTime = 3600, .increment = 10, .mainTimeLeft = 15}},
    {"Basic 1h fischer time controls, 15s left, 10s increment, max time per move 11s",
     {.originalMainTime = 3600, .increment = 10, .maxTimePerMove = 11, .mainTimeLeft = 15}},
    {"Basic 1h fischer time controls, 15s left, 10s increment, max time per move 7s",
     {.originalMainTime = 3600, .increment = 10, .maxTimePerMove = 7, .mainTimeLeft = 15}},
    {"Basic 1h fischer time controls, 5s left, 10s increment",
     {.originalMainTime = 3600, .increment = 10, .mainTimeLeft = 5}},
    {"Basic 5s fischer time controls, 5s left, 10s increment, 6s main time limit",
     {.originalMainTime = 5, .increment = 10, .mainTimeLimit = 6, .mainTimeLeft = 5}},
    {"Basic 1h fischer time controls, -1s left, 10s increment",
     {.originalMainTime = 3600, .increment = 10, .mainTimeLeft = -1}},
    {"Basic 10s fischer time controls, -1s left, 10s increment, 10s main time limit",
     {.originalMainTime = 10, .increment = 10, .mainTimeLimit = 10, .mainTimeLeft = -1}},
};

// An hour of main time, and then periods of 30 seconds, of which all are still to come or the first has begun.
struct PeriodClockCase {
  // Says in words what the state holds in numbers. "15s used" is 15 seconds left out of 30, and "2
  // moves left" is one stone played out of three.
  const char* label;
  // The defaults describe one period of one stone, with no main time left and overtime not yet
  // begun, which is the case written with empty braces. Designated initializers must follow the
  // order of declaration, so moving a field here breaks entries that name it together with others.
  struct {
    // Used both as the original number of periods and as the number left including the current
    // one, so no case here has already lost a period.
    int numPeriods = 1;
    // With 1, every move has a period to itself, as in byo yomi. With 3, three moves share the
    // same 30 seconds, as in Canadian overtime.
    int numStonesPerPeriod = 1;
    // Zero here does not by itself mean overtime. The cases labelled "no time left" have neither
    // main time nor a running period.
    double mainTimeLeft = 0.0;
    // Subtracted from numStonesPerPeriod to give the stones still to play: 3 less 2 leaves 1. It
    // has to stay below that number, or no stone would be left in the period.
    int numStonesPlayed = 0;        // in the period
    // Any value above zero is what marks the clock as being in overtime. A period that has run
    // down to exactly zero can therefore not be expressed.
    double timeLeftInPeriod = 0.0;  // 0 before overtime
    // One entry lowers it, to 57 seconds with 45 seconds of main time and two periods to come.
    double maxTimePerMove = TimeControls::NO_CAP;
  } state;
};

// The main time goes from the full hour to none, and then through 15, 45, 61 and 70 seconds.
// Against a period of 30 seconds these lie below one period, between one and two, just above two,
// and further above two. The entries after that are in overtime, first with the whole period left
// and then with half of it.
inline constexpr PeriodClockCase CLOCKS_WITH_PERIODS[] = {
    {"Basic 1h byo yomi time controls, all time left, 1 period of 30s", {.mainTimeLeft = 3600}},
    {"Basic 1h byo yomi time controls, all time left, 3 periods of 30s", {.numPeriods = 3, .mainTimeLeft = 3600}},
    {"Basic 1h byo yomi time controls, all time left, 5 periods of 30s", {.numPeriods = 5, .mainTimeLeft = 3600}},
    {"Basic 1h byo yomi time controls, all time left, 6 periods of 30s", {.numPeriods = 6, .mainTimeLeft = 3600}},
    {"Basic 1h byo yomi time controls, all time left, 7 periods of 30s", {.numPeriods = 7, .mainTimeLeft = 3600}},
    {"Basic 1h byo yomi time controls, all time left, 3 moves canadian in 30s",
     {.numStonesPerPeriod = 3, .mainTimeLeft = 3600}},
    {"Basic 1h byo yomi time controls, no time left, 1 periods of 30s", {}},
    {"Basic 1h byo yomi time controls, no time left, 5 periods of 30s", {.numPeriods = 5}},
    {"Basic 1h byo yomi time controls, no time left, 6 periods of 30s", {.numPeriods = 6}},
    {"Basic 1h byo yomi time controls, no time left, 7 periods of 30s", {.numPeriods = 7}},
    {"Basic 1h byo yomi time controls, no time left, 3 moves canadian in 30s", {.numStonesPerPeriod = 3}},
    {"Basic 1h byo yomi time controls, 15s left, 1 periods of 30s", {.mainTimeLeft = 15}},
    {"Basic 1h byo yomi time controls, 15s left, 2 periods of 30s", {.numPeriods = 2, .mainTimeLeft = 15}},
    {"Basic 1h byo yomi time controls, 15s left, 3 moves canadian in 30s",
     {.numStonesPerPeriod = 3, .mainTimeLeft = 15}},
    {"Basic 1h byo yomi time controls, 45s left, 1 periods of 30s", {.mainTimeLeft = 45}},
    {"Basic 1h byo yomi time controls, 45s left, 2 periods of 30s", {.numPeriods = 2, .mainTimeLeft = 45}},
    {"Basic 1h byo yomi time controls, 45s left, 2 periods of 30s, max time per move 57s",
     {.numPeriods = 2, .mainTimeLeft = 45, .maxTimePerMove = 57}},
    {"Basic 1h byo yomi time controls, 45s left, 3 moves canadian in 30s",
     {.numStonesPerPeriod = 3, .mainTimeLeft = 45}},
    {"Basic 1h byo yomi time controls, 61s left, 1 periods of 30s", {.mainTimeLeft = 61}},
    {"Basic 1h byo yomi time controls, 61s left, 2 periods of 30s", {.numPeriods = 2, .mainTimeLeft = 61}},
    {"Basic 1h byo yomi time controls, 61s left, 3 moves canadian in 30s",
     {.numStonesPerPeriod = 3, .mainTimeLeft = 61}},
    {"Basic 1h byo yomi time controls, 70s left, 1 periods of 30s", {.mainTimeLeft = 70}},
    {"Basic 1h byo yomi time controls, 70s left, 2 periods of 30s", {.numPeriods = 2, .mainTimeLeft = 70}},
    {"Basic 1h byo yomi time controls, 70s left, 3 moves canadian in 30s",
     {.numStonesPerPeriod = 3, .mainTimeLeft = 70}},
    {"Basic 1h byo yomi time controls, 1 periods of 30s, just entered overtime", {.timeLeftInPeriod = 30}},
    {"Basic 1h byo yomi time controls, 3 periods of 30s, just entered overtime",
     {.numPeriods = 3, .timeLeftInPeriod = 30}},
    {"Basic 1h byo yomi time controls, 5 periods of 30s, just entered overtime",
     {.numPeriods = 5, .timeLeftInPeriod = 30}},
    {"Basic 1h byo yomi time controls, 6 periods of 30s, just entered overtime",
     {.numPeriods = 6, .timeLeftInPeriod = 30}},
    {"Basic 1h byo yomi time controls, 7 periods of 30s, just entered overtime",
     {.numPeriods = 7, .timeLeftInPeriod = 30}},
    {"Basic 1h byo yomi time controls, 3 moves canadian in 30s, just entered overtime",
     {.numStonesPerPeriod = 3, .timeLeftInPeriod = 30}},
    {"Basic 1h byo yomi time controls, 1 periods of 30s, entered overtime 15s used", {.timeLeftInPeriod = 15}},
    {"Basic 1h byo yomi time controls, 5 periods of 30s, entered overtime 15s used",
     {.numPeriods = 5, .timeLeftInPeriod = 15}},
    {"Basic 1h byo yomi time controls, 6 periods of 30s, entered overtime 15s used",
     {.numPeriods = 6, .timeLeftInPeriod = 15}},
    {"Basic 1h byo yomi time controls, 7 periods of 30s, entered overtime 15s used",
     {.numPeriods = 7, .timeLeftInPeriod = 15}},
    {"Basic 1h byo yomi time controls, 3 moves canadian in 30s, entered overtime 15s used",
     {.numStonesPerPeriod = 3, .timeLeftInPeriod = 15}},
    {"Basic 1h byo yomi time controls, 3 moves canadian in 30s, entered overtime 15s used, 2 moves left",
     {.numStonesPerPeriod = 3, .numStonesPlayed = 1, .timeLeftInPeriod = 15}},
    {"Basic 1h byo yomi time controls, 3 moves canadian in 30s, entered overtime 15s used, 1 moves left",
     {.numStonesPerPeriod = 3, .numStonesPlayed = 2, .timeLeftInPeriod = 15}},
};

}  // namespace TimeControlData
