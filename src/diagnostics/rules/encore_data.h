/*
 * Pairs starting diagrams with the exact text that the encore ko checks must print from them. A
 * text joins what its check prints, in order: headings, boards with their hash, and lists of
 * blocked or illegal moves. Points come in two notations. Under a board, a block is named by
 * column letter and by row from the bottom; the lists give column and row from zero at the top
 * left, so D3 on the six-row board is (3,3). The hash depends on the stones, not on blocks or
 * turn, and a change to how it is computed changes the texts.
 */
#pragma once

#include "diagnostics/common/board_diagram.h"

// The positions and expected texts of the checks of ko-recapture blocks.
namespace EncoreData {

// Seven columns, then six rows. White's (3,3) takes the black stone at (3,2).
inline constexpr BoardDiagram CENTER_KO_BOARD = {7, 6, R"(
..o....
...o...
.xoxo..
..x.x..
...x...
.......
)"};

// A block line belongs to the board above it. D3 stays listed under the middle board too, where
// the black stone at C5 means that a capture at D4 would take two.
inline constexpr const char* OWN_THROW_IN = R"(
HASH: 1348EF75660494F6D082F558CD18E727
   A B C D E F G
 6 . . O . . . .
 5 . . . O . . .
 4 . X O . O . .
 3 . . X O X . .
 2 . . . X . . .
 1 . . . . . . .


Ko recap blocked at D3
HASH: E972127C4FBAD7D691DC883EEB5064BB
   A B C D E F G
 6 . . O . . . .
 5 . . X O . . .
 4 . X O . O . .
 3 . . X O X . .
 2 . . . X . . .
 1 . . . . . . .


Ko recap blocked at D3
HASH: 3422A09F3AD8D9330D047EE9A23D6D79
   A B C D E F G
 6 . . O . . . .
 5 . O . O . . .
 4 . X O . O . .
 3 . . X O X . .
 2 . . . X . . .
 1 . . . . . . .


Ko recap blocked at D3
)";

// Black's last move, D4, takes C4 and D3 together, which is no ko recapture. The block goes with
// the captured stone, so no line follows the last board.
inline constexpr const char* NON_KO_CAPTURE = R"(
HASH: 1348EF75660494F6D082F558CD18E727
   A B C D E F G
 6 . . O . . . .
 5 . . . O . . .
 4 . X O . O . .
 3 . . X O X . .
 2 . . . X . . .
 1 . . . . . . .


Ko recap blocked at D3
HASH: E972127C4FBAD7D691DC883EEB5064BB
   A B C D E F G
 6 . . O . . . .
 5 . . X O . . .
 4 . X O . O . .
 3 . . X O X . .
 2 . . . X . . .
 1 . . . . . . .


Ko recap blocked at D3
HASH: BDD2A51E90C771CE47200AB6DF5D3343
   A B C D E F G
 6 O . O . . . .
 5 . . X O . . .
 4 . X O . O . .
 3 . . X O X . .
 2 . . . X . . .
 1 . . . . . . .


Ko recap blocked at D3
HASH: 4F0DF41FC22ACBFAEBB9F5D2052C74DD
   A B C D E F G
 6 O . O . . . .
 5 . . X O . . .
 4 . X . X O . .
 3 . . X . X . .
 2 . . . X . . .
 1 . . . . . . .
)";

// The first three boards share one hash, as black's pass for ko and white's pass change no stone;
// the block is gone from the second on. Seven unprinted moves lie between the sixth and the
// seventh board. White's last move takes five stones, the blocked D4 among them.
inline constexpr const char* FILLING_KO = R"(
HASH: 1348EF75660494F6D082F558CD18E727
   A B C D E F G
 6 . . O . . . .
 5 . . . O . . .
 4 . X O . O . .
 3 . . X O X . .
 2 . . . X . . .
 1 . . . . . . .


