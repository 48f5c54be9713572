#pragma once

#include "diagnostics/common/board_diagram.h"

// A position, and the moves in it that connect a chain which is not pass-alive to another.
namespace SelfConnectionData {

inline constexpr BoardDiagram BOARD = {9, 9, R"(
.x.oo.xx.
xoo.oxox.
.o.ooooox
ooo....x.
..o..x.xx
oo.o...x.
...xxxoxx
xxxx.x.x.
o.o.xxoxo
)"};

inline constexpr const char* CONNECTIONS = R"(
NonPassAliveSelfConn black
0-0--1--0
---0----1
0-0------
---0000-1
00-00-1--
--0-010-0
000------
----0-0-0
-0-0-----

NonPassAliveSelfConn white
0-0--0--0
---0----0
0-0------
---0000-0
11-10-0--
--1-000-0
000------
----0-1-0
-0-0-----
)";

}  // namespace SelfConnectionData
