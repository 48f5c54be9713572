#pragma once

#include <string>

constexpr int MIN_BENCHMARK_BOARD_SIZE = 9;
constexpr int MAX_BENCHMARK_BOARD_SIZE = 19;

// The SGF text of the built-in game on a square board of that size: legal, alternating moves without a pass.
// Throws StringError for a size outside the range.
std::string getBenchmarkSGFData(int boardSize);
