/*
 * Builds the loggers and neural net evaluators for self-checks. The model and settings become one
 * set of options, from which an evaluator is created, started and handed to the caller. Checks can
 * then reset its cache and statistics, or evaluate a position without the cache.
 */
#include "diagnostics/common/evaluators.h"

#include <chrono>
#include <thread>

namespace {

constexpr std::chrono::milliseconds PAUSE_AFTER_EVALUATOR_START{100};

EnabledSetting toSetting(bool enabled) {
  return enabled ? EnabledSetting::True : EnabledSetting::False;
}

}  // namespace

TestLogger::TestLogger(Sink sink) {
  setLogToStdout(sink == Sink::STDOUT);
  setLogToStderr(sink == Sink::STDERR);
  setLogTime(false);
}

NNEvaluatorOptions testEvaluatorOptions(const TestModel& model, Logger& logger, const TestEvaluatorSettings& settings) {
  // The marker for a random symmetry is -1, which is no real symmetry, so the options get 0 in its
  // place and randomizing is switched on.
  const bool doRandomize = settings.defaultSymmetry == TestEvaluatorSettings::RANDOM_SYMMETRY;
  return {
      .modelName = model.file,
      .modelFileName = model.file,
      .logger = &logger,
      .maxBatchSize = 16,
      .maxConcurrentEvals = 1024,
      .nnXLen = settings.nnXLen,
      .nnYLen = settings.nnYLen,
      .requireExactNNLen = settings.requireExactNNLen,
      .inputsUseNHWC = model.inputsUseNHWC,
      .nnCacheSizePowerOfTwo = 16,
      .nnMutexPoolSizePowerOfTwo = 12,
      .debugSkipNeuralNet = settings.debugSkipNeuralNet,
      .useFP16Mode = toSetting(model.useFP16),
      .useNHWCMode = toSetting(model.useNHWC),
      .gpuIdxByServerThread = {0},
      .randSeed = "runSearchTestsRandSeed" + settings.seedSuffix,
      .doRandomize = doRandomize,
      .defaultSymmetry = doRandomize ? 0 : settings.defaultSymmetry,
  };
}

std::unique_ptr<NNEvaluator> makeTestNNEvaluator(const TestModel& model, Logger& logger,
                                                 const TestEvaluatorSettings& settings) {
  auto nnEval = std::make_unique<NNEvaluator>(testEvaluatorOptions(model, logger, settings));
  // The server threads must run before the evaluator is used; the pause then gives them 100 ms to
  // start.
  nnEval->spawnServerThreads();
  std::this_thread::sleep_for(PAUSE_AFTER_EVALUATOR_START);
  return nnEval;
}

void clearCacheAndStats(NNEvaluator& nnEval) {
  nnEval.clearCache();
  nnEval.clearStats();
}

// The returned reference points into the buffer's result, so it holds only while the buffer keeps
// that result. Reusing the buffer for another position may invalidate it.
const NNOutput& evaluateAfresh(NNEvaluator& nnEval, const GamePosition& position, const EvalInputParams& params,
                               NNResultBuf& buf) {
  nnEval.evaluate(position.board, position.hist, position.pla, params, buf, /*skipCache=*/true,
                  /*includeOwnerMap=*/true);
  return *buf.result;
}
