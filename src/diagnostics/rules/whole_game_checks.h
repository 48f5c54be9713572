#pragma once

#include <sstream>

// The cases of runRulesTests that look at whole games. Each compares what it prints and leaves the stream empty.

// Random games on boards of four to seven points.
void checkTinyBoardPlayouts(std::ostringstream& out);
// Passing into an encore phase must give the same history as starting in it.
void checkClearingIntoEncore(std::ostringstream& out);
// A record that runs through both encore phases.
void checkBasicGame(std::ostringstream& out);
