/*
 * Pairs starting diagrams with the exact text that scoring games from them has to print, so that a
 * check can compare its whole output with one constant. In the diagrams o is white and x is black,
 * and the two numbers in front are the width and the height. The score lists carry no labels: a
 * line belongs to its case only by its place, so the moves of a check and the lines here have to
 * change together and in the same order. Scores are white minus black with komi on white's side,
 * so a negative one means that black is ahead.
 */
#pragma once

#include "diagnostics/common/board_diagram.h"

// The positions and expected texts of the scoring checks. Three blocks of scores are for tax NONE, SEKI and ALL.
namespace ScoringData {

// Both colours have 18 stones here, so area and territory scoring start out level on stones. Black
// walls in four empty points, (0,6) and (4,6) to (6,6), counting columns and rows from 0 at the
// top left. The other nine empty points touch both colours, directly or through their neighbours,
// and count for nobody.
inline constexpr BoardDiagram SCORING_BOARD = {7, 7, R"(
ox.ooo.
oxxxxxx
ooooooo
.xoxx..
ooox...
x.oxxxx
.xox...
)"};

// Eight scores in a block. With a komi of 0.5, SCORING_BOARD as drawn gives 18 - (18 + 4) + 0.5 =
// -3.5, the first line under NONE. Under SEKI the four points that black walls in stop counting,
// which gives 18 - 18 + 0.5 = 0.5. The first three lines are the same under SEKI and ALL; from the
// fourth on, ALL is two points better for white, as in -5.5 against -3.5.
inline constexpr const char* AREA_SCORES = R"(
Score: -3.5
Score: -4.5
Score: -3.5
Score: -6.5
Score: -6.5
Score: -6.5
Score: -3.5
Score: -3.5

Score: 0.5
Score: -0.5
Score: 0.5
Score: -5.5
Score: -5.5
Score: -5.5
Score: -3.5
Score: -3.5

Score: 0.5
Score: -0.5
Score: 0.5
Score: -3.5
Score: -3.5
Score: -3.5
Score: -1.5
Score: -1.5
)";

// The same in the main phase and in the first encore.
inline constexpr const char* TERRITORY_SCORES = R"(
Score: -3.5
Score: -3.5
Score: -3.5
Score: -5.5
Score: -6.5
Score: -5.5
Score: -3.5
Score: -2.5

Score: 0.5
Score: 0.5
Score: 0.5
Score: -4.5
Score: -5.5
Score: -4.5
Score: -3.5
Score: -2.5

Score: 0.5
Score: 0.5
Score: 0.5
Score: -2.5
Score: -3.5
Score: -2.5
Score: -1.5
Score: -0.5
)";

inline constexpr const char* SECOND_ENCORE_SCORES = R"(
Score: -3.5
Score: -3.5
Score: -3.5
Score: -5.5
Score: -5.5
Score: -5.5
Score: -3.5
Score: -3.5

Score: 0.5
Score: 0.5
Score: 0.5
Score: -4.5
Score: -4.5
Score: -4.5
Score: -3.5
Score: -3.5

Score: 0.5
Score: 0.5
Score: 0.5
Score: -2.5
Score: -2.5
Score: -2.5
Score: -1.5
Score: -1.5
)";

// Black walls in (6,0) and (5,1) at the top right, while white walls in the three points at the
// top left and (0,4). The remaining empty points, such as (1,3) and (5,4), border on both colours,
// so filling them changes who has liberties without first taking anyone's territory.
inline constexpr BoardDiagram FILL_SEKI_BOARD = {7, 7, R"(
...oxx.
oooox.x
xxxxoxx
o.xoooo
.oxox.o
oxxo.x.
o.xoo.x
)"};

// Blocks of eight again, in the order of the taxes. The last line of each block jumps in white's
// favour: by ten points under NONE and SEKI (0.5 to 10.5 and 1.5 to 11.5), but by eight under ALL
// (-0.5 to 7.5).
inline constexpr const char* FILL_SEKI_SCORES = R"(
Score: 1.5
Score: 1.5
Score: 1.5
Score: 0.5
Score: 1.5
Score: 0.5
Score: 0.5
Score: 10.5

Score: 0.5
Score: 0.5
Score: 0.5
Score: 0.5
Score: 2.5
Score: 1.5
Score: 1.5
Score: 11.5

Score: 0.5
Score: 0.5
Score: 0.5
Score: 0.5
Score: 0.5
Score: -0.5
Score: -0.5
Score: 7.5
)";

// The first five lines of each block equal those of FILL_SEKI_SCORES, and the last three are one
// point better for white, as in 0.5, 0.5, 10.5 becoming 1.5, 1.5, 11.5. The jump before the last
// line therefore keeps its size of ten, ten and eight.
inline constexpr const char* FILL_SEKI_SECOND_ENCORE_SCORES = R"(
Score: 1.5
Score: 1.5
Score: 1.5
Score: 0.5
Score: 1.5
Score: 1.5
Score: 1.5
Score: 11.5

