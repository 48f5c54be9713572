#pragma once

#include <algorithm>
#include <cstddef>

// The first index in [lo, hi) whose element is greater than x, or hi. The array must be sorted.
inline size_t findFirstGt(const double* arr, double x, size_t lo, size_t hi) {
  return std::upper_bound(arr + lo, arr + hi, x) - arr;
}
