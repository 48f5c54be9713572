/*
 * Plays the configured bots against each other until the pairer has no more matchups or a stop is
 * requested. Match loads one evaluator for each model file in use, points the bot specs at them
 * and gives the specs to a pairer that the game threads share. Each thread then repeatedly draws a
 * matchup, plays it and records the game through a record file of its own.
 */
#include <algorithm>
#include <iostream>
#include <memory>

#include "commands/command_line.h"
#include "commands/stop_signal.h"
#include "commands/subcommands.h"
#include "commands/training/driver.h"
#include "commands/training/game_record_file.h"
#include "commands/training/game_threads.h"
#include "commands/training/tournament.h"
#include "core/config_parser.h"
#include "core/global.h"
#include "core/logger.h"
#include "core/platform.h"
#include "nn/nn_evaluator.h"
#include "play/evaluator_stats.h"
#include "play/game_runner.h"
#include "play/key_range.h"
#include "play/match_pairer.h"
#include "play/setup.h"

namespace {

// Without the key no bot is excluded. With 4 bots and includeBots naming 0 and 2, the result is
// false, true, false, true. An index beyond the last bot, such as 7 here, has no effect, and it is
// an error only if no configured bot remains.
std::vector<bool> loadExcludedBots(const ConfigParser& cfg, int numBots) {
  std::vector<bool> excludeBot(numBots, false);
  if (!cfg.contains("includeBots")) return excludeBot;
  const std::vector<int> included = readKeyList<int>(cfg, "includeBots", {.min = 0, .max = 4096});
  for (int i = 0; i < numBots; i++) excludeBot[i] = std::ranges::count(included, i) == 0;
  if (std::ranges::count(excludeBot, false) == 0) {
    throw StringError("includeBots names none of the configured bots in " + cfg.getFileName());
  }
  return excludeBot;
}

class Match {
 public:
  Match(const std::string& sgfOutputDir, ConfigParser& cfg, Logger& logger);

  void run();

 private:
  void loadNets();
  void matchLoop(MatchPairer& pairer);

  const std::string sgfOutputDir_;
  ConfigParser& cfg_;
  Logger& logger_;
  // Filled while the bots are loaded, as a bad includeBots is reported before a missing name.
  std::vector<bool> excludeBot_;
  // Has to be declared after excludeBot_: members are constructed in this order, and the callback
  // passed to load assigns that vector while bots_ is being initialized.
  TournamentBots bots_;
  GameThreads threads_;
  GameRunner gameRunner_;
  // The specs in bots_ hold bare pointers to these evaluators, so they must stay until the last
  // game is over.
  std::vector<std::unique_ptr<NNEvaluator>> nnEvals_;
};

Match::Match(const std::string& sgfOutputDir, ConfigParser& cfg, Logger& logger)
    : sgfOutputDir_(sgfOutputDir),
      cfg_(cfg),
      logger_(logger),
      bots_(TournamentBots::load(cfg, [&](int numBots) { excludeBot_ = loadExcludedBots(cfg, numBots); })),
      threads_(cfg, logger),
      gameRunner_(cfg, PlaySettings::loadForMatch(cfg), logger) {}

void Match::run() {
  loadNets();
  // Built after loadNets, which sets the nnEval pointers in the specs passed here.
  MatchPairer pairer(cfg_, bots_.specs, MatchPairer::Mode::MATCH, excludeBot_);
  // Comes after the nets and the pairer have been set up from cfg_, so that keys read there are
  // not reported as unused.
  cfg_.warnUnusedKeys(std::cerr, &logger_);
  Driver::announce("Loaded all config stuff, starting matches", cfg_, logger_);
  if (!sgfOutputDir_.empty()) MakeDir::make(sgfOutputDir_);

  StopSignal::install();
  threads_.run("match loop", [&](int /*threadIdx*/) { matchLoop(pairer); });
  for (const auto& nnEval : nnEvals_) EvaluatorStats::log(*nnEval, logger_);
}

// One evaluator for each distinct model file of the bots that play.
void Match::loadNets() {
  std::vector<Setup::ModelSource> models;
  const auto modelIdxOf = [&](int botIdx) -> size_t {
    // Gives models.size() for a file that is not in the list, which is how the loop below
    // recognizes a new one.
    return std::ranges::find(models, bots_.nnModelFiles[botIdx], &Setup::ModelSource::file) - models.begin();
  };
  for (int i = 0; i < bots_.size(); i++) {
    const std::string& file = bots_.nnModelFiles[i];
    if (!excludeBot_[i] && modelIdxOf(i) == models.size()) models.push_back({.name = file, .file = file});
  }

  const int side = std::ranges::max(gameRunner_.getGameInitializer().getAllowedBSizes());
  logger_.write("Initializing neural net buffer to be size " + Global::intToString(side) +
                " since that's the largest board size tested");
  Setup::EvaluatorNeeds needs = threads_.evaluatorNeeds(Setup::MODE_MATCH, bots_.maxSearchThreads());
  // One evaluator has to serve all board sizes: with 9, 13 and 19 allowed, both sides are 19.
  needs.defaultNNXLen = side;
  needs.defaultNNYLen = side;
  Setup::initializeSession(cfg_);
  Rand seedRand;
  nnEvals_ = Setup::initializeNNEvaluators(models, cfg_, logger_, seedRand, needs);
  logger_.write("Loaded neural net");

  for (const auto& nnEval : nnEvals_) Driver::checkBoardsFit(gameRunner_, *nnEval);
  for (int i = 0; i < bots_.size(); i++) {
    // Relies on nnEvals_ being in the order of models: bots with files a, b, a share two
    // evaluators, at 0, 1 and 0. Excluded bots are skipped because their file may be missing from
    // models, which would give an index past the end.
    if (!excludeBot_[i]) bots_.specs[i].nnEval = nnEvals_[modelIdxOf(i)].get();
  }
}

void Match::matchLoop(MatchPairer& pairer) {
  GameRecordFile records(sgfOutputDir_);
  Rand rand;
  while (!threads_.shouldStop()) {
    const std::optional<Matchup> matchup = pairer.getMatchup(logger_);
    if (!matchup) break;
    const GameRequest request = threads_.newGame(matchup->black, matchup->white, rand);
    // A run that yields no game is not recorded, and the loop goes on to the stop check.
    if (const auto game = gameRunner_.runGame(request, logger_)) records.write(*game);
  }
  records.close();
  logger_.write("Match loop thread terminating");
}

}  // namespace

int Subcommands::match(const Arguments& args) {
  TournamentOutput output;
  QuorinCommandLine commandLine(
      "Play different nets against each other with different search settings in a match or tournament.");
  commandLine.addConfigFileArg("", "match_example.cfg");
  output.addFlags(commandLine);
  commandLine.setShortUsageArgLimit();
  commandLine.addOverrideConfigArg();
  commandLine.parse(args);
  ConfigParser cfg = commandLine.getConfig();

  Logger logger;
  Driver::start("Match", cfg, output.logFile, logger);
  Match(output.sgfOutputDir, cfg, logger).run();
  Driver::finish(logger);
  return 0;
}
