#pragma once

#include <exception>
#include <set>
#include <string>
#include <vector>

#include "commands/tools/mining/sgf_filters.h"
#include "core/arguments.h"
#include "core/hash.h"

class Logger;
class QuorinCommandLine;

// What samplesgfs and dataminesgfs have in common: directories of records to go through, and one to write to.
struct SgfCollection {
  static constexpr char TOOL_DESCRIPTION[] = "Search for suprising good moves in sgfs";

  std::vector<std::string> sgfDirs;
  std::string outDir;
  std::vector<std::string> excludeFiles;
  SgfGameFilter filter;

  // -sgfdir and -outdir.
  void addDirectoryFlags(QuorinCommandLine& commandLine);
  void addExcludeFlag(QuorinCommandLine& commandLine);
  // -min-min-rank, -required-player-name, -max-handicap and -max-komi.
  void addFilterFlags(QuorinCommandLine& commandLine);

  // Makes the output directory, and begins a log there and on standard output with the command line.
  void startLog(const Arguments& args, Logger& logger) const;
  // These two log how many they found.
  std::vector<std::string> findFiles(Logger& logger) const;
  std::set<Hash128> loadExcludes(Logger& logger) const;

  // Logs a record that the filter rejects or cannot judge.
  bool passesFilter(const Sgf& sgf, Logger& logger) const;

  static void logInvalid(const std::string& fileName, const std::exception& error, Logger& logger);
  static void logFilterError(const std::string& fileName, const std::exception& error, Logger& logger);
};
