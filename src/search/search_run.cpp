// One whole search: its limits and its threads.

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "core/clock_timer.h"
#include "core/logger.h"
#include "core/worker_threads.h"
#include "search/search_internal.h"
#include "search/search_thread.h"
#include "search/subtree_value_bias_table.h"

namespace {

// A longer maxTime stands for none, and spares reading the clock.
constexpr double LONGEST_MAX_TIME = 1e12;
// With fewer there may be no child to choose.
constexpr int64_t MIN_PLAYOUTS_BEFORE_TIME_COUNTS = 2;

double getPassFactor(const std::vector<Move>& moves, const SearchParams& params) {
  const auto wasPass = [&moves](size_t movesAgo) {
    return moves.size() >= movesAgo && moves[moves.size() - movesAgo].loc == Board::PASS_LOC;
  };
  if (!wasPass(1)) return 1.0;
  return wasPass(3) ? params.searchFactorAfterTwoPass : params.searchFactorAfterOnePass;
}

int64_t scaleLimit(int64_t limit, double factor) {
  if (factor == 1.0) return limit;
  return static_cast<int64_t>(std::ceil(std::fmax(1.0, std::fmin(static_cast<double>(limit) * factor, 0x1p62))));
}

}  // namespace

std::string describeSearchFailure(const std::string& subject, const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::string& text) {
    return "ERROR: " + subject + " failed: " + text;
  } catch (const char* text) {
    return "ERROR: " + subject + " failed: " + text;
  } catch (...) {
    return Logger::describeFailure(subject, failure);
  }
}

// What the threads of one search share.
class SearchCore::Run {
 public:
  // The root must have been prepared, after `timer` was started.
  Run(SearchCore& search, const SearchRequest& request, ClockTimer timer, Logger& logger,
      std::atomic<bool>& shouldStopNow)
      : search_(search),
        timeControls_(request.timeControls),
        timer_(timer),
        logger_(logger),
        shouldStopNow_(shouldStopNow),
        timeControlsApply_(!request.pondering && !request.timeControls.isEffectivelyUnlimitedTime()),
        searchFactor_(request.searchFactor * getPassFactor(search.rootHistory.moveHistory, search.searchParams)),
        numNonPlayoutVisits_(search.getRootVisits()) {
    const SearchParams& params = search.searchParams;
    const int64_t maxVisits = request.pondering ? params.maxVisitsPondering : params.maxVisits;
    const int64_t maxPlayouts = request.pondering ? params.maxPlayoutsPondering : params.maxPlayouts;
    maxPlayouts_ =
        std::min(scaleLimit(maxPlayouts, searchFactor_), scaleLimit(maxVisits, searchFactor_) - numNonPlayoutVisits_);
    maxTime_ = (request.pondering ? params.maxTimePondering : params.maxTime) * searchFactor_;
    if (timeControlsApply_) updateTimeLimit(timer_.getSeconds(), 0);
  }

  void runThreads() {
    const double startTime = timer_.getSeconds();
    search_.searchThreads_.run(
        search_.searchParams.numSearchThreads, [this](int threadIdx) { runThread(threadIdx); },
        [this] { shouldStopNow_.store(true, std::memory_order_relaxed); });
    search_.lastSearchNumPlayouts = numPlayoutsShared_.load(std::memory_order_relaxed);
    search_.letGoOfOutputsGivenUp();
    search_.effectiveSearchTimeCarriedOver += timer_.getSeconds() - startTime;
  }

 private:
  void runThread(int threadIdx) {
    try {
      dropUnusedValueBiasEntries();
      searchThreadLoop(threadIdx);
    } catch (...) {
      logger_.write(describeSearchFailure("Search thread", std::current_exception()));
      throw;
    }
    shouldStopNow_.store(true, std::memory_order_relaxed);
  }

  // Before any playout looks an entry up, the threads drop those that no node holds, taking the shards in turn. After a
  // tree was cleared that frees every entry, which one thread alone takes a while to do.
  void dropUnusedValueBiasEntries() {
    if (!search_.usesValueBias()) return;
    SubtreeValueBiasTable& table = *search_.subtreeValueBiasTable_;
    const size_t numShards = table.numShards();
    for (size_t shardIdx; (shardIdx = nextShardToClear_.fetch_add(1, std::memory_order_relaxed)) < numShards;) {
      table.clearUnusedInShard(shardIdx);
      if (numShardsCleared_.fetch_add(1, std::memory_order_acq_rel) + 1 == numShards) numShardsCleared_.notify_all();
    }
    // Every shard left has been taken by a thread that is clearing it.
    for (size_t numCleared; (numCleared = numShardsCleared_.load(std::memory_order_acquire)) < numShards;) {
      numShardsCleared_.wait(numCleared, std::memory_order_acquire);
    }
  }

