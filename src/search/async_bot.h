#pragma once

#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/mutex.h"
#include "search/search.h"

// A search that runs on a thread of its own. One thread controls a bot; stopWithoutWait and killThread may be called
// from any thread.
//
// If a search or one of its callbacks throws, the failure is logged and the bot is killed. A pending onMove is called
// with the null location, and the failure is rethrown by waitForSearchToEnd, and so by a synchronous genmove, and by
// every later request but ponder. The position can still be read and changed, for instance to set up a new bot.
class AsyncBot {
 public:
  // Runs on the bot's thread under its lock: of the bot's methods it may call only stopWithoutWait and the const ones
  // other than getFailure.
  using MoveCallback = std::function<void(Loc move, int searchId)>;
  // Runs on a further thread, a period after the search began or the last call returned; never after the move is given.
  // A period that is negative or at least 1e7 seconds means no calls.
  using AnalyzeCallback = std::function<void(const Search& search)>;
  // Runs on the bot's thread once the root is prepared.
  using BegunCallback = std::function<void()>;

  // The evaluator and the logger must outlive the bot.
  AsyncBot(const SearchParams& params, NNEvaluator& evaluator, Logger& logger, const std::string& randSeed);
  ~AsyncBot();

  // The search, for reading while it may run: its root position and parameters stay as they are until it stops.
  const Search& getSearch() const { return *search_; }
  // Null unless the bot has failed.
  std::exception_ptr getFailure() const;
  // Stops a running search and waits for it; then the search is the caller's to change, as it is to read.
  Search& getSearchStopAndWait();

  // ---- Requests. Each stops a running search first, and restarts the history if it is not movePla's turn. ----

  void genMoveAsync(Player movePla, int searchId, const TimeControls& timeControls, double searchFactor,
                    MoveCallback onMove, BegunCallback onSearchBegun = {});
  void genMoveAsyncAnalyze(Player movePla, int searchId, const TimeControls& timeControls, double searchFactor,
                           MoveCallback onMove, double callbackPeriod, AnalyzeCallback analyzeCallback,
                           BegunCallback onSearchBegun = {});
  void analyzeAsync(Player movePla, double searchFactor, double callbackPeriod, AnalyzeCallback analyzeCallback);

  // These return the null location if no move can be chosen, or if killThread was called.
  Loc genMoveSynchronous(Player movePla, const TimeControls& timeControls, double searchFactor = 1.0,
                         BegunCallback onSearchBegun = {});
  Loc genMoveSynchronousAnalyze(Player movePla, const TimeControls& timeControls, double searchFactor,
                                double callbackPeriod, AnalyzeCallback analyzeCallback,
                                BegunCallback onSearchBegun = {});

  // Searches on the opponent's time. Does nothing unless the bot is idle and alive.
  void ponder(double searchFactor = 1.0);

  // ---- Stopping. ----

  void stopWithoutWait();
  // Does not throw the bot's failure.
  void stopAndWait();
  void waitForSearchToEnd();
  // Stops a running search without waiting, and ignores all later requests.
  void killThread();

 private:
  static constexpr double NO_CALLBACKS = -1.0;

  struct Request {
    SearchRequest search{};
    int searchId = 0;
    MoveCallback onMove{};
    double callbackPeriod = NO_CALLBACKS;
    AnalyzeCallback analyzeCallback{};
  };

  void start(Request request) REQUIRES(controlMutex_);
  void waitUntilIdle(MutexLock& lock) REQUIRES(controlMutex_);
  void internalSearchThreadLoop();
  Loc runSearch(const Request& request);
  void finish(const Request& request, Loc move, std::exception_ptr failure) REQUIRES(controlMutex_);
  void fail(std::exception_ptr failure) REQUIRES(controlMutex_);

  const std::unique_ptr<Search> search_;
  Logger& logger_;
  // Relaxed: the flag orders nothing else. The request and the results pass under controlMutex_.
  std::atomic<bool> shouldStopNow_ = false;

  mutable Mutex controlMutex_;
  std::condition_variable threadWaitingToSearch_;
  std::condition_variable userWaitingForStop_;
  Request request_ GUARDED_BY(controlMutex_);
  bool isRunning_ GUARDED_BY(controlMutex_) = false;  // a search is queued or running
  bool isKilled_ GUARDED_BY(controlMutex_) = false;
  std::exception_ptr failure_ GUARDED_BY(controlMutex_);

  std::thread searchThread_;
};
