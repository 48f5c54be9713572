/*
 * Stores match results as lines of text and adds them up again by bot. A run appends its games to
 * one file of its own, while reading goes through all results files in the directory and turns
 * names back into bot indices. Writing and reading share one table of outcomes, so the symbols
 * written are the ones understood.
 */
#include "commands/training/match_results.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string_view>

#include "commands/training/driver.h"
#include "core/global.h"

namespace {

constexpr const char* RESULTS_SUFFIX = ".results.csv";

struct Outcome {
  std::string_view text;
  Player winner;
  double whiteWins;
};
// A draw gives each side half a win, so every counted game adds one point in total to its matrix
// cell.
constexpr Outcome OUTCOMES[] = {{"0", P_BLACK, 0.0}, {"1", P_WHITE, 1.0}, {"=", C_EMPTY, 0.5}};

void countLine(const std::string& line, const std::map<std::string, size_t>& botIdxByName, MatchResults& results) {
  const std::vector<std::string> fields = Global::split(Global::trim(line), ',');
  if (fields.size() != 4) return;
  const auto focus = botIdxByName.find(fields[0]);
  const auto black = botIdxByName.find(fields[1]);
  const auto white = botIdxByName.find(fields[2]);
  const auto* outcome = std::ranges::find(OUTCOMES, fields[3], &Outcome::text);
  const auto unknown = botIdxByName.end();
  // Checked before anything is counted, so a skipped line leaves no partial counts. A line cut off
  // before its result is skipped too.
  if (focus == unknown || black == unknown || white == unknown || outcome == std::end(OUTCOMES)) return;

  results.numFocus[focus->second]++;
  results.numGames[black->second]++;
  results.numGames[white->second]++;
  // Rows are Black: with 3 bots, Black 2 against White 1 is cell 2 * 3 + 1 = 7. The same pair with
  // colors swapped has its own cell, 5.
  WinRecord& record = results.winMatrix[black->second * results.numGames.size() + white->second];
  record.firstWins += 1.0 - outcome->whiteWins;
  record.secondWins += outcome->whiteWins;
}

}  // namespace

MatchResults MatchResults::read(const std::string& resultsDir, const std::vector<std::string>& botNames) {
  const size_t numBots = botNames.size();
  std::map<std::string, size_t> botIdxByName;
  // The last of several equal names would get all their results, hence the check for duplicates in
  // checkBotNames.
  for (size_t i = 0; i < numBots; i++) botIdxByName[botNames[i]] = i;

  MatchResults results{.numGames = std::vector<int64_t>(numBots),
                       .numFocus = std::vector<int64_t>(numBots),
                       .winMatrix = std::vector<WinRecord>(numBots * numBots)};
  // Sums of half points are exact, so the order of the files does not matter.
  for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(resultsDir)) {
    const std::string path = entry.path().string();
    if (!path.ends_with(RESULTS_SUFFIX) || entry.is_directory()) continue;
    for (const std::string& line : Global::readFileLines(path, '\n')) countLine(line, botIdxByName, results);
  }
  return results;
}

void MatchResults::checkBotNames(const std::vector<std::string>& botNames) {
  std::set<std::string> seen;
  for (const std::string& name : botNames) {
    // A comma would split the name into two fields, and countLine skips lines that do not have
    // exactly four.
    if (Global::contains(name, ',')) throw StringError("Bot names for matchauto cannot contain a comma: " + name);
    if (!seen.insert(name).second) throw StringError("Bot names for matchauto must all be different: " + name);
  }
}

// The random name keeps runs that share a directory in separate files.
MatchResultsFile::MatchResultsFile(const std::string& resultsDir)
    : file_(resultsDir + "/" + Driver::randomHex() + RESULTS_SUFFIX) {}

void MatchResultsFile::write(const std::string& focus, const std::string& black, const std::string& white,
                             Player winner) {
  const std::string result(std::ranges::find(OUTCOMES, winner, &Outcome::winner)->text);
  const std::string line = Global::concat(std::vector{focus, black, white, result}, ",") + "\n";
  // The line is built before locking and written in one call, so lines from different threads
  // cannot mix.
  const MutexLock lock(mutex_);
  file_.write(line);
}

void MatchResultsFile::close() {
  const MutexLock lock(mutex_);
  file_.close();
}
