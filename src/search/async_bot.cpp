/*
 * Runs searches one at a time on a single long-lived thread. A caller stops the current search,
 * waits until the thread is idle and leaves a request; the thread takes it, searches without the
 * lock, reports the move and turns idle again. controlMutex_ guards the request, the running and
 * killed flags and the failure, while the stop flag is atomic so that it can be raised without the
 * lock. The first failure ends the thread for good and is rethrown to callers who later ask for or
 * wait on a search.
 */
#include "search/async_bot.h"

#include <chrono>
#include <stop_token>
#include <utility>

#include "core/logger.h"
#include "core/thread_group.h"

namespace {

// A longer period stands for no callbacks.
constexpr double LONGEST_CALLBACK_PERIOD = 1e7;

// Nothing notifies the local condition variable. It serves as a sleep that a stop request can cut
// short, and the predicate that stays false keeps a spurious wakeup from triggering an early
// callback.
void analyzeCallbackLoop(const std::stop_token& searchFinished, double period, const std::function<void()>& callback) {
  std::mutex mutex;
  std::condition_variable_any callbackWaiting;
  std::unique_lock lock(mutex);
  while (true) {
    callbackWaiting.wait_for(lock, searchFinished, std::chrono::duration<double>(period), [] { return false; });
    // Tested before the callback, so a stop during the wait ends the loop without one more report.
    if (searchFinished.stop_requested()) return;
    callback();
  }
}

}  // namespace

// The thread starts running as soon as it is constructed and uses the other members, so it must be
// declared after them.
AsyncBot::AsyncBot(const SearchParams& params, NNEvaluator& evaluator, Logger& logger, const std::string& randSeed)
    : search_(Search::create(params, evaluator, randSeed)),
      logger_(logger),
      searchThread_([this] { internalSearchThreadLoop(); }) {}

// The thread's loop ends only once the killed flag is set, so a join before killThread would wait
// forever.
AsyncBot::~AsyncBot() {
  stopAndWait();
  killThread();
  searchThread_.join();
}

std::exception_ptr AsyncBot::getFailure() const {
  const MutexLock lock(controlMutex_);
  return failure_;
}

// The reference may be used only until the next search is started, because the thread then works
// on the same object.
Search& AsyncBot::getSearchStopAndWait() {
  stopAndWait();
  return *search_;
}

void AsyncBot::genMoveAsync(Player movePla, int searchId, const TimeControls& timeControls, double searchFactor,
                            MoveCallback onMove, BegunCallback onSearchBegun) {
  genMoveAsyncAnalyze(movePla, searchId, timeControls, searchFactor, std::move(onMove), NO_CALLBACKS, {},
                      std::move(onSearchBegun));
}

void AsyncBot::genMoveAsyncAnalyze(Player movePla, int searchId, const TimeControls& timeControls, double searchFactor,
                                   MoveCallback onMove, double callbackPeriod, AnalyzeCallback analyzeCallback,
                                   BegunCallback onSearchBegun) {
  MutexLock lock(controlMutex_);
  // Raised while the lock is held, so a concurrent start, which clears the flag under the same
  // lock, cannot wipe it out before the wait begins.
  shouldStopNow_.store(true, std::memory_order_relaxed);
  waitUntilIdle(lock);
  if (failure_) std::rethrow_exception(failure_);
  // A bot killed without a failure drops the request silently, and onMove is not called.
  if (isKilled_) return;

  // Touches the search, so the thread must be idle by now. The player is set only when it differs,
  // because setting it clears the history.
  if (movePla != search_->getRootPla()) search_->setPlayerAndClearHistory(movePla);
  start({.search = {.timeControls = timeControls,
                    .searchFactor = searchFactor,
                    .onSearchBegun = std::move(onSearchBegun)},
         .searchId = searchId,
         .onMove = std::move(onMove),
         .callbackPeriod = callbackPeriod,
         .analyzeCallback = std::move(analyzeCallback)});
}

void AsyncBot::analyzeAsync(Player movePla, double searchFactor, double callbackPeriod,
                            AnalyzeCallback analyzeCallback) {
  genMoveAsyncAnalyze(movePla, 0, TimeControls(), searchFactor, {}, callbackPeriod, std::move(analyzeCallback));
}

Loc AsyncBot::genMoveSynchronous(Player movePla, const TimeControls& timeControls, double searchFactor,
                                 BegunCallback onSearchBegun) {
  return genMoveSynchronousAnalyze(movePla, timeControls, searchFactor, NO_CALLBACKS, {}, std::move(onSearchBegun));
}

