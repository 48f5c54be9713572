/*
 * Applies each symmetry to a square and an oblong board and prints the images. Beside each image
 * it prints whether chosen stones are found where symmetricLocation says they moved. The square
 * board also goes through copyInputsWithSymmetry as a plane of floats, so that the two ways of
 * transforming can be read side by side. A mismatch shows up as a printed false and does not stop
 * the run.
 */
#include <iostream>
#include <string>
#include <vector>

#include "core/global.h"
#include "diagnostics/inputs/input_checks.h"
#include "diagnostics/inputs/input_data.h"
#include "nn/symmetry.h"

namespace {

using SymmetryHelpers::NUM_SYMMETRIES;
using SymmetryHelpers::symmetricLocation;

void printBool(bool value) {
  std::cout << Global::boolToString(value) << '\n';
}

void printImage(const Board& image, int symmetry) {
  std::cout << "SYMMETRY " << symmetry << '\n' << image << '\n';
}

void showSquareBoard() {
  constexpr int SIZE = InputData::SQUARE_SYMMETRY_BOARD.xSize;
  const Board board = InputData::SQUARE_SYMMETRY_BOARD.parse();
  std::vector<float> plane;
  // The copy is read back below as x + y * SIZE, so the points must come row by row.
  for (Loc loc : board.points()) plane.push_back(board.colors[loc]);

  for (int symmetry = 0; symmetry < NUM_SYMMETRIES; symmetry++) {
    const Board image = SymmetryHelpers::applySymmetryToBoard(board, symmetry);
    printImage(image, symmetry);
    printBool(image.colors[symmetricLocation(1, 2, board, symmetry)] == C_BLACK);

    std::vector<float> copied(plane.size());
    // With one sample and one channel, both layouts order the values alike, so the layout flag
    // makes no difference here.
    SymmetryHelpers::copyInputsWithSymmetry(plane.data(), copied.data(), /*nSize=*/1, SIZE, SIZE, /*cSize=*/1,
                                            /*useNHWC=*/true, symmetry);
    for (int y = 0; y < SIZE; y++) {
      for (int x = 0; x < SIZE; x++) std::cout << copied[x + y * SIZE] << ' ';
      std::cout << '\n';
    }
  }
}

void showOblongBoard() {
  Board board = InputData::OBLONG_SYMMETRY_BOARD.parse();
  // Marks an empty point as the ko point by hand, so that the hash and the last test below cover
  // it.
  board.setSimpleKoLoc(Location::getLoc(5, 0, board.x_size));
  for (int symmetry = 0; symmetry < NUM_SYMMETRIES; symmetry++) {
    // Symmetries that swap the axes turn the 7x5 board into a 5x7 one. A Loc depends on the
    // board's width, so original locations cannot be used on the image and go through
    // symmetricLocation.
    const Board image = SymmetryHelpers::applySymmetryToBoard(board, symmetry);
    printImage(image, symmetry);
    std::cout << image.getSituationHashWithSimpleKo(P_BLACK) << '\n';
    printBool(image.colors[symmetricLocation(1, 1, board, symmetry)] == C_BLACK);
    printBool(image.colors[symmetricLocation(1, 2, board, symmetry)] == C_BLACK);
    printBool(image.colors[symmetricLocation(1, 3, board, symmetry)] == C_WHITE);
    printBool(image.colors[symmetricLocation(2, 3, board, symmetry)] == C_WHITE);
    printBool(symmetricLocation(5, 0, board, symmetry) == image.ko_loc);
  }
}

}  // namespace

void runBasicSymmetryTests() {
  std::cout << std::string(36, '-') << "\nTesting basic symmetries!" << std::endl;
  showSquareBoard();
  showOblongBoard();
}
