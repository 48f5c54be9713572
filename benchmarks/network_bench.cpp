#include <benchmark/benchmark.h>

#include <optional>
#include <vector>

#include "multiply_adds.h"
#include "nn/backend/nn_backend.h"
#include "support/network_row.h"
#include "support/seeded_model.h"

namespace {

// The vector width that the benchmark's first argument gives in bits; nothing, with the benchmark skipped, where the
// processor lacks it.
std::optional<VectorWidth> vectorWidthOf(benchmark::State& state) {
  const VectorWidth width = state.range(0) == 512 ? VectorWidth::BITS_512 : VectorWidth::BITS_256;
  if (width <= NNBackend::widestVectorWidth()) return width;
  state.SkipWithError("this processor has no such vectors");
  return std::nullopt;
}

// The most floating-point operations that one core can do with vectors of the given width in bits, against which the
// kernels of that width are judged.
void fmaPeak(benchmark::State& state) {
  const std::optional<VectorWidth> width = vectorWidthOf(state);
  if (!width) return;
  const bool wide = *width == VectorWidth::BITS_512;
  const int flopsPerMultiplyAdd = 2 * (wide ? FLOATS_PER_512_BITS : FLOATS_PER_256_BITS);
  int64_t numMultiplyAdds = 0;
  for (auto _ : state) numMultiplyAdds += wide ? runPeakMultiplyAdds512() : runPeakMultiplyAdds256();
  state.SetItemsProcessed(numMultiplyAdds * flopsPerMultiplyAdd);
}
BENCHMARK(fmaPeak)->Arg(256)->Arg(512);

// Arguments: the vector width in bits, the side of the board and the rows of a batch.
void forwardPass(benchmark::State& state, const SeededModel::Shape& shape) {
  const std::optional<VectorWidth> width = vectorWidthOf(state);
  if (!width) return;
  const LoadedModel model{SeededModel::make(shape)};
  const ComputeContext context(model, {.vectorWidth = *width});
  ComputeHandle handle(context);

  const auto side = static_cast<int>(state.range(1));
  Rand rand("positions");
  std::vector<NetworkRow> rows(state.range(2), NetworkRow(model.desc, side, side, rand));
  const std::vector<NNBatchRow> batch = viewsOf(rows);
  handle.getOutput(batch);
  for (auto _ : state) handle.getOutput(batch);
  state.SetItemsProcessed(state.iterations() * state.range(2));
}
BENCHMARK_CAPTURE(forwardPass, reference, SeededModel::REFERENCE)
    ->ArgsProduct({{256, 512}, {19, 9}, {1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(forwardPass, tiny, SeededModel::TINY)
    ->ArgsProduct({{256, 512}, {19}, {1}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
