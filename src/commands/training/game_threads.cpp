/*
 * Runs a driver's game loops on a configured number of threads and gives them one common stop
 * request. Loops run through a wrapper that turns an uncaught error into a stop before passing it
 * on, so the remaining threads can wind down. Games made here poll the same request, as does the
 * sleep between rounds of work.
 */
#include "commands/training/game_threads.h"

#include <chrono>
#include <thread>

#include "commands/stop_signal.h"
#include "commands/training/driver.h"
#include "core/clock_timer.h"
#include "core/config_parser.h"
#include "core/global.h"
#include "core/logger.h"
#include "core/rand.h"
#include "core/setting_need.h"
#include "core/thread_group.h"
#include "play/key_table.h"

namespace {

constexpr int MAX_GAME_THREADS = 16384;
// A signal handler cannot wake a waiting thread, so sleepers look for themselves.
constexpr std::chrono::milliseconds STOP_POLL_PERIOD{50};

}  // namespace

struct GameThreads::KeyTables {
  static constexpr SettingKey<GameThreads> KEYS[] = {
      {.name = "numGameThreads", .field = &GameThreads::numGameThreads_, .range = {1, MAX_GAME_THREADS}},
  };
};

GameThreads::GameThreads(ConfigParser& cfg, Logger& logger) : logger_(logger), seedBase_(Driver::randomHex()) {
  readSettings(cfg, KeyTables::KEYS, *this);
  // Checked here, before any thread is started, so that an excessive setting fails at once and
  // names the key to change.
  requireMachineFits({.setting = "numGameThreads = " + std::to_string(numGameThreads_),
                      .threads = static_cast<uint64_t>(numGameThreads_)});
}

std::span<const SettingKey<GameThreads>> GameThreads::keys() {
  return KeyTables::KEYS;
}

void GameThreads::run(const std::string& name, const std::function<void(int threadIdx)>& loop,
                      const std::function<void()>& onceStarted) {
  ThreadGroup threads([this] { requestStop(); });
  for (int threadIdx = 0; threadIdx < numGameThreads_; threadIdx++) {
    // The index is captured by value because the loop changes it while threads are starting. The
    // name and the loop can be captured by reference, since this call waits for the threads before
    // it returns.
    threads.spawn([&, threadIdx] { runLoop(name, [&] { loop(threadIdx); }); });
  }
  if (onceStarted) onceStarted();
  threads.join();
}

void GameThreads::runLoop(const std::string& name, const std::function<void()>& loop) {
  Logger::logThreadUncaught(name, &logger_, [&] {
    try {
      loop();
    } catch (...) {
      // Before the logger's pause, which the other threads are to spend finishing.
      requestStop();
      throw;
    }
  });
}

bool GameThreads::shouldStop() const {
  return stopRequested_ || StopSignal::received();
}

void GameThreads::sleep(double seconds) const {
  const ClockTimer timer;
  while (!shouldStop() && timer.getSeconds() < seconds) std::this_thread::sleep_for(STOP_POLL_PERIOD);
}

GameRequest GameThreads::newGame(const BotSpec& black, const BotSpec& white, Rand& rand) const {
  // The seed joins a part fixed for this object with 64 bits drawn for the game. The hook captures
  // this object, which must therefore outlive the request.
  return {.seed = seedBase_ + ":" + Global::uint64ToHexString(rand.nextUInt64()),
          .botSpecB = black,
          .botSpecW = white,
          .hooks = {.shouldStop = [this] { return shouldStop(); }}};
}

Setup::EvaluatorNeeds GameThreads::evaluatorNeeds(Setup::SetupMode mode, int numSearchThreads) const {
  // The worst case is every game searching at once: 100 game threads with 4 search threads each
  // give 400 evaluations.
  return {.mode = mode, .expectedConcurrentEvals = numGameThreads_ * numSearchThreads};
}
