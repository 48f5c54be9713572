#pragma once

// Conditions joined without a branch: every one is evaluated, and no jump depends on the first. For hot tests whose
// outcome is too irregular for branch prediction.
template <class... Conditions>
constexpr bool allOf(Conditions... conditions) {
  return (static_cast<int>(static_cast<bool>(conditions)) & ...);
}

template <class... Conditions>
constexpr bool anyOf(Conditions... conditions) {
  return (static_cast<int>(static_cast<bool>(conditions)) | ...);
}