Loc AsyncBot::genMoveSynchronousAnalyze(Player movePla, const TimeControls& timeControls, double searchFactor,
                                        double callbackPeriod, AnalyzeCallback analyzeCallback,
                                        BegunCallback onSearchBegun) {
  Loc chosenMove = Board::NULL_LOC;
  // Capturing the local by reference works because the wait below returns only after the thread
  // has called this. If the bot was killed, the result stays the null location.
  const auto onMove = [&chosenMove](Loc move, int) { chosenMove = move; };
  genMoveAsyncAnalyze(movePla, 0, timeControls, searchFactor, onMove, callbackPeriod, std::move(analyzeCallback),
                      std::move(onSearchBegun));
  waitForSearchToEnd();
  return chosenMove;
}

// Never interrupts: it does nothing when a search is running or the bot is killed.
void AsyncBot::ponder(double searchFactor) {
  const MutexLock lock(controlMutex_);
  if (!isRunning_ && !isKilled_) start({.search = {.pondering = true, .searchFactor = searchFactor}});
}

// Only asks; the search may still be running on return. The next start clears the flag.
void AsyncBot::stopWithoutWait() {
  shouldStopNow_.store(true, std::memory_order_relaxed);
}

void AsyncBot::stopAndWait() {
  stopWithoutWait();
  MutexLock lock(controlMutex_);
  waitUntilIdle(lock);
}

// Leaves the stop flag alone, so the search runs to its own end.
void AsyncBot::waitForSearchToEnd() {
  MutexLock lock(controlMutex_);
  waitUntilIdle(lock);
  if (failure_) std::rethrow_exception(failure_);
}

void AsyncBot::killThread() {
  const MutexLock lock(controlMutex_);
  isKilled_ = true;
  shouldStopNow_.store(true, std::memory_order_relaxed);
  threadWaitingToSearch_.notify_all();
}

// The bot is idle.
void AsyncBot::start(Request request) {
  request_ = std::move(request);
  isRunning_ = true;
  shouldStopNow_.store(false, std::memory_order_relaxed);
  threadWaitingToSearch_.notify_all();
}

void AsyncBot::waitUntilIdle(MutexLock& lock) {
  while (isRunning_) lock.wait(userWaitingForStop_);
}

// The running flag stays up until the result has been reported, so whoever waits for idleness also
// sees what onMove did. A request left when the bot is killed is skipped, but the flag is still
// lowered so that its waiters wake.
void AsyncBot::internalSearchThreadLoop() {
  MutexLock lock(controlMutex_);
  do {
    while (!isRunning_ && !isKilled_) lock.wait(threadWaitingToSearch_);
    if (!isKilled_) {
      const Request request = std::exchange(request_, {});
      // The lock is free for the length of the search.
      lock.unlock();
      Loc move = Board::NULL_LOC;
      std::exception_ptr failure;
      try {
        move = runSearch(request);
      } catch (...) {
        // An exception leaving the thread's function would end the process, so it is carried over
        // to the callers instead.
        failure = std::current_exception();
      }
      lock.lock();
      // onMove runs with the lock held and the running flag still up, so a callback that waited
      // for the bot to become idle would wait for itself.
      finish(request, move, failure);
    }
    isRunning_ = false;
    userWaitingForStop_.notify_all();
  } while (!isKilled_);
}

// The move is reported even after a failed search, as the null location, and an exception from the
// callback counts as a failure too.
void AsyncBot::finish(const Request& request, Loc move, std::exception_ptr failure) {
  if (failure) fail(std::move(failure));
  try {
    if (request.onMove) request.onMove(move, request.searchId);
  } catch (...) {
    fail(std::current_exception());
  }
}

Loc AsyncBot::runSearch(const Request& request) {
  // Declared before the callback thread so that it outlives it.
  std::stop_source searchFinished;
  ThreadGroup callbackThread([&] {
    shouldStopNow_.store(true, std::memory_order_relaxed);
    searchFinished.request_stop();
  });

  // A copy, so that the start callback can be wrapped while the wrapper still calls the original
  // one.
  SearchRequest search = request.search;
  if (request.analyzeCallback && request.callbackPeriod >= 0 && request.callbackPeriod < LONGEST_CALLBACK_PERIOD) {
    // Until the search has begun there is no root to report on.
    search.onSearchBegun = [&] {
      if (request.search.onSearchBegun) request.search.onSearchBegun();
      callbackThread.spawn([&] {
        analyzeCallbackLoop(searchFinished.get_token(), request.callbackPeriod,
                            [&] { request.analyzeCallback(*search_); });
      });
    };
  }
  search_->runWholeSearch(logger_, shouldStopNow_, search);
  searchFinished.request_stop();
  // The callback reads the search, so its thread has to be finished before the search is handed
  // back to callers.
  callbackThread.join();
  return search_->getChosenMoveLoc();
}

// Called with the lock held. Later failures are logged, but the first is the one kept for callers.
void AsyncBot::fail(std::exception_ptr failure) {
  logger_.write(describeSearchFailure("Async bot thread", failure));
  if (!failure_) failure_ = std::move(failure);
  isKilled_ = true;
}
