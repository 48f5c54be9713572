#pragma once

// Compares the backend's layers and blocks with results worked out by hand, and reports those that differ. Every case
// runs; the result tells whether all of them passed.
[[nodiscard]] bool runNNLayerTests();

// Prints what the symmetry copies make of some small tensors.
void runNNSymmetryCopyTests();