Ko recap blocked at D3
HASH: 1348EF75660494F6D082F558CD18E727
   A B C D E F G
 6 . . O . . . .
 5 . . . O . . .
 4 . X O . O . .
 3 . . X O X . .
 2 . . . X . . .
 1 . . . . . . .


HASH: 1348EF75660494F6D082F558CD18E727
   A B C D E F G
 6 . . O . . . .
 5 . . . O . . .
 4 . X O . O . .
 3 . . X O X . .
 2 . . . X . . .
 1 . . . . . . .


HASH: D9AAFF5A5E3BFB6413BF1A6DEE3FC53A
   A B C D E F G
 6 . . O . . . .
 5 . . . O . . .
 4 . X O X O . .
 3 . . X . X . .
 2 . . . X . . .
 1 . . . . . . .


Ko recap blocked at D4
HASH: D9AAFF5A5E3BFB6413BF1A6DEE3FC53A
   A B C D E F G
 6 . . O . . . .
 5 . . . O . . .
 4 . X O X O . .
 3 . . X . X . .
 2 . . . X . . .
 1 . . . . . . .


Ko recap blocked at D4
HASH: D863E09142D83AB43ADC8894A4EFAB46
   A B C D E F G
 6 . . O . . . .
 5 . . . O . . .
 4 . X O X O . .
 3 . . X X X . .
 2 . . . X . . .
 1 . . . . . . .


Ko recap blocked at D4
HASH: 0C8681141012AB6C12101C461464F282
   A B C D E F G
 6 . . O . . . .
 5 . . . O . . .
 4 . X O X O . .
 3 . O X X X . .
 2 . . O X O . .
 1 . . . O . . .


Ko recap blocked at D4
HASH: B1D6901D12A3E4F624A15ADCCA8707DD
   A B C D E F G
 6 . . O . . . .
 5 . . . O . . .
 4 . X O . O . .
 3 . O . . . O .
 2 . . O . O . .
 1 . . . O . . .
)";

// The ko is not on the board yet. White adds (6,2), black's (4,0) captures the four stones in the
// corner, and after W (6,1) and B (6,0) white's (5,0) takes the first ko stone.
inline constexpr BoardDiagram PASS_FOR_KO_BOARD = {7, 7, R"(
..ox.oo
..oxxxo
...oox.
....oxx
..o.oo.
.......
.......
)"};

// A heading with no list under it means that nothing was blocked or illegal. `Ko-recap-blocked`
// names the stone that may not be retaken, such as (5,0), whereas `Illegal` names the forbidden
// move and its colour, such as (6,0) X.
inline constexpr const char* PASS_FOR_KO = R"(
Black can't retake
Ko-recap-blocked: (5,0)
Ko threat shouldn't work in the encore
Ko-recap-blocked: (5,0)
Regular pass shouldn't work in the encore
Ko-recap-blocked: (5,0)
Pass for ko! (Should not affect the board stones)
HASH: 086ABE8E7FBAD75D8FCEE51816C3FEEE
   A B C D E F G
 7 . . O X X O .
 6 . . O X X X O
 5 . O X O O X .
 4 . . . . O X X
 3 . . O . O O .
 2 . . . . . . .
 1 O . . . . . .


Now black can retake, and white's retake isn't legal
Ko-recap-blocked: (6,0)
White's retake is legal after passing for ko
Black's retake is illegal again
Ko-recap-blocked: (5,0)
And is still illegal due to only-once
Illegal: (6,0) X
But a ko threat fixes that
White illegal now
Ko-recap-blocked: (6,0)
Legal again in second encore
Lastly, try black ko threat one more time
Ko-recap-blocked: (5,0)
And a pass for ko
And repeat with white
And see the only-once for black
Illegal: (6,0) X
)";

// Two kos share the corner: white takes (0,2) by playing (0,1), then (0,0) by playing (1,0).
inline constexpr BoardDiagram TWO_STEP_KO_BOARD = {7, 5, R"(
x.x....
.xx....
xox....
ooo....
.......
)"};

