#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "core/mutex.h"
#include "core/output_file.h"
#include "fileio/finished_game_data.h"
#include "fileio/training_data_writer.h"
#include "nn/nn_evaluator.h"

class Logger;

// A network and the files that its games go to.
struct SelfplayModel {
  std::unique_ptr<NNEvaluator> nnEval;
  std::unique_ptr<TrainingDataWriter> tdataWriter;
  // May be null when validationProp is 0.
  std::unique_ptr<TrainingDataWriter> vdataWriter = nullptr;
  // Null for no game records.
  std::unique_ptr<OutputFile> sgfOut = nullptr;
};

// Keeps the networks of a self-play run, each with a thread that writes its finished games. Safe for concurrent use.
//
// A game thread calls acquireLatest, countOneGameStarted, enqueueDataToWrite and release, in that order, and names a
// network by its evaluator. When a write fails, the error is logged and the other files still receive every game;
// enqueueDataToWrite and finish then throw it.
class SelfplayManager {
 public:
  struct Settings {
    // The share of games that go to the validation writer.
    double validationProp = 0.0;
    // Games per network that may wait to be written.
    int maxDataQueueSize = 1;
    // May be null.
    Logger* logger = nullptr;
    int64_t logGamesEvery = 1;
    // Close an older network as soon as no game holds it.
    bool autoCleanupAllButLatestIfUnused = true;
  };

  explicit SelfplayManager(const Settings& settings) : settings_(settings) {}
  // Like finish, but cannot report a failed write.
  ~SelfplayManager();

  // Makes this the latest network. Throws StringError, changing nothing, when its name is loaded already.
  void loadModelAndStartDataWriting(SelfplayModel model);
  bool hasModel(const std::string& modelName) const;
  // Throws StringError when nothing is loaded.
  std::string getLatestModelName() const;

  // Null when nothing is loaded. The network stays until each acquisition has been released.
  NNEvaluator* acquireLatest();
  // Ignores an evaluator that it does not know.
  void release(const NNEvaluator* nnEval);

  // These two throw StringError for an evaluator that is not loaded.
  void countOneGameStarted(const NNEvaluator* nnEval);
  // Waits while the network's queue is full. The game is queued even if an earlier write's error is then thrown.
  void enqueueDataToWrite(const NNEvaluator* nnEval, std::unique_ptr<FinishedGameData> gameData);

  // Writes all queued games, closes the files and frees the networks. Throws the first error of any write. No game may
  // be running.
  void finish();

 private:
  struct ModelData;

  std::shared_ptr<ModelData> find(const NNEvaluator* nnEval) const REQUIRES(mutex_);
  std::shared_ptr<ModelData> findAcquired(const NNEvaluator* nnEval, const std::string& caller) const REQUIRES(mutex_);
  bool hasModelUnlocked(const std::string& modelName) const REQUIRES(mutex_);
  void maybeAutoCleanup() REQUIRES(mutex_);

  // These run on a network's data-writing thread.
  void runDataWriteLoop(ModelData& data);
  void writeGamesUntilClosed(ModelData& data);
  // Null once the queue is closed and empty.
  std::unique_ptr<FinishedGameData> waitForGame(ModelData& data) const;
  // Logs and keeps an error instead of throwing it.
  void attempt(const std::function<void()>& write);

  void closeAll();
  void rethrowFailure() const;
  void log(const std::string& message) const;

  const Settings settings_;

  mutable Mutex mutex_;
  // In load order.
  std::vector<std::shared_ptr<ModelData>> modelDatas_ GUARDED_BY(mutex_);
  // Also those of closed networks, until they are seen to have ended.
  std::vector<std::future<void>> dataWriteLoops_ GUARDED_BY(mutex_);
  std::exception_ptr firstFailure_ GUARDED_BY(mutex_);
};
