#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "play/bot_config.h"
#include "play/key_table.h"

class ConfigParser;
class QuorinCommandLine;

// The output flags of match and matchauto.
struct TournamentOutput {
  // Each is empty for no such output.
  std::string logFile;
  std::string sgfOutputDir;

  void addFlags(QuorinCommandLine& commandLine);
};

// The players of match and matchauto.
struct TournamentBots {
  // Reads the search parameters of the numBots bots, then lets `readKeysOfAll` read what depends on their number, then
  // reads the name and model file of each.
  static TournamentBots load(ConfigParser& cfg, const std::function<void(int numBots)>& readKeysOfAll = {});

  // What each bot reads under its own number, as botName1, or else under the plain key.
  struct Own {
    std::string botName;
    std::string nnModelFile;
  };
  // In reading order.
  static std::span<const SettingKey<Own>> ownKeys();

  int size() const { return static_cast<int>(specs.size()); }
  int maxSearchThreads() const;

  // Without evaluators.
  std::vector<BotSpec> specs;
  std::vector<std::string> nnModelFiles;
};
