#pragma once

#include <cstddef>

// The unit in which processor caches move memory between cores. Data that different threads write often is kept a line
// apart, so that a write by one does not take the line away from the others.
inline constexpr size_t CACHE_LINE_SIZE = 64;
