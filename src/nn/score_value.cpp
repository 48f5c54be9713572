#include "nn/score_value.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>

namespace {

constexpr double TWO_OVER_PI = 0.6366197723675814;
constexpr double HALF_PI = std::numbers::pi / 2;

// The table is that of the largest board with center 0 and scale 1. Row r stands for the mean r - RADIUS - 0.5, and
// column c for the deviation c.
constexpr double TABLE_BOARD_LEN = Board::MAX_LEN;
constexpr int RADIUS = Board::MAX_LEN * Board::MAX_LEN + 60;
constexpr int NUM_ROWS = 2 * RADIUS;
constexpr int NUM_COLUMNS = RADIUS;

// An entry is a Gaussian-weighted mean of samples, ten taps to a deviation and five deviations either way. With ten
// samples to a point, every tap falls on a sample.
constexpr int STEPS_PER_UNIT = 10;
constexpr int KERNEL_RADIUS = 5 * STEPS_PER_UNIT;
constexpr int SAMPLE_OF_FIRST_ROW = KERNEL_RADIUS * RADIUS;
constexpr int SAMPLE_OF_ZERO = SAMPLE_OF_FIRST_ROW + STEPS_PER_UNIT * RADIUS + STEPS_PER_UNIT / 2;
constexpr int NUM_SAMPLES = 2 * SAMPLE_OF_ZERO + 1;

// Zero means "not computed yet", so that untouched storage costs no memory. Threads that race on a cell store the same
// value, and a value that really is zero is merely computed again. Cells are plain doubles reached atomically, so that
// a large static array of them is zero without being constructed.
using Cell = double;

template <typename Compute>
double remembered(Cell& cell, Compute compute) {
  const std::atomic_ref<double> shared(cell);
  double value = shared.load(std::memory_order_relaxed);
  if (value == 0.0) [[unlikely]] {
    value = compute();
    shared.store(value, std::memory_order_relaxed);
  }
  return value;
}

// A whole table would take 1.6 GB, of which a search reads a few patches. Each tile repeats the first row and column of
// its neighbours, so that the four corners of an interpolation lie in one tile.
constexpr int TILE_LEN = 32;
struct Tile {
  alignas(std::atomic_ref<double>::required_alignment) Cell cells[TILE_LEN + 1][TILE_LEN + 1]{};
};

// The pointers own their tiles. Nothing here has a destructor, so threads may still read while the process exits.
constinit std::atomic<Tile*> tiles[NUM_ROWS / TILE_LEN + 1][NUM_COLUMNS / TILE_LEN + 1];
alignas(std::atomic_ref<double>::required_alignment) constinit Cell samples[NUM_SAMPLES]{};

using Kernel = std::array<double, 2 * KERNEL_RADIUS + 1>;

Kernel makeKernel() {
  Kernel kernel{};
  for (int tap = -KERNEL_RADIUS; tap <= KERNEL_RADIUS; tap++) {
    const double deviations = static_cast<double>(tap) / STEPS_PER_UNIT;
    kernel[tap + KERNEL_RADIUS] = std::exp(-0.5 * deviations * deviations);
  }
  return kernel;
}

double sample(int index) {
  return remembered(samples[index], [index] {
    const double score = static_cast<double>(index - SAMPLE_OF_ZERO) / STEPS_PER_UNIT;
    return TWO_OVER_PI * std::atan(score / TABLE_BOARD_LEN);
  });
}

[[gnu::noinline]] double computeEntry(int row, int column) {
  static const Kernel KERNEL = makeKernel();
  const int sampleOfMean = SAMPLE_OF_FIRST_ROW + STEPS_PER_UNIT * row;
  double weightedSum = 0.0;
  double totalWeight = 0.0;
  for (int tap = -KERNEL_RADIUS; tap <= KERNEL_RADIUS; tap++) {
    const double weight = KERNEL[tap + KERNEL_RADIUS];
    weightedSum += weight * sample(sampleOfMean + tap * column);
    totalWeight += weight;
  }
  return weightedSum / totalWeight;
}

Tile& tileIn(std::atomic<Tile*>& slot) {
  Tile* tile = slot.load(std::memory_order_acquire);
  if (tile != nullptr) [[likely]]
    return *tile;
  auto fresh = std::make_unique<Tile>();
  if (slot.compare_exchange_strong(tile, fresh.get(), std::memory_order_acq_rel)) return *fresh.release();
  return *tile;
}

// Two neighbouring rows or columns, and how far from the first to the second a value lies.
struct Interval {
  int low;
  int high;
  double fraction;
};

Interval intervalWithin(int low, double fraction, int size) {
  return {std::clamp(low, 0, size - 1), std::clamp(low + 1, 0, size - 1), fraction};
}

Interval rowsAround(double mean) {
  const double bounded = std::clamp(mean, -RADIUS - 1.0, RADIUS + 1.0);
  const double rounded = std::round(bounded);
  return intervalWithin(static_cast<int>(rounded) + RADIUS, bounded - rounded + 0.5, NUM_ROWS);
}

Interval columnsAround(double stdev) {
  const double bounded = std::clamp(stdev, 0.0, static_cast<double>(NUM_COLUMNS));
  const int whole = static_cast<int>(bounded);
  return intervalWithin(whole, bounded - whole, NUM_COLUMNS);
}

double interpolate(const Interval& rows, const Interval& columns) {
  const int tileRow = rows.low / TILE_LEN;
  const int tileColumn = columns.low / TILE_LEN;
  Tile& tile = tileIn(tiles[tileRow][tileColumn]);
  const auto entry = [&](int row, int column) {
    Cell& cell = tile.cells[row - tileRow * TILE_LEN][column - tileColumn * TILE_LEN];
    return remembered(cell, [row, column] { return computeEntry(row, column); });
  };
  const auto alongRow = [&](int row) {
    const double first = entry(row, columns.low);
    return first + (entry(row, columns.high) - first) * columns.fraction;
  };
  const double low = alongRow(rows.low);
  return low + (alongRow(rows.high) - low) * rows.fraction;
}

double sqrtBoardArea(const Board& board) {
  return board.x_size == board.y_size ? board.x_size : std::sqrt(board.x_size * board.y_size);
}

}  // namespace

