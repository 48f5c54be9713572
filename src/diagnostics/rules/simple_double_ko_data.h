/*
 * Gives one starting position and, for six lines of play from it, the text expected after each
 * move: the board, then the points under a recapture block. Each line opens with black H7 and
 * white G9 and then branches. 2A, 2B and 2D run in encore phase 1, after two passes; 2C, 2E and 2F
 * in phase 2, after four. A ko capture blocks the capturing stone, and a turn spent on the ko
 * lifts that block without moving a stone, so two snapshots in a row can show the same board. HASH
 * covers the stones alone and repeats then too, so compare the blocked points as well.
 */
#pragma once

#include "diagnostics/common/board_diagram.h"

// An encore fight over two kos under the simple ko rule, and what its variations must print.
namespace SimpleDoubleKoData {

// Columns skip the letter I, so J is the ninth, and the (x,y) form counts from 0 at the top left:
// F9 is (5,0) and J7 is (8,2). Black H7 takes H8, white G9 takes F9, black J6 takes J7 and white
// H8 takes G8. In 2A white J7 then captures H7 and J6 at once, though both are blocked. In 2D
// black F9 removes the large white group. In 2B the play returns to this very board, where black
// H7 first lifts the block on H8 and, after a white pass, is illegal.
inline constexpr BoardDiagram BOARD = {9, 9, R"(
   A B C D E F G H J
 9 . . . X O X . X .
 8 . . . X O O X O X
 7 . . . X X O O . O
 6 . . . . X X O O .
 5 . . . . . X X O O
 4 . . . . . . X X X
 3 . . . . . . . . .
 2 . . . . . . . . .
 1 . . . . . . . . .
)"};

// The boards and their hashes are a snapshot; the other lines are reference values.
inline constexpr const char* DEATH_2A = R"(
HASH: 38C8C7F27510D958FD31111920914550
   A B C D E F G H J
 9 . . . X O X . X .
 8 . . . X O O X . X
 7 . . . X X O O X O
 6 . . . . X X O O .
 5 . . . . . X X O O
 4 . . . . . . X X X
 3 . . . . . . . . .
 2 . . . . . . . . .
 1 . . . . . . . . .


Ko recap blocked at H7
HASH: C5436F2F449C44F2032BE90BF82BCFC6
   A B C D E F G H J
 9 . . . X O . O X .
 8 . . . X O O X . X
 7 . . . X X O O X O
 6 . . . . X X O O .
 5 . . . . . X X O O
 4 . . . . . . X X X
 3 . . . . . . . . .
 2 . . . . . . . . .
 1 . . . . . . . . .


Ko recap blocked at G9
Ko recap blocked at H7
HASH: C1B4C33B9023A5D5B071884C534BDE8D
   A B C D E F G H J
 9 . . . X O . O X .
 8 . . . X O O X . X
 7 . . . X X O O X .
 6 . . . . X X O O X
 5 . . . . . X X O O
 4 . . . . . . X X X
 3 . . . . . . . . .
 2 . . . . . . . . .
 1 . . . . . . . . .


Ko recap blocked at G9
Ko recap blocked at H7
Ko recap blocked at J6
HASH: 7E612069F9D69EAEEEAADC4E30CF728B
   A B C D E F G H J
 9 . . . X O . O X .
 8 . . . X O O . O X
 7 . . . X X O O X .
 6 . . . . X X O O X
 5 . . . . . X X O O
 4 . . . . . . X X X
 3 . . . . . . . . .
 2 . . . . . . . . .
 1 . . . . . . . . .


Ko recap blocked at G9
Ko recap blocked at H8
Ko recap blocked at H7
Ko recap blocked at J6
HASH: 7E612069F9D69EAEEEAADC4E30CF728B
   A B C D E F G H J
 9 . . . X O . O X .
 8 . . . X O O . O X
 7 . . . X X O O X .
 6 . . . . X X O O X
 5 . . . . . X X O O
 4 . . . . . . X X X
 3 . . . . . . . . .
 2 . . . . . . . . .
 1 . . . . . . . . .


Ko recap blocked at G9
Ko recap blocked at H7
Ko recap blocked at J6
HASH: 5082A5AA1512BAD190D4C8951B76C472
   A B C D E F G H J
 9 . . . X O . O X .
 8 . . . X O O . O X
 7 . . . X X O O . O
 6 . . . . X X O O .
 5 . . . . . X X O O
 4 . . . . . . X X X
 3 . . . . . . . . .
 2 . . . . . . . . .
 1 . . . . . . . . .


Ko recap blocked at G9
HASH: 5082A5AA1512BAD190D4C8951B76C472
   A B C D E F G H J
 9 . . . X O . O X .
 8 . . . X O O . O X
 7 . . . X X O O . O
 6 . . . . X X O O .
 5 . . . . . X X O O
 4 . . . . . . X X X
 3 . . . . . . . . .
 2 . . . . . . . . .
 1 . . . . . . . . .


Initial pla Black
Encore phase 1
Turns this phase 6
Rules koSIMPLEscoreTERRITORYtaxALLsui1komi6.5
Ko recap block hash 6785AE217D0AAA7AD4FA074F6C3B370B
White bonus score 3
White handicap bonus score 0
Has button 0
Presumed next pla Black
Past normal phase end 0
Game result 0 Empty 0 0 0 0
Last moves pass pass H7 G9 J6 H8 G8 J7
)";

