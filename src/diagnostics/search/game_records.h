#pragma once

// The SGF records of the search and evaluation checks. They are synthetic: seeded legal play, whatever the headings
// that are printed above them say. A record names no rules unless its comment does.
namespace CheckRecords {

// 19 x 19.
extern const char* const GAME_1;  // 217 moves, Chinese rules
extern const char* const GAME_2;  // 254 moves, komi 0
// 333 moves under area scoring. After 330 of them one dame is left, and Black ends 7 points ahead on the board.
extern const char* const GAME_3;
extern const char* const GAME_4;  // 205 moves, Chinese rules
extern const char* const GAME_5;  // 41 moves

// 11 x 11.
extern const char* const GAME_6;  // the first 43 moves of game 7
extern const char* const GAME_7;  // 96 moves, played until no dame is left
extern const char* const GAME_8;  // the first 89 moves of game 7, and two others

// 15 x 15, 114 moves.
extern const char* const GAME_9;
// 19 x 19 with six handicap stones. Of its 252 moves the 235th is White's O3.
extern const char* const GAME_10;

}  // namespace CheckRecords
