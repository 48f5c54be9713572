/*
 * Holds small hand-drawn boards and the exact text that the basic checks should print for them. In
 * the boards x is Black, o is White and a dot is an empty point, with the top row first. Most
 * expected texts hold one grid for Black and one for White, whose cells lie at the same places as
 * the points of the board. The title lines are part of the compared text, so they must match what
 * the checks print.
 */
#pragma once

#include "diagnostics/common/board_diagram.h"

// What the checks of liberties, distances and captures read and expect.
namespace BasicData {

// Used for plain liberties, for liberties after a move at three caps, and for adjacency. A changed
// stone therefore affects five expected texts.
inline constexpr BoardDiagram BOARD_A = {9, 9, R"(
.........
.....x...
..oo..x..
..x......
......xx.
..x..ox..
.oxoo.oxx
xxoo.o.ox
.x.....oo
)"};

// Every stone shows the count of its group. The lone x in the second row has four empty neighbours
// and gives 4; the pair of o below and to the left of it shares 5, as an x takes one of its six
// neighbouring points.
inline constexpr const char* LIBERTIES_A = R"(
.........
.....4...
..55..4..
..3......
......55.
..3..35..
.2366.222
3366.4.22
.3.....22
)";

// Both colours are tried on each empty point. In the bottom left corner Black joins a group and
// keeps 2 liberties, while White, between two black stones and capturing nothing, gets 0.
inline constexpr const char* AFTER_MOVE_A = R"(
After black
233335332
34336-743
33--37-63
35-444863
346446--6
34-42--52
3----0---
----1-1--
2-32322--

After white
233332332
34663-243
37--72-33
33-644233
342444--2
33-67--12
2----8---
----8-4--
0-56352--
)";

// Each number is the smaller of the full count and 2: the 8 that White has in the seventh row
// becomes 2, while 0 and 1 stay as they are.
inline constexpr const char* AFTER_MOVE_A_CAPPED_AT_2 = R"(
After black
222222222
22222-222
22--22-22
22-222222
222222--2
22-22--22
2----0---
----1-1--
2-22222--

After white
222222222
22222-222
22--22-22
22-222222
222222--2
22-22--12
2----2---
----2-2--
0-22222--
)";

// The same counts cut off at 3, so that 2 can still be told from 3 or more.
inline constexpr const char* AFTER_MOVE_A_CAPPED_AT_3 = R"(
After black
233333332
33333-333
33--33-33
33-333333
333333--3
33-32--32
3----0---
----1-1--
2-32322--

After white
233332332
33333-233
33--32-33
33-333233
332333--2
33-33--12
2----3---
----3-3--
0-33332--
)";

// A 1 means that a direct neighbour, not a diagonal one, has the player's colour; the point's own
// stone does not count. The lone x in the second row thus shows 0 for Black, while each o of the
// pair in the third row shows 1 for White because of the other.
inline constexpr const char* ADJACENT_A = R"(
Adj black
000001000
000010100
001001010
010100110
001001111
011101111
111100111
111000011
111000001

Adj white
000000000
001100000
011110000
001100000
000001000
010110100
101111010
011110111
001101111
)";

// Has several groups with a single liberty, so that many of the moves capture.
inline constexpr BoardDiagram BOARD_B = {9, 9, R"(
x.xx...xx
oooxo.oxo
xxxxo.ox.
ooooo..ox
..xxx..o.
........o
x......xo
ox....xox
.ox...xo.
)"};

// Points freed by a capture count as liberties. At the second point of the top row Black captures
// the three o below, and the joined group has those 3 points and one more in the top row, giving
// 4. White at the same point captures the corner x, and that corner is its only liberty, giving 1.
inline constexpr const char* AFTER_MOVE_B = R"(
After black
-4--232--
-----2---
-----2--3
-----32--
26---73-1
34656442-
-444445--
--4444---
2--333--2

After white
-1--634--
-----8---
-----7--0
-----77--
66---35-3
24333444-
-244442--
--2443---
0--232--1
)";