// The boards and their hashes are a snapshot; the other lines are reference values.
inline constexpr const char* DEATH_2B = R"(
HASH: 38C8C7F27510D958FD31111920914550
   A B C D E F G H J
 9 . . . X O X . X .
 8 . . . X O O X . X
 7 . . . X X O O X O
 6 . . . . X X O O .
 5 . . . . . X X O O
 4 . . . . . . X X X
 3 . . . . . . . . .
 2 . . . . . . . . .
 1 . . . . . . . . .


Ko recap blocked at H7
HASH: C5436F2F449C44F2032BE90BF82BCFC6
   A B C D E F G H J
 9 . . . X O . O X .
 8 . . . X O O X . X
 7 . . . X X O O X O
 6 . . . . X X O O .
 5 . . . . . X X O O
 4 . . . . . . X X X
 3 . . . . . . . . .
 2 . . . . . . . . .
 1 . . . . . . . . .


Ko recap blocked at G9
Ko recap blocked at H7
HASH: C1B4C33B9023A5D5B071884C534BDE8D
   A B C D E F G H J
 9 . . . X O . O X .
 8 . . . X O O X . X
 7 . . . X X O O X .
 6 . . . . X X O O X
 5 . . . . . X X O O
 4 . . . . . . X X X
 3 . . . . . . . . .
 2 . . . . . . . . .
 1 . . . . . . . . .


Ko recap blocked at G9
Ko recap blocked at H7
Ko recap blocked at J6
HASH: 7E612069F9D69EAEEEAADC4E30CF728B
   A B C D E F G H J
 9 . . . X O . O X .
 8 . . . X O O . O X
 7 . . . X X O O X .
 6 . . . . X X O O X
 5 . . . . . X X O O
 4 . . . . . . X X X
 3 . . . . . . . . .
 2 . . . . . . . . .
 1 . . . . . . . . .


Ko recap blocked at G9
Ko recap blocked at H8
Ko recap blocked at H7
Ko recap blocked at J6
HASH: 7E612069F9D69EAEEEAADC4E30CF728B
   A B C D E F G H J
 9 . . . X O . O X .
 8 . . . X O O . O X
 7 . . . X X O O X .
 6 . . . . X X O O X
 5 . . . . . X X O O
 4 . . . . . . X X X
 3 . . . . . . . . .
 2 . . . . . . . . .
 1 . . . . . . . . .


Ko recap blocked at G9
Ko recap blocked at H7
Ko recap blocked at J6
HASH: 7E612069F9D69EAEEEAADC4E30CF728B
   A B C D E F G H J
 9 . . . X O . O X .
 8 . . . X O O . O X
 7 . . . X X O O X .
 6 . . . . X X O O X
 5 . . . . . X X O O
 4 . . . . . . X X X
 3 . . . . . . . . .
 2 . . . . . . . . .
 1 . . . . . . . . .


Ko recap blocked at G9
Ko recap blocked at H7
HASH: C1B4C33B9023A5D5B071884C534BDE8D
   A B C D E F G H J
 9 . . . X O . O X .
 8 . . . X O O X . X
 7 . . . X X O O X .
 6 . . . . X X O O X
 5 . . . . . X X O O
 4 . . . . . . X X X
 3 . . . . . . . . .
 2 . . . . . . . . .
 1 . . . . . . . . .


