/*
 * Supplies whole-board positions with the area and the region count that the independent-life
 * computation should give under eight option combinations. Positions use small letters and
 * expected areas capital ones, where a dot is a point given to neither side. Every position names
 * each combination number exactly once, and numbers with the same result share an entry. The count
 * is White's regions minus Black's, so it can be negative: in the first position of
 * "IndependentLife 6" it is -1, and one more x in the second row makes it 0 in the next position.
 */
#pragma once

#include "diagnostics/board/area_case.h"

// The positions of the independent-life checks, each followed by its expected areas.
namespace IndependentLifeData {

// The expected areas refer to these by place, counted from 1, so a reordering would change the
// meaning of every list below. Each even number adds multiStoneSuicideLegal to the one before it,
// which can change the count: in "IndependentLife 2" it falls from 4 to 3. The two keep options
// change only the grids in these cases. With keepStones alone, not every stone is kept: the x that
// starts the eleventh row of "IndependentLife 1" becomes a dot under 5 and 6, and an O under 7 and
// 8, where keepTerritories is set too.
inline constexpr AreaCombinations<IndependentLifeOptions> COMBINATIONS = {{
    {},
    {.multiStoneSuicideLegal = true},
    {.keepTerritories = true},
    {.keepTerritories = true, .multiStoneSuicideLegal = true},
    {.keepStones = true},
    {.keepStones = true, .multiStoneSuicideLegal = true},
    {.keepTerritories = true, .keepStones = true},
    {.keepTerritories = true, .keepStones = true, .multiStoneSuicideLegal = true},
}};

// clang-format off
inline const AreaCase CASES[] = {
// The grids are a snapshot; the region counts are reference values.
{"IndependentLife 1", {{{19, 19, R"(
.oooxooo.ox..xo.o..
o.xoxo.xoox..xoooxx
oooxxxooxxx..xxxxoo
xxx.xxxxx.x.....xo.
..xxx....xx.....xoo
................xxx
xxxxxxxxxxxxxx..xoo
.............x..xo.
..oo.........x.xxox
oo.o.......ooxxooox
xoooo...ooooxoox.x.
.xo.o...o.ox.xoxxxx
xoooo...ooooxoooooo
oo.........oooooooo
xxxxxxxxxxxxxxxxxxx
oooooox....xooooooo
xxxo.ox....xo.ooxxx
..xooox.xx.xooo.x..
..xo.ox....xo.oox..
)"}, {{{1, 2}, R"(
OOOO...............
OOOO...............
OOO................
...................
...................
...................
...................
...................
...................
...................
...................
...................
...................
...................
...................
OOOOOO.............
XXXOOO.............
XXXOOO.............
XXXOOO.............
)", /*regionCount=*/1}, {{3, 4}, R"(
OOOO....O..XX..O...
OOOO.......XX......
OOO........XX......
...X.....X.XXXXX..O
XX...XXXX..XXXXX...
XXXXXXXXXXXXXXXX...
..............XX...
..............XX...
..............X....
..O................
O.................X
OO.O.....O..X......
O..................
...................
...................
OOOOOO.XXXX........
XXXOOO.XXXX..O.....
XXXOOO.X..X......XX
XXXOOO.XXXX..O...XX
)", /*regionCount=*/1}, {{5, 6}, R"(
OOOOXOOO.OX..XO.O..
OOOOXO.XOOX..XOOOXX
OOOXXXOOXXX..XXXXOO
XXX.XXXXX.X.....XO.
..XXX....XX.....XOO
................XXX
XXXXXXXXXXXXXX..XOO
.............X..XO.
..OO.........X.XXOX
OO.O.......OOXXOOOX
.OOOO...OOOOXOOX.X.
..O.O...O.OX.XOXXXX
.OOOO...OOOOXOOOOOO
OO.........OOOOOOOO
XXXXXXXXXXXXXXXXXXX
OOOOOOX....XOOOOOOO
XXXOOOX....XO.OOXXX
XXXOOOX.XX.XOOO.X..
XXXOOOX....XO.OOX..
)", /*regionCount=*/1}, {{7, 8}, R"(
OOOOXOOOOOXXXXOOO..
OOOOXO.XOOXXXXOOOXX
OOOXXXOOXXXXXXXXXOO
XXXXXXXXXXXXXXXXXOO
XXXXXXXXXXXXXXXXXOO
XXXXXXXXXXXXXXXXXXX
XXXXXXXXXXXXXXXXXOO
.............XXXXO.
..OO.........XXXXOX
OOOO.......OOXXOOOX
OOOOO...OOOOXOOX.XX
OOOOO...OOOXXXOXXXX
OOOOO...OOOOXOOOOOO
OO.........OOOOOOOO
XXXXXXXXXXXXXXXXXXX
OOOOOOXXXXXXOOOOOOO
XXXOOOXXXXXXOOOOXXX
XXXOOOXXXXXXOOO.XXX
XXXOOOXXXXXXOOOOXXX
)", /*regionCount=*/1}}}}},

// The grids are a snapshot; the region counts are reference values.
{"IndependentLife 2", {{{19, 19, R"(
x.o.ox.......xo.ox.
xo..ox.......xo..ox
o..ox.........xo..o
..ox.....o.....xo..
oox.............xoo
xx...............xx
...................
..xx.............xx
xxoox......xxx..xoo
oo.ox...xxxooox.xo.
xoooox.xooooxooxxoo
.xo.ox.xo.ox.xoxoo.
xoooox.xooooxooxo.x
ooxxx...xxxoooxxoo.
xx.........xxx..xoo
xxx..xxx.......xxxx
oooxxooox...xxxoooo
xxoooxxoox.xooo.oxx
.xo.o.xo.oxxo.ooox.
)"}, {{{1}, R"(
..............OOO..
..............OOOO.
...............OOOO
................OOO
.................OO
...................
...................
...................
..OO.............OO
OOOO.............OO
OOOOO............OO
OOOOO...........OOO
OOOOO...........OOO
OO..............OOO
.................OO
...................
...............OOOO
............OOOOOOO
............OOOOOOO
)", /*regionCount=*/4}, {{2}, R"(
..............OOO..
..............OOOO.
...............OOOO
................OOO
.................OO
...................
...................
...................
..OO...............
OOOO...............
OOOOO..............
OOOOO..............
OOOOO..............
OO.................
...................
...................
...............OOOO
............OOOOOOO
............OOOOOOO
)", /*regionCount=*/3}, {{3}, R"(
...O..........OOO.X
..OO..........OOOO.
.OO............OOOO
OO..............OOO
.................OO
...................
...................
...................
..OO.............OO
OOOO.............OO
OOOOO............OO
OOOOO....O..X...OOO
OOOOO...........OOO
OO..............OOO
.................OO
...................
...............OOOO
............OOOOOOO
X..O....O...OOOOOOO
)", /*regionCount=*/4}, {{4}, R"(
...O..........OOO.X
..OO..........OOOO.
.OO............OOOO
OO..............OOO
.................OO
...................
...................
...................
..OO...............
OOOO..............O
OOOOO..............
OOOOO....O..X......
OOOOO..............
OO.................
...................
...................
...............OOOO
............OOOOOOO
X..O....O...OOOOOOO
)", /*regionCount=*/3}, {{5}, R"(
X.O.OX.......XOOOX.
XO..OX.......XOOOOX
O..OX.........XOOOO
..OX.....O.....XOOO
OOX.............XOO
XX...............XX
...................
..XX.............XX
XXOOX......XXX..XOO
OOOOX...XXXOOOX.XOO
OOOOOX.XOOOOXOOXXOO
OOOOOX.XO.OX.XOXOOO
OOOOOX.XOOOOXOOXOOO
OOXXX...XXXOOOXXOOO
XX.........XXX..XOO
XXX..XXX.......XXXX
OOOXXOOOX...XXXOOOO
XXOOOXXOOX.XOOOOOOO
.XO.O.XO.OXXOOOOOOO
)", /*regionCount=*/4}, {{6}, R"(
X.O.OX.......XOOOX.
XO..OX.......XOOOOX
O..OX.........XOOOO
..OX.....O.....XOOO
OOX.............XOO
XX...............XX
...................
..XX.............XX
XXOOX......XXX..XOO
OOOOX...XXXOOOX.XO.
OOOOOX.XOOOOXOOXXOO
OOOOOX.XO.OX.XOXOO.
OOOOOX.XOOOOXOOXO.X
OOXXX...XXXOOOXXOO.
XX.........XXX..XOO
XXX..XXX.......XXXX
OOOXXOOOX...XXXOOOO
XXOOOXXOOX.XOOOOOOO
.XO.O.XO.OXXOOOOOOO
)", /*regionCount=*/3}, {{7}, R"(
X.OOOX.......XOOOXX
XOOOOX.......XOOOOX
OOOOX.........XOOOO
OOOX.....O.....XOOO
OOX.............XOO
XX...............XX
...................
..XX.............XX
XXOOX......XXX..XOO
OOOOX...XXXOOOX.XOO
OOOOOX.XOOOOXOOXXOO
OOOOOX.XOOOXXXOXOOO
OOOOOX.XOOOOXOOXOOO
OOXXX...XXXOOOXXOOO
XX.........XXX..XOO
XXX..XXX.......XXXX
OOOXXOOOX...XXXOOOO
XXOOOXXOOX.XOOOOOOO
XXOOO.XOOOXXOOOOOOO
)", /*regionCount=*/4}, {{8}, R"(
X.OOOX.......XOOOXX
XOOOOX.......XOOOOX
OOOOX.........XOOOO
OOOX.....O.....XOOO
OOX.............XOO
XX...............XX
...................
..XX.............XX
XXOOX......XXX..XOO
OOOOX...XXXOOOX.XOO
OOOOOX.XOOOOXOOXXOO
OOOOOX.XOOOXXXOXOO.
OOOOOX.XOOOOXOOXO.X
OOXXX...XXXOOOXXOO.
XX.........XXX..XOO
XXX..XXX.......XXXX
OOOXXOOOX...XXXOOOO
XXOOOXXOOX.XOOOOOOO
XXOOO.XOOOXXOOOOOOO
)", /*regionCount=*/3}}}}},

{"IndependentLife 3,4,5", {{{15, 4, R"(
oooooox.x.xo...
xxxxxoxxxxxoooo
xoooxoooooxxxxx
x.x.xo...oxx.x.
)"}, {{{1, 2, 3, 4}, R"(
OOOOOOXXXXXOOOO
.....OXXXXXOOOO
.....OOOOOXXXXX
.....OOOOOXXXXX
)", /*regionCount=*/1}, {{5, 6, 7, 8}, R"(
OOOOOOXXXXXOOOO
XXXXXOXXXXXOOOO
XOOOXOOOOOXXXXX
X.X.XOOOOOXXXXX
)", /*regionCount=*/1}}},
{{15, 4, R"(
oooooox.x.xo...
xxxxxoxxxxxoooo
xoooxooooooxxxx
x.x.xo...oxx.x.
)"}, {{{1, 2, 3, 4}, R"(
OOOOOOXXXXXOOOO
.....OXXXXXOOOO
.....OOOOOOXXXX
.....OOOOOXXXXX
)", /*regionCount=*/0}, {{5, 6, 7, 8}, R"(
OOOOOOXXXXXOOOO
XXXXXOXXXXXOOOO
XOOOXOOOOOOXXXX
X.X.XOOOOOXXXXX
)", /*regionCount=*/0}}},
{{15, 4, R"(
oooooox.x.xo...
xxxxxoxxxxooooo
xoooxooooooxxxx
x.x.xo...oxx.x.
)"}, {{{1, 2}, R"(
OOOOOO.....OOOO
.....O....OOOOO
.....OOOOOOXXXX
.....OOOOOXXXXX
)", /*regionCount=*/0}, {{3, 4}, R"(
OOOOOO.X.X.OOOO
.....O....OOOOO
.....OOOOOOXXXX
.....OOOOOXXXXX
)", /*regionCount=*/0}, {{5, 6}, R"(
OOOOOOX.X.XOOOO
XXXXXOXXXXOOOOO
XOOOXOOOOOOXXXX
X.X.XOOOOOXXXXX
)", /*regionCount=*/0}, {{7, 8}, R"(
OOOOOOXXXXXOOOO
XXXXXOXXXXOOOOO
XOOOXOOOOOOXXXX
X.X.XOOOOOXXXXX
)", /*regionCount=*/0}}}}},

// The grids are a snapshot; the region counts are reference values.
{"IndependentLife 6", {{{15, 4, R"(
.xo..ox.x.x.x..
.xo..o.xoxx.xxx
.xo...ooooxxooo
.xo.......oo...
)"}, {{{1, 2}, R"(
XX.............
XX.............
XX.............
XX.............
)", /*regionCount=*/-1}, {{3, 4}, R"(
XX.OO..X.X.X.XX
XX.OO......X...
XX.OOO.........
XX.OOOOOOO..OOO
)", /*regionCount=*/-1}, {{5, 6}, R"(
XXO..OX.X.X.X..
XXO..O.XOXX.XXX
XXO...OOOOXXOOO
XXO.......OO...
)", /*regionCount=*/-1}, {{7, 8}, R"(
XXOOOOXXXXXXXXX
XXOOOO.XOXXXXXX
XXOOOOOOOOXXOOO
XXOOOOOOOOOOOOO
)", /*regionCount=*/-1}}},
{{15, 4, R"(
.xo..ox.x.x.x..
.xo..oxxoxx.xxx
.xo...ooooxxooo
.xo.......oo...
)"}, {{{1, 2}, R"(
XXOOOO.........
XXOOOO..O......
XXOOOOOOOO..OOO
XXOOOOOOOOOOOOO
)", /*regionCount=*/0}, {{3, 4}, R"(
XXOOOO.X.X.X.XX
XXOOOO..O..X...
XXOOOOOOOO..OOO
XXOOOOOOOOOOOOO
)", /*regionCount=*/0}, {{5, 6}, R"(
XXOOOOX.X.X.X..
XXOOOOXXOXX.XXX
XXOOOOOOOOXXOOO
XXOOOOOOOOOOOOO
)", /*regionCount=*/0}, {{7, 8}, R"(
XXOOOOXXXXXXXXX
XXOOOOXXOXXXXXX
XXOOOOOOOOXXOOO
XXOOOOOOOOOOOOO
)", /*regionCount=*/0}}}}},

{"IndependentLife 7", {{{15, 5, R"(
.xo.oox....xo.o
xxxooox....xoox
.xo.oxx...xxxo.
xoooox....xoooo
ooxxxx....xo.o.
)"}, {{{1, 2}, R"(
......XXXXXX...
......XXXXXX...
.....XXXXXXXX..
.....XXXXXX....
..XXXXXXXXX....
)", /*regionCount=*/-1}, {{3, 4}, R"(
X..O..XXXXXX.O.
......XXXXXX...
X..O.XXXXXXXX..
.....XXXXXX....
..XXXXXXXXX.O.O
)", /*regionCount=*/-1}, {{5, 6}, R"(
.XO.OOXXXXXXO.O
XXXOOOXXXXXXOOX
.XO.OXXXXXXXXO.
XOOOOXXXXXXOOOO
OOXXXXXXXXXO.O.
)", /*regionCount=*/-1}, {{7, 8}, R"(
XXOOOOXXXXXXOOO
XXXOOOXXXXXXOOX
XXOOOXXXXXXXXO.
XOOOOXXXXXXOOOO
OOXXXXXXXXXOOOO
)", /*regionCount=*/-1}}}}},
};
// clang-format on

}  // namespace IndependentLifeData
