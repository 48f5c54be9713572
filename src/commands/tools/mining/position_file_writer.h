#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "core/hash.h"
#include "core/thread_group.h"
#include "core/thread_safe_queue.h"
#include "fileio/sgf.h"

class Logger;

// One of several runs that divide a collection among them by the hashes of its records.
struct SgfSplit {
  int count = 1;
  int idx = 0;

  bool isWhole() const { return count <= 1; }
  bool contains(Hash128 hash) const { return isWhole() || static_cast<int>(hash.hash0 & 0x7FFFFFFF) % count == idx; }
};

// A series of files in one directory, each named by its number and the suffix.
struct PositionFiles {
  static constexpr int DEFAULT_LINE_LIMIT = 100000;

  static PositionFiles ofStartPoses(const std::string& dir);
  static PositionFiles ofHintPoses(const std::string& dir, SgfSplit split, int lineLimit);

  std::string dir;
  std::string suffix;
  // A file is full once it has one line more than this.
  int lineLimit = DEFAULT_LINE_LIMIT;
};

// Writes position samples, one to a line, on a thread of its own so that nobody waits for the disk. A file is opened
// by its first line, and replaces any of that name.
class PositionFileWriter {
 public:
  PositionFileWriter(PositionFiles files, Logger& logger);

  // These two are safe on any thread. A weight that JSON cannot hold throws StringError.
  void write(const Sgf::PositionSample& sample);
  // Once a file could not be written, further samples are dropped: stop making them and call finish.
  bool hasFailed() const { return hasFailed_; }

  // Returns when every sample is in its file, or throws the IOError that prevented it.
  void finish();

 private:
  void writeLoop();

  const PositionFiles files_;
  std::atomic<bool> hasFailed_ = false;
  ThreadSafeQueue<std::string> lines_;
  ThreadGroup thread_{[this] { lines_.setReadOnly(); }};
};
