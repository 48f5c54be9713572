#pragma once

#include <cstddef>

// The unit in which processor caches fetch memory and move it between cores. Data that different threads write often
// is kept a line apart, so that a write by one does not take the line away from the others; prefetches and buffers
// that are read whole go by lines too.
inline constexpr size_t CACHE_LINE_SIZE = 64;
