#pragma once

#include <memory>
#include <string>

#include "play/game_position.h"

class ConfigParser;
class Logger;
class NNEvaluator;

// The bytes of models/tiny.bin.gz, which the build puts into the program.
std::string builtInTinyModel();

// The configuration that runtinynntests loads the model with.
ConfigParser makeTinyModelConfig();

// Compares an evaluator's outputs for TinyModelCase with the expected ones. At a value out of tolerance it prints the
// whole output and throws StringError.
class TinyModelChecker {
 public:
  // Fixes the evaluator's symmetry.
  explicit TinyModelChecker(NNEvaluator& evaluator);

  // One evaluation, which bypasses the cache. Safe for concurrent use.
  void checkTinyModelOutputs() const;
  // Many, from several threads at once. A worker prints its failure, and the first is rethrown once all have ended.
  void checkFromWorkers() const;

 private:
  NNEvaluator& evaluator_;
  const GamePosition position_;
};

// Loads the model as a user's would be loaded, from a file, and checks it. The file is in `tmpDir` until this returns
// or throws. The evaluator is returned running.
std::unique_ptr<NNEvaluator> runTinyModelTest(const std::string& tmpDir, Logger& logger, const ConfigParser& cfg,
                                              const std::string& modelBytes = builtInTinyModel());
