// Turns a loaded configuration into the objects that a subcommand runs with. docs/configuration.md lists the keys.
// A missing, unparsable or out-of-range value throws IOError naming the key; contradictory settings throw StringError.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/config_parser.h"
#include "game/board.h"
#include "game/rules.h"
#include "game/types.h"
#include "play/key_range.h"
#include "search/search_params.h"

class Logger;
class NNEvaluator;
class Rand;

namespace Setup {

// The kind of subcommand, which selects the defaults of a few keys.
enum SetupMode {
  MODE_GTP,
  MODE_BENCHMARK,
  MODE_MATCH,
  MODE_ANALYSIS,
  MODE_SELFPLAY,  // The server-thread count and the cache sizes have no defaults.
  MODE_TINY_NN,   // The keys for input size, seed, symmetry and skipping the network are not read.
};

// Prepares the backend for the process; called once after the configuration is loaded. The CPU backend needs nothing.
void initializeSession(const ConfigParser& cfg);

// ---- Evaluators

struct ModelSource {
  std::string name;
  std::string file;                 // "/dev/null" stands for random outputs in place of a network.
  std::string expectedSha256 = {};  // Empty for no check.
};

struct EvaluatorNeeds {
  SetupMode mode = MODE_GTP;
  // How many threads may evaluate at once. The default number of server threads derives from it.
  int expectedConcurrentEvals = 1;
  // The limit of outstanding requests; when unset, twice the expected number plus 16.
  std::optional<int> maxConcurrentEvals = {};
  // The network's input size when no key sets it. Sides below 7 are raised to 7.
  int defaultNNXLen = Board::MAX_LEN;
  int defaultNNYLen = Board::MAX_LEN;
};

// One evaluator for each model, in order, its server threads running. Model i prefers keys with the suffix i.
// Default seeds are drawn from `seedRand`. The logger must outlive the evaluators.
std::vector<std::unique_ptr<NNEvaluator>> initializeNNEvaluators(std::span<const ModelSource> models,
                                                                 const ConfigParser& cfg, Logger& logger,
                                                                 Rand& seedRand, const EvaluatorNeeds& needs);
std::unique_ptr<NNEvaluator> initializeNNEvaluator(const ModelSource& model, const ConfigParser& cfg, Logger& logger,
                                                   Rand& seedRand, const EvaluatorNeeds& needs);

// The number of hardware threads, or 8, with a log line, when the machine does not tell.
int getDefaultNumThreads(Logger& logger);

// The key homeDataDir; empty when absent.
std::string getHomeDataDir(const ConfigParser& cfg);

// ---- Search parameters

constexpr int MAX_SEARCH_THREADS = 4096;

// The engines that people and their programs talk to. When the configuration does not say, both avoid ending a game by
// a pass that they have not searched, and the GTP engine also fills the neutral points before it passes.
enum class Engine { NONE, ANALYSIS, GTP };

// What the search keys' fallbacks depend on besides the keys read before them.
struct ParamsReader {
  SetupMode mode = MODE_GTP;
  Engine engine = Engine::NONE;
};

// One record for each of numBots bots; bot b prefers keys with the suffix b. Absent keys get defaults tuned for play,
// which differ in places from those of a plain SearchParams.
std::vector<SearchParams> loadParams(const ConfigParser& cfg, SetupMode mode);

// Throws StringError when the configuration describes several bots.
SearchParams loadSingleParams(const ConfigParser& cfg, SetupMode mode, Engine engine = Engine::NONE);

// The values that the configuration accepts for a numeric search key. Throws StringError for any other name.
KeyRange searchKeyRange(const std::string& key);

// The seed of a bot's search: the key searchRandSeed as written, or else a number drawn from `seedRand`, which is
// left alone when the key is given.
std::string loadSearchRandSeed(const ConfigParser& cfg, Rand& seedRand);

// ---- Rules and players

// From the key `rules` or from the individual rule keys, never from both.
Rules loadSingleRules(const ConfigParser& cfg);

// The sets of keys that exclude each other, as ConfigParser::overrideKeys takes them.
ConfigParser::MutexKeySets getRulesConfigKeys();

// "black", "b", "white" or "w" in any letter case. Throws StringError naming the field otherwise.
Player parsePlayer(const std::string& field, const std::string& value);

// The side from which win rates are reported; C_EMPTY means the side to move.
Player parseReportAnalysisWinratesAs(const ConfigParser& cfg, Player defaultPerspective);

}  // namespace Setup
