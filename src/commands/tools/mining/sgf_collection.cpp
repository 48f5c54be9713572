/*
 * Gives the mining commands their shared options and the steps that begin a run. The flag methods
 * bind the command line to the collection's own fields, so they come first, then parsing, and only
 * then the methods that read those fields: the log setup, the file search, the exclude list and
 * the filter for each record.
 */
#include "commands/tools/mining/sgf_collection.h"

#include "commands/command_line.h"
#include "core/global.h"
#include "core/logger.h"
#include "core/platform.h"

// The command line gets the addresses of these fields, so the collection must stay where it is
// until parsing is over.
void SgfCollection::addDirectoryFlags(QuorinCommandLine& commandLine) {
  commandLine.addRequired(&sgfDirs, "sgfdir", "DIR", "Directory of sgf files");
  commandLine.addRequired(&outDir, "outdir", "DIR", "Directory to write results");
}

void SgfCollection::addExcludeFlag(QuorinCommandLine& commandLine) {
  commandLine.addOptional(&excludeFiles, "exclude-hashes", "FILEOF(HASH,HASH)",
                          "Specify a list of hashes to filter out, one per line in a txt file");
}

void SgfCollection::addFilterFlags(QuorinCommandLine& commandLine) {
  commandLine.addOptional(&filter.minMinRank, "min-min-rank", "INT",
                          "Require both players in a game to have rank at least this");
  commandLine.addOptional(&filter.playerFilter.requiredPlayerName, "required-player-name", "NAME",
                          "Require player making the move to have this name");
  commandLine.addOptional(&filter.maxHandicap, "max-handicap", "INT",
                          "Require no more than this big handicap in stones");
  commandLine.addOptional(&filter.maxKomi, "max-komi", "KOMI", "Require abs(game komi) to be at most this");
}

void SgfCollection::startLog(const Arguments& args, Logger& logger) const {
  // The log file lies inside this directory, so the directory has to exist before the file is
  // opened.
  MakeDir::make(outDir);
  logger.setLogToStdout(true);
  logger.addFile(outDir + "/log.log");
  for (const std::string& word : args) logger.write("Command: " + word);
}

std::vector<std::string> SgfCollection::findFiles(Logger& logger) const {
  std::vector<std::string> files;
  for (const std::string& dir : sgfDirs) Global::collectFiles(dir, isSgfFileName, files);
  logger.write("Found " + std::to_string(files.size()) + " sgf files!");
  return files;
}

std::set<Hash128> SgfCollection::loadExcludes(Logger& logger) const {
  // A set holds a repeated hash once, so the logged count is of distinct hashes.
  std::set<Hash128> excludes = Sgf::readExcludes(excludeFiles);
  logger.write("Loaded " + std::to_string(excludes.size()) + " excludes");
  return excludes;
}

bool SgfCollection::passesFilter(const Sgf& sgf, Logger& logger) const {
  try {
    if (filter.accepts(sgf)) return true;
    logger.write("Filtering due to not okay: " + sgf.fileName);
  } catch (const StringError& error) {
    // A property that cannot be parsed costs only this record: the error is logged and the result
    // is false. Exceptions of other types pass through to the caller.
    logFilterError(sgf.fileName, error, logger);
  }
  return false;
}

void SgfCollection::logInvalid(const std::string& fileName, const std::exception& error, Logger& logger) {
  logger.write("Invalid SGF " + fileName + ": " + error.what());
}

void SgfCollection::logFilterError(const std::string& fileName, const std::exception& error, Logger& logger) {
  logger.write("Filtering due to error checking okay: " + fileName + ": " + error.what());
}
