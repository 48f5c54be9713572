// The headings and grids that self-checks print.
#pragma once

#include <ostream>
#include <string_view>
#include <vector>

#include "game/board.h"

struct NNOutput;

// Prints valueAt(Loc) for every point, a line for each row.
template <typename Function>
void printGrid(std::ostream& out, const Board& board, Function valueAt) {
  for (Loc loc : board.points()) {
    out << valueAt(loc);
    if (Location::getX(loc, board.x_size) == board.x_size - 1) out << "\n";
  }
}

// What each point of the area is worth to White, in percent.
void printScoringGrid(std::ostream& out, const Board& board, const Area& area, bool groupTax);

// The others print on standard output.

// The title between two rules of 67 equals signs.
void printBanner(std::string_view title);
// The title, a space and a run of equals signs, on one line.
void printRuledTitle(std::string_view title, int ruleLength = 74);

// A result of PlayUtils::computeOwnership in percent, or as W and B where it is all but certain; then an empty line.
void printOwnershipPercents(const Board& board, const std::vector<double>& ownership);
// The board, an empty line, the evaluation.
void printEvaluation(const Board& board, const NNOutput& output);
