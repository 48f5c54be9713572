#pragma once

#include "fileio/finished_game_data.h"

// A self-play record small enough to work its training rows out by hand: one opening move and three recorded turns of
// weight 1 on a 3 x 2 board, and one side position. Its targets are made up and need not fit the position.
FinishedGameData makeSampleGame();
