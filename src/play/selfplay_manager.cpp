/*
 * Owns the loaded networks and runs one writer thread for each, fed through a bounded queue. Game
 * threads name a network by its evaluator and push finished games; the writer pops them, picks the
 * training or validation writer and adds the game record. Closing a network makes its queue
 * read-only and drops it from the list, after which the thread drains the queue, flushes its files
 * and frees the network. The mutex guards the lists, the counts and the first failure, and is let
 * go before blocking on a queue or a thread, because a writer needs it to record an error.
 */
#include "play/selfplay_manager.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <utility>

#include "core/global.h"
#include "core/logger.h"
#include "core/rand.h"
#include "core/thread_safe_queue.h"
#include "fileio/write_sgf.h"
#include "play/evaluator_stats.h"

struct SelfplayManager::ModelData {
  ModelData(SelfplayModel loaded, int maxDataQueueSize)
      : modelName(loaded.nnEval->getModelName()), model(std::move(loaded)), finishedGameQueue(maxDataQueueSize) {}

  // Declared before the model, since members are initialised in this order and the name must be
  // read before `loaded` is moved from.
  const std::string modelName;
  // Once the queue is read-only, this belongs to the data-writing thread alone.
  SelfplayModel model;
  ThreadSafeQueue<std::unique_ptr<FinishedGameData>> finishedGameQueue;
  // These two are guarded by the manager's mutex.
  int64_t gamesStarted = 0;
  int acquireCount = 0;
};

SelfplayManager::~SelfplayManager() {
  closeAll();
}

void SelfplayManager::loadModelAndStartDataWriting(SelfplayModel model) {
  const auto data = std::make_shared<ModelData>(std::move(model), settings_.maxDataQueueSize);
  const MutexLock lock(mutex_);
  if (hasModelUnlocked(data->modelName)) {
    throw StringError("SelfplayManager::loadModelAndStartDataWriting: Duplicate model name: " + data->modelName);
  }
  // Only loops that have ended are dropped: destroying the future of a running std::async task
  // would block here, with the mutex held.
  std::erase_if(dataWriteLoops_, [](const std::future<void>& loop) {
    return loop.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  });

  // Starting the thread is the last step that can fail, so a failure leaves no entry behind.
  modelDatas_.reserve(modelDatas_.size() + 1);
  dataWriteLoops_.reserve(dataWriteLoops_.size() + 1);
  // The thread shares ownership of the data but holds a plain `this`, so the manager must wait for
  // it before it goes, as closeAll does.
  dataWriteLoops_.push_back(std::async(std::launch::async, [this, data] { runDataWriteLoop(*data); }));
  modelDatas_.push_back(data);
  maybeAutoCleanup();
}

bool SelfplayManager::hasModel(const std::string& modelName) const {
  const MutexLock lock(mutex_);
  return hasModelUnlocked(modelName);
}

std::string SelfplayManager::getLatestModelName() const {
  const MutexLock lock(mutex_);
  if (modelDatas_.empty()) throw StringError("SelfplayManager::getLatestModelName: no models loaded");
  return modelDatas_.back()->modelName;
}

NNEvaluator* SelfplayManager::acquireLatest() {
  const MutexLock lock(mutex_);
  if (modelDatas_.empty()) return nullptr;
  modelDatas_.back()->acquireCount++;
  return modelDatas_.back()->model.nnEval.get();
}

void SelfplayManager::release(const NNEvaluator* nnEval) {
  const MutexLock lock(mutex_);
  if (const auto data = find(nnEval)) {
    data->acquireCount--;
    maybeAutoCleanup();
  }
}

void SelfplayManager::countOneGameStarted(const NNEvaluator* nnEval) {
  MutexLock lock(mutex_);
  const int64_t numGames = ++findAcquired(nnEval, "countOneGameStarted")->gamesStarted;
  lock.unlock();

  if (settings_.logger == nullptr) return;
  if (numGames % settings_.logGamesEvery == 0) {
    log("Started " + Global::int64ToString(numGames) + " games with " + nnEval->getModelName());
  }
  if (EvaluatorStats::areDue(numGames, settings_.logGamesEvery)) EvaluatorStats::log(*nnEval, *settings_.logger);
}

void SelfplayManager::enqueueDataToWrite(const NNEvaluator* nnEval, std::unique_ptr<FinishedGameData> gameData) {
  MutexLock lock(mutex_);
  const auto data = findAcquired(nnEval, "enqueueDataToWrite");
  // The shared pointer keeps the queue alive without the lock. Waiting on a full queue with the
  // mutex held could hang for good, as the writer may need the mutex in attempt before it can take
  // the next game.
  lock.unlock();

  data->finishedGameQueue.waitPush(std::move(gameData));
  rethrowFailure();
}

void SelfplayManager::finish() {
  closeAll();
  rethrowFailure();
}

