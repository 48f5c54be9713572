/*
 * Starts the GTP engine and keeps it running until its input loop returns. The command line is
 * parsed first, then the configuration is read in stages, logging before all else, so that later
 * stages can already report. The engine is built from the finished settings and a session feeds it
 * from standard input.
 */
#include <iostream>

#include "commands/command_line.h"
#include "commands/gtp/gtp_session.h"
#include "commands/log_setup.h"
#include "commands/subcommands.h"
#include "commands/version_info.h"
#include "core/config_parser.h"
#include "core/global.h"
#include "nn/score_value.h"

namespace {

void serve(const QuorinCommandLine& commandLine, GtpSettings settings, Logger& logger) {
  settings.nnModelFile = commandLine.getModelFile();
  ConfigParser cfg = commandLine.getConfig();

  Rand logNameRand;
  addEngineLogFile(logger, cfg, logNameRand);
  settings.loadLogging(cfg);
  logger.setLogTime(settings.logTimeStamp);
  // The console copies the flag, so loadLogging must have set it by now.
  const GtpConsole console = {std::cout, std::cerr, logger, settings.logToStderr};
  logger.setLogToStderr(console.logToStderr);
  const auto announce = [&](const std::string& line) {
    settings.startupPrintMessageToStderr ? console.announce(line) : logger.write(line);
  };

  logger.write("GTP Engine starting...");
  announce(VersionInfo::versionString());
  settings.loadRules(cfg);
  announce("Using " + settings.initialRules.toNiceStringNoKomi() + " rules initially, unless GTP/GUI overrides this");
  settings.loadSearchParams(cfg);
  logger.write("Using " + Global::intToString(settings.params.numSearchThreads) + " CPU thread(s) for search");
  settings.loadRest(cfg);
  GtpEngine engine(settings, cfg, console);

  // The engine's constructor reads the configuration too, so unused keys can be told only after
  // it.
  cfg.warnUnusedKeys(std::cerr, &logger);
  announce("Loaded config " + cfg.getFileName());
  announce("Loaded model " + settings.nnModelFile);
  commandLine.logOverrides(logger);
  announce("Model name: " + engine.nnEval().getInternalModelName());
  announce("GTP ready, beginning main protocol loop");
  GtpSession(engine, console).run(std::cin);
}

}  // namespace

int Subcommands::gtp(const Arguments& args) {
  Board::initHash();
  ScoreValue::initTables();

  GtpSettings settings;
  QuorinCommandLine commandLine("Run Quorin main GTP engine for playing games or casual analysis.");
  commandLine.addConfigFileArg(QuorinCommandLine::defaultGtpConfigFileName(), "gtp_example.cfg");
  commandLine.addModelFileArg();
  commandLine.setShortUsageArgLimit();
  commandLine.addOverrideConfigArg();
  // parse writes through this pointer, so `settings` must be passed to serve, which copies it,
  // only afterwards.
  commandLine.addOptional(&settings.overrideVersion, "override-version", "VERSION",
                          "Force Quorin to say a certain value in response to gtp version command");
  commandLine.parse(args);

  Logger logger;
  serve(commandLine, settings, logger);
  // The engine lives inside serve and is gone by now, so the tables outlast it.
  ScoreValue::freeTables();
  logger.write("All cleaned up, quitting");
  return 0;
}
