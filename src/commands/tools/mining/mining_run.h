#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "commands/tools/mining/data_mine.h"
#include "commands/tools/mining/position_file_writer.h"
#include "commands/tools/mining/sgf_collection.h"
#include "core/thread_safe_queue.h"
#include "search/search_params.h"

struct MiningOptions {
  enum class Mode { Game, Tree };

  SgfCollection collection;
  MiningSettings settings;
  Mode mode = Mode::Game;
  int numThreads = 0;
  SgfSplit split;
  int maxPosesPerOutFile = PositionFiles::DEFAULT_LINE_LIMIT;
};

// One pass of dataminesgfs over a collection. The calling thread loads and filters the records, and hands them to the
// workers whole or, in tree mode, move by move. The queues are bounded, so that memory does not grow with the backlog.
class MiningRun {
 public:
  // Finds the files, shuffles them in game mode with `rand`, and reads the exclusions. The arguments must outlive the
  // run.
  MiningRun(const MiningOptions& options, const SearchParams& params, NNEvaluator& nnEval, GameInitializer& gameInit,
            Logger& logger, Rand& rand);

  // Logs and skips what is wrong with a record, and throws IOError if the positions cannot be written. After a stop
  // signal the remaining files are only counted.
  void run();

 private:
  static constexpr size_t MAX_QUEUED_SGFS = 1024;
  static constexpr size_t MAX_QUEUED_POSES = 16384;

  void shuffleFiles(Rand& rand);
  void readFiles();
  void readFile(const std::string& file);
  void enqueueTreePositions(const Sgf& sgf);
  void logDataMineProgress() const;

  void runWorker();
  void dataMineGameModeWorker(Search& search, Rand& rand);
  void dataMineTreeModeWorker(Search& search, Rand& rand);
  void closeQueues();

  const MiningOptions& options_;
  const SearchParams& params_;
  NNEvaluator& nnEval_;
  Logger& logger_;
  std::vector<std::string> files_;
  const std::set<Hash128> excludes_;
  std::set<Hash128> seenSituations_;

  int64_t numSgfsBegun_ = 0;
  int64_t numSgfsSkipped_ = 0;
  int64_t numSgfsFiltered_ = 0;
  std::atomic<int64_t> numSgfsDone_ = 0;
  std::atomic<int64_t> numPosesEnqueued_ = 0;
  std::atomic<int64_t> numPosesBegun_ = 0;
  std::atomic<int64_t> numPosesDone_ = 0;

  ThreadSafeQueue<std::unique_ptr<const Sgf>> sgfQueue_{MAX_QUEUED_SGFS};
  ThreadSafeQueue<PosQueueEntry> posQueue_{MAX_QUEUED_POSES};
  PositionFileWriter writer_;
  DataMine mine_;
};
