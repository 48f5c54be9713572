/*
 * Runs the self-play demonstration on standard output, game after game, until the process is
 * stopped or an exception ends it. It reads the command line and the config, loads the network,
 * and then hands one bot to a player that is used for every game.
 */
#include <iostream>
#include <thread>

#include "commands/command_line.h"
#include "commands/subcommands.h"
#include "commands/tools/demo_player.h"
#include "core/global.h"
#include "core/logger.h"
#include "nn/nn_evaluator.h"
#include "play/setup.h"
#include "search/async_bot.h"

int Subcommands::demoplay(const Arguments& args) {
  std::string logFile;
  QuorinCommandLine commandLine("Self-play demo dumping status to stdout");
  commandLine.addConfigFileArg("", "");
  commandLine.addModelFileArg();
  commandLine.addOverrideConfigArg();
  commandLine.addOptional(&logFile, "log-file", "FILE", "Log file to output to");
  commandLine.parse(args);
  const std::string modelFile = commandLine.getModelFile();
  const ConfigParser cfg = commandLine.getConfig();

  Logger logger;
  logger.addFile(logFile);
  logger.write("Engine starting...");
  Rand seedRand;
  // The search seed is drawn before the same generator goes on to the network set-up.
  const std::string searchSeed = Global::uint64ToString(seedRand.nextUInt64());
  const SearchParams params = Setup::loadSingleParams(cfg, Setup::MODE_SELFPLAY);
  Setup::initializeSession(cfg);
  const auto nnEval =
      Setup::initializeNNEvaluator({.name = modelFile, .file = modelFile}, cfg, logger, seedRand,
                                   {.mode = Setup::MODE_SELFPLAY, .expectedConcurrentEvals = params.numSearchThreads});
  logger.write("Loaded neural net");
  const DemoSettings settings = DemoSettings::load(cfg);
  // This has to follow the last read of the config, or the keys that only DemoSettings reads would
  // count as unused.
  cfg.warnUnusedKeys(std::cerr, &logger);

  AsyncBot bot(params, *nnEval, logger, searchSeed);
  const auto sleep = [](std::chrono::seconds duration) { std::this_thread::sleep_for(duration); };
  // The bot and the logger are declared earlier in this function, so they are destroyed after the
  // player that refers to them.
  DemoPlayer player(settings, bot, logger, {.out = std::cout, .pause = sleep});
  Rand gameRand;
  logger.write("Loaded all config stuff, starting demo");
  while (true) player.playGame(gameRand);
}
