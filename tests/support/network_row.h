/*
 * Fills one row with random network inputs and sizes its output buffers from the model, then hands
 * both to a backend as an NNBatchRow. The same seed and model give the same inputs, so rows run in
 * different ways can be compared.
 */
#pragma once

#include <vector>

#include "core/rand.h"
#include "nn/backend/nn_backend.h"

// Random inputs for one row of a backend's batch, and room for its outputs.
struct NetworkRow {
  NetworkRow(const ModelDesc& model, int width, int height, Rand& rand)
      : xSize(width),
        ySize(height),
        spatialInput(static_cast<size_t>(xSize * ySize * model.numInputChannels)),
        globalInput(model.numInputGlobalChannels),
        policy(xSize * ySize + 1),
        value(ModelDesc::NUM_VALUE_CHANNELS),
        scoreValues(ModelDesc::numScoreValueChannelsOf(model.version)),
        ownership(static_cast<size_t>(xSize * ySize)) {
    for (size_t i = 0; i < spatialInput.size(); i++) {
      // The channels of a point lie side by side, so this picks the first channel of each point,
      // which is always 1. The others are 1 with probability 0.15.
      const bool marksTheBoard = i % model.numInputChannels == 0;
      spatialInput[i] = marksTheBoard || rand.nextBool(0.15) ? 1.0f : 0.0f;
    }
    for (float& feature : globalInput) feature = static_cast<float>(rand.nextDouble(-1.0, 1.0));
  }

  NNBatchRow view() { return {xSize, ySize, spatialInput, globalInput, policy, value, scoreValues, ownership}; }

  // Inputs and outputs must match exactly, and a NaN makes a row unequal even to itself.
  bool operator==(const NetworkRow&) const = default;

  // The sizes must stay declared before the vectors, whose initializers read them.
  int xSize;
  int ySize;
  std::vector<float> spatialInput;
  std::vector<float> globalInput;
  std::vector<float> policy;
  std::vector<float> value;
  std::vector<float> scoreValues;
  std::vector<float> ownership;
};

// Takes the caller's own rows, since the outputs belong in them.
inline std::vector<NNBatchRow> viewsOf(std::vector<NetworkRow>& rows) {
  std::vector<NNBatchRow> views;
  views.reserve(rows.size());
  for (NetworkRow& row : rows) views.push_back(row.view());
  return views;
}
