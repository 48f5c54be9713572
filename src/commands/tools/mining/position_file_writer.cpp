/*
 * Takes samples as lines of JSON and writes them to numbered files on a single thread. A call to
 * write puts a line in the queue, writeLoop takes the lines out, and finish closes the queue and
 * waits until it is drained. An error in writeLoop sets hasFailed_ and is thrown again, to come
 * out of finish.
 */
#include "commands/tools/mining/position_file_writer.h"

#include <cmath>
#include <optional>

#include "core/global.h"
#include "core/logger.h"
#include "core/output_file.h"
#include "fileio/position_sample.h"

PositionFiles PositionFiles::ofStartPoses(const std::string& dir) {
  return {.dir = dir, .suffix = ".startposes.txt"};
}

PositionFiles PositionFiles::ofHintPoses(const std::string& dir, SgfSplit split, int lineLimit) {
  // Split 2 names its files 0.2.hintposes.txt, 1.2.hintposes.txt and so on, so that several splits
  // can share a directory.
  const std::string splitName = split.isWhole() ? "" : "." + std::to_string(split.idx);
  return {.dir = dir, .suffix = splitName + ".hintposes.txt", .lineLimit = lineLimit};
}

PositionFileWriter::PositionFileWriter(PositionFiles files, Logger& logger) : files_(std::move(files)) {
  thread_.spawn([this, &logger] {
    try {
      writeLoop();
    } catch (const std::exception& error) {
      hasFailed_ = true;
      logger.write(std::string("ERROR: ") + error.what());
      throw;
    }
  });
}

void PositionFileWriter::write(const Sgf::PositionSample& sample) {
  if (!std::isfinite(sample.weight)) {
    throw StringError("A position's weight is " + Global::doubleToString(sample.weight) +
                      ", check -turn-weight-lambda");
  }
  lines_.push(sample.toJsonLine() + "\n");
}

void PositionFileWriter::finish() {
  lines_.setReadOnly();
  thread_.join();
}

void PositionFileWriter::writeLoop() {
  std::optional<OutputFile> file;
  int64_t numFiles = 0;
  int64_t numLinesInFile = 0;
  for (std::string line; lines_.waitPop(line); numLinesInFile++) {
    // With a limit of 2, the count is 3 after the third line, so the fourth opens a new file.
    if (!file || numLinesInFile > files_.lineLimit) {
      if (file) file->close();
      file.emplace(files_.dir + "/" + std::to_string(numFiles++) + files_.suffix);
      numLinesInFile = 0;
    }
    file->write(line);
  }
  if (file) file->close();
}
