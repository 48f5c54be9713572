#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/elo.h"
#include "core/mutex.h"
#include "core/output_file.h"
#include "game/types.h"

// The results of matchauto are files named *.results.csv with a line "focus,black,white,result" for each game. The
// first three are bot names, the focus being the bot for whose sake the game was played. The result is 0 if Black won,
// 1 if White won and = otherwise.

// All games recorded in a directory, by bot index.
struct MatchResults {
  // Skips lines that are malformed or name other bots. Throws if the directory or one of its files cannot be read.
  static MatchResults read(const std::string& resultsDir, const std::vector<std::string>& botNames);
  // Throws StringError for names under which results would be lost or credited to another bot.
  static void checkBotNames(const std::vector<std::string>& botNames);

  std::vector<int64_t> numGames;
  std::vector<int64_t> numFocus;
  // At [black * numBots + white].
  std::vector<WinRecord> winMatrix;
};

// The results file of one run. Failures are IOErrors. Safe for concurrent use.
class MatchResultsFile {
 public:
  explicit MatchResultsFile(const std::string& resultsDir);

  // `winner` is C_EMPTY for a draw and for a game without result.
  void write(const std::string& focus, const std::string& black, const std::string& white, Player winner);
  void close();

 private:
  Mutex mutex_;
  OutputFile file_ GUARDED_BY(mutex_);
};
