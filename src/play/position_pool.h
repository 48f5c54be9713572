#pragma once

#include <span>
#include <string>
#include <vector>

#include "fileio/position_sample.h"
#include "play/key_table.h"

class ConfigParser;
class Logger;
class Rand;

// Stored positions from which a share of all games start. Never changes once loaded.
class PositionPool {
 public:
  // A pool that is never drawn from.
  PositionPool() = default;

  // The positions of the SGF files under `startPosesFromSgfDir`, thinned at random, and those of the hint files under
  // `hintPosesDir`. Without the key, the pool is empty. Bad files and lines are logged and skipped.
  static PositionPool loadStartPositions(const ConfigParser& cfg, Rand& rand, Logger& logger);
  static PositionPool loadHintPositions(const ConfigParser& cfg, Logger& logger);

  // Where start positions come from and how many of them are kept.
  struct StartKeys {
    double prob = 0.0;
    std::string dirs;
    std::string excludeFiles;
    double loadProb = 0.0;
    double turnWeightLambda = 0.0;
  };
  struct HintKeys {
    double prob = 0.0;
    std::string dirs;
  };
  // The tables that the loads read, for the test that holds docs/training.md to them.
  static std::span<const SettingKey<StartKeys>> startKeys();
  static std::span<const SettingKey<HintKeys>> hintKeys();

  // A position by weight, for the pool's share of the calls; otherwise null.
  const Sgf::PositionSample* maybeDraw(Rand& rand) const;

  // Of the positions that can be drawn; 0 when there is none.
  int largestBoardSide() const;

  struct Weights {
    std::vector<double> cumulative;
    double effectiveSampleSize = 0.0;
  };
  // Each turn played multiplies a sample's weight by exp(-turnWeightLambda). Throws StringError when a weight gets
  // out of hand.
  static Weights computeStartPosWeights(std::span<const Sgf::PositionSample> samples, double turnWeightLambda);

 private:
  // `kind` is the pool's name in the log.
  void weigh(const std::string& kind, double turnWeightLambda, Logger& logger);

  std::vector<Sgf::PositionSample> samples_;
  std::vector<double> cumulativeWeights_;
  double prob_ = 0.0;
};
