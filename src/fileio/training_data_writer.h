#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "core/rand.h"
#include "fileio/finished_game_data.h"

class TrainingWriteBuffers;
struct TrainingRow;

// Turns self-play games into training rows, and writes a .npz archive whenever a file's worth has gathered. Rows that
// have not been flushed when the writer is destroyed are lost. For one thread at a time.
class TrainingDataWriter {
 public:
  struct Settings {
    // 3 to 7.
    int inputsVersion;
    int maxRowsPerFile;
    // The first file is cut at a random size of at least this share, so that parallel writers do not flush together.
    double firstFileMinRandProp;
    // The grid of a row; smaller boards are padded.
    int dataXLen;
    int dataYLen;
    std::string randSeed;
  };

  // Writes archives into an existing directory. Both constructors throw StringError on bad settings.
  TrainingDataWriter(const std::string& outputDir, const Settings& settings);
  // Prints every `onlyWriteEvery`-th row as text instead. The stream must outlive the writer.
  TrainingDataWriter(std::ostream& debugOut, const Settings& settings, int onlyWriteEvery);
  ~TrainingDataWriter();

  // Adds the rows of a game, flushing as files fill. Throws StringError, before adding any row, if the record lacks
  // the self-play data or its board does not fit the grid.
  void writeGame(const FinishedGameData& data);

  // Writes the gathered rows and returns the file's name (empty for text), or nothing if there were no rows. Throws
  // StringError if the archive cannot be written, keeping the rows, or cannot be given its final name, keeping the
  // ".tmp" file.
  std::optional<std::string> flushIfNonempty();
  void flushIfFull();

 private:
  TrainingDataWriter(std::string outputDir, std::ostream* debugOut, const Settings& settings, int onlyWriteEvery);

  void writeTurns(const FinishedGameData& data);
  void writeSidePositions(const FinishedGameData& data);
  void offerRows(const TrainingRow& row, double weight);

  std::string outputDir_;
  std::ostream* debugOut_;
  int onlyWriteEvery_;
  Rand rand_;
  std::unique_ptr<TrainingWriteBuffers> buffers_;
  // Rows offered so far, including those that `onlyWriteEvery_` skipped.
  int64_t rowCount_ = 0;
  // Of the file being filled.
  int rowLimit_;
};
