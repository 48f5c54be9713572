/*
 * Holds the start-up, shutdown and checking steps that the training drivers share. A driver calls
 * start before it uses boards or score tables, and finish after its last use of them, since finish
 * frees the score tables. The functions keep no state of their own, so logToStdout is read from
 * the configuration each time it is needed.
 */
#include "commands/training/driver.h"

#include <algorithm>
#include <iostream>

#include "commands/stop_signal.h"
#include "commands/version_info.h"
#include "core/config_parser.h"
#include "core/date_time.h"
#include "core/global.h"
#include "core/logger.h"
#include "core/output_file.h"
#include "core/rand.h"
#include "game/board.h"
#include "nn/nn_evaluator.h"
#include "nn/score_value.h"
#include "play/game_runner.h"

namespace {

constexpr SettingKey<Driver::LogKeys> LOG_KEYS[] = {
    {.name = "logToStdout", .field = &Driver::LogKeys::logToStdout},
};

// Not inlined, since gcc would then warn about every other kind of field that a row may have, on so small a record.
[[gnu::noinline]] void readLogKeys(const ConfigParser& cfg, Driver::LogKeys& keys) {
  readSettings(cfg, LOG_KEYS, keys);
}

bool logsToStdout(const ConfigParser& cfg) {
  Driver::LogKeys keys;
  readLogKeys(cfg, keys);
  return keys.logToStdout;
}

}  // namespace

std::span<const SettingKey<Driver::LogKeys>> Driver::logKeys() {
  return LOG_KEYS;
}

// Each call makes its own generator, so callers on different threads share no state here.
std::string Driver::randomHex() {
  return Global::uint64ToHexString(Rand().nextUInt64());
}

void Driver::requireDirectory(const std::string& flagName, const std::string& dir) {
  if (dir.empty()) throw StringError("Empty directory specified for " + flagName);
}

std::string Driver::newLogFileName(const std::string& dir) {
  return dir + "/log" + DateTime::getCompactDateTimeString() + "-" + randomHex() + ".log";
}

// The log's destinations are set before the first line is written, so that the opening lines reach
// all of them.
void Driver::start(const std::string& engineName, const ConfigParser& cfg, const std::string& logFile, Logger& logger) {
  Board::initHash();
  ScoreValue::initTables();
  logger.addFile(logFile);
  logger.setLogToStdout(logsToStdout(cfg));
  logger.write(engineName + " Engine starting...");
  logger.write("Git revision: " + VersionInfo::gitRevision());
}

void Driver::announce(const std::string& message, const ConfigParser& cfg, Logger& logger) {
  logger.write(message);
  // If the log already goes to standard output, printing here as well would show the message
  // twice.
  if (!logsToStdout(cfg)) std::cout << message << std::endl;
}

void Driver::finish(Logger& logger) {
  ScoreValue::freeTables();
  if (StopSignal::received()) logger.write("Exited cleanly after signal");
  logger.write("All cleaned up, quitting");
}

void Driver::writeConfigCopy(const std::string& dir, const std::string& subcommand, const ConfigParser& cfg) {
  OutputFile copy(dir + "/" + subcommand + "-" + randomHex() + ".cfg");
  copy.write(cfg.getContents());
  copy.close();
}

void Driver::checkBoardsFit(const GameRunner& gameRunner, int maxSide, const std::string& limitName) {
  const int side = gameRunner.getGameInitializer().getLargestBoardSide();
  // A board exactly as large as the limit is allowed: with a limit of 19, side 19 passes and side
  // 20 throws.
  if (side <= maxSide) return;
  throw StringError("bSizes or the stored positions include a board of size " + Global::intToString(side) + ", but " +
                    limitName + " is only " + Global::intToString(maxSide));
}

void Driver::checkBoardsFit(const GameRunner& gameRunner, const NNEvaluator& nnEval) {
  // The shorter side of the grid decides, because a board's larger side must fit in either
  // direction. A grid of 19 by 13 therefore admits boards of up to side 13.
  checkBoardsFit(gameRunner, std::min(nnEval.getNNXLen(), nnEval.getNNYLen()), "the neural net buffer size");
}