namespace ScoreValue {

void initTables() {
  // The table fills itself as it is read.
}

void freeTables() {
  for (auto& rowOfTiles : tiles) {
    for (std::atomic<Tile*>& slot : rowOfTiles) {
      if (slot.load() != nullptr) const std::unique_ptr<Tile> released(slot.exchange(nullptr));
    }
  }
}

double valueOfScore(double score, double center, double scale, const Board& board) {
  return TWO_OVER_PI * std::atan((score - center) / (sqrtBoardArea(board) * scale));
}

double valueDerivative(double score, double center, double scale, const Board& board) {
  const double factor = sqrtBoardArea(board) * scale;
  const double offset = score - center;
  return TWO_OVER_PI * factor / (factor * factor + offset * offset);
}

double approxWhiteScoreOfScoreValueSmooth(double scoreValue, double center, double scale, const Board& board) {
  constexpr double STEEPEST_ANGLE = HALF_PI - 1e-6;
  constexpr double STEEPEST_TANGENT = 1e6;
  const double angle = scoreValue * HALF_PI;
  const double tangent = std::abs(angle) >= STEEPEST_ANGLE ? std::copysign(STEEPEST_TANGENT, angle) : std::tan(angle);
  return sqrtBoardArea(board) * scale * tangent + center;
}

double expectedWhiteScoreValue(double whiteScoreMean, double whiteScoreStdev, double center, double scale,
                               const Board& board) {
  const double toTableScale = TABLE_BOARD_LEN / (sqrtBoardArea(board) * scale);
  const double mean = (whiteScoreMean - center) * toTableScale;
  const double stdev = whiteScoreStdev * toTableScale;
  if (std::isnan(mean) || std::isnan(stdev)) return std::numeric_limits<double>::quiet_NaN();
  return interpolate(rowsAround(mean), columnsAround(stdev));
}

double drawAdjustedScore(double score, double drawEquivalentWinsForWhite, const BoardHistory& hist) {
  return score + hist.drawEquivalentKomiAdjustment(drawEquivalentWinsForWhite);
}

double valueOfDrawAdjustedScore(double score, double center, double scale, double drawEquivalentWinsForWhite,
                                const Board& board, const BoardHistory& hist) {
  return valueOfScore(drawAdjustedScore(score, drawEquivalentWinsForWhite, hist), center, scale, board);
}

double squaredScoreWithDrawFraction(double score, double drawFraction) {
  if (std::trunc(score) != score) return score * score;
  const double lowSquared = (score - 0.5) * (score - 0.5);
  const double highSquared = (score + 0.5) * (score + 0.5);
  return lowSquared + (highSquared - lowSquared) * drawFraction;
}

double winValueOfWinner(Player winner, double drawValue) {
  if (winner == P_WHITE) return 1.0;
  if (winner == P_BLACK) return 0.0;
  return drawValue;
}

}  // namespace ScoreValue
