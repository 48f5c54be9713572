#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "commands/gtp/uneven_games.h"
#include "game/rules.h"
#include "play/key_table.h"
#include "play/play_utils.h"
#include "search/search_params.h"
#include "search/time_controls.h"

class ConfigParser;

// The search settings that differ between choosing a move and analysing.
struct SearchStyle {
  double wideRootNoise = 0.0;
  bool antiMirror = false;
};

// What the GTP engine is configured with. docs/gtp.md describes the keys.
struct GtpSettings {
  // In the order in which start-up reads them, with its log lines in between.
  void loadLogging(ConfigParser& cfg);
  void loadRules(ConfigParser& cfg);
  void loadSearchParams(ConfigParser& cfg);
  void loadRest(ConfigParser& cfg);

  std::string nnModelFile;
  std::string overrideVersion;  // empty for the true version

  bool logAllGTPCommunication = false;
  bool logSearchInfo = false;
  bool logTimeStamp = true;
  bool startupPrintMessageToStderr = true;
  bool logToStderr = false;
  bool ogsChatToStderr = false;
  int analysisPVLen = 0;
  Player perspective = C_EMPTY;  // C_EMPTY for the side to move

  Rules initialRules;
  std::optional<float> forcedKomi;
  int defaultBoardXSize = -1;  // -1 leaves the size to the evaluator
  int defaultBoardYSize = -1;
  bool assumeMultipleStartingBlackMovesAreHandicap = false;
  bool preventEncore = false;
  TimeControls initialClock;

  SearchParams params;
  SearchStyle genmoveStyle;
  SearchStyle analysisStyle;
  bool avoidQXVDaggerHack = false;
  bool forDeterministicTesting = false;
  bool ponderingEnabled = false;
  double searchFactorWhenWinning = 1.0;
  double searchFactorWhenWinningThreshold = 1.0;

  double staticPlayoutDoublingAdvantage = 0.0;
  bool staticPDATakesPrecedence = false;
  double dynamicPlayoutDoublingAdvantageCapPerOppLead = 0.0;

  PlayUtils::PassSettings passing;
  bool allowResignation = false;
  ResignSettings resignation;
};

// The tables of the keys that the engine reads itself, for the test that holds docs/gtp.md to them.
struct GtpKeyTables {
  std::vector<std::span<const SettingKey<GtpSettings>>> settings;
  std::span<const SettingKey<Rules>> forcedKomi;
  std::span<const SettingKey<PlayUtils::PassSettings>> passing;
  std::span<const SettingKey<ResignSettings>> resignation;
  std::vector<std::span<const SettingKey<SearchStyle>>> styles;
};
GtpKeyTables gtpKeyTables();
