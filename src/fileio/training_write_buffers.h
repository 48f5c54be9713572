#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <span>
#include <string>
#include <vector>

#include "core/rand.h"
#include "fileio/finished_game_data.h"
#include "fileio/numpy_buffer.h"
#include "nn/nn_inputs.h"

// What one training row is made from: a turn of a game, or one of its side positions.
struct TrainingRow {
  const FinishedGameData& game;
  const Board& board;
  const BoardHistory& hist;
  Player nextPla;
  // A side position has no part in the game's outcome or in its playout advantage.
  bool isSidePosition;
  int64_t unreducedNumVisits;
  // Of this turn and the next; null where there is none.
  const std::vector<PolicyTargetMove>* policyTarget;
  const std::vector<PolicyTargetMove>* nextPolicyTarget;
  // From this position to the end of the game. The first is never empty; the second is empty for a side position.
  std::span<const ValueTargets> whiteValueTargets;
  std::span<const LocArray<Color>> futureStones;
  RawNNStats rawNNStats;
  // The switches of network that came after this position.
  int numNetChangesAfter;
};

// The six arrays of one training archive, filled row by row. docs/file-formats.md describes their contents.
class TrainingWriteBuffers {
 public:
  // Throws StringError for an unsupported inputs version.
  TrainingWriteBuffers(int inputsVersion, int maxRows, int dataXLen, int dataYLen);

  int maxRows() const { return maxRows_; }
  int curRows() const { return curRows_; }
  void clear() { curRows_ = 0; }

  // Throws StringError if the board is larger than the grid of a row.
  void checkFits(const Board& board) const;
  // There must be room for the row, and its board must fit.
  void addRow(const TrainingRow& row, Rand& rand);

  void writeToZipFile(const std::string& fileName);
  void writeToTextOstream(std::ostream& out);

 private:
  int dataArea() const { return dataXLen_ * dataYLen_; }
  // Calls visit(name, buffer) in the order of the archive.
  template <typename Visitor>
  void forEachMember(Visitor visit);

  void writeInputs(const TrainingRow& row);
  void writePolicyTargets(const TrainingRow& row);
  void writeBoardPlanes(const TrainingRow& row, Rand& rand);

  int inputsVersion_;
  int maxRows_;
  int dataXLen_;
  int dataYLen_;
  int packedBoardArea_;
  int curRows_ = 0;
  NNInputs::Features features_;

  NumpyBuffer<uint8_t> binaryInputNCHWPacked_;
  NumpyBuffer<float> globalInputNC_;
  NumpyBuffer<int16_t> policyTargetsNCMove_;
  NumpyBuffer<float> globalTargetsNC_;
  NumpyBuffer<int8_t> scoreDistrN_;
  NumpyBuffer<int8_t> valueTargetsNCHW_;
};
