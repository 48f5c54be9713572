#pragma once

#include <cstdint>
#include <span>

#include "nn/model_version.h"
#include "play/key_table.h"

// The keys that selfplay alone reads.
struct SelfplayKeys {
  explicit SelfplayKeys(const ConfigParser& cfg);
  // In reading order, for the test that holds docs/training.md to it.
  static std::span<const SettingKey<SelfplayKeys>> table();

  int dataBoardLen = 0;
  int inputsVersion = NNModelVersion::inputsVersionOf(NNModelVersion::LATEST_MODEL_VERSION);
  int maxDataQueueSize = 0;
  int maxRowsPerTrainFile = 0;
  int maxRowsPerValFile = 0;
  double firstFileRandMinProp = 0.0;
  double validationProp = 0.0;
  int64_t logGamesEvery = 0;
  bool switchNetsMidGame = false;
};
