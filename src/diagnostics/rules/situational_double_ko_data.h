/*
 * Holds a starting board with two kos and the exact text that three continuations from it must
 * print. They share their opening: Black takes at J6, White takes at H9, and Black then plays H9,
 * which lifts the recapture block there and moves no stone. White's next move divides them. In
 * DEATH_1A it lifts the block at J6, and in DEATH_1B it captures at J7 instead. DEATH_1C follows
 * DEATH_1A and goes on until the starting board returns. Each literal is raw, so its spaces and
 * line breaks are part of the value.
 */
#pragma once

#include "diagnostics/common/board_diagram.h"

// An encore fight over two kos under situational superko, and what its variations must print.
namespace SituationalDoubleKoData {

// Black can take J7 by playing J6, and White can take G9 by playing H9. Black's group of H7, H8,
// J8 and J9 has H9 as its one liberty here, so the order matters: J6 first removes J7 and opens a
// second liberty there. White's H9 then takes just the stone on G9 and leaves the group J7 as its
// last liberty. In DEATH_1B White plays J7 and takes five stones at once, those four and J6.
// Column letters skip I, so the ninth column is J.
inline constexpr BoardDiagram BOARD = {9, 9, R"(
   A B C D E F G H J
 9 . . . . X O X . X
 8 . . . . X O O X X
 7 . . X . X X O X O
 6 . . . . O X O O .
 5 . . . O O X X O O
 4 . X X X X . X O .
 3 X X O O O X X O O
 2 O O O X O O X X X
 1 . . . . . O O O O
)"};

// The blocked points listed under a board belong to that board. Lifting a block changes no stone,
// so the hash repeats while the list shrinks from H9 and J6 to J6 and then to nothing. The phase
// has 5 turns although seven moves are listed, because the first two passes came before it. In
// DEATH_1C the last board equals BOARD, from which Black has already taken at J6. Taking there
// again would bring back the fourth board, also with White to move, and J6, printed as (8,3), is
// listed as illegal for X.
inline constexpr const char* DEATH_1A = R"(
HASH: 6CC6F6B94B2F52DED5CA2B28C2D58357
   A B C D E F G H J
 9 . . . . X O . O X
 8 . . . . X O O X X
 7 . . X . X X O X .
 6 . . . . O X O O X
 5 . . . O O X X O O
 4 . X X X X . X O .
 3 X X O O O X X O O
 2 O O O X O O X X X
 1 . . . . . O O O O


Ko recap blocked at H9
Ko recap blocked at J6
HASH: 6CC6F6B94B2F52DED5CA2B28C2D58357
   A B C D E F G H J
 9 . . . . X O . O X
 8 . . . . X O O X X
 7 . . X . X X O X .
 6 . . . . O X O O X
 5 . . . O O X X O O
 4 . X X X X . X O .
 3 X X O O O X X O O
 2 O O O X O O X X X
 1 . . . . . O O O O


Ko recap blocked at J6
HASH: 6CC6F6B94B2F52DED5CA2B28C2D58357
   A B C D E F G H J
 9 . . . . X O . O X
 8 . . . . X O O X X
 7 . . X . X X O X .
 6 . . . . O X O O X
 5 . . . O O X X O O
 4 . X X X X . X O .
 3 X X O O O X X O O
 2 O O O X O O X X X
 1 . . . . . O O O O


HASH: 6CC6F6B94B2F52DED5CA2B28C2D58357
   A B C D E F G H J
 9 . . . . X O . O X
 8 . . . . X O O X X
 7 . . X . X X O X .
 6 . . . . O X O O X
 5 . . . O O X X O O
 4 . X X X X . X O .
 3 X X O O O X X O O
 2 O O O X O O X X X
 1 . . . . . O O O O


Initial pla White
Encore phase 1
Turns this phase 5
Rules koSITUATIONALscoreTERRITORYtaxNONEsui0komi6.5
Ko recap block hash 00000000000000000000000000000000
White bonus score -1
White handicap bonus score 0
Has button 0
Presumed next pla Black
Past normal phase end 0
Game result 0 Empty 0 0 0 0
Last moves pass pass pass J6 H9 H9 J6
)";

// The boards and their hashes are a snapshot; the other lines are reference values.
inline constexpr const char* DEATH_1B = R"(
HASH: 6CC6F6B94B2F52DED5CA2B28C2D58357
   A B C D E F G H J
 9 . . . . X O . O X
 8 . . . . X O O X X
 7 . . X . X X O X .
 6 . . . . O X O O X
 5 . . . O O X X O O
 4 . X X X X . X O .
 3 X X O O O X X O O
 2 O O O X O O X X X
 1 . . . . . O O O O


