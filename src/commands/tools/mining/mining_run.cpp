/*
 * Feeds records from one reading thread to a set of workers. The calling thread starts the
 * workers, then loads each file, tests it against exclusions, filter and split, and queues it
 * whole or as separate positions. Each worker has a Search of its own and passes what it pops to
 * mine_, which is given writer_ for its output. The end has a fixed order: close the queues, join
 * the workers, then finish the writer. Counts that workers change are atomic, and the others
 * belong to the calling thread.
 */
#include "commands/tools/mining/mining_run.h"

#include <algorithm>

#include "core/global.h"
#include "core/logger.h"
#include "core/rand.h"
#include "core/thread_group.h"
#include "fileio/compact_sgf.h"
#include "search/search.h"

namespace {

constexpr int64_t PROGRESS_LINES_PER_RUN = 60;
constexpr int64_t MAX_SGFS_PER_PROGRESS_LINE = 20;
constexpr int64_t POSES_PER_ENQUEUED_LINE = 500;
constexpr int64_t POSES_PER_PROGRESS_LINE = 20;

}  // namespace

MiningRun::MiningRun(const MiningOptions& options, const SearchParams& params, NNEvaluator& nnEval,
                     GameInitializer& gameInit, Logger& logger, Rand& rand)
    : options_(options),
      params_(params),
      nnEval_(nnEval),
      logger_(logger),
      files_(options.collection.findFiles(logger)),
      excludes_(options.collection.loadExcludes(logger)),
      writer_(PositionFiles::ofHintPoses(options.collection.outDir, options.split, options.maxPosesPerOutFile), logger),
      mine_({.logger = logger, .gameInit = gameInit, .nnEval = nnEval, .writer = writer_}, options.settings,
            options.collection.filter) {
  if (options.mode == MiningOptions::Mode::Game) shuffleFiles(rand);
}

// Spreads the games of one source over the run.
void MiningRun::shuffleFiles(Rand& rand) {
  // Each place swaps with one at or before it. The bound i + 1 lets a file stay where it is, which
  // is needed for every order to be equally likely.
  for (size_t i = 1; i < files_.size(); i++) std::swap(files_[i], files_[rand.nextUInt64(i + 1)]);
}

void MiningRun::run() {
  // What the group calls when the run has to be given up. The queues are closed as well, because a
  // thread blocked on one of them does not look at the state of mine_.
  ThreadGroup workers([this] {
    mine_.abandon();
    closeQueues();
  });
  // The queues are bounded, so the workers have to be running before readFiles, which could
  // otherwise block for good on a full one.
  for (int i = 0; i < options_.numThreads; i++) workers.spawn([this] { runWorker(); });

  readFiles();
  logDataMineProgress();
  logger_.write("All sgfs loaded, waiting for finishing analysis");
  for (int i = 0; i < 2; i++) logger_.write(std::to_string(sgfQueue_.size()) + " sgfs still enqueued");
  // A worker leaves its loop only when a pop fails or the run stops, so joining before this could
  // wait forever.
  closeQueues();
  workers.join();

  logDataMineProgress();
  logger_.write("Waiting for final writing and cleanup");
  writer_.finish();
}

void MiningRun::readFiles() {
  // The number of files between two progress lines, at least 1. 600 files give 600 / 60 + 1 = 11,
  // and 3000 give 51, which is cut to 20.
  const int64_t period = std::min<int64_t>(std::ssize(files_) / PROGRESS_LINES_PER_RUN + 1, MAX_SGFS_PER_PROGRESS_LINE);
  for (const std::string& file : files_) {
    if (mine_.hasFailed()) return;
    if (++numSgfsBegun_ % period == 0) logDataMineProgress();
    try {
      readFile(file);
    } catch (const StringError& error) {
      SgfCollection::logInvalid(file, error, logger_);
    }
  }
}

void MiningRun::readFile(const std::string& file) {
  auto sgf = std::make_unique<const Sgf>(Sgf::loadFile(file));
  // The split is tested last, so numSgfsSkipped_ counts only records that passed the other tests
  // and belong to another split.
  if (excludes_.contains(sgf->hash)) {
    logger_.write("Filtering due to exclude: " + file);
    numSgfsFiltered_++;
  } else if (!options_.collection.passesFilter(*sgf, logger_)) {
    numSgfsFiltered_++;
  } else if (!options_.split.contains(sgf->hash)) {
    numSgfsSkipped_++;
  } else {
    logger_.write("Starting " + file);
    if (options_.mode == MiningOptions::Mode::Tree) return enqueueTreePositions(*sgf);
    sgfQueue_.waitPush(std::move(sgf));
  }
}

