#pragma once

#include <ostream>
#include <string>

#include "core/logger.h"

// Everywhere the GTP engine writes. Only protocol text goes to `out`.
struct GtpConsole {
  // Standard error gets the line unless the log goes there anyway.
  void echo(const std::string& line) const {
    if (!logToStderr) err << line << std::endl;
  }
  void announce(const std::string& line) const {
    logger.write(line);
    echo(line);
  }
  void logAndEchoToStderr(const std::string& line) const {
    logger.write(line);
    err << line << std::endl;
  }

  std::ostream& out;
  std::ostream& err;
  Logger& logger;
  bool logToStderr = false;
};
