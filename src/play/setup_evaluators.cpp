/*
 * Builds the options of each neural-network evaluator from the configuration and starts its server
 * threads. readOptions fixes the order for a model: input options, thread count, devices and
 * backend modes, forced symmetry, then cache sizes. The order matters, as the devices need the
 * thread count and a forced symmetry overrides the earlier choice to randomize. Some keys sit in
 * tables that readSettings works through; the rest are looked up by name, where the first key
 * present wins. Several keys that have no effect here are still marked as used.
 */
#include <algorithm>
#include <array>
#include <initializer_list>
#include <thread>

#include "core/config_parser.h"
#include "core/logger.h"
#include "core/rand.h"
#include "nn/nn_evaluator.h"
#include "play/setup_keys.h"

namespace Setup {
namespace {

constexpr int MAX_BATCH_SIZE = 4;
// Sides from EvaluatorNeeds are raised to this, whereas a configured side below it is out of
// range.
constexpr int MIN_NN_LEN = 7;
constexpr KeyRange NN_LEN = {.min = MIN_NN_LEN, .max = Board::MAX_LEN};
constexpr KeyRange SERVER_THREADS = {.min = 1, .max = 1024};
// Lies outside DEVICES, so no key can ask for it.
constexpr int DEFAULT_DEVICE = -1;
constexpr KeyRange DEVICES = {.min = 0, .max = 1023};
constexpr KeyRange SYMMETRIES = {.min = 0, .max = 7};
constexpr int ASSUMED_NUM_CORES = 8;

// Accepted so that one configuration can serve several builds.
constexpr const char* OTHER_BACKEND_PREFIXES[] = {"cuda", "opencl", "dummybackend"};
constexpr const char* DEVICE_KEYS[] = {"eigenDeviceToUse", "eigenGpuToUse", "deviceToUse", "gpuToUse"};

using O = NNEvaluatorOptions;

// No value means that the key must be given. In the modes of the last case, 32 expected
// evaluations on 8 hardware threads give 8 server threads, while MODE_GTP would get all 32.
std::optional<double> defaultNumServerThreads(const O& /*options*/, const EvaluatorReader& reader) {
  const EvaluatorNeeds& needs = *reader.needs;
  switch (needs.mode) {
    case MODE_GTP:
    case MODE_BENCHMARK:
      return needs.expectedConcurrentEvals;
    case MODE_SELFPLAY:
      return std::nullopt;
    default:
      return std::min(getDefaultNumThreads(*reader.logger), needs.expectedConcurrentEvals);
  }
}

// These are exponents: 20, used for MODE_GTP and MODE_BENCHMARK, stands for 1,048,576.
std::optional<double> defaultCacheSizePowerOfTwo(const O& /*options*/, const EvaluatorReader& reader) {
  switch (reader.needs->mode) {
    case MODE_MATCH:
      return 21;
    case MODE_ANALYSIS:
      return 23;
    case MODE_SELFPLAY:
      return std::nullopt;
    case MODE_TINY_NN:
      return 19;
    default:
      return 20;
  }
}

// Exponents too, three to six below the cache default of the same mode. In MODE_MATCH they are 17
// and 21, a ratio of 16 between the two sizes.
std::optional<double> defaultMutexPoolSizePowerOfTwo(const O& /*options*/, const EvaluatorReader& reader) {
  switch (reader.needs->mode) {
    case MODE_MATCH:
    case MODE_ANALYSIS:
      return 17;
    case MODE_SELFPLAY:
      return std::nullopt;
    default:
      return 16;
  }
}

// Each table in reading order. The keys of the other steps come between them.
constexpr EvaluatorKey SKIP_NETWORK_KEYS[] = {
    {.name = "debugSkipNeuralNet", .field = &O::debugSkipNeuralNet, .fallback = Unchanged{}},
};

// The fallback repeats the value that readInputOptions sets for MODE_TINY_NN, where this table is
// not read.
constexpr EvaluatorKey SYMMETRY_DRAW_KEYS[] = {
    {.name = "nnRandomize", .field = &O::doRandomize, .fallback = ON},
};

constexpr EvaluatorKey SERVER_THREAD_KEYS[] = {
    {.name = "numEigenThreadsPerModel",
     .field = &O::numThreads,
     .range = SERVER_THREADS,
     .fallback = Derived<O, EvaluatorReader>{defaultNumServerThreads}},
};

// Given, it also stops the drawing of symmetries.
constexpr EvaluatorKey FORCED_SYMMETRY_KEYS[] = {
    {.name = "nnForcedSymmetry", .field = &O::defaultSymmetry, .range = SYMMETRIES, .fallback = Unchanged{}},
};

constexpr EvaluatorKey CACHE_KEYS[] = {
    {.name = "nnCacheSizePowerOfTwo",
     .field = &O::nnCacheSizePowerOfTwo,
     .range = {-1, 48},
     .fallback = Derived<O, EvaluatorReader>{defaultCacheSizePowerOfTwo}},
    {.name = "nnMutexPoolSizePowerOfTwo",
     .field = &O::nnMutexPoolSizePowerOfTwo,
     .range = {-1, 24},
     .fallback = Derived<O, EvaluatorReader>{defaultMutexPoolSizePowerOfTwo}},
};

// The first of the keys that is present, or else the last.
std::string firstPresent(const ConfigParser& cfg, std::initializer_list<std::string> keys) {
  // The search stops one short of the end, so when nothing is found the iterator rests on the last
  // key and can be dereferenced. The list must therefore hold at least one key.
  return *std::find_if(keys.begin(), keys.end() - 1, [&](const std::string& key) { return cfg.contains(key); });
}

int readDevice(const ConfigParser& cfg, const std::string& modelIdx, int threadIdx) {
  const std::string model = "Model" + modelIdx;
  const std::string thread = "Thread" + std::to_string(threadIdx);
  // The suffix is the outer loop, so a more specific suffix wins over an earlier name:
  // gpuToUseModel0 beats a plain eigenDeviceToUse. For model 0 and thread 2 the suffixes are
  // Model0Thread2, Model0, Thread2 and none.
  for (const std::string& suffix : {model + thread, model, thread, std::string()}) {
    for (const char* key : DEVICE_KEYS) {
      if (cfg.contains(key + suffix)) return readKey<int>(cfg, key + suffix, DEVICES);
    }
  }
  return DEFAULT_DEVICE;
}

void readInputSize(const ConfigParser& cfg, const std::string& idx, NNEvaluatorOptions& options) {
  const auto readSide = [&](const std::string& sideKey, int fallback) {
    const std::string bothKey = "maxBoardSizeForNNBuffer";
    // The side's own key wins even without a model number: for model 1, maxBoardXSizeForNNBuffer
    // comes before maxBoardSizeForNNBuffer1.
    return readKeyOr(cfg, firstPresent(cfg, {sideKey + idx, sideKey, bothKey + idx, bothKey}), NN_LEN, fallback);
  };
  // The fallbacks are the sizes already in the options, so those must be set before this call.
  options.nnXLen = readSide("maxBoardXSizeForNNBuffer", options.nnXLen);
  options.nnYLen = readSide("maxBoardYSizeForNNBuffer", options.nnYLen);
  options.requireExactNNLen =
      cfg.getBoolOr(firstPresent(cfg, {"requireMaxBoardSize" + idx, "requireMaxBoardSize"}), false);
}

// What the network is given: its grid, the layout of its inputs, and the seed of the symmetries drawn for them.
void readInputOptions(const ConfigParser& cfg, const std::string& idx, const EvaluatorNeeds& needs, Rand& seedRand,
                      NNEvaluatorOptions& options) {
  const bool isConfigurable = needs.mode != MODE_TINY_NN;
  // Must come before SKIP_NETWORK_KEYS is read, because that table leaves the value as it is when
  // its key is absent.
  options.debugSkipNeuralNet = options.modelFileName == "/dev/null";
  options.nnXLen = std::max(needs.defaultNNXLen, MIN_NN_LEN);
  options.nnYLen = std::max(needs.defaultNNYLen, MIN_NN_LEN);
  if (isConfigurable) {
    readSettings(cfg, SKIP_NETWORK_KEYS, options);
    readInputSize(cfg, idx, options);
  }
  options.inputsUseNHWC = cfg.getBoolOr(
      firstPresent(cfg, {"eigenInputsUseNHWC" + idx, "inputsUseNHWC" + idx, "eigenInputsUseNHWC", "inputsUseNHWC"}),
      true);
  options.doRandomize = true;
  if (isConfigurable) readSettings(cfg, SYMMETRY_DRAW_KEYS, options);

  // A number is drawn from seedRand only when no key is used, so a given seed leaves its sequence
  // untouched. An nnRandSeed without a number serves each model that has no key of its own.
  const std::string seedKey = firstPresent(cfg, {"nnRandSeed" + idx, "nnRandSeed"});
  options.randSeed =
      isConfigurable && cfg.contains(seedKey) ? cfg.getString(seedKey) : std::to_string(seedRand.nextUInt64());
}

void readBackendOptions(const ConfigParser& cfg, const std::string& idx, NNEvaluatorOptions& options) {
  options.gpuIdxByServerThread.clear();
  // Needs the final numThreads, as each server thread gets one entry.
  for (int thread = 0; thread < options.numThreads; thread++) {
    options.gpuIdxByServerThread.push_back(readDevice(cfg, idx, thread));
  }

  // The CPU backend has no use for these, but they must not be reported as unused, and the flag must be a flag.
  getHomeDataDir(cfg);
  cfg.getBoolOr("openclReTunePerBoardSize", false);

  // The dash keeps the model's number apart from the 16.
  options.useFP16Mode = cfg.getEnabledOr(
      firstPresent(cfg, {"eigenUseFP16-" + idx, "useFP16-" + idx, "eigenUseFP16", "useFP16"}), EnabledSetting::Auto);
  options.useNHWCMode = cfg.getEnabledOr(
      firstPresent(cfg, {"eigenUseNHWC" + idx, "useNHWC" + idx, "eigenUseNHWC", "useNHWC"}), EnabledSetting::Auto);
}

NNEvaluatorOptions readOptions(const ModelSource& model, const std::string& idx, const ConfigParser& cfg,
                               Logger& logger, Rand& seedRand, const EvaluatorNeeds& needs) {
  NNEvaluatorOptions options{
      .modelName = model.name,
      .modelFileName = model.file,
      .expectedSha256 = model.expectedSha256,
      .logger = &logger,
      .maxBatchSize = MAX_BATCH_SIZE,
      .maxConcurrentEvals = needs.maxConcurrentEvals.value_or(2 * needs.expectedConcurrentEvals + 16),
  };
  readInputOptions(cfg, idx, needs, seedRand, options);
  logger.write("nnRandSeed" + idx + " = " + options.randSeed);

  const SettingsRead<EvaluatorReader> reader = {.context = {.needs = &needs, .logger = &logger}};
  // These keys are not read; the thread count comes from numEigenThreadsPerModel.
  cfg.markAllKeysUsedWithPrefix("numNNServerThreadsPerModel");
  readSettings(cfg, SERVER_THREAD_KEYS, options, reader);
  readBackendOptions(cfg, idx, options);
  if (needs.mode != MODE_TINY_NN) {
    readSettings(cfg, FORCED_SYMMETRY_KEYS, options, reader);
    // Runs after nnRandomize was read and so wins over it, even when that key is true.
    if (cfg.contains("nnForcedSymmetry")) options.doRandomize = false;
  }
  logger.write("After dedups: nnModelFile" + idx + " = " + model.file + " useFP16 " + options.useFP16Mode.toString() +
               " useNHWC " + options.useNHWCMode.toString());

  readSettings(cfg, CACHE_KEYS, options, reader);
  // The batch size stays at MAX_BATCH_SIZE, whatever these keys say.
  cfg.markAllKeysUsedWithPrefix("nnMaxBatchSize");
  return options;
}

}  // namespace

void initializeSession(const ConfigParser& /*cfg*/) {}

// Views of static arrays, valid for the whole run. Keys that are looked up by name, such as those
// for devices, seeds and input sizes, are in none of them.
std::array<std::span<const EvaluatorKey>, 5> evaluatorKeyTables() {
  return {SKIP_NETWORK_KEYS, SYMMETRY_DRAW_KEYS, SERVER_THREAD_KEYS, FORCED_SYMMETRY_KEYS, CACHE_KEYS};
}

std::vector<std::unique_ptr<NNEvaluator>> initializeNNEvaluators(std::span<const ModelSource> models,
                                                                 const ConfigParser& cfg, Logger& logger,
                                                                 Rand& seedRand, const EvaluatorNeeds& needs) {
  for (const char* prefix : OTHER_BACKEND_PREFIXES) cfg.markAllKeysUsedWithPrefix(prefix);

  std::vector<std::unique_ptr<NNEvaluator>> evaluators;
  for (const ModelSource& model : models) {
    // The count so far is the model's position, so the first model, even a lone one, has the
    // suffix 0.
    const std::string idx = std::to_string(evaluators.size());
    evaluators.push_back(std::make_unique<NNEvaluator>(readOptions(model, idx, cfg, logger, seedRand, needs)));
    evaluators.back()->spawnServerThreads();
  }
  return evaluators;
}

std::unique_ptr<NNEvaluator> initializeNNEvaluator(const ModelSource& model, const ConfigParser& cfg, Logger& logger,
                                                   Rand& seedRand, const EvaluatorNeeds& needs) {
  return std::move(initializeNNEvaluators({&model, 1}, cfg, logger, seedRand, needs).front());
}

int getDefaultNumThreads(Logger& logger) {
  // The standard lets hardware_concurrency return 0 when the number is unknown.
  const int numCores = static_cast<int>(std::thread::hardware_concurrency());
  if (numCores > 0) return numCores;
  logger.write("Could not determine number of cores on this machine, choosing default parameters as if it were " +
               std::to_string(ASSUMED_NUM_CORES));
  return ASSUMED_NUM_CORES;
}

std::string getHomeDataDir(const ConfigParser& cfg) {
  return cfg.getStringOr("homeDataDir", "");
}

}  // namespace Setup
