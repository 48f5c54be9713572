/*
 * Both builders take the caller's options by value, overwrite the fields that select the network,
 * and pass them to one helper that constructs the evaluator and spawns its server threads, so it
 * is returned already running.
 */
#include "support/test_evaluator.h"

#include "support/files.h"
#include "support/seeded_model.h"

namespace TestEvaluator {
namespace {

std::unique_ptr<NNEvaluator> started(const NNEvaluatorOptions& options) {
  auto evaluator = std::make_unique<NNEvaluator>(options);
  evaluator->spawnServerThreads();
  return evaluator;
}

}  // namespace

NNEvaluatorOptions defaultOptions() {
  return {.modelName = "test",
          .nnXLen = 19,
          .nnYLen = 19,
          .nnCacheSizePowerOfTwo = 14,
          .nnMutexPoolSizePowerOfTwo = 8,
          .randSeed = "test"};
}

std::unique_ptr<NNEvaluator> withoutNetwork(NNEvaluatorOptions options) {
  options.modelFileName = "/dev/null";
  options.debugSkipNeuralNet = true;
  return started(options);
}

std::unique_ptr<NNEvaluator> withModel(const ModelDesc& model, NNEvaluatorOptions options) {
  // Must stay in scope until started() returns, because the evaluator is built from a path inside
  // it.
  const TempDir dir;
  options.modelFileName = dir.path("model.bin");
  SeededModel::write(options.modelFileName, model);
  return started(options);
}

}  // namespace TestEvaluator
