#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>

#include "fileio/finished_game_data.h"
#include "fileio/position_sample.h"
#include "play/bot_config.h"
#include "play/fork_data.h"
#include "play/game_hooks.h"
#include "play/game_initializer.h"
#include "play/game_options.h"
#include "play/key_table.h"
#include "play/play_settings.h"

class ConfigParser;
class Logger;

struct GameRequest {
  // Of the game's own generator and of its searches.
  std::string seed;
  BotSpec botSpecB;
  BotSpec botSpecW;
  // With a store, the game may start from one of its forks and may add new ones.
  ForkData* forkData = nullptr;
  const Sgf::PositionSample* startPosSample = nullptr;
  GameHooks hooks = {};
  bool alwaysIncludeOwnerMap = false;
};

// Plays whole games as a configuration describes them. One runner serves any number of threads at once.
class GameRunner {
 public:
  // The table of the options, for the test that holds docs/training.md to it.
  static std::span<const SettingKey<GameOptions>> optionKeys();

  // Throws IOError for a bad configuration. The seed is the game initializer's.
  GameRunner(const ConfigParser& cfg, const PlaySettings& playSettings, Logger& logger,
             const std::optional<std::string>& gameInitRandSeed = std::nullopt);

  // Null when the hooks stopped the game. In self-play both colours search with Black's parameters. After an exception
  // the runner is still usable.
  std::unique_ptr<FinishedGameData> runGame(const GameRequest& request, Logger& logger);

  const GameInitializer& getGameInitializer() const { return gameInit_; }

 private:
  GameStart createGame(const GameOrigin& origin, BotSpec& botSpecB, BotSpec& botSpecW, Logger& logger);

  const GameOptions options_;
  const PlaySettings playSettings_;
  GameInitializer gameInit_;
};
