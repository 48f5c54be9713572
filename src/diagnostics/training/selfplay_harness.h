#pragma once

#include <memory>
#include <string>

#include "core/rand.h"
#include "diagnostics/common/evaluators.h"
#include "diagnostics/common/positions.h"
#include "fileio/finished_game_data.h"
#include "play/game_bots.h"
#include "play/game_options.h"
#include "play/game_start.h"
#include "play/play_settings.h"

// What a group of self-play checks runs on: a logger to standard output and a running evaluator with a fixed symmetry.
struct SelfplayHarness {
  explicit SelfplayHarness(const std::string& modelFile, const std::string& seed = "nneval");

  TestLogger logger;
  std::unique_ptr<NNEvaluator> nnEval;
};

// One bot that plays itself on a freshly reset evaluator, with every seed made from one base.
class SelfplayCase {
 public:
  SelfplayCase(SelfplayHarness& harness, const SearchParams& params, const std::string& seedBase);

  // The komi of `start.position` stands for the drawn one.
  std::unique_ptr<FinishedGameData> play(GameStart start, const PlaySettings& settings, const GameOptions& options);

  Search& bot() { return bots_.of(P_BLACK); }
  Rand& rand() { return rand_; }

 private:
  Logger& logger_;
  GameBots bots_;
  Rand rand_;
};

// Three lines and the seed, to find a case in a long output.
void printCaseHeading(const std::string& seedBase);
void printEndOfGame(const FinishedGameData& game);
// Without a line end.
void printSgf(const FinishedGameData& game, bool omitResignPlayerMove = false);

struct PrintedRows {
  int inputsVersion;
  int dataXLen;
  int dataYLen;
  int onlyWriteEvery;
};
void printTrainingRows(const FinishedGameData& game, const PrintedRows& rows, const std::string& seedBase);
