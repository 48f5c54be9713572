/*
 * Fills the raw outputs of a batch of requests, either with seeded noise or by running a network.
 * With a network, each board is written into an image under its request's symmetry, the whole
 * batch is evaluated in one call, and policy and ownership are then mapped back to the board's own
 * orientation. Value and score outputs need no mapping, since the rows refer straight to the
 * requests. Images and rows are reused from one batch to the next.
 */
#include "nn/nn_server.h"

#include <cstdint>
#include <cstring>

#include "nn/symmetry.h"

namespace {

using SymmetryHelpers::PointMapping;

// A mirror of the grid moves the board to another corner as well as mirroring it, but the network sees only the board,
// wherever it lies.
PointMapping mappingOf(const NNRequest& request) {
  const BoardOnGrid& shape = request.output.policyProbs.shape();
  // This is worked out once to write the image and again to read the outputs, so the symmetry must
  // be settled before and stay unchanged in between.
  return {shape.xSize, shape.ySize, SymmetryHelpers::effectiveOnGrid(request.symmetry, shape.nnXLen, shape.nnYLen)};
}

constexpr int BYTE_LEN = 8;
// Entry b holds the bits of b, lowest first: 5 gives 1, 0, 1, 0, 0, 0, 0, 0.
constexpr auto FLOATS_OF_BYTE = [] {
  std::array<std::array<float, BYTE_LEN>, 1 << BYTE_LEN> table{};
  for (size_t byte = 0; byte < table.size(); byte++) {
    for (int bit = 0; bit < BYTE_LEN; bit++) table[byte][bit] = static_cast<float>((byte >> bit) & 1);
  }
  return table;
}();

// Writes one float for each of the low numChannels bits, at least eight. The last group of eight overlaps the one
// before it, so that every write is a whole vector and none reaches the next point.
void unpackChannels(uint32_t bits, int numChannels, float* channels) {
  const auto unpackByteAt = [&](int first) {
    std::memcpy(channels + first, FLOATS_OF_BYTE[(bits >> first) & 0xFF].data(), BYTE_LEN * sizeof(float));
  };
  // With 22 channels the loop writes at 0 and 8 and the last call at 14, so channels 14 and 15 are
  // written twice, with the same bits. With eight channels the loop does not run.
  for (int first = 0; first < numChannels - BYTE_LEN; first += BYTE_LEN) unpackByteAt(first);
  unpackByteAt(numChannels - BYTE_LEN);
}

// Never shrinks, so that boards of several sizes can take turns without clearing memory.
std::span<float> firstOf(std::vector<float>& scratch, size_t size) {
  // The span has the size asked for even if the vector is longer, and may still hold numbers of an
  // earlier batch.
  if (scratch.size() < size) scratch.resize(size);
  return {scratch.data(), size};
}

}  // namespace

// The handle stays null, which is what makes answer() draw random outputs.
NNServer::NNServer(const std::string& seed) : rand_(seed) {}

NNServer::NNServer(const std::string& seed, const ComputeContext& context, const ComputeHandleOptions& options,
                   int inputsVersion)
    : rand_(seed),
      handle_(std::make_unique<ComputeHandle>(context, options)),
      numSpatialFeatures_(NNInputs::numSpatialFeatures(inputsVersion)),
      numGlobalFeatures_(NNInputs::numGlobalFeatures(inputsVersion)) {}

void NNServer::answer(std::span<NNRequest* const> batch, SymmetryChoice choice) {
  if (!hasNetwork()) {
    for (NNRequest* request : batch) drawRandomOutputs(*request);
    return;
  }
  // A symmetry that the requester fixed is kept and takes no draw. The choice is stored in the
  // request because runNetwork() needs the same one to undo it.
  for (NNRequest* request : batch) {
    if (request->symmetry != EvalInputParams::ANY_SYMMETRY) continue;
    request->symmetry =
        choice.doRandomize ? static_cast<int>(rand_.nextUInt(SymmetryHelpers::NUM_SYMMETRIES)) : choice.defaultSymmetry;
  }
  runNetwork(batch);
}

// Seeded games and self-checks depend on the order of these draws.
void NNServer::drawRandomOutputs(NNRequest& request) {
  const auto drawSmall = [this] { return static_cast<float>(0.2 * rand_.nextGaussian()); };
  NNOutput& output = request.output;
  for (float& logit : output.policyProbs.values()) logit = static_cast<float>(rand_.nextGaussian());
  if (output.whiteOwnerMap) {
    for (float& owner : output.whiteOwnerMap->values()) owner = drawSmall();
  }
  auto& [logits, scoreValues] = request.values;
  logits[RawValues::WIN] = drawSmall();
  logits[RawValues::LOSS] = drawSmall();
  scoreValues[RawValues::SCORE_MEAN] = drawSmall();
  scoreValues[RawValues::SCORE_SPREAD] = drawSmall();
  // Drawn after the scores although it is a logit: beside the other two it would change what a
  // seed yields.
  logits[RawValues::NO_RESULT] = drawSmall();
  scoreValues[RawValues::LEAD] = scoreValues[RawValues::SCORE_MEAN];
  scoreValues[RawValues::TIME_LEFT] = 0.5f * static_cast<float>(output.policyProbs.shape().area());
}

void NNServer::runNetwork(std::span<NNRequest* const> batch) {
  if (images_.size() < batch.size()) images_.resize(batch.size());
  rows_.clear();
  for (size_t i = 0; i < batch.size(); i++) rows_.push_back(prepareRow(*batch[i], images_[i]));

  handle_->getOutput(rows_);

  for (size_t i = 0; i < batch.size(); i++) {
    const PointMapping mapping = mappingOf(*batch[i]);
    NNOutput& output = batch[i]->output;
    mapping.copyBack(rows_[i].policy.data(), output.policyProbs.values().data());
    // The pass lies on no point, so no symmetry moves it; it is the last entry on both sides.
    output.policyProbs.values().back() = rows_[i].policy.back();
    if (output.whiteOwnerMap) mapping.copyBack(rows_[i].ownership.data(), output.whiteOwnerMap->values().data());
  }
}

// The row refers to the image and the request, so both must stay in place until the outputs are
// copied back.
NNBatchRow NNServer::prepareRow(NNRequest& request, Image& image) const {
  const BoardOnGrid shape = request.output.policyProbs.shape();
  const size_t area = shape.area();
  const int numChannels = numSpatialFeatures_;
  const PointMapping mapping = mappingOf(request);
  const std::span<float> spatialInput = firstOf(image.spatialInput, area * numChannels);
  const uint32_t* point = request.features.points.data();
  for (int y = 0; y < shape.ySize; y++) {
    for (int x = 0; x < shape.xSize; x++) {
      // Points are read in the board's own order but land where the symmetry puts them, with the
      // channels of a point side by side: with 22 channels, image point 3 starts at float 66.
      unpackChannels(*point++, numChannels, &spatialInput[mapping.imageIndex(x, y) * numChannels]);
    }
  }
  return {.xSize = mapping.imageXSize(),
          .ySize = mapping.imageYSize(),
          .spatialInput = spatialInput,
          .globalInput = std::span(request.features.globals).first(numGlobalFeatures_),
          .policy = firstOf(image.policy, area + 1),
          .value = request.values.logits,
          .scoreValues = request.values.scoreValues,
          .ownership = firstOf(image.ownership, request.output.whiteOwnerMap ? area : 0)};
}
