#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/mutex.h"
#include "core/rand.h"
#include "fileio/position_sample.h"
#include "game/rules.h"
#include "play/fork_data.h"
#include "play/game_start.h"
#include "play/key_table.h"
#include "play/play_settings.h"
#include "play/position_pool.h"

class ConfigParser;
class Logger;
struct SearchParams;

// A position that the caller wants a game to start from. A fork goes before a sample; with neither, the initializer
// chooses.
struct GameOrigin {
  const InitialPosition* fork = nullptr;
  const Sgf::PositionSample* startPosSample = nullptr;
};

// Draws how each game begins, from the configured rules, board sizes, komi, handicaps and stored positions.
// Safe for concurrent use.
class GameInitializer {
 public:
  // Loads the stored positions. Throws IOError for a bad configuration. Without a seed, every run differs.
  GameInitializer(const ConfigParser& cfg, Logger& logger, const std::optional<std::string>& seed = std::nullopt);

  // For self-play: also varies the worth of a draw and of no result in `params`.
  GameStart createGame(const PlaySettings& playSettings, const GameOrigin& origin, SearchParams& params);
  // For matches. Throws StringError when the configuration asks for that variation.
  GameStart createGame(const PlaySettings& playSettings, const GameOrigin& origin);

  // With the default komi.
  Rules createRules();
  // The given rules with scoring, tax and button drawn anew.
  Rules redrawScoring(Rules rules, Rand& rand) const;

  const std::vector<int>& getAllowedBSizes() const { return bSizes_; }
  bool isAllowedBSize(int xSize, int ySize) const;
  // The longest side that a game can have, stored positions included. The network's grid and the training data's must
  // be at least this large.
  int getLargestBoardSide() const;

  // The tables of the single keys that the constructor reads, for the test that holds docs/training.md to them.
  static std::vector<std::span<const SettingKey<GameInitializer>>> keyTables();

 private:
  struct KeyTables;

  struct RuleChoices {
    std::vector<KoRule> koRules;
    std::vector<ScoringRule> scoringRules;
    std::vector<TaxRule> taxRules;
    std::vector<bool> multiStoneSuicideLegals;
    std::vector<bool> hasButtons;
  };

  void readRuleChoices(const ConfigParser& cfg);
  void readKomiAndHandicap(const ConfigParser& cfg);

  // These draw from rand_.
  GameStart createGameSharedUnlocked(const PlaySettings& playSettings, const GameOrigin& origin) REQUIRES(mutex_);
  GameStart startFromFork(const InitialPosition& fork) REQUIRES(mutex_);
  GameStart startFromSample(const Sgf::PositionSample& sample, const Rules& rules) REQUIRES(mutex_);
  GameStart startFromEmptyBoard(XYSize size, Rules rules) REQUIRES(mutex_);
  XYSize drawBoardSize() REQUIRES(mutex_);
  Rules createRulesUnlocked() REQUIRES(mutex_);
  ExtraBlackAndKomi sampleExtraBlackAndKomi(float komiMean, double handicapProb, int boardArea) REQUIRES(mutex_);
  int drawExtraBlack(double handicapProb, double boardLen) REQUIRES(mutex_);
  bool maybeMakeAsymmetric(GameStart& start, const PlaySettings& playSettings) REQUIRES(mutex_);
  void varyUtilities(SearchParams& params) REQUIRES(mutex_);

  Mutex mutex_;
  Rand rand_ GUARDED_BY(mutex_);

  RuleChoices rules_;
  std::vector<int> bSizes_;
  std::vector<double> bSizeRelProbs_;
  double allowRectangleProb_ = 0.0;

  float komiMean_ = 0.0f;
  bool komiAuto_ = false;
  float komiStdev_ = 0.0f;
  double komiBigStdevProb_ = 0.0;
  float komiBigStdev_ = 0.0f;
  double komiAllowIntegerProb_ = 0.0;
  double handicapProb_ = 0.0;
  int numExtraBlackFixed_ = 0;
  double handicapCompensateKomiProb_ = 0.0;
  double forkCompensateKomiProb_ = 0.0;
  double sgfCompensateKomiProb_ = 0.0;

  double noResultStdev_ = 0.0;
  double drawRandRadius_ = 0.0;

  PositionPool startPoses_;
  PositionPool hintPoses_;
};
