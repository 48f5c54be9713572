#pragma once

#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/rand.h"
#include "nn/backend/nn_backend.h"
#include "nn/nn_inputs.h"
#include "nn/nn_output.h"

// The network's value and score outputs for the player to move, in the order in which it gives them. Those that a
// model version lacks stay 0.
struct RawValues {
  enum Outcome { WIN, LOSS, NO_RESULT };
  enum ScoreValue { SCORE_MEAN, SCORE_SPREAD, LEAD, TIME_LEFT, WINLOSS_ERROR, SCORE_ERROR };

  std::array<float, ModelDesc::NUM_VALUE_CHANNELS> logits{};
  std::array<float, ModelDesc::MAX_SCORE_VALUE_CHANNELS> scoreValues{};
};

// One position for a server to answer.
struct NNRequest {
  const NNInputs::Features& features;  // not read without a network
  // Its policy, and its ownership if it has one, receive the raw outputs in the board's own orientation.
  NNOutput& output;
  int symmetry;  // the server fills it in if it is left open
  RawValues values{};
};

// What becomes of requests that leave the symmetry open.
struct SymmetryChoice {
  bool doRandomize = false;
  int defaultSymmetry = 0;
};

// All that running one batch at a time takes: a generator and scratch memory. Any one thread at a time may use it.
class NNServer {
 public:
  // Answers with random outputs.
  explicit NNServer(const std::string& seed);
  // Runs the network of `context`, which must outlive the server.
  NNServer(const std::string& seed, const ComputeContext& context, const ComputeHandleOptions& options,
           int inputsVersion);

  bool hasNetwork() const { return handle_ != nullptr; }
  void answer(std::span<NNRequest* const> batch, SymmetryChoice choice);

 private:
  // The network's view of one request: the board's rectangle under the symmetry.
  struct Image {
    std::vector<float> spatialInput;
    std::vector<float> policy;
    std::vector<float> ownership;
  };

  void drawRandomOutputs(NNRequest& request);
  void runNetwork(std::span<NNRequest* const> batch);
  NNBatchRow prepareRow(NNRequest& request, Image& image) const;

  Rand rand_;
  std::unique_ptr<ComputeHandle> handle_;
  int numSpatialFeatures_ = 0;
  int numGlobalFeatures_ = 0;
  std::vector<Image> images_;
  std::vector<NNBatchRow> rows_;
};