Ko recap blocked at G9
Ko recap blocked at G8
Ko recap blocked at H7
HASH: C5436F2F449C44F2032BE90BF82BCFC6
   A B C D E F G H J
 9 . . . X O . O X .
 8 . . . X O O X . X
 7 . . . X X O O X O
 6 . . . . X X O O .
 5 . . . . . X X O O
 4 . . . . . . X X X
 3 . . . . . . . . .
 2 . . . . . . . . .
 1 . . . . . . . . .


Ko recap blocked at G9
Ko recap blocked at G8
Ko recap blocked at H7
Ko recap blocked at J7
HASH: C5436F2F449C44F2032BE90BF82BCFC6
   A B C D E F G H J
 9 . . . X O . O X .
 8 . . . X O O X . X
 7 . . . X X O O X O
 6 . . . . X X O O .
 5 . . . . . X X O O
 4 . . . . . . X X X
 3 . . . . . . . . .
 2 . . . . . . . . .
 1 . . . . . . . . .


Ko recap blocked at G8
Ko recap blocked at H7
Ko recap blocked at J7
HASH: C5436F2F449C44F2032BE90BF82BCFC6
   A B C D E F G H J
 9 . . . X O . O X .
 8 . . . X O O X . X
 7 . . . X X O O X O
 6 . . . . X X O O .
 5 . . . . . X X O O
 4 . . . . . . X X X
 3 . . . . . . . . .
 2 . . . . . . . . .
 1 . . . . . . . . .


Ko recap blocked at G8
Ko recap blocked at J7
HASH: 38C8C7F27510D958FD31111920914550
   A B C D E F G H J
 9 . . . X O X . X .
 8 . . . X O O X . X
 7 . . . X X O O X O
 6 . . . . X X O O .
 5 . . . . . X X O O
 4 . . . . . . X X X
 3 . . . . . . . . .
 2 . . . . . . . . .
 1 . . . . . . . . .


Ko recap blocked at F9
Ko recap blocked at G8
Ko recap blocked at J7
HASH: F0D2D61BE0FABC60F06563748284EA95
   A B C D E F G H J
 9 . . . X O X . X .
 8 . . . X O O X O X
 7 . . . X X O O . O
 6 . . . . X X O O .
 5 . . . . . X X O O
 4 . . . . . . X X X
 3 . . . . . . . . .
 2 . . . . . . . . .
 1 . . . . . . . . .


Ko recap blocked at F9
Ko recap blocked at G8
Ko recap blocked at H8
Ko recap blocked at J7
Ko-recap-blocked: (5,0)
Ko-recap-blocked: (6,1)
Ko-recap-blocked: (7,1)
Ko-recap-blocked: (8,2)
HASH: F0D2D61BE0FABC60F06563748284EA95
   A B C D E F G H J
 9 . . . X O X . X .
 8 . . . X O O X O X
 7 . . . X X O O . O
 6 . . . . X X O O .
 5 . . . . . X X O O
 4 . . . . . . X X X
 3 . . . . . . . . .
 2 . . . . . . . . .
 1 . . . . . . . . .


Ko recap blocked at F9
Ko recap blocked at G8
Ko recap blocked at J7
HASH: F0D2D61BE0FABC60F06563748284EA95
   A B C D E F G H J
 9 . . . X O X . X .
 8 . . . X O O X O X
 7 . . . X X O O . O
 6 . . . . X X O O .
 5 . . . . . X X O O
 4 . . . . . . X X X
 3 . . . . . . . . .
 2 . . . . . . . . .
 1 . . . . . . . . .


Ko recap blocked at F9
Ko recap blocked at G8
Ko recap blocked at J7
Ko-recap-blocked: (5,0)
Ko-recap-blocked: (6,1)
Illegal: (7,2) X
Ko-recap-blocked: (8,2)
HASH: F0D2D61BE0FABC60F06563748284EA95
   A B C D E F G H J
 9 . . . X O X . X .
 8 . . . X O O X O X
 7 . . . X X O O . O
 6 . . . . X X O O .
 5 . . . . . X X O O
 4 . . . . . . X X X
 3 . . . . . . . . .
 2 . . . . . . . . .
 1 . . . . . . . . .


Initial pla Black
Encore phase 1
Turns this phase 14
Rules koSIMPLEscoreTERRITORYtaxALLsui1komi6.5
Ko recap block hash B442956CD0B349EA467256E307990942
White bonus score 4
White handicap bonus score 0
Has button 0
Presumed next pla Black
Past normal phase end 0
Game result 0 Empty 0 0 0 0
Last moves pass pass H7 G9 J6 H8 H8 J6 G8 J7 F9 H7 F9 H8 H7 pass
)";