// Both blocks can stand at once, and a list names them whichever colour owns the stone. Black
// lifts the block and retakes in two separate steps, first for (1,0) and then for (0,1).
inline constexpr const char* TWO_STEP_KO = R"(
After first cap
Ko-recap-blocked: (0,1)
After second cap
Ko-recap-blocked: (1,0)
Ko-recap-blocked: (0,1)
Just after black pass for ko
Ko-recap-blocked: (0,1)
HASH: 2057B7FA441F035BBDC6D7A1145BEDDF
   A B C D E F G
 5 . O X . . . .
 4 O X X . . . .
 3 . O X . . . .
 2 O O O . . . .
 1 . . . . . . .


After first cap
Ko-recap-blocked: (0,0)
Ko-recap-blocked: (0,1)
HASH: C633B34FFB80ACF9CE65C31B2535BE38
   A B C D E F G
 5 X . X . . . .
 4 O X X . . . .
 3 . O X . . . .
 2 O O O . . . .
 1 . . . . . . .


After second pass for ko
Ko-recap-blocked: (0,0)
HASH: C633B34FFB80ACF9CE65C31B2535BE38
   A B C D E F G
 5 X . X . . . .
 4 O X X . . . .
 3 . O X . . . .
 2 O O O . . . .
 1 . . . . . . .


After second cap
Ko-recap-blocked: (0,0)
Ko-recap-blocked: (0,2)
HASH: 8705EF013F504135C0282E8BA3ACDBBB
   A B C D E F G
 5 X . X . . . .
 4 . X X . . . .
 3 X O X . . . .
 2 O O O . . . .
 1 . . . . . . .


After pass for ko
Ko-recap-blocked: (0,0)
Illegal: (0,1) O
HASH: 8705EF013F504135C0282E8BA3ACDBBB
   A B C D E F G
 5 X . X . . . .
 4 . X X . . . .
 3 X O X . . . .
 2 O O O . . . .
 1 . . . . . . .
)";

// Black's (0,2) takes (0,1). White's throw-in at (1,0) would let a play at (0,1) take two stones,
// until black's (2,0) captures it.
inline constexpr BoardDiagram THROW_IN_BOARD = {7, 5, R"(
x......
oxx....
.o.....
oo.....
.......
)"};

inline constexpr const char* THROW_IN = R"(
Ko-recap-blocked: (0,2)
HASH: 033D9B7148AE33C416342BB8B4F8D869
   A B C D E F G
 5 X . X . . . .
 4 . X X . . . .
 3 X O . . . . .
 2 O O . . . . .
 1 . . . . . . .


Ko-recap-blocked: (0,2)
)";

// Upper-case letters stand for the same stones as lower-case ones above. White's (4,6) takes the
// black stone at (4,7) and starts the ko.
inline constexpr BoardDiagram FILL_AFTER_PASS_FOR_KO_BOARD = {9, 9, R"(
XXXXXXXXX
X.OXXXXXX
XXXXOXXXX
XXX.OOXX.
OXXXOOXXX
.OXXXXXXO
XXXX.XOOO
XXXOXOOOO
XXXOO.OOO
)"};

// White holds both E3 and E2: black's (4,7) was a pass for ko that left the point empty, so white
// could fill it. Column letters skip I, so the ninth is J.
inline constexpr const char* FILL_AFTER_PASS_FOR_KO = R"(
HASH: 5C26A060FA78FD93FFF559C72BD7C6A4
   A B C D E F G H J
 9 X X X X X X X X X
 8 X . O X X X X X X
 7 X X X X O X X X X
 6 X X X . O O X X X
 5 O X X X O O X X X
 4 . O X X X X X X O
 3 X X X X O X O O O
 2 X X X O O O O O O
 1 X X X O O . O O O
)";

}  // namespace EncoreData