Score: 0.5
Score: 0.5
Score: 0.5
Score: 0.5
Score: 2.5
Score: 2.5
Score: 2.5
Score: 12.5

Score: 0.5
Score: 0.5
Score: 0.5
Score: 0.5
Score: 0.5
Score: 0.5
Score: 0.5
Score: 8.5
)";

// Black owns the left side and white the right. Between the walls lie the neutral point (3,4) and
// a ko at the top: white playing (3,0) captures the black stone on (4,0), whose last liberty that
// was, and black can then retake from (4,0). As drawn, black has 28 points of area and white 20,
// before komi.
inline constexpr BoardDiagram BUTTON_BOARD = {7, 7, R"(
..x.xo.
..xxoo.
...xo..
..xxo..
..x.o..
..xxo..
...xo..
)"};

// Without the button, then with it.
inline constexpr const char* BUTTON_SCORES = R"(
Score: -5.5
Score: -6.5
Score: -2.5
Score: -2.5
Score: -2.5
Score: -2.5
Score: -2.5
Score: -2.5
Score: -2.5

Score: -6
Score: -6
Score: -3
Score: -2
Score: -3
Score: -3
Score: -3
Score: -3
Score: -3
)";

// Seven wide and six high. Each side has a full row of seven stones and the 14 empty points behind
// it, so the board itself counts to 0 and the result is the komi alone.
inline constexpr BoardDiagram EVEN_BOARD = {7, 6, R"(
.......
.......
ooooooo
xxxxxxx
.......
.......
)"};

// The same even position under three komis, which show up unchanged as the scores 0.5, 0 and -0.5.
// A score of 0 is a draw: the winner is Empty, yet isNoResult stays 0, because the game was
// scored.
inline constexpr const char* VARIOUS_KOMIS = R"(
Winner: White
W-B Score: 0.5
isNoResult: 0
isResignation: 0
Winner: Empty
W-B Score: 0
isNoResult: 0
isResignation: 0
Winner: Black
W-B Score: -0.5
isNoResult: 0
isResignation: 0
)";

// White has 33 stones and 7 walled-in points, black 27 stones and 9 points. Five empty points
// border on both colours: (7,0) and (8,1) at the top right, and (4,6) to (6,6), which white nearly
// surrounds but which touch the black stone on (6,5).
inline constexpr BoardDiagram SEKI_BOARD = {9, 9, R"(
.x.xo.o.x
...xooox.
.xxxxxxoo
xoooooxo.
xo.o.oxoo
xoooooxxx
xxxo...oo
.xxxoooo.
.x.xo.o.o
)"};

inline constexpr const char* SEKI_RESULTS = R"(
Winner: White
W-B Score: 4.5
isNoResult: 0
isResignation: 0
Winner: White
W-B Score: 6.5
isNoResult: 0
isResignation: 0
Winner: White
W-B Score: 6.5
isNoResult: 0
isResignation: 0
Winner: Black
W-B Score: -1.5
isNoResult: 0
isResignation: 0
Winner: White
W-B Score: 0.5
isNoResult: 0
isResignation: 0
Winner: White
W-B Score: 0.5
isNoResult: 0
isResignation: 0
)";

// SEKI_BOARD with black stones on (4,6), (5,6) and (6,6), the three neutral points in the lower
// middle. Nothing else differs, so the two sets of results can be compared line by line, and a
// change to one diagram belongs in the other too.
inline constexpr BoardDiagram SEKI_BOARD_2 = {9, 9, R"(
.x.xo.o.x
...xooox.
.xxxxxxoo
xoooooxo.
xo.o.oxoo
xoooooxxx
xxxoxxxoo
.xxxoooo.
.x.xo.o.o
)"};

// In the order of SEKI_RESULTS. Black now has 30 stones, so the first score is 40 - 39 + 0.5 =
// 1.5, while the fourth stays at 7 - 9 + 0.5 = -1.5, since filling neutral points does not change
// territory. Area and territory now lie three apart, white having only three more stones. The
// taxes now cost white: the score falls by two at each step, from 1.5 to -0.5 to -2.5.
inline constexpr const char* SEKI_RESULTS_2 = R"(
Winner: White
W-B Score: 1.5
isNoResult: 0
isResignation: 0
Winner: Black
W-B Score: -0.5
isNoResult: 0
isResignation: 0
Winner: Black
W-B Score: -2.5
isNoResult: 0
isResignation: 0
Winner: Black
W-B Score: -1.5
isNoResult: 0
isResignation: 0
Winner: Black
W-B Score: -3.5
isNoResult: 0
isResignation: 0
Winner: Black
W-B Score: -5.5
isNoResult: 0
isResignation: 0
)";

// Small enough to count by hand: black has three stones and the corner (0,0), white two stones and
// the corner (2,2). The other two corners touch both colours and are neutral.
inline constexpr BoardDiagram PREVENT_ENCORE_BOARD = {3, 3, R"(
.x.
xxo
.o.
)"};

