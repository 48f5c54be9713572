#pragma once

#include "diagnostics/board/board_diagram.h"

// The positions and expected texts of the checks of sending two and returning one.
namespace SendTwoData {

constexpr BoardDiagram OPEN_BOARD = {5, 6, R"(
.....
..xxx
xx.oo
xooo.
xo.ox
xoxx.
)"};

constexpr BoardDiagram CLOSED_BOARD = {5, 6, R"(
.....
..xxx
xxxoo
xooo.
xo.ox
xoxx.
)"};

constexpr const char* RESULT = R"(
Winner: Black
W-B Score: -11
isNoResult: 0
isResignation: 0
)";

constexpr const char* RESULT_WITH_BUTTON = R"(
Winner: Black
W-B Score: -10
isNoResult: 0
isResignation: 0
)";

constexpr const char* CYCLE_BARRED = R"(
Illegal: (4,3) X
)";

constexpr const char* SECOND_CYCLE_BARRED = R"(
--
Illegal: (4,3) X
)";

}  // namespace SendTwoData
