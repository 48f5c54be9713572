/*
 * Holds starting boards and the exact texts that printed output is compared with; spaces and line
 * breaks inside the raw strings are part of those values. Two notations for points meet here:
 * pairs such as (5,0) count columns and rows from 0 at the top left, while printed boards number
 * their rows from the bottom. On a board five rows high, (0,1) is therefore A4. The constants are
 * inline, so several source files can include them without clashing.
 */
#pragma once

#include "diagnostics/common/board_diagram.h"

// The positions and expected texts of the checks of game end and ko rules.
namespace KoData {

inline constexpr const char* AREA_RULES = R"(
HASH: C5B7EC66E875EF237ADC456CEE8436EA
   A B C D
 4 . X O .
 3 . X O .
 2 . X O O
 1 . X O .
)";

// Four positions in turn, the first with the same hash as AREA_RULES. In the last one X at D3 is
// gone, because O at D4 filled its last liberty.
inline constexpr const char* TERRITORY_RULES = R"(
HASH: C5B7EC66E875EF237ADC456CEE8436EA
   A B C D
 4 . X O .
 3 . X O .
 2 . X O O
 1 . X O .


HASH: 8DC655E188DC780F2DC52C2AB2466765
   A B C D
 4 . X O .
 3 . X O X
 2 . X O O
 1 . X O .


HASH: 6DC344129837C704ECC19ED88E1028E9
   A B C D
 4 . X O .
 3 O X O X
 2 . X O O
 1 . X O .


HASH: 3E079ADF838F23351E0B68CCA0928806
   A B C D
 4 . X O O
 3 O X O .
 2 X X O O
 1 . X O .
)";

// A ko on the right, and a place to send two and return one on the left.
inline constexpr BoardDiagram KO_BOARD = {6, 5, R"(
.o.xxo
oxxxo.
o.x.oo
xx.oo.
oooo.o
)"};

inline constexpr const char* SIMPLE_KO = R"(
After black ko capture:
Illegal: (5,0) O
After black ko capture and one pass:
After black ko capture and one pass and black other move:
White recapture:
Illegal: (5,1) X
Beginning sending two returning one cycle
Winner: Black
W-B Score: -1.5
isNoResult: 0
isResignation: 0
)";

// The (1,0) line comes from the left side: once Black has taken the two stones at (1,0) and (2,0),
// a white stone at (1,0) would bring back a whole board that already stood.
inline constexpr const char* POSITIONAL_KO = R"(
After black ko capture:
Illegal: (5,0) O
After black ko capture and one pass:
Beginning sending two returning one cycle
After white sends two?
Can white recapture?
Illegal: (1,0) O
After white recaptures the other ko instead
Illegal: (5,1) X
After white recaptures the other ko instead and black passes
After white now returns 1
Illegal: (5,1) X
After white now returns 1 and black passes
After white sends 2 again
Illegal: (0,0) X
Illegal: (5,1) X
)";

// White's (1,0) is not listed here: the same stones would return, but with the other player to
// move.
inline constexpr const char* SITUATIONAL_KO = R"(
After black ko capture:
Illegal: (5,0) O
After black ko capture and one pass:
Beginning sending two returning one cycle
After white sends two?
Can white recapture?
After white recaptures the other ko instead
Illegal: (5,1) X
After white recaptures the other ko instead and black passes
After white now returns 1
Illegal: (5,1) X
After white now returns 1 and black passes
After white sends 2 again
Illegal: (0,0) X
)";

inline constexpr const char* SPIGHT_KO = R"(
After black ko capture:
Illegal: (5,0) O
After black ko capture and one pass:
If black were to pass as well??
Beginning sending two returning one cycle
After white sends two?
Can white recapture?
Illegal: (1,0) O
After white recaptures the other ko instead
Illegal: (5,1) X
After white recaptures the other ko instead and black passes
After white now returns 1
After white now returns 1 and black passes
After white sends 2 again
Can white recapture?
Illegal: (1,0) O
After pass
After pass
Winner: Black
W-B Score: -2.5
isNoResult: 0
isResignation: 0
)";

// A black stone at (4,0) joins (5,0) without any liberty, so under multi-stone suicide both go. A
// new stone at (5,0) then restores the starting stones.
inline constexpr BoardDiagram SUICIDE_KO_BOARD = {6, 5, R"(
.oxo.x
oxxooo
xx....
......
......
)"};

// Three runs that end on the same hash, so the lines of illegal points are what tells them apart.
inline constexpr const char* SUICIDE_KO = R"(
------------------------------
After black suicide and white pass
Illegal: (5,0) X
After a little looping
Illegal: (0,1) O
Filling in a bit more
Illegal: (0,1) O
Looped some more
Illegal: (0,0) O
Illegal: (0,1) O
HASH: B4BA4BDE006CDCB657325F131F4F1278
   A B C D E F
 5 . O X O X .
 4 . X X O O O
 3 X X . . . .
 2 . . . . . .
 1 . . . . . .


------------------------------
After black suicide and white pass
After a little looping
Illegal: (0,1) O
Filling in a bit more
Illegal: (0,1) O
Looped some more
HASH: B4BA4BDE006CDCB657325F131F4F1278
   A B C D E F
 5 . O X O X .
 4 . X X O O O
 3 X X . . . .
 2 . . . . . .
 1 . . . . . .


------------------------------
After black suicide and white pass
After a little looping
Filling in a bit more
Looped some more
Illegal: (0,0) O
HASH: B4BA4BDE006CDCB657325F131F4F1278
   A B C D E F
 5 . O X O X .
 4 . X X O O O
 3 X X . . . .
 2 . . . . . .
 1 . . . . . .
)";

inline constexpr BoardDiagram ETERNAL_LIFE_BOARD = {8, 5, R"(
........
oooooo..
xxxxxo..
xoooxxoo
.o.x.ox.
)"};

inline constexpr const char* NO_RESULT = R"(
Winner: Empty
W-B Score: 0
isNoResult: 1
isResignation: 0
)";

// Counting columns from 0, White holds the kos of columns 3 and 5, and Black that of column 1.
// Black's large group has (1,2) as its one liberty, so White moving first could take it whole.
inline constexpr BoardDiagram TRIPLE_KO_BOARD = {7, 6, R"(
ooooooo
oxo.o.o
x.xoxox
xxxxxxx
ooooooo
.......
)"};

inline constexpr const char* TRIPLE_KO_SUPERKO = R"(
Illegal: (1,2) O
Illegal: (5,2) O
)";

inline constexpr const char* TRIPLE_KO_ENCORE = R"(
HASH: 409F174F874CCA2DE7DBBD2A3385E3F0
   A B C D E F G
 6 . . . . . . .
 5 . X . X . X .
 4 X . X . X . X
 3 X X X X X X X
 2 O O O O O O O
 1 . . . . . . .


Ko recap blocked at F5
)";

}  // namespace KoData