// The boards and their hashes are a snapshot; the other lines are reference values.
inline constexpr const char* DEATH_2C = R"(
HASH: 38C8C7F27510D958FD31111920914550
   A B C D E F G H J
 9 . . . X O X . X .
 8 . . . X O O X . X
 7 . . . X X O O X O
 6 . . . . X X O O .
 5 . . . . . X X O O
 4 . . . . . . X X X
 3 . . . . . . . . .
 2 . . . . . . . . .
 1 . . . . . . . . .


Ko recap blocked at H7
HASH: C5436F2F449C44F2032BE90BF82BCFC6
   A B C D E F G H J
 9 . . . X O . O X .
 8 . . . X O O X . X
 7 . . . X X O O X O
 6 . . . . X X O O .
 5 . . . . . X X O O
 4 . . . . . . X X X
 3 . . . . . . . . .
 2 . . . . . . . . .
 1 . . . . . . . . .


Ko recap blocked at G9
Ko recap blocked at H7
HASH: C1B4C33B9023A5D5B071884C534BDE8D
   A B C D E F G H J
 9 . . . X O . O X .
 8 . . . X O O X . X
 7 . . . X X O O X .
 6 . . . . X X O O X
 5 . . . . . X X O O
 4 . . . . . . X X X
 3 . . . . . . . . .
 2 . . . . . . . . .
 1 . . . . . . . . .


Ko recap blocked at G9
Ko recap blocked at H7
Ko recap blocked at J6
HASH: 7E612069F9D69EAEEEAADC4E30CF728B
   A B C D E F G H J
 9 . . . X O . O X .
 8 . . . X O O . O X
 7 . . . X X O O X .
 6 . . . . X X O O X
 5 . . . . . X X O O
 4 . . . . . . X X X
 3 . . . . . . . . .
 2 . . . . . . . . .
 1 . . . . . . . . .


Ko recap blocked at G9
Ko recap blocked at H8
Ko recap blocked at H7
Ko recap blocked at J6
HASH: 7E612069F9D69EAEEEAADC4E30CF728B
   A B C D E F G H J
 9 . . . X O . O X .
 8 . . . X O O . O X
 7 . . . X X O O X .
 6 . . . . X X O O X
 5 . . . . . X X O O
 4 . . . . . . X X X
 3 . . . . . . . . .
 2 . . . . . . . . .
 1 . . . . . . . . .


Initial pla Black
Encore phase 2
Turns this phase 5
Rules koSIMPLEscoreTERRITORYtaxALLsui1komi6.5
Ko recap block hash B8D94C36535B1329F3E635C5794FEEA9
White bonus score 4
White handicap bonus score 0
Has button 0
Presumed next pla White
Past normal phase end 0
Game result 0 Empty 0 0 0 0
Last moves pass pass pass pass H7 G9 J6 H8 H8
)";

// The boards and their hashes are a snapshot; the other lines are reference values.
inline constexpr const char* DEATH_2D = R"(
HASH: 38C8C7F27510D958FD31111920914550
   A B C D E F G H J
 9 . . . X O X . X .
 8 . . . X O O X . X
 7 . . . X X O O X O
 6 . . . . X X O O .
 5 . . . . . X X O O
 4 . . . . . . X X X
 3 . . . . . . . . .
 2 . . . . . . . . .
 1 . . . . . . . . .


Ko recap blocked at H7
HASH: C5436F2F449C44F2032BE90BF82BCFC6
   A B C D E F G H J
 9 . . . X O . O X .
 8 . . . X O O X . X
 7 . . . X X O O X O
 6 . . . . X X O O .
 5 . . . . . X X O O
 4 . . . . . . X X X
 3 . . . . . . . . .
 2 . . . . . . . . .
 1 . . . . . . . . .


Ko recap blocked at G9
Ko recap blocked at H7
HASH: C1B4C33B9023A5D5B071884C534BDE8D
   A B C D E F G H J
 9 . . . X O . O X .
 8 . . . X O O X . X
 7 . . . X X O O X .
 6 . . . . X X O O X
 5 . . . . . X X O O
 4 . . . . . . X X X
 3 . . . . . . . . .
 2 . . . . . . . . .
 1 . . . . . . . . .


