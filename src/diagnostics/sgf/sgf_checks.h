#pragma once

// Reads built-in SGF records, replays them, and sends them through the SGF writer and the position-sample format.
void runSgfTests();

// Reads tests/data/foxlike.sgf below the working directory.
void runSgfFileTests();
