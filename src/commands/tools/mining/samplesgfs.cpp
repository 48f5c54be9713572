/*
 * Draws random positions from a collection of records and writes them as weighted start positions.
 * Excluded and filtered records are sorted out first, then the rest are walked, and each position
 * found is drawn for, weighted and passed to the writer. All but the writing happens on the
 * calling thread, so the set and the counts need no lock. The set of seen situations is kept over
 * all files, so a position repeated in a later record is passed over.
 */
#include <cmath>

#include "commands/command_line.h"
#include "commands/subcommands.h"
#include "commands/tools/mining/position_file_writer.h"
#include "commands/tools/mining/sgf_collection.h"
#include "core/global.h"
#include "core/logger.h"
#include "core/rand.h"
#include "fileio/position_sample.h"

namespace {

struct Options {
  SgfCollection collection;
  double sampleProb = 0.0;
  double turnWeightLambda = 0.0;
  int64_t maxNodeCount = 0;
  int64_t maxBranchCount = 0;
};

Options parseOptions(const Arguments& args) {
  Options options;
  // The three limits are read as text and converted after parsing, so that they can hold 64 bits.
  std::string maxDepth = "100000000";
  std::string maxNodeCount = maxDepth;
  std::string maxBranchCount = maxDepth;

  QuorinCommandLine commandLine(SgfCollection::TOOL_DESCRIPTION);
  options.collection.addDirectoryFlags(commandLine);
  options.collection.addExcludeFlag(commandLine);
  commandLine.addRequired(&options.sampleProb, "sample-prob", "PROB", "Probability to sample each position");
  commandLine.addRequired(&options.turnWeightLambda, "turn-weight-lambda", "LAMBDA",
                          "Adjust weight for writing down each position");
  commandLine.addOptional(&maxDepth, "max-depth", "INT", "Max depth allowed for sgf");
  commandLine.addOptional(&maxNodeCount, "max-node-count", "INT", "Max node count allowed for sgf");
  commandLine.addOptional(&maxBranchCount, "max-branch-count", "INT", "Max branch count allowed for sgf");
  options.collection.addFilterFlags(commandLine);
  commandLine.parse(args);

  options.collection.filter.maxDepth = Global::stringToInt64(maxDepth);
  options.maxNodeCount = Global::stringToInt64(maxNodeCount);
  options.maxBranchCount = Global::stringToInt64(maxBranchCount);
  return options;
}

// Goes through the files once. The options and the logger are kept by reference and must outlive
// it.
class SampleSgfs {
 public:
  SampleSgfs(const Options& options, Logger& logger)
      : options_(options),
        logger_(logger),
        files_(options.collection.findFiles(logger)),
        excludes_(options.collection.loadExcludes(logger)),
        writer_(PositionFiles::ofStartPoses(options.collection.outDir), logger) {}

  void run();

 private:
  void processSgf(const Sgf& sgf);
  bool isWithinLimits(const Sgf& sgf) const;
  void samplePosition(const Sgf::PositionSample& sample);

  const Options& options_;
  Logger& logger_;
  const std::vector<std::string> files_;
  const std::set<Hash128> excludes_;
  std::set<Hash128> seenSituations_;
  Rand rand_;
  int64_t numExcluded_ = 0;
  int64_t numFiltered_ = 0;
  int64_t numKept_ = 0;
  PositionFileWriter writer_;
};

void SampleSgfs::run() {
  for (const std::string& file : files_) {
    // Nothing more can be written, so the loop ends and finish below throws the error.
    if (writer_.hasFailed()) break;
    try {
      processSgf(Sgf::loadFile(file));
    } catch (const StringError& error) {
      SgfCollection::logInvalid(file, error, logger_);
    }
  }
  // Has to come before the totals, which are then logged only if the kept positions are in their
  // files.
  writer_.finish();

  const std::string ofAllFiles = "/" + std::to_string(files_.size()) + " sgf files";
  logger_.write("Kept " + std::to_string(numKept_) + " start positions");
  logger_.write("Excluded " + std::to_string(numExcluded_) + ofAllFiles);
  logger_.write("Filtered " + std::to_string(numFiltered_) + ofAllFiles);
}

void SampleSgfs::processSgf(const Sgf& sgf) {
  // A record is counted at most once: an excluded one is not also counted as filtered, whatever
  // its size.
  if (excludes_.contains(sgf.hash)) {
    numExcluded_++;
  } else if (!isWithinLimits(sgf) || !options_.collection.passesFilter(sgf, logger_)) {
    numFiltered_++;
  } else {
    // Comments are left out of the hash, so the same position with another remark is not offered
    // again.
    sgf.iterAllUniquePositions(
        seenSituations_, /*hashComments=*/false,
        [this](const Sgf::PositionSample& sample, const BoardHistory&, const std::string&) { samplePosition(sample); });
  }
}

bool SampleSgfs::isWithinLimits(const Sgf& sgf) const {
  const int64_t numNodes = sgf.nodeCount();
  const int64_t numBranches = sgf.numBranchesExtra();
  // A record exactly at a limit passes.
  if (sgf.depth() <= options_.collection.filter.maxDepth && numNodes <= options_.maxNodeCount &&
      numBranches <= options_.maxBranchCount) {
    return true;
  }
  logger_.write("Skipping due to violating limits depth " + std::to_string(sgf.depth()) + " nodes " +
                std::to_string(numNodes) + " branches " + std::to_string(numBranches) + " " + sgf.fileName);
  return false;
}

void SampleSgfs::samplePosition(const Sgf::PositionSample& sample) {
  // Drawn first, so that the copy below is made only for positions that are kept.
  if (!rand_.nextBool(options_.sampleProb)) return;
  // A sample that starts at turn 30 with 5 moves stands at turn 35. A lambda of 0.02 then
  // multiplies its weight by exp(-0.7), about 0.5, so with a positive lambda later positions weigh
  // less.
  const double turn = sample.initialTurnNumber + static_cast<double>(sample.moves.size());
  Sgf::PositionSample weighted = sample;
  weighted.weight *= std::exp(-turn * options_.turnWeightLambda);
  writer_.write(weighted);
  // Not reached when write throws for a weight that is not finite.
  numKept_++;
}

}  // namespace

int Subcommands::samplesgfs(const Arguments& args) {
  Board::initHash();
  const Options options = parseOptions(args);
  Logger logger;
  options.collection.startLog(args, logger);
  SampleSgfs(options, logger).run();
  logger.write("All done");
  return 0;
}
