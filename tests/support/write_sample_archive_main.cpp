// Writes the training rows of the sample game, on a 4 x 3 grid, as one archive.

#include <iostream>
#include <string>

#include "fileio/training_data_writer.h"
#include "support/sample_game.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "Usage: write_sample_archive DIRECTORY INPUTS_VERSION\n";
    return 1;
  }
  TrainingDataWriter writer(argv[1], {.inputsVersion = std::stoi(argv[2]),
                                      .maxRowsPerFile = 10,
                                      .firstFileMinRandProp = 1.0,
                                      .dataXLen = 4,
                                      .dataYLen = 3,
                                      .randSeed = "sample archive"});
  writer.writeGame(makeSampleGame());
  return writer.flushIfNonempty() ? 0 : 1;
}
