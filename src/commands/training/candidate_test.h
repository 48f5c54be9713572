#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "commands/training/game_record_file.h"
#include "commands/training/gating_tally.h"
#include "core/thread_safe_queue.h"
#include "fileio/finished_game_data.h"
#include "nn/nn_evaluator.h"
#include "play/match_pairer.h"

class GameRunner;
class GameThreads;

// One match of a candidate network against the accepted one.
class CandidateTest {
 public:
  struct Nets {
    std::unique_ptr<NNEvaluator> accepted;
    std::unique_ptr<NNEvaluator> candidate;
  };

  // Both networks play with `params`. The games are recorded in a new file in `sgfDir`.
  CandidateTest(ConfigParser& cfg, const SearchParams& params, Nets nets, const std::string& sgfDir, Logger& logger);

  // Plays until the outcome is certain or the threads are told to stop. Call it once.
  const GatingTally& play(GameThreads& threads, GameRunner& gameRunner);

 private:
  void gameLoop(int threadIdx, const GameThreads& threads, GameRunner& gameRunner);
  void runWriteDataLoop();

  Logger& logger_;
  const Nets nets_;
  GameRecordFile sgfOut_;
  const SearchParams params_;
  MatchPairer matchPairer_;
  ThreadSafeQueue<std::unique_ptr<FinishedGameData>> finishedGameQueue_;
  GatingTally tally_;
  // Set once the outcome is certain, to stop the games in progress.
  std::atomic<bool> terminated_{false};
};
