#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/enabled_setting.h"
#include "nn/model_desc.h"

// Runs a network on the CPU. The backend sees only rectangles of input features: grids, symmetries and the meaning of
// the outputs are the evaluator's business.

class Logger;
struct ComputeBuffers;
struct Kernels;
class Model;

// The vectors the arithmetic runs on. Every width gives the same results, bit for bit.
enum class VectorWidth { BITS_256, BITS_512 };

struct LoadedModel {
  ModelDesc desc;
};

namespace NNBackend {

// Fails as ModelDesc::loadModelFile does.
std::unique_ptr<LoadedModel> loadModelFile(const std::string& fileName, const std::string& expectedSha256);

// The widths this processor can run, narrowest first; never empty.
std::vector<VectorWidth> supportedVectorWidths();
VectorWidth widestVectorWidth();

// Throws StringError for a width that is not supported.
const Kernels& kernelsFor(VectorWidth width);

}  // namespace NNBackend

// One position of a batch: where its inputs are and where its raw outputs go. Points are in reading order, point
// (x, y) at y * xSize + x. The outputs are for the player to move, before any softmax or scaling.
struct NNBatchRow {
  int xSize = 0;
  int ySize = 0;
  std::span<const float> spatialInput{};  // [y][x][numInputChannels]; every point counts as on the board
  std::span<const float> globalInput{};   // numInputGlobalChannels
  std::span<float> policy{};              // xSize * ySize logits, then the logit of passing
  std::span<float> value{};               // logits of win, loss and no result
  std::span<float> scoreValues{};         // receives ModelDesc::numScoreValueChannelsOf(version); may be longer
  std::span<float> ownership{};           // xSize * ySize, or empty when it is not wanted
};

struct ComputeOptions {
  EnabledSetting useFP16Mode = EnabledSetting::Auto;
  EnabledSetting useNHWCMode = EnabledSetting::Auto;
  VectorWidth vectorWidth = NNBackend::widestVectorWidth();
  const Kernels* kernels = nullptr;  // if set, these in place of the width's (the tests bring kernels of their own)
  Logger* logger = nullptr;          // told once which vectors the kernels use
};

// A network with its weights laid out for computing, good for boards of any size. It keeps nothing of the loaded
// model, and lays out the weights of each tile size when a board first needs them. Immutable to its users, so the
// handles of many threads can share it.
class ComputeContext {
 public:
  // Throws StringError for half precision, for a layout other than NHWC, for a vector width that the processor lacks
  // (unless kernels are given) and for a model with dilated blocks or convolutions. Logs the vector width once the
  // network is built.
  explicit ComputeContext(const LoadedModel& loadedModel, const ComputeOptions& options = {});
  ~ComputeContext();

  const Model& model() const { return *model_; }

 private:
  std::unique_ptr<const Model> model_;
};

struct ComputeHandleOptions {
  Logger* logger = nullptr;  // told the model's version and name
  int serverThreadIdx = 0;   // for the log
  bool inputsUseNHWC = true;
};

// One thread's scratch memory for running a context, which must outlive it. The memory grows to the largest batch
// seen so far; after that, nothing is allocated.
class ComputeHandle {
 public:
  // Throws StringError, after logging, unless the inputs use NHWC.
  explicit ComputeHandle(const ComputeContext& context, const ComputeHandleOptions& options = {});
  ~ComputeHandle();

  // Fills the outputs of every row. The rows may differ in size, and no row's outputs depend on the other rows.
  void getOutput(std::span<const NNBatchRow> rows);

 private:
  const Model& model_;
  std::unique_ptr<ComputeBuffers> buffers_;
};
