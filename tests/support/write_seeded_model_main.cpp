/*
 * Command-line tool that writes a seeded model to the named file. Each further argument changes
 * one field of a default shape, and the model is made only after all of them have parsed. An
 * exception on the way prints its message with the usage text and gives exit status 1.
 */
#include <iostream>
#include <map>
#include <string>

#include "core/errors.h"
#include "core/global.h"
#include "support/seeded_model.h"

namespace {

constexpr char USAGE[] =
    "Usage: write_seeded_model FILE [version=N] [blocks=N] [channels=N] [pooling=N] [heads=N] [seed=WORD]\n"
    "The ending of FILE chooses the form: .txt, .bin, .txt.gz, .bin.gz or .gz.\n";

void applySetting(const std::string& setting, SeededModel::Shape& shape) {
  // The pointers lead into the caller's shape, so storing through one changes it directly.
  const std::map<std::string, int*> numbers = {{"version", &shape.version},
                                               {"blocks", &shape.numBlocks},
                                               {"channels", &shape.numChannels},
                                               {"pooling", &shape.poolingInterval},
                                               {"heads", &shape.numHeadChannels}};
  const size_t equals = setting.find('=');
  const std::string key = setting.substr(0, equals);
  // Tested before the value is cut out, since npos + 1 wraps to 0. For "blocks=4", equals is 6,
  // the key "blocks" and the value "4".
  if (equals == std::string::npos || (key != "seed" && !numbers.contains(key))) {
    throw StringError("Unknown setting: " + setting);
  }
  const std::string value = setting.substr(equals + 1);
  if (key == "seed") {
    shape.seed = value;
  } else {
    *numbers.at(key) = Global::stringToInt(value);
  }
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc < 2) throw StringError("No file was named");
    SeededModel::Shape shape;
    for (int i = 2; i < argc; i++) applySetting(argv[i], shape);
    SeededModel::write(argv[1], SeededModel::make(shape));
    return 0;
  } catch (const std::exception& error) {
    std::cerr << error.what() << "\n" << USAGE;
    return 1;
  }
}
