/*
 * Turns a position into network input rows and the rows into text. fillNNInputRows stores the
 * settings beside the data, and the printers take the version, grid size and layout from there, so
 * rows must be printed with the settings that filled them. printInBothLayouts joins the two steps,
 * running the caller's printer on a fill for each layout and comparing the results. The channel
 * printers write to the stream they are given, while headings and version lines go straight to
 * standard output.
 */
#include "diagnostics/inputs/input_harness.h"

#include <algorithm>
#include <iostream>
#include <optional>

#include "diagnostics/common/test_common.h"
#include "nn/nn_pos.h"

namespace {

// 5 for the latest move, down to 1. Of two moves at one point the older counts.
std::optional<int> recentMoveNumber(const std::vector<Move>& moves, Loc loc) {
  constexpr int NUM_NUMBERED = 5;
  // Runs from the oldest numbered move to the newest, so the first match is the older one. Three
  // moves have ages 2, 1 and 0 and get the numbers 3, 4 and 5. With no moves the loop starts at -1
  // and does not run.
  for (int age = std::min(NUM_NUMBERED, static_cast<int>(moves.size())) - 1; age >= 0; age--) {
    if (moves[moves.size() - 1 - age].loc == loc) return NUM_NUMBERED - age;
  }
  return std::nullopt;
}

void printBoardRow(std::ostream& out, const GamePosition& game, int y) {
  const Board& board = game.board;
  for (int x = 0; x < board.x_size; x++) {
    const Loc loc = Location::getLoc(x, y, board.x_size);
    out << PlayerIO::colorToChar(board.colors[loc]);
    // The number takes the place of the space between two points, which keeps the columns aligned.
    if (const std::optional<int> number = recentMoveNumber(game.hist.moveHistory, loc)) {
      out << *number;
    } else if (x < board.x_size - 1) {
      out << ' ';
    }
  }
}

}  // namespace

InputRows fillNNInputRows(const GamePosition& game, Player nextPla, const FillSettings& settings) {
  // The names bind by position, so they must follow the order of the fields in FillSettings.
  const auto [version, drawValue, nnXLen, nnYLen, useNHWC] = settings;
  // Checked first, because the sizes of both rows are derived from the version.
  if (version < NNInputs::OLDEST_INPUTS_VERSION || version > NNInputs::LATEST_INPUTS_VERSION) testAssert(false);
  const EvalInputParams params{.drawEquivalentWinsForWhite = drawValue};
  InputRows rows{.settings = settings,
                 .hash = NNInputs::computeNNHash(game.board, game.hist, nextPla, params),
                 .spatial = std::vector<float>(NNInputs::numSpatialFeatures(version) * nnXLen * nnYLen),
                 .global = std::vector<float>(NNInputs::numGlobalFeatures(version))};
  NNInputs::fillRow(version, game.board, game.hist, nextPla, params, {nnXLen, nnYLen, useNHWC}, rows.spatial,
                    rows.global);
  return rows;
}

void printNNInputSpatialChannel(std::ostream& out, const GamePosition& game, const InputRows& rows, int channel) {
  const FillSettings& settings = rows.settings;
  const int numChannels = NNInputs::numSpatialFeatures(settings.version);
  const int gridArea = settings.nnXLen * settings.nnYLen;
  out << "Channel: " << channel << '\n';
  for (int y = 0; y < settings.nnYLen; y++) {
    for (int x = 0; x < settings.nnXLen; x++) {
      const int pos = NNPos::xyToNNPos(x, y, settings.nnXLen);
      if (x > 0) out << ' ';
      // With channels last, the values of one point lie together; otherwise each channel is a
      // whole grid. For example, with 10 channels on a 7x7 grid, channel 2 at position 8 is
      // element 82 in the first case and 106 in the second.
      out << rows.spatial[settings.useNHWC ? pos * numChannels + channel : channel * gridArea + pos];
    }
    // The grid may be taller than the board. Rows below the board show features only.
    if (y < game.board.y_size) {
      out << "  ";
      printBoardRow(out, game, y);
    }
    out << '\n';
  }
  out << '\n';
}

void printNNInputGlobalChannel(std::ostream& out, const InputRows& rows, int channel) {
  out << "Channel: " << channel << ": " << rows.global[channel] << '\n';
}

void printAllGlobalChannels(std::ostream& out, const InputRows& rows) {
  for (int channel = 0; channel < std::ssize(rows.global); channel++) printNNInputGlobalChannel(out, rows, channel);
}

std::ostringstream makeFeatureStream() {
  std::ostringstream out;
  out.precision(5);
  return out;
}

std::string getAndClearStream(std::ostringstream& out) {
  std::string text = out.str();
  // Resets the text and the error flags but not the formatting, so the precision set by
  // makeFeatureStream also holds for the next text.
  out.str("");
  out.clear();
  return text;
}

std::string printInBothLayouts(const std::string& label, const GamePosition& game, FillSettings settings,
                               const RowPrinter& print) {
  std::ostringstream out = makeFeatureStream();
  const auto textOfLayout = [&](bool useNHWC) {
    // Changes the by-value parameter, so the caller's settings keep their layout.
    settings.useNHWC = useNHWC;
    print(out, fillNNInputRows(game, game.pla, settings));
    return getAndClearStream(out);
  };
  std::string channelsLast = textOfLayout(true);
  TestCommon::expect(label, channelsLast, textOfLayout(false));
  return channelsLast;
}

void printHeading(const std::string& label) {
  const std::string rule(65, '-');
  std::cout << rule << '\n' << label << '\n' << rule << '\n';
}

void forEachVersion(const std::vector<int>& versions, const std::function<void(int version)>& run) {
  for (int version : versions) {
    std::cout << "VERSION " << version << '\n';
    run(version);
  }
}