std::shared_ptr<SelfplayManager::ModelData> SelfplayManager::find(const NNEvaluator* nnEval) const {
  for (const auto& data : modelDatas_) {
    if (data->model.nnEval.get() == nnEval) return data;
  }
  return nullptr;
}

std::shared_ptr<SelfplayManager::ModelData> SelfplayManager::findAcquired(const NNEvaluator* nnEval,
                                                                          const std::string& caller) const {
  if (auto data = find(nnEval)) return data;
  throw StringError("SelfplayManager::" + caller +
                    ": could not find model. Possible bug - client did not acquire model?");
}

bool SelfplayManager::hasModelUnlocked(const std::string& modelName) const {
  return std::ranges::any_of(modelDatas_, [&](const auto& data) { return data->modelName == modelName; });
}

// The list must not be empty, as both callers ensure. The last entry is never reached, so with
// counts of 0, 2 and 0 the first network is closed, the second waits for its releases and the
// third stays as the latest.
void SelfplayManager::maybeAutoCleanup() {
  if (!settings_.autoCleanupAllButLatestIfUnused) return;
  for (auto it = modelDatas_.begin(); it + 1 < modelDatas_.end();) {
    if ((*it)->acquireCount > 0) {
      ++it;
    } else {
      (*it)->finishedGameQueue.setReadOnly();
      // Closed and removed under one lock, so find never reads the model of a network whose thread
      // may already be resetting it.
      it = modelDatas_.erase(it);
    }
  }
}

// Takes both lists out of the members, so the destructor's call after finish has nothing left to
// do.
void SelfplayManager::closeAll() {
  MutexLock lock(mutex_);
  for (const auto& data : std::exchange(modelDatas_, {})) data->finishedGameQueue.setReadOnly();
  const std::vector<std::future<void>> loops = std::exchange(dataWriteLoops_, {});
  lock.unlock();
  for (const std::future<void>& loop : loops) loop.wait();
}

void SelfplayManager::runDataWriteLoop(ModelData& data) {
  log("Data write loop starting for neural net: " + data.modelName);
  writeGamesUntilClosed(data);

  SelfplayModel& model = data.model;
  // Each step has its own attempt, so a failed flush does not keep the next file from being
  // finished.
  attempt([&] { model.tdataWriter->flushIfNonempty(); });
  if (model.vdataWriter) attempt([&] { model.vdataWriter->flushIfNonempty(); });
  if (model.sgfOut) attempt([&] { model.sgfOut->close(); });
  log("Data write loop finishing for neural net: " + data.modelName);

  if (settings_.logger != nullptr) EvaluatorStats::logFinal(*model.nnEval, *settings_.logger);
  // Frees the network here, since the ModelData may live on in other shared pointers. The last log
  // line still works because modelName is a separate member.
  model = {};
  log("Data write loop cleaned up and terminating for " + data.modelName);
}

// A failed write does not end the loop: games that are still running must not block on a full queue, and their other
// files can still be saved.
void SelfplayManager::writeGamesUntilClosed(ModelData& data) {
  SelfplayModel& model = data.model;
  Rand rand;
  while (const std::unique_ptr<FinishedGameData> game = waitForGame(data)) {
    const bool isValidation = rand.nextBool(settings_.validationProp);
    attempt([&] { (isValidation ? model.vdataWriter : model.tdataWriter)->writeGame(*game); });
    if (model.sgfOut) attempt([&] { model.sgfOut->write(WriteSgf::gameRecordLine(*game)); });
  }
}

std::unique_ptr<FinishedGameData> SelfplayManager::waitForGame(ModelData& data) const {
  const int numQueued = static_cast<int>(data.finishedGameQueue.size());
  // Integer division: with a maximum of 5, the warning starts at 3 queued games.
  if (numQueued > settings_.maxDataQueueSize / 2) {
    log(Global::strprintf("WARNING: Struggling to keep up writing data, %d games enqueued out of %d max", numQueued,
                          settings_.maxDataQueueSize));
  }
  std::unique_ptr<FinishedGameData> game;
  data.finishedGameQueue.waitPop(game);
  return game;
}

void SelfplayManager::attempt(const std::function<void()>& write) {
  try {
    write();
  } catch (const std::exception& error) {
    log(std::string("ERROR: data write loop loop thread failed: ") + error.what());
    const MutexLock lock(mutex_);
    if (!firstFailure_) firstFailure_ = std::current_exception();
  }
}

// The failure is never cleared, so after one failed write each later enqueueDataToWrite throws,
// whichever network it names.
void SelfplayManager::rethrowFailure() const {
  const MutexLock lock(mutex_);
  if (firstFailure_) std::rethrow_exception(firstFailure_);
}

void SelfplayManager::log(const std::string& message) const {
  if (settings_.logger != nullptr) settings_.logger->write(message);
}