  void searchThreadLoop(int threadIdx) {
    SearchThread thread(search_, makeSeedString(threadIdx), logger_);
    const bool watchesTime = timeControlsApply_ || maxTime_ < LONGEST_MAX_TIME;
    for (int64_t numPlayouts = numPlayoutsShared_.load(std::memory_order_relaxed);
         numPlayouts < maxPlayouts_ && !shouldStopNow_.load(std::memory_order_relaxed);
         numPlayouts = numPlayoutsShared_.fetch_add(1, std::memory_order_relaxed) + 1) {
      if (watchesTime) {
        const double timeUsed = timer_.getSeconds();
        if (numPlayouts >= MIN_PLAYOUTS_BEFORE_TIME_COUNTS &&
            timeUsed >= std::min(maxTime_, timeLimit_.load(std::memory_order_relaxed))) {
          break;
        }
        if (threadIdx == 0 && timeControlsApply_ && timeUsed >= MIN_TIME_TO_JUDGE_SPEED) {
          updateTimeLimit(timeUsed, numPlayouts);
        }
      }
      const double playoutsLeft = static_cast<double>(maxPlayouts_ - numPlayouts);
      search_.runSinglePlayout(thread,
                               std::min(playoutsLeft, upperBoundVisitsLeftDueToTime_.load(std::memory_order_relaxed)));
    }
  }

  void updateTimeLimit(double timeUsed, int64_t numPlayouts) {
    const int64_t numVisits = numNonPlayoutVisits_ + numPlayouts;
    const double limit = search_.recomputeSearchTimeLimit(timeControls_, timeUsed, searchFactor_, numVisits);
    timeLimit_.store(limit, std::memory_order_relaxed);
    upperBoundVisitsLeftDueToTime_.store(
        search_.getUpperBoundVisitsLeft(numVisits, timeUsed, std::min(limit, maxTime_)), std::memory_order_relaxed);
  }

  std::string makeSeedString(int threadIdx) const {
    return search_.randSeed_ + "$searchThread$" + std::to_string(threadIdx) + "$" +
           search_.rootBoard.pos_hash.toString() + "$" + std::to_string(search_.rootHistory.moveHistory.size()) + "$" +
           std::to_string(search_.numSearchesBegun_);
  }

  SearchCore& search_;
  const TimeControls& timeControls_;
  const ClockTimer timer_;
  Logger& logger_;
  // This flag, the count of playouts and the two limits under a clock are each a value complete in itself, which orders
  // nothing else, so all their loads and stores are relaxed: a thread that sees one a playout late costs that playout,
  // and the joins order the last values before what reads them once the threads have stopped.
  std::atomic<bool>& shouldStopNow_;
  const bool timeControlsApply_;
  const double searchFactor_;
  const int64_t numNonPlayoutVisits_;  // those of the kept tree
  int64_t maxPlayouts_;                // under both the playout limit and the visit limit
  double maxTime_;

  std::atomic<size_t> nextShardToClear_ = 0;
  std::atomic<size_t> numShardsCleared_ = 0;
  // Every playout adds to the count, so it has a cache line of its own, apart from what the threads only read.
  alignas(CACHE_LINE_SIZE) std::atomic<int64_t> numPlayoutsShared_ = 0;
  // Under a clock, the first thread keeps these up to date.
  alignas(CACHE_LINE_SIZE) std::atomic<double> timeLimit_ = UNBOUNDED;
  std::atomic<double> upperBoundVisitsLeftDueToTime_ = UNBOUNDED;
};

void SearchCore::runWholeSearch(Logger& logger, std::atomic<bool>& shouldStopNow, const SearchRequest& request) {
  const ClockTimer timer;
  prepareRoot(request.pondering);
  if (request.onSearchBegun) request.onSearchBegun();
  Run(*this, request, timer, logger, shouldStopNow).runThreads();
}

void Search::runWholeSearch(Player movePla, Logger& logger, bool pondering) {
  if (movePla != getRootPla()) setPlayerAndClearHistory(movePla);
  std::atomic<bool> shouldStopNow = false;
  runWholeSearch(logger, shouldStopNow, {.pondering = pondering});
}

Loc Search::runWholeSearchAndGetMove(Player movePla, Logger& logger, bool pondering) {
  runWholeSearch(movePla, logger, pondering);
  return getChosenMoveLoc();
}
