#pragma once

#include <string>

#include "diagnostics/common/test_model.h"

// Evaluations of fixed positions by a network. A default symmetry of -1 stands for a random one at every evaluation.

// Prints the evaluation of a 5 x 5 board on a 6 x 6 grid.
void runNNOnTinyBoardTest(const TestModel& model, int defaultSymmetry);
// Prints the evaluation of a 9 x 13 board under each symmetry.
void runNNSymmetriesTest(const TestModel& model);
// Prints the outputs for every position of a game or, given a file of such a printout, how far they are from it. Throws
// IOError if that file cannot be read or lacks a number.
void runNNOnManyPosesTest(const TestModel& model, int defaultSymmetry, const std::string& comparisonFile);
// Asserts that ten threads at once get the results that they get one after another.
void runNNBatchingTest(const TestModel& model);
