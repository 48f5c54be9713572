#pragma once

#include <memory>

#include "nn/model_desc.h"
#include "nn/nn_evaluator.h"

// Small running evaluators for tests. With one server thread and one requester their answers are reproducible.
namespace TestEvaluator {

// A 19x19 grid, one server thread, a small cache and symmetry 0.
NNEvaluatorOptions defaultOptions();

// Answers with random outputs.
std::unique_ptr<NNEvaluator> withoutNetwork(NNEvaluatorOptions options = defaultOptions());

// Runs `model`, for instance SeededModel::make(), by way of a temporary file.
std::unique_ptr<NNEvaluator> withModel(const ModelDesc& model, NNEvaluatorOptions options = defaultOptions());

}  // namespace TestEvaluator