void MiningRun::enqueueTreePositions(const Sgf& sgf) {
  AcceptedPlayers players;
  try {
    players = AcceptedPlayers::of(options_.collection.filter.playerFilter, sgf);
  } catch (const StringError& error) {
    SgfCollection::logFilterError(sgf.fileName, error, logger_);
    numSgfsFiltered_++;
    return;
  }

  // Shared by the entries of the record, and still alive when a worker names it after the record
  // itself is gone.
  const auto fileName = std::make_shared<const std::string>(sgf.fileName);
  const auto enqueue = [&](const Sgf::PositionSample& sample, const BoardHistory& hist, const std::string& comment) {
    const std::string mark = Global::trim(comment);
    if (mark == "%NOHINT%" || hist.moveHistory.empty() || !players.contains(hist.moveHistory.back().pla)) return;
    if (const int64_t count = ++numPosesEnqueued_; count % POSES_PER_ENQUEUED_LINE == 0) {
      logger_.write("Enqueued " + std::to_string(count) + " poses");
    }
    if (mine_.shouldStop()) return;
    // A sample that starts at turn 20 with 3 moves, against an entry that keeps 7, gives 20 + 3 -
    // 7 = 16.
    PosQueueEntry entry = PosQueueEntry::ofLastMove(hist);
    // The entry may keep more of the alternating moves than the sample does, and so start from an earlier board.
    entry.initialTurnNumber =
        sample.initialTurnNumber + static_cast<int>(sample.moves.size()) - static_cast<int>(entry.moves.size());
    entry.markedAsHintPos = mark == "%HINT%";
    entry.fileName = fileName;
    posQueue_.waitPush(std::move(entry));
  };
  // The set spans the whole run, so a position met in an earlier record is passed over. Comments
  // are part of the hash because they carry the hint marks.
  sgf.iterAllUniquePositions(seenSituations_, /*hashComments=*/true, enqueue);
  numSgfsDone_++;
}

void MiningRun::logDataMineProgress() const {
  logger_.write("Begun " + std::to_string(numSgfsBegun_) + " / " + std::to_string(files_.size()) + " sgfs, done " +
                std::to_string(numSgfsDone_) + " sgfs, skipped " + std::to_string(numSgfsSkipped_) +
                " sgfs, filtered " + std::to_string(numSgfsFiltered_ + mine_.numGamesFiltered()) + " sgfs, filtered " +
                std::to_string(mine_.numPosesFiltered()) + " individual poses");
}

void MiningRun::runWorker() {
  Rand rand;
  const std::unique_ptr<Search> search = Search::create(params_, nnEval_, Global::uint64ToString(rand.nextUInt64()));
  if (options_.mode == MiningOptions::Mode::Game) {
    dataMineGameModeWorker(*search, rand);
  } else {
    dataMineTreeModeWorker(*search, rand);
  }
  // After a stop, the reader may be waiting for room that nobody will make.
  closeQueues();
}

void MiningRun::dataMineGameModeWorker(Search& search, Rand& rand) {
  for (std::unique_ptr<const Sgf> sgf; !mine_.shouldStop() && sgfQueue_.waitPop(sgf);) {
    try {
      const AcceptedPlayers players = AcceptedPlayers::of(options_.collection.filter.playerFilter, *sgf);
      mine_.processGame(search, rand, CompactSgf(*sgf), players);
      numSgfsDone_++;
    } catch (const std::exception& error) {
      SgfCollection::logInvalid(sgf->fileName, error, logger_);
    }
  }
}

void MiningRun::dataMineTreeModeWorker(Search& search, Rand& rand) {
  for (PosQueueEntry entry; !mine_.shouldStop() && posQueue_.waitPop(entry);) {
    // Read once, so that both lines about this position show the same total while the reader adds
    // more.
    const int64_t numEnqueued = numPosesEnqueued_;
    const auto logProgress = [&](const char* stage, int64_t count) {
      if (count % POSES_PER_PROGRESS_LINE != 0) return;
      logger_.write(stage + std::to_string(count) + "/" + std::to_string(numEnqueued) + " poses");
    };
    logProgress("Begun ", ++numPosesBegun_);
    try {
      mine_.processTreePosition(search, rand, entry);
    } catch (const std::exception& error) {
      logger_.write("Skipping a position of " + *entry.fileName + ": " + error.what());
    }
    logProgress("Done ", ++numPosesDone_);
  }
}

void MiningRun::closeQueues() {
  sgfQueue_.setReadOnly();
  posQueue_.setReadOnly();
}
