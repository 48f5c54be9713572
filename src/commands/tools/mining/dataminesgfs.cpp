/*
 * Turns the command line into MiningOptions, loads the search parameters and the evaluator, and
 * hands them to one MiningRun, which does the mining. Flags are parsed and checked before the log
 * is started, so a bad combination ends the command with a StringError first. MiningRun keeps
 * references to the options, parameters, evaluator and logger, so these are locals of functions
 * that outlast it. The global tables are set up first and freed last.
 */
#include <algorithm>
#include <iostream>

#include "commands/command_line.h"
#include "commands/stop_signal.h"
#include "commands/subcommands.h"
#include "commands/tools/mining/mining_run.h"
#include "commands/tools/mining/position_search.h"
#include "commands/version_info.h"
#include "core/config_parser.h"
#include "core/logger.h"
#include "nn/nn_evaluator.h"
#include "nn/score_value.h"
#include "play/evaluator_stats.h"
#include "play/game_initializer.h"

namespace {

// More threads than any machine starts. It only keeps the product of the two thread counts from overflowing.
constexpr int64_t MAX_CONCURRENT_EVALS = 1 << 24;

// The flags write straight into options through the addresses given here, so its values are not
// final until parse returns. The checks and the copy of maxDepth therefore come after it.
MiningOptions parseOptions(QuorinCommandLine& commandLine, const Arguments& args, std::string& modelFile) {
  MiningOptions options;
  SgfCollection& collection = options.collection;
  MiningSettings& settings = options.settings;
  bool gameMode = false;
  bool treeMode = false;
  int maxDepth = SgfGameFilter::DEFAULT_MAX_DEPTH;

  addEngineFlags(commandLine);
  collection.addDirectoryFlags(commandLine);
  commandLine.addRequired(&options.numThreads, "threads", "THREADS", "Number of threads");
  collection.addExcludeFlag(commandLine);
  commandLine.addSwitch(&gameMode, "game-mode", "Game mode");
  commandLine.addSwitch(&treeMode, "tree-mode", "Tree mode");
  commandLine.addSwitch(&settings.autoKomi, "auto-komi", "Auto komi");
  commandLine.addOptional(&options.split.count, "sgf-split-count", "N", "Number of splits");
  commandLine.addOptional(&options.split.idx, "sgf-split-idx", "IDX", "Which split");
  commandLine.addOptional(&maxDepth, "max-depth", "INT", "Max depth allowed for sgf");
  commandLine.addOptional(&settings.turnWeightLambda, "turn-weight-lambda", "LAMBDA",
                          "Adjust weight for writing down each position");
  commandLine.addOptional(&options.maxPosesPerOutFile, "max-poses-per-out-file", "INT",
                          "Number of hintposes per output file");
  commandLine.addOptional(&settings.gameModeFastThreshold, "game-mode-fast-threshold", "UTILS",
                          "Utility threshold for game mode fast pass");
  commandLine.addOptional(&collection.filter.playerFilter.minRank, "min-rank", "INT",
                          "Require player making the move to have rank at least this");
  collection.addFilterFlags(commandLine);
  commandLine.addOptional(&settings.maxAutoKomi, "max-auto-komi", "KOMI",
                          "If abs(auto komi) would exceed this, skip position");
  commandLine.addOptional(&settings.maxPolicy, "max-policy", "POLICY", "Chop off moves with raw policy more than this");
  commandLine.parse(args);

  collection.filter.maxDepth = maxDepth;
  modelFile = commandLine.getModelFile();
  // Equal means that both modes were asked for, or neither.
  if (gameMode == treeMode) throw StringError("Must specify either -game-mode or -tree-mode");
  options.mode = gameMode ? MiningOptions::Mode::Game : MiningOptions::Mode::Tree;
  if (options.numThreads < 1) throw StringError("-threads must be at least 1");
  // A count below 1 is taken as 1, which leaves 0 as the only index. A count of 4 allows 0 to 3.
  const int lastSplitIdx = std::max(options.split.count, 1) - 1;
  if (options.split.idx < 0 || options.split.idx > lastSplitIdx) {
    throw StringError("-sgf-split-idx must be from 0 to " + std::to_string(lastSplitIdx) +
                      ", one less than -sgf-split-count");
  }
  return options;
}

void mine(const MiningOptions& options, const std::string& modelFile, const ConfigParser& cfg, Logger& logger) {
  const SearchParams params = loadMiningParams(cfg);
  // Widened before the multiplication: 100000 threads of 50000 search threads make 5000000000, too
  // much for an int. The cap brings that down to 16777216, which the cast below can hold.
  const int64_t numEvals = std::min(int64_t{options.numThreads} * params.numSearchThreads, MAX_CONCURRENT_EVALS);
  Rand rand;
  const auto nnEval =
      loadMiningEvaluator(modelFile, cfg, logger, rand,
                          {.mode = Setup::MODE_ANALYSIS, .expectedConcurrentEvals = static_cast<int>(numEvals)});
  GameInitializer gameInit(cfg, logger);
  // Follows the last reader of the configuration, or keys still to be read would be reported as
  // unused.
  cfg.warnUnusedKeys(std::cerr, &logger);

  MiningRun run(options, params, *nnEval, gameInit, logger, rand);
  StopSignal::install();
  run.run();
  EvaluatorStats::log(*nnEval, logger);
}

}  // namespace

int Subcommands::dataminesgfs(const Arguments& args) {
  Board::initHash();
  ScoreValue::initTables();
  QuorinCommandLine commandLine(SgfCollection::TOOL_DESCRIPTION);
  std::string modelFile;
  const MiningOptions options = parseOptions(commandLine, args, modelFile);
  const ConfigParser cfg = commandLine.getConfig();

  Logger logger;
  options.collection.startLog(args, logger);
  logger.write("Git revision " + VersionInfo::gitRevision());
  mine(options, modelFile, cfg, logger);
  logger.write("All done");
  // The evaluator and the workers are gone once mine has returned, so the tables can go too.
  ScoreValue::freeTables();
  return 0;
}
