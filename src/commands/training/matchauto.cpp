/*
 * Plays matches whose pairings are chosen game by game, with networks loaded on demand. Game
 * threads ask the shared state for the next pairing, which names both bots, their networks and the
 * bot in focus. They play the game, save its record and append its result to a file shared by the
 * whole run. AutoMatch supplies the callback through which the state loads a network.
 */
#include <iostream>
#include <memory>

#include "commands/command_line.h"
#include "commands/stop_signal.h"
#include "commands/subcommands.h"
#include "commands/training/auto_match_state.h"
#include "commands/training/driver.h"
#include "commands/training/game_record_file.h"
#include "commands/training/game_threads.h"
#include "commands/training/match_results.h"
#include "commands/training/tournament.h"
#include "core/config_parser.h"
#include "core/logger.h"
#include "core/platform.h"
#include "nn/nn_evaluator.h"
#include "play/game_runner.h"
#include "play/setup.h"

namespace {

struct AutoMatchOptions {
  TournamentOutput output;
  std::string resultsDir;
};

class AutoMatch {
 public:
  AutoMatch(const AutoMatchOptions& options, ConfigParser& cfg, Logger& logger);

  void run();

 private:
  std::unique_ptr<NNEvaluator> loadNet(const std::string& modelFile);
  void gameLoop(MatchResultsFile& results);
  // The spec holds a bare pointer to `net`, which must therefore outlive the game played with it.
  BotSpec botWith(int botIdx, NNEvaluator& net) const;

  const AutoMatchOptions options_;
  ConfigParser& cfg_;
  Logger& logger_;
  const TournamentBots bots_;
  GameThreads threads_;
  // Its loading callback uses gameRunner_, which is constructed after it, so the callback may run
  // only once the AutoMatch constructor is done. It also uses threads_ and bots_, which come
  // earlier.
  AutoMatchState state_;
  GameRunner gameRunner_;
};

AutoMatch::AutoMatch(const AutoMatchOptions& options, ConfigParser& cfg, Logger& logger)
    : options_(options),
      cfg_(cfg),
      logger_(logger),
      bots_(TournamentBots::load(cfg)),
      threads_(cfg, logger),
      state_(cfg, options.resultsDir, bots_, [this](const std::string& modelFile) { return loadNet(modelFile); }),
      gameRunner_(cfg, PlaySettings::loadForMatch(cfg), logger) {
  // Done once here, ahead of the networks, which are loaded later from within the game loops.
  Setup::initializeSession(cfg);
}

void AutoMatch::run() {
  Driver::announce("Loaded all config stuff, starting matches", cfg_, logger_);
  if (!options_.output.sgfOutputDir.empty()) MakeDir::make(options_.output.sgfOutputDir);
  // The directory has to exist before the results file is opened in it.
  MakeDir::make(options_.resultsDir);

  StopSignal::install();
  MatchResultsFile results(options_.resultsDir);
  threads_.run("match loop", [&](int /*threadIdx*/) { gameLoop(results); });
  // Closed only after the game loops have ended, as they all write to it.
  results.close();
}

std::unique_ptr<NNEvaluator> AutoMatch::loadNet(const std::string& modelFile) {
  Rand rand;
  std::unique_ptr<NNEvaluator> nnEval =
      Setup::initializeNNEvaluator({.name = modelFile, .file = modelFile}, cfg_, logger_, rand,
                                   threads_.evaluatorNeeds(Setup::MODE_MATCH, bots_.maxSearchThreads()));
  Driver::checkBoardsFit(gameRunner_, *nnEval);
  // Setting up an evaluator takes cfg_ as well, so unused keys are looked for only afterwards, and
  // again for each network loaded.
  cfg_.warnUnusedKeys(std::cerr, &logger_);
  return nnEval;
}

void AutoMatch::gameLoop(MatchResultsFile& results) {
  GameRecordFile records(options_.output.sgfOutputDir);
  Rand rand;
  while (!threads_.shouldStop()) {
    const AutoMatchPairing pairing = state_.getNextPairing(logger_);
    const GameRequest request = threads_.newGame(botWith(pairing.blackIdx, *pairing.blackNet),
                                                 botWith(pairing.whiteIdx, *pairing.whiteNet), rand);
    const std::unique_ptr<FinishedGameData> game = gameRunner_.runGame(request, logger_);
    // A run that yields no game ends this thread's loop, and neither a record nor a result is
    // written for it.
    if (!game) break;
    records.write(*game);
    // The focus is written by name, since bot indices depend on the config and may differ between
    // runs. A game without result has no winner and is stored like a draw.
    results.write(bots_.specs[pairing.focusIdx].botName, game->bName, game->wName, game->endHist.winner);
  }
  records.close();
}

BotSpec AutoMatch::botWith(int botIdx, NNEvaluator& net) const {
  // Works on a copy because bots_ is shared by the game threads, which may pair the same bot with
  // an evaluator at the same time.
  BotSpec bot = bots_.specs[botIdx];
  bot.nnEval = &net;
  return bot;
}

}  // namespace

int Subcommands::matchauto(const Arguments& args) {
  AutoMatchOptions options;
  QuorinCommandLine commandLine(
      "Play different nets against each other with different search settings in a match or tournament, experimental.");
  commandLine.addConfigFileArg("", "");
  options.output.addFlags(commandLine);
  commandLine.addRequired(&options.resultsDir, "results-dir", "DIR", "Dir to read/write win loss result files");
  commandLine.setShortUsageArgLimit();
  commandLine.addOverrideConfigArg();
  commandLine.parse(args);
  Driver::requireDirectory("results-dir", options.resultsDir);
  ConfigParser cfg = commandLine.getConfig();

  Logger logger;
  Driver::start("Auto Match", cfg, options.output.logFile, logger);
  // The temporary is destroyed at the end of this statement, so its networks are gone before the
  // driver finishes.
  AutoMatch(options, cfg, logger).run();
  Driver::finish(logger);
  return 0;
}
