// Checks a query of the analysis engine and sets up the position of every turn that it asks for.
#include <nlohmann/json.hpp>

#include <memory>

#include "commands/analysis/analysis_query.h"
#include "commands/analysis/query_field.h"
#include "fuzz_support.h"
#include "nn/nn_evaluator.h"

namespace {

struct Engine {
  ConfigParser cfg{ConfigParser::KeyValues{{"numSearchThreads", "1"}}};
  QueryDefaults defaults{.params = loadAnalysisParams(cfg, C_EMPTY), .analysisPVLen = 15};
  // A query only asks it for its board size and its rules, so it needs no thread.
  NNEvaluator nnEval{{.modelName = "fuzz",
                      .modelFileName = "/dev/null",
                      .nnCacheSizePowerOfTwo = -1,
                      .nnMutexPoolSizePowerOfTwo = 4,
                      .debugSkipNeuralNet = true}};
};

std::unique_ptr<Engine> engine;

void analyze(const nlohmann::json& request) {
  const QueryContext context{engine->defaults, engine->cfg, engine->nnEval,
                             [](const std::string&, const std::string&) {}};
  const AnalysisQuery query = parseAnalysisQuery(request, context);
  for (const auto& [turnNumber, priority] : query.priorityByTurn) query.positionAt(turnNumber);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Board::initHash();
  engine = std::make_unique<Engine>();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const nlohmann::json request = nlohmann::json::parse(data, data + size, nullptr, false);
  if (!request.is_object() || !request.contains("id") || !request["id"].is_string()) return 0;
  try {
    analyze(request);
  } catch (const FieldError&) {
  }
  return 0;
}