// Here too only counts above 3 change: the 4 of Black's move in the top row becomes 3, and White's
// 1 there stays.
inline constexpr const char* AFTER_MOVE_B_CAPPED_AT_3 = R"(
After black
-3--232--
-----2---
-----2--3
-----32--
23---33-1
33333332-
-333333--
--3333---
2--333--2

After white
-1--333--
-----3---
-----3--0
-----33--
33---33-3
23333333-
-233332--
--2333---
0--232--1
)";

// Mixes captures that make a ko with captures that do not, so the two predicates give different
// grids for the same board.
inline constexpr BoardDiagram BOARD_C = {9, 9, R"(
.....oxx.
..o.o.oox
.oxo.oxx.
.o.o..x..
.xox.x.xo
..x..oxo.
....o.oxx
xo...oxox
.xo..x.oo
)"};

// The third point of the fourth row is 1 for both colours, since each captures one stone there.
// Black in the second row takes two stones at once.
inline constexpr const char* CAPTURES_C = R"(
WouldBeCapture black
000000000
000001000
000000000
001000000
000000000
000000001
000001000
000000000
000000100

WouldBeCapture white
000000001
000000000
000000000
001000000
000000100
000000001
000000000
000000000
100000100
)";

// Each 1 here is also a 1 among the captures. Black's in the seventh row takes a single o and
// stands alone between white stones. The capture in the fourth row also takes one stone, but joins
// a stone of its own colour, so it is no ko.
inline constexpr const char* KO_CAPTURES_C = R"(
WouldBeKo black
000000000
000000000
000000000
000000000
000000000
000000000
000001000
000000000
000000000

WouldBeKo white
000000000
000000000
000000000
000000000
000000100
000000000
000000000
000000000
100000000
)";

// Coordinates count from 0. From (13,6) to (0,0) the steps are 13 and 6, which gives 13 + 6 = 19
// for the first measure and 169 + 36 = 205 for the second.
inline constexpr const char* DISTANCES = R"(
distance (13,6) (12,3) = 4
distance (13,6) (12,4) = 3
distance (13,6) (12,5) = 2
distance (13,6) (12,6) = 1
distance (13,6) (12,7) = 2
distance (13,6) (13,3) = 3
distance (13,6) (13,4) = 2
distance (13,6) (13,5) = 1
distance (13,6) (13,6) = 0
distance (13,6) (13,7) = 1
distance (13,6) (14,3) = 4
distance (13,6) (14,4) = 3
distance (13,6) (14,5) = 2
distance (13,6) (14,6) = 1
distance (13,6) (14,7) = 2
distance (13,6) (15,3) = 5
distance (13,6) (15,4) = 4
distance (13,6) (15,5) = 3
distance (13,6) (15,6) = 2
distance (13,6) (15,7) = 3
distance (13,6) (0,0) = 19
distance (13,6) (16,11) = 8
distance (13,6) (0,11) = 18
distance (13,6) (16,0) = 9
euclideanSq (13,6) (12,3) = 10
euclideanSq (13,6) (12,4) = 5
euclideanSq (13,6) (12,5) = 2
euclideanSq (13,6) (12,6) = 1
euclideanSq (13,6) (12,7) = 2
euclideanSq (13,6) (13,3) = 9
euclideanSq (13,6) (13,4) = 4
euclideanSq (13,6) (13,5) = 1
euclideanSq (13,6) (13,6) = 0
euclideanSq (13,6) (13,7) = 1
euclideanSq (13,6) (14,3) = 10
euclideanSq (13,6) (14,4) = 5
euclideanSq (13,6) (14,5) = 2
euclideanSq (13,6) (14,6) = 1
euclideanSq (13,6) (14,7) = 2
euclideanSq (13,6) (15,3) = 13
euclideanSq (13,6) (15,4) = 8
euclideanSq (13,6) (15,5) = 5
euclideanSq (13,6) (15,6) = 4
euclideanSq (13,6) (15,7) = 5
euclideanSq (13,6) (0,0) = 205
euclideanSq (13,6) (16,11) = 34
euclideanSq (13,6) (0,11) = 194
euclideanSq (13,6) (16,0) = 45
)";

}  // namespace BasicData