Ko recap blocked at G9
Ko recap blocked at H7
Ko recap blocked at J6
HASH: 7E612069F9D69EAEEEAADC4E30CF728B
   A B C D E F G H J
 9 . . . X O . O X .
 8 . . . X O O . O X
 7 . . . X X O O X .
 6 . . . . X X O O X
 5 . . . . . X X O O
 4 . . . . . . X X X
 3 . . . . . . . . .
 2 . . . . . . . . .
 1 . . . . . . . . .


Ko recap blocked at G9
Ko recap blocked at H8
Ko recap blocked at H7
Ko recap blocked at J6
HASH: 7E612069F9D69EAEEEAADC4E30CF728B
   A B C D E F G H J
 9 . . . X O . O X .
 8 . . . X O O . O X
 7 . . . X X O O X .
 6 . . . . X X O O X
 5 . . . . . X X O O
 4 . . . . . . X X X
 3 . . . . . . . . .
 2 . . . . . . . . .
 1 . . . . . . . . .


Ko recap blocked at G9
Ko recap blocked at H7
Ko recap blocked at J6
HASH: 7E612069F9D69EAEEEAADC4E30CF728B
   A B C D E F G H J
 9 . . . X O . O X .
 8 . . . X O O . O X
 7 . . . X X O O X .
 6 . . . . X X O O X
 5 . . . . . X X O O
 4 . . . . . . X X X
 3 . . . . . . . . .
 2 . . . . . . . . .
 1 . . . . . . . . .


Ko recap blocked at G9
Ko recap blocked at J6
HASH: C1B4C33B9023A5D5B071884C534BDE8D
   A B C D E F G H J
 9 . . . X O . O X .
 8 . . . X O O X . X
 7 . . . X X O O X .
 6 . . . . X X O O X
 5 . . . . . X X O O
 4 . . . . . . X X X
 3 . . . . . . . . .
 2 . . . . . . . . .
 1 . . . . . . . . .


Ko recap blocked at G9
Ko recap blocked at G8
Ko recap blocked at J6
HASH: C1B4C33B9023A5D5B071884C534BDE8D
   A B C D E F G H J
 9 . . . X O . O X .
 8 . . . X O O X . X
 7 . . . X X O O X .
 6 . . . . X X O O X
 5 . . . . . X X O O
 4 . . . . . . X X X
 3 . . . . . . . . .
 2 . . . . . . . . .
 1 . . . . . . . . .


Ko recap blocked at G9
Ko recap blocked at G8
HASH: 677629FFD07EEF1B0E2EA53AD5DC28BC
   A B C D E F G H J
 9 . . . X . X . X .
 8 . . . X . . X . X
 7 . . . X X . . X .
 6 . . . . X X . . X
 5 . . . . . X X . .
 4 . . . . . . X X X
 3 . . . . . . . . .
 2 . . . . . . . . .
 1 . . . . . . . . .


Ko recap blocked at G8
HASH: 677629FFD07EEF1B0E2EA53AD5DC28BC
   A B C D E F G H J
 9 . . . X . X . X .
 8 . . . X . . X . X
 7 . . . X X . . X .
 6 . . . . X X . . X
 5 . . . . . X X . .
 4 . . . . . . X X X
 3 . . . . . . . . .
 2 . . . . . . . . .
 1 . . . . . . . . .


Initial pla Black
Encore phase 1
Turns this phase 9
Rules koSIMPLEscoreTERRITORYtaxALLsui1komi6.5
Ko recap block hash 6DF578E5C17193F2108E72E5D4BA22A5
White bonus score 6
White handicap bonus score 0
Has button 0
Presumed next pla White
Past normal phase end 0
Game result 0 Empty 0 0 0 0
Last moves pass pass H7 G9 J6 H8 G8 H7 G8 J7 F9
)";

// The boards and their hashes are a snapshot; the other lines are reference values.
inline constexpr const char* DEATH_2E = R"(
HASH: 38C8C7F27510D958FD31111920914550
   A B C D E F G H J
 9 . . . X O X . X .
 8 . . . X O O X . X
 7 . . . X X O O X O
 6 . . . . X X O O .
 5 . . . . . X X O O
 4 . . . . . . X X X
 3 . . . . . . . . .
 2 . . . . . . . . .
 1 . . . . . . . . .


Ko recap blocked at H7
HASH: C5436F2F449C44F2032BE90BF82BCFC6
   A B C D E F G H J
 9 . . . X O . O X .
 8 . . . X O O X . X
 7 . . . X X O O X O
 6 . . . . X X O O .
 5 . . . . . X X O O
 4 . . . . . . X X X
 3 . . . . . . . . .
 2 . . . . . . . . .
 1 . . . . . . . . .