// Dumps taken after passes only, so the board and its HASH stay the same and the phase fields are
// what matters. In the first run two passes open encore phase 1, two more open phase 2, and the
// sixth ends the game. White wins by 0.5 there: area 3 - 4, plus the white bonus of 1, plus komi
// 0.5. After the heading, the same passes leave the phase at 0 while the turn count runs on from 2
// to 4; "Past normal phase end" turns 1 and the game stays unfinished.
inline constexpr const char* PREVENT_ENCORE = R"(
HASH: 75819B78E08D44EFCA4C3CBC9D277E29
   A B C
 3 . X .
 2 X X O
 1 . O .


Initial pla Black
Encore phase 1
Turns this phase 0
Rules koPOSITIONALscoreTERRITORYtaxNONEsui0komi0.5
Ko recap block hash 00000000000000000000000000000000
White bonus score 1
White handicap bonus score 0
Has button 0
Presumed next pla Black
Past normal phase end 0
Game result 0 Empty 0 0 0 0
Last moves pass pass
HASH: 75819B78E08D44EFCA4C3CBC9D277E29
   A B C
 3 . X .
 2 X X O
 1 . O .


Initial pla Black
Encore phase 1
Turns this phase 1
Rules koPOSITIONALscoreTERRITORYtaxNONEsui0komi0.5
Ko recap block hash 00000000000000000000000000000000
White bonus score 1
White handicap bonus score 0
Has button 0
Presumed next pla White
Past normal phase end 0
Game result 0 Empty 0 0 0 0
Last moves pass pass pass
HASH: 75819B78E08D44EFCA4C3CBC9D277E29
   A B C
 3 . X .
 2 X X O
 1 . O .


Initial pla Black
Encore phase 2
Turns this phase 0
Rules koPOSITIONALscoreTERRITORYtaxNONEsui0komi0.5
Ko recap block hash 00000000000000000000000000000000
White bonus score 1
White handicap bonus score 0
Has button 0
Presumed next pla Black
Past normal phase end 0
Game result 0 Empty 0 0 0 0
Last moves pass pass pass pass
HASH: 75819B78E08D44EFCA4C3CBC9D277E29
   A B C
 3 . X .
 2 X X O
 1 . O .


Initial pla Black
Encore phase 2
Turns this phase 1
Rules koPOSITIONALscoreTERRITORYtaxNONEsui0komi0.5
Ko recap block hash 00000000000000000000000000000000
White bonus score 1
White handicap bonus score 0
Has button 0
Presumed next pla White
Past normal phase end 0
Game result 0 Empty 0 0 0 0
Last moves pass pass pass pass pass
HASH: 75819B78E08D44EFCA4C3CBC9D277E29
   A B C
 3 . X .
 2 X X O
 1 . O .


Initial pla Black
Encore phase 2
Turns this phase 2
Rules koPOSITIONALscoreTERRITORYtaxNONEsui0komi0.5
Ko recap block hash 00000000000000000000000000000000
White bonus score 1
White handicap bonus score 0
Has button 0
Presumed next pla Black
Past normal phase end 0
Game result 1 White 0.5 1 0 0
Last moves pass pass pass pass pass pass

-----------------------
Preventing encore
HASH: 75819B78E08D44EFCA4C3CBC9D277E29
   A B C
 3 . X .
 2 X X O
 1 . O .


Initial pla Black
Encore phase 0
Turns this phase 2
Rules koPOSITIONALscoreTERRITORYtaxNONEsui0komi0.5
Ko recap block hash 00000000000000000000000000000000
White bonus score 1
White handicap bonus score 0
Has button 0
Presumed next pla Black
Past normal phase end 1
Game result 0 Empty 0 0 0 0
Last moves pass pass
HASH: 75819B78E08D44EFCA4C3CBC9D277E29
   A B C
 3 . X .
 2 X X O
 1 . O .


Initial pla Black
Encore phase 0
Turns this phase 3
Rules koPOSITIONALscoreTERRITORYtaxNONEsui0komi0.5
Ko recap block hash 00000000000000000000000000000000
White bonus score 1
White handicap bonus score 0
Has button 0
Presumed next pla White
Past normal phase end 1
Game result 0 Empty 0 0 0 0
Last moves pass pass pass
HASH: 75819B78E08D44EFCA4C3CBC9D277E29
   A B C
 3 . X .
 2 X X O
 1 . O .


Initial pla Black
Encore phase 0
Turns this phase 4
Rules koPOSITIONALscoreTERRITORYtaxNONEsui0komi0.5
Ko recap block hash 00000000000000000000000000000000
White bonus score 1
White handicap bonus score 0
Has button 0
Presumed next pla Black
Past normal phase end 1
Game result 0 Empty 0 0 0 0
Last moves pass pass pass pass
)";

}  // namespace ScoringData
