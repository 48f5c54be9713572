// The tables of the keys that the analysis engine reads itself.
#pragma once

#include <span>
#include <vector>

#include "commands/analysis/analysis_engine.h"
#include "play/key_table.h"

// What start-up reads before the log file is open, and after.
struct AnalysisStartSettings {
  bool forDeterministicTesting = false;
  bool logToStderr = true;
  bool logTimeStamp = true;
};

// For the test that holds docs/analysis.md to them.
struct AnalysisKeyTables {
  std::span<const SettingKey<AnalysisSettings>> threads;
  std::vector<std::span<const SettingKey<AnalysisStartSettings>>> start;
  std::span<const SettingKey<AnalysisSettings>> logging;
  std::span<const SettingKey<QueryDefaults>> queryDefaults;
};
AnalysisKeyTables analysisKeyTables();
