/*
 * Constant board diagrams, each held as a width, a height and the text of its rows until a caller
 * parses it. The width comes first, so the 7 and 17 of TALL mean seventeen rows of seven points.
 */
#pragma once

#include "diagnostics/common/board_diagram.h"

// The boards of runNeuralnetlessSearchTests.
namespace NetlessSearchData {

inline constexpr BoardDiagram OPENING = {9, 9, R"(
.........
.........
..x..o...
.........
..x...o..
...o.....
..o.x.x..
.........
.........
)"};

inline constexpr BoardDiagram TWO_LIVING_GROUPS = {7, 7, R"(
..xx...
xxxxxxx
.xx..xx
.xxoooo
xxxo...
ooooooo
...o...
)"};

inline constexpr BoardDiagram USELESS_MOVES = {7, 7, R"(
..xx...
xx.xxxx
x.xx.xx
.xxoooo
xxxo..x
ooooooo
o..oo.x
)"};

inline constexpr BoardDiagram NEAR_TERMINAL = {7, 7, R"(
x.xx.xx
xxx.xxx
xxxxxxx
xxxxxxx
ooooooo
ooooooo
o..o.oo
)"};

inline constexpr BoardDiagram TALL = {7, 17, R"(
.......
.......
..x.o..
.......
...o...
.......
.......
.......
.......
.......
...x...
.......
.......
..xx...
..oox..
....o..
.......
)"};

// The ko is in the top row. The x in the fourth column has its one liberty in the third, and an o
// played there takes it and is left with a single liberty itself.
inline constexpr BoardDiagram LAST_KO = {7, 7, R"(
.x.xo.o
xxxoooo
xxxxoo.
x.xo.oo
xxxoooo
xxxxooo
.xxxooo
)"};

inline constexpr BoardDiagram VALUE_BIAS = {7, 7, R"(
x.xxxx.
xxxooxx
xxxxox.
xxx.oxx
ooxoooo
o.oo.oo
.oooooo
)"};

inline constexpr BoardDiagram WIDE = {9, 6, R"(
.........
ooooooooo
oooxxxooo
..xxxxx..
xxx...xxx
xxxxxxxxx
)"};

}  // namespace NetlessSearchData