Ko recap blocked at G9
Ko recap blocked at H7
HASH: C5436F2F449C44F2032BE90BF82BCFC6
   A B C D E F G H J
 9 . . . X O . O X .
 8 . . . X O O X . X
 7 . . . X X O O X O
 6 . . . . X X O O .
 5 . . . . . X X O O
 4 . . . . . . X X X
 3 . . . . . . . . .
 2 . . . . . . . . .
 1 . . . . . . . . .


Ko recap blocked at H7
HASH: 5082A5AA1512BAD190D4C8951B76C472
   A B C D E F G H J
 9 . . . X O . O X .
 8 . . . X O O . O X
 7 . . . X X O O . O
 6 . . . . X X O O .
 5 . . . . . X X O O
 4 . . . . . . X X X
 3 . . . . . . . . .
 2 . . . . . . . . .
 1 . . . . . . . . .


HASH: 5082A5AA1512BAD190D4C8951B76C472
   A B C D E F G H J
 9 . . . X O . O X .
 8 . . . X O O . O X
 7 . . . X X O O . O
 6 . . . . X X O O .
 5 . . . . . X X O O
 4 . . . . . . X X X
 3 . . . . . . . . .
 2 . . . . . . . . .
 1 . . . . . . . . .


Initial pla Black
Encore phase 2
Turns this phase 4
Rules koSIMPLEscoreTERRITORYtaxALLsui1komi6.5
Ko recap block hash 00000000000000000000000000000000
White bonus score 4
White handicap bonus score 0
Has button 0
Presumed next pla Black
Past normal phase end 0
Game result 0 Empty 0 0 0 0
Last moves pass pass pass pass H7 G9 F9 H8
)";

// The boards and their hashes are a snapshot; the other lines are reference values.
inline constexpr const char* DEATH_2F = R"(
HASH: 38C8C7F27510D958FD31111920914550
   A B C D E F G H J
 9 . . . X O X . X .
 8 . . . X O O X . X
 7 . . . X X O O X O
 6 . . . . X X O O .
 5 . . . . . X X O O
 4 . . . . . . X X X
 3 . . . . . . . . .
 2 . . . . . . . . .
 1 . . . . . . . . .


Ko recap blocked at H7
HASH: C5436F2F449C44F2032BE90BF82BCFC6
   A B C D E F G H J
 9 . . . X O . O X .
 8 . . . X O O X . X
 7 . . . X X O O X O
 6 . . . . X X O O .
 5 . . . . . X X O O
 4 . . . . . . X X X
 3 . . . . . . . . .
 2 . . . . . . . . .
 1 . . . . . . . . .


Ko recap blocked at G9
Ko recap blocked at H7
HASH: C5436F2F449C44F2032BE90BF82BCFC6
   A B C D E F G H J
 9 . . . X O . O X .
 8 . . . X O O X . X
 7 . . . X X O O X O
 6 . . . . X X O O .
 5 . . . . . X X O O
 4 . . . . . . X X X
 3 . . . . . . . . .
 2 . . . . . . . . .
 1 . . . . . . . . .


Ko recap blocked at H7
HASH: C5436F2F449C44F2032BE90BF82BCFC6
   A B C D E F G H J
 9 . . . X O . O X .
 8 . . . X O O X . X
 7 . . . X X O O X O
 6 . . . . X X O O .
 5 . . . . . X X O O
 4 . . . . . . X X X
 3 . . . . . . . . .
 2 . . . . . . . . .
 1 . . . . . . . . .


HASH: C5436F2F449C44F2032BE90BF82BCFC6
   A B C D E F G H J
 9 . . . X O . O X .
 8 . . . X O O X . X
 7 . . . X X O O X O
 6 . . . . X X O O .
 5 . . . . . X X O O
 4 . . . . . . X X X
 3 . . . . . . . . .
 2 . . . . . . . . .
 1 . . . . . . . . .


Initial pla Black
Encore phase 2
Turns this phase 4
Rules koSIMPLEscoreTERRITORYtaxALLsui1komi6.5
Ko recap block hash 00000000000000000000000000000000
White bonus score 4
White handicap bonus score 0
Has button 0
Presumed next pla Black
Past normal phase end 0
Game result 0 Empty 0 0 0 0
Last moves pass pass pass pass H7 G9 F9 H7
)";

}  // namespace SimpleDoubleKoData
