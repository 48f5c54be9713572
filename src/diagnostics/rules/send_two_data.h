#pragma once

#include "diagnostics/common/board_diagram.h"

// The positions and expected texts of the checks of sending two and returning one.
namespace SendTwoData {

inline constexpr BoardDiagram OPEN_BOARD = {5, 6, R"(
.....
..xxx
xx.oo
xooo.
xo.ox
xoxx.
)"};

inline constexpr BoardDiagram CLOSED_BOARD = {5, 6, R"(
.....
..xxx
xxxoo
xooo.
xo.ox
xoxx.
)"};

inline constexpr const char* RESULT = R"(
Winner: Black
W-B Score: -11
isNoResult: 0
isResignation: 0
)";

inline constexpr const char* RESULT_WITH_BUTTON = R"(
Winner: Black
W-B Score: -10
isNoResult: 0
isResignation: 0
)";

inline constexpr const char* CYCLE_BARRED = R"(
Illegal: (4,3) X
)";

inline constexpr const char* SECOND_CYCLE_BARRED = R"(
--
Illegal: (4,3) X
)";

}  // namespace SendTwoData