Ko recap blocked at H9
Ko recap blocked at J6
HASH: 6CC6F6B94B2F52DED5CA2B28C2D58357
   A B C D E F G H J
 9 . . . . X O . O X
 8 . . . . X O O X X
 7 . . X . X X O X .
 6 . . . . O X O O X
 5 . . . O O X X O O
 4 . X X X X . X O .
 3 X X O O O X X O O
 2 O O O X O O X X X
 1 . . . . . O O O O


Ko recap blocked at J6
HASH: FDD9D2ACBB4B3A6466BD37C59487F4F7
   A B C D E F G H J
 9 . . . . X O . O .
 8 . . . . X O O . .
 7 . . X . X X O . O
 6 . . . . O X O O .
 5 . . . O O X X O O
 4 . X X X X . X O .
 3 X X O O O X X O O
 2 O O O X O O X X X
 1 . . . . . O O O O


HASH: FDD9D2ACBB4B3A6466BD37C59487F4F7
   A B C D E F G H J
 9 . . . . X O . O .
 8 . . . . X O O . .
 7 . . X . X X O . O
 6 . . . . O X O O .
 5 . . . O O X X O O
 4 . X X X X . X O .
 3 X X O O O X X O O
 2 O O O X O O X X X
 1 . . . . . O O O O


Initial pla White
Encore phase 1
Turns this phase 5
Rules koSITUATIONALscoreTERRITORYtaxNONEsui0komi6.5
Ko recap block hash 00000000000000000000000000000000
White bonus score -2
White handicap bonus score 0
Has button 0
Presumed next pla Black
Past normal phase end 0
Game result 0 Empty 0 0 0 0
Last moves pass pass pass J6 H9 H9 J7
)";

// The boards and their hashes are a snapshot; the other lines are reference values.
inline constexpr const char* DEATH_1C = R"(
HASH: 6CC6F6B94B2F52DED5CA2B28C2D58357
   A B C D E F G H J
 9 . . . . X O . O X
 8 . . . . X O O X X
 7 . . X . X X O X .
 6 . . . . O X O O X
 5 . . . O O X X O O
 4 . X X X X . X O .
 3 X X O O O X X O O
 2 O O O X O O X X X
 1 . . . . . O O O O


Ko recap blocked at H9
Ko recap blocked at J6
HASH: 6CC6F6B94B2F52DED5CA2B28C2D58357
   A B C D E F G H J
 9 . . . . X O . O X
 8 . . . . X O O X X
 7 . . X . X X O X .
 6 . . . . O X O O X
 5 . . . O O X X O O
 4 . X X X X . X O .
 3 X X O O O X X O O
 2 O O O X O O X X X
 1 . . . . . O O O O


Ko recap blocked at J6
HASH: 6CC6F6B94B2F52DED5CA2B28C2D58357
   A B C D E F G H J
 9 . . . . X O . O X
 8 . . . . X O O X X
 7 . . X . X X O X .
 6 . . . . O X O O X
 5 . . . O O X X O O
 4 . X X X X . X O .
 3 X X O O O X X O O
 2 O O O X O O X X X
 1 . . . . . O O O O


HASH: 7D91609C1321DCFF8FF70F3B78BDC9DB
   A B C D E F G H J
 9 . . . . X O X . X
 8 . . . . X O O X X
 7 . . X . X X O X .
 6 . . . . O X O O X
 5 . . . O O X X O O
 4 . X X X X . X O .
 3 X X O O O X X O O
 2 O O O X O O X X X
 1 . . . . . O O O O


Ko recap blocked at G9
HASH: 7966CC88C79E3DD83CAD6E7CD3DDD890
   A B C D E F G H J
 9 . . . . X O X . X
 8 . . . . X O O X X
 7 . . X . X X O X O
 6 . . . . O X O O .
 5 . . . O O X X O O
 4 . X X X X . X O .
 3 X X O O O X X O O
 2 O O O X O O X X X
 1 . . . . . O O O O


Ko recap blocked at G9
Ko recap blocked at J7
HASH: 7966CC88C79E3DD83CAD6E7CD3DDD890
   A B C D E F G H J
 9 . . . . X O X . X
 8 . . . . X O O X X
 7 . . X . X X O X O
 6 . . . . O X O O .
 5 . . . O O X X O O
 4 . X X X X . X O .
 3 X X O O O X X O O
 2 O O O X O O X X X
 1 . . . . . O O O O


Ko recap blocked at G9
HASH: 7966CC88C79E3DD83CAD6E7CD3DDD890
   A B C D E F G H J
 9 . . . . X O X . X
 8 . . . . X O O X X
 7 . . X . X X O X O
 6 . . . . O X O O .
 5 . . . O O X X O O
 4 . X X X X . X O .
 3 X X O O O X X O O
 2 O O O X O O X X X
 1 . . . . . O O O O


Ko recap blocked at G9
Ko-recap-blocked: (6,0)
Illegal: (8,3) X
)";

}  // namespace SituationalDoubleKoData
