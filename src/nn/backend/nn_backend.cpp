/*
 * Joins the backend's public interface to the model: it loads descriptions, chooses kernels that
 * the processor can run, builds the model and passes batches through it. A context owns the
 * immutable model. Each handle refers to that model and owns the buffers its passes write to, so
 * the context must outlive its handles.
 */
#include "nn/backend/nn_backend.h"

#include <algorithm>

#include "core/errors.h"
#include "core/logger.h"
#include "nn/backend/model.h"

std::unique_ptr<LoadedModel> NNBackend::loadModelFile(const std::string& fileName, const std::string& expectedSha256) {
  return std::make_unique<LoadedModel>(LoadedModel{ModelDesc::loadModelFile(fileName, expectedSha256)});
}

std::vector<VectorWidth> NNBackend::supportedVectorWidths() {
  // Ordered from narrow to wide, because `widestVectorWidth` takes the last entry.
  std::vector<VectorWidth> widths{VectorWidth::BITS_256};
  if (__builtin_cpu_supports("avx512f")) widths.push_back(VectorWidth::BITS_512);
  return widths;
}

VectorWidth NNBackend::widestVectorWidth() {
  return supportedVectorWidths().back();
}

const Kernels& NNBackend::kernelsFor(VectorWidth width) {
  // Relies on the enumerators being declared in ascending order of width. Throwing here prevents
  // an illegal instruction later.
  if (width > widestVectorWidth()) throw StringError("Eigen backend: this processor has no 512-bit vectors");
  return width == VectorWidth::BITS_512 ? KERNELS_512 : KERNELS_256;
}

ComputeContext::ComputeContext(const LoadedModel& loadedModel, const ComputeOptions& options) {
  if (options.useFP16Mode == EnabledSetting::True) throw StringError("Eigen backend: useFP16 = true not supported");
  if (options.useNHWCMode == EnabledSetting::False) throw StringError("Eigen backend: useNHWC = false not supported");
  // Kernels given directly take precedence, and `vectorWidth` is then ignored along with its
  // check.
  const Kernels& kernels = options.kernels != nullptr ? *options.kernels : NNBackend::kernelsFor(options.vectorWidth);
  model_ = std::make_unique<const Model>(loadedModel.desc, kernels);
  if (options.logger != nullptr) options.logger->write(std::string("Eigen (CPU) backend: kernels of ") + kernels.name);
}

// Defined here because deleting the model needs its complete type.
ComputeContext::~ComputeContext() = default;

ComputeHandle::ComputeHandle(const ComputeContext& context, const ComputeHandleOptions& options)
    : model_(context.model()), buffers_(std::make_unique<ComputeBuffers>(model_.kernels())) {
  if (options.logger != nullptr) {
    const std::string prefix = "Eigen (CPU) backend thread " + std::to_string(options.serverThreadIdx) + ": ";
    options.logger->write(prefix + "Model version " + std::to_string(model_.version()));
    options.logger->write(prefix + "Model name: " + model_.name());
  }
  if (!options.inputsUseNHWC) throw StringError("Eigen backend: inputsUseNHWC = false unsupported");
}

ComputeHandle::~ComputeHandle() = default;

// Each call overwrites the handle's buffers, so calls on one handle must not overlap. The results
// go into the spans of the rows.
void ComputeHandle::getOutput(std::span<const NNBatchRow> rows) {
  model_.apply(*buffers_, rows);
}
