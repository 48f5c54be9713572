/*
 * Picks the log file of an engine from two mutually exclusive keys and attaches it to the logger.
 */
#include "commands/log_setup.h"

#include <iostream>

#include "core/config_parser.h"
#include "core/date_time.h"
#include "core/global.h"
#include "core/logger.h"
#include "core/platform.h"
#include "core/rand.h"

void addEngineLogFile(Logger& logger, const ConfigParser& cfg, Rand& rand) {
  if (!cfg.contains("logDir")) return logger.addFile(cfg.getStringOr("logFile", ""));
  if (cfg.contains("logFile")) throw StringError("Cannot specify both logFile and logDir in config");

  const std::string dir = cfg.getString("logDir");
  // The random part keeps engines that start at the same moment in one directory from sharing a
  // file.
  const std::string name = DateTime::getCompactDateTimeString() + "-" + Global::uint32ToHexString(rand.nextUInt());
  // Covers opening the file as well as making the directory. An error from the logFile branch
  // above is not caught and reaches the caller.
  try {
    MakeDir::make(dir);
    logger.addFile(dir + "/" + name + ".log");
  } catch (const StringError& error) {
    std::cerr << "WARNING: " << error.what() << ", continuing without a log file" << std::endl;
  }
}
