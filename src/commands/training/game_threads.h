#pragma once

#include <atomic>
#include <functional>
#include <span>
#include <string>

#include "play/game_runner.h"
#include "play/key_table.h"
#include "play/setup.h"

class ConfigParser;
class Logger;
class Rand;

// The threads of a driver and the request to stop that they share. A signal makes that request, and so does an error on
// any of the threads, so that the others end and the games already finished can still be written.
// Safe for concurrent use.
class GameThreads {
 public:
  // Reads numGameThreads. Throws StringError if the system would not run that many threads.
  GameThreads(ConfigParser& cfg, Logger& logger);

  // The table that the constructor reads, for the test that holds docs/training.md to it.
  static std::span<const SettingKey<GameThreads>> keys();

  // Runs the loop on every game thread and waits for them all. Rethrows the first error. `onceStarted` runs on the
  // calling thread after the last game thread has been started.
  void run(const std::string& name, const std::function<void(int threadIdx)>& loop,
           const std::function<void()>& onceStarted = {});
  // Runs a loop on the calling thread. An error is logged under the name, requests the stop and is rethrown.
  void runLoop(const std::string& name, const std::function<void()>& loop);

  void requestStop() { stopRequested_ = true; }
  bool shouldStop() const;
  // Ends early on a stop.
  void sleep(double seconds) const;

  // A game that heeds the stop, with a seed drawn from the calling thread's generator.
  GameRequest newGame(const BotSpec& black, const BotSpec& white, Rand& rand) const;
  // For an evaluator that all the games may use at once, each with up to `numSearchThreads` threads as the loaded
  // search parameters give them.
  Setup::EvaluatorNeeds evaluatorNeeds(Setup::SetupMode mode, int numSearchThreads) const;

 private:
  Logger& logger_;
  struct KeyTables;

  int numGameThreads_ = 0;
  const std::string seedBase_;
  std::atomic<bool> stopRequested_{false};
};
