/*
 * Maps a model version to its inputs version through a table, and from there to the feature counts
 * that NNInputs gives.
 */
#include "nn/model_version.h"

#include <array>
#include <string>

#include "core/errors.h"
#include "nn/nn_inputs.h"

namespace NNModelVersion {

int inputsVersionOf(int modelVersion) {
  // Indexed from the oldest version: 5 is entry 2, which gives 4. Raising LATEST_MODEL_VERSION
  // without adding an entry would compile and yield 0.
  constexpr std::array<int, LATEST_MODEL_VERSION - OLDEST_MODEL_VERSION + 1> INPUTS_VERSIONS = {3, 3, 4, 5, 6, 7, 7, 7};
  if (modelVersion < OLDEST_MODEL_VERSION || modelVersion > LATEST_MODEL_VERSION) throwUnsupported(modelVersion);
  return INPUTS_VERSIONS[modelVersion - OLDEST_MODEL_VERSION];
}

int numSpatialFeaturesOf(int modelVersion) {
  return NNInputs::numSpatialFeatures(inputsVersionOf(modelVersion));
}

int numGlobalFeaturesOf(int modelVersion) {
  return NNInputs::numGlobalFeatures(inputsVersionOf(modelVersion));
}

void throwUnsupported(int modelVersion) {
  throw StringError("NNModelVersion: Model version not currently implemented or supported: " +
                    std::to_string(modelVersion));
}

}  // namespace NNModelVersion
