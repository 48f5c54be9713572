// The loggers and evaluators that self-checks run on.
#pragma once

#include <memory>
#include <string>

#include "core/logger.h"
#include "diagnostics/common/test_model.h"
#include "nn/nn_evaluator.h"
#include "play/game_position.h"

// Writes without time stamps.
class TestLogger : public Logger {
 public:
  enum class Sink { STDOUT, STDERR };

  explicit TestLogger(Sink sink = Sink::STDOUT);
};

struct TestEvaluatorSettings {
  static constexpr int RANDOM_SYMMETRY = -1;

  std::string seedSuffix{};
  int nnXLen = Board::MAX_LEN;
  int nnYLen = Board::MAX_LEN;
  int defaultSymmetry = 0;
  bool debugSkipNeuralNet = false;
  bool requireExactNNLen = false;
};

// With one server thread. The logger must outlive the evaluator.
NNEvaluatorOptions testEvaluatorOptions(const TestModel& model, Logger& logger, const TestEvaluatorSettings& settings);
// An evaluator of those options, running.
std::unique_ptr<NNEvaluator> makeTestNNEvaluator(const TestModel& model, Logger& logger,
                                                 const TestEvaluatorSettings& settings);

void clearCacheAndStats(NNEvaluator& nnEval);

// Bypasses the cache and asks for ownership.
const NNOutput& evaluateAfresh(NNEvaluator& nnEval, const GamePosition& position, const EvalInputParams& params,
                               NNResultBuf& buf);
