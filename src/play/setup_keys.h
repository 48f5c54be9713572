// The rows of the search keys, for the code that changes a search setting while the program runs, and the rows of the
// evaluator and rule keys, for the test that holds the documentation to them.
#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include "nn/nn_evaluator.h"
#include "play/key_table.h"
#include "play/setup.h"

namespace Setup {

using SearchKey = SettingKey<SearchParams, ParamsReader>;

// In reading order.
std::span<const SearchKey> searchKeys();

// Throws StringError for a name that is no search key.
const SearchKey& searchKey(const std::string& name);

// The bots of a configuration, as they are read.
struct Bots {
  int numBots = 1;
  std::vector<SearchParams> params;
};

// The row of numBots.
std::span<const SettingKey<Bots>> botCountKeys();

// What the evaluator keys' fallbacks depend on.
struct EvaluatorReader {
  const EvaluatorNeeds* needs = nullptr;
  Logger* logger = nullptr;  // for a machine that does not tell its number of cores
};

using EvaluatorKey = SettingKey<NNEvaluatorOptions, EvaluatorReader>;

// The tables of the evaluator keys that have a single name, each in reading order: whether to skip the network, whether
// to draw symmetries, the server threads, the symmetry forced in their place and the cache. The other evaluator keys
// are tried in chains of names with and without the model's number, which a row's one alias cannot say.
std::array<std::span<const EvaluatorKey>, 5> evaluatorKeyTables();

// The tables of the individual rule keys that are bools, in reading order. Those that name a rule by a word are read
// between them, each with its own set of words.
std::array<std::span<const SettingKey<Rules>>, 2> ruleKeyTables();

}  // namespace Setup
