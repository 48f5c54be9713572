#pragma once

// What a model's version says about its inputs and outputs. The lookups throw StringError for a version outside the
// range.
namespace NNModelVersion {

constexpr int OLDEST_MODEL_VERSION = 3;
constexpr int LATEST_MODEL_VERSION = 10;

int inputsVersionOf(int modelVersion);
int numSpatialFeaturesOf(int modelVersion);
int numGlobalFeaturesOf(int modelVersion);

// Whether the model estimates its own errors and the time left in the game.
constexpr bool hasShorttermErrorOutputs(int modelVersion) {
  return modelVersion >= 9;
}

[[noreturn]] void throwUnsupported(int modelVersion);

}  // namespace NNModelVersion
