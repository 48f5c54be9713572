#pragma once

#include <span>

#include "diagnostics/nn/layer_data.h"

// Compares the backend's layers and blocks with results worked out by hand, and reports those that differ. Every case
// runs; the result tells whether all of them passed.
[[nodiscard]] bool runNNLayerTests();
// The same for other cases.
[[nodiscard]] bool runNNLayerTests(std::span<const LayerCase> cases);

// Prints what the symmetry copies make of some small tensors.
void runNNSymmetryCopyTests();
