#pragma once

#include <span>
#include <string>

#include "play/key_table.h"

class ConfigParser;
class GameRunner;
class Logger;
class NNEvaluator;

// The steps that selfplay, gatekeeper, match and matchauto have in common.
namespace Driver {

struct LogKeys {
  bool logToStdout = false;
};
// The table that start and announce read, for the test that holds docs/training.md to it.
std::span<const SettingKey<LogKeys>> logKeys();

// Sixteen hexadecimal digits, for names that processes sharing a directory must not both choose.
std::string randomHex();

// Throws StringError if the flag's value is empty.
void requireDirectory(const std::string& flagName, const std::string& dir);

// A fresh name for a log file in the directory.
std::string newLogFileName(const std::string& dir);
// Sets up the program's tables and the log, which goes to the file, if one is named, and to standard output if
// logToStdout says so.
void start(const std::string& engineName, const ConfigParser& cfg, const std::string& logFile, Logger& logger);
// A log line that reaches standard output even when the log does not.
void announce(const std::string& message, const ConfigParser& cfg, Logger& logger);
// Frees the tables and logs the last lines. Every thread must have ended.
void finish(Logger& logger);

// Keeps the configuration beside the games it produced, in a file whose name begins with the subcommand's.
void writeConfigCopy(const std::string& dir, const std::string& subcommand, const ConfigParser& cfg);

// These throw StringError if one of the runner's games could be too large for the limit, or for the network's grid.
void checkBoardsFit(const GameRunner& gameRunner, int maxSide, const std::string& limitName);
void checkBoardsFit(const GameRunner& gameRunner, const NNEvaluator& nnEval);

}  // namespace Driver
