#pragma once

#include <optional>
#include <string>

#include "core/output_file.h"

struct FinishedGameData;

// A new .sgfs file, with a game on each line. Failures are IOErrors. Not safe for concurrent use.
class GameRecordFile {
 public:
  // Without a directory, games are not recorded.
  explicit GameRecordFile(const std::string& dir);

  void write(const FinishedGameData& game);
  void close();

 private:
  std::optional<OutputFile> file_;
};
