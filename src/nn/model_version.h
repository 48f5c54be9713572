#pragma once

// What a model's version says about its inputs. The lookups throw StringError for a version outside the range.
namespace NNModelVersion {

constexpr int OLDEST_MODEL_VERSION = 3;
constexpr int LATEST_MODEL_VERSION = 10;

int inputsVersionOf(int modelVersion);
int numSpatialFeaturesOf(int modelVersion);
int numGlobalFeaturesOf(int modelVersion);

[[noreturn]] void throwUnsupported(int modelVersion);

}  // namespace NNModelVersion
