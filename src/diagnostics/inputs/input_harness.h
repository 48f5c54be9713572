// What the cases of runNNInputsTests share.
#pragma once

#include <functional>
#include <iosfwd>
#include <sstream>
#include <string>
#include <vector>

#include "diagnostics/common/positions.h"
#include "nn/nn_inputs.h"

struct FillSettings {
  int version;
  double drawValue;
  int nnXLen;
  int nnYLen;
  bool useNHWC = true;
};

struct InputRows {
  FillSettings settings;
  Hash128 hash;
  std::vector<float> spatial;
  std::vector<float> global;
};

InputRows fillNNInputRows(const GamePosition& game, Player nextPla, const FillSettings& settings);

// The channel's grid beside the board, on which the last five moves are numbered.
void printNNInputSpatialChannel(std::ostream& out, const GamePosition& game, const InputRows& rows, int channel);
void printNNInputGlobalChannel(std::ostream& out, const InputRows& rows, int channel);
void printAllGlobalChannels(std::ostream& out, const InputRows& rows);

// A stream with the precision in which features are shown.
std::ostringstream makeFeatureStream();
std::string getAndClearStream(std::ostringstream& out);

using RowPrinter = std::function<void(std::ostream& out, const InputRows& rows)>;
// What `print` writes for the player to move. The check fails unless that is the same for both layouts.
std::string printInBothLayouts(const std::string& label, const GamePosition& game, FillSettings settings,
                               const RowPrinter& print);

// On standard output: the heading of a case, and a line before each of its versions.
void printHeading(const std::string& label);
void forEachVersion(const std::vector<int>& versions, const std::function<void(int version)>& run);

// The cases that look at the state of a game, not only at its stones.
void runGameStateCases();
