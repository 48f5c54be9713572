/*
 * Generates a C++ source file with the expected outputs of a model on one fixed position. The
 * reference evaluation supplies values, policy and ownership; each becomes the text of a constant,
 * and the joined text replaces the target file.
 */
#include <cmath>
#include <iostream>

#include "core/global.h"
#include "core/output_file.h"
#include "diagnostics/nn/tiny_model_case.h"
#include "nn/nn_pos.h"
#include "support/reference_evaluation.h"

namespace {

using namespace TinyModelCase;

constexpr int GRID_LEN = Board::MAX_LEN;

constexpr char OPENING[] =
    R"(// Generated from models/tiny.bin.gz by the plain forward pass of the tests, which shares no code with the backend:
//   cmake --build build --target tiny_model_expected
#include "diagnostics/nn/tiny_model_case.h"

// clang-format off
)";

// The array type is fixed at nine entries: with more values the generated source would not
// compile, and with fewer the rest would be zero.
std::string valuesText(const std::vector<double>& values) {
  std::string text = "const std::array<double, 9> TinyModelCase::EXPECTED_VALUES = {\n ";
  for (double value : values) text += Global::strprintf(" %.5f,", value);
  return text + "\n};\n";
}

// Only the board's own points are printed, row by row, though entryAt is given positions in the
// GRID_LEN grid. It must return an int to match %5d.
template <typename EntryAtPos>
std::string tableText(const std::string& name, EntryAtPos entryAt) {
  std::string text = "\nconst TinyModelCase::Table TinyModelCase::" + name + " = {\n";
  for (int y = 0; y < BOARD_LEN; y++) {
    text += "  ";
    for (int x = 0; x < BOARD_LEN; x++) text += Global::strprintf("%5d,", entryAt(NNPos::xyToNNPos(x, y, GRID_LEN)));
    text += "\n";
  }
  return text + "};\n";
}

int scaled(double value) {
  return static_cast<int>(std::lround(value * TABLE_SCALE));
}

std::string sourceText(const ModelDesc& model) {
  const PlayedGame game(Board::parseBoard(BOARD_LEN, BOARD_LEN, BOARD));
  const ReferenceEvaluation reference(model, game, GRID_LEN, GRID_LEN, SYMMETRY);
  const std::vector<double> policy = reference.policy();
  const std::vector<double> ownership = reference.ownership();
  // A negative policy entry becomes NOT_CHECKED before any scaling, so it can't pass for a
  // probability.
  return OPENING + valuesText(reference.values()) +
         tableText("EXPECTED_POLICY", [&](int pos) { return policy[pos] < 0 ? NOT_CHECKED : scaled(policy[pos]); }) +
         tableText("EXPECTED_OWNERSHIP", [&](int pos) { return scaled(ownership[pos]); }) + "// clang-format on\n";
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc != 3) throw StringError("Usage: write_tiny_model_expected MODEL_FILE SOURCE_FILE");
    // The text is complete before replaceFile is called, so a model that fails to load leaves the
    // target as it was.
    replaceFile(argv[2], sourceText(ModelDesc::loadModelFile(argv[1], "")));
    return 0;
  } catch (const std::exception& error) {
    std::cerr << error.what() << "\n";
    return 1;
  }
}
