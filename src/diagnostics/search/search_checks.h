#pragma once

#include <string>

#include "diagnostics/common/test_model.h"

// Searches of fixed positions, printed on standard output for a person to read or to compare with an earlier run. A
// default symmetry of -1 stands for a random one at every evaluation.

// Positions of four games; then draw utility, consecutive searches, root noise and root temperature.
void runSearchTests(const TestModel& model, int defaultSymmetry);
// Raw outputs with ownership, ending bonus points, tree reuse, rectangles, suicide and conservative passing.
void runSearchTestsV3(const TestModel& model, int defaultSymmetry);
// Exact grids, sampled symmetries, the playout-doubling advantage, hints, value bias, futile visits and passing.
void runSearchTestsV8(const TestModel& model);
// Move choice, tree reuse, pruning, noise, the end of the game and analysis, on seeded random outputs.
void runNeuralnetlessSearchTests();
// Ownership maps under two rule sets, from a search set up as the GTP engine's is. Its seed differs from run to run.
void runOwnershipTests(const std::string& configFile, const std::string& modelFile);
// The budget of a move under many clocks.
void runTimeControlsTests();
