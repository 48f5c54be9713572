/*
 * Builds the bots of a match from the config and registers the output flags. The number of
 * parameter sets that loadParams returns decides how many bots there are, and specs and
 * nnModelFiles are then filled in step, so one index serves both.
 */
#include "commands/training/tournament.h"

#include <algorithm>

#include "commands/command_line.h"
#include "core/config_parser.h"
#include "core/global.h"
#include "play/setup.h"

void TournamentOutput::addFlags(QuorinCommandLine& commandLine) {
  commandLine.addOptional(&logFile, "log-file", "FILE", "Log file to output to");
  commandLine.addOptional(&sgfOutputDir, "sgf-output-dir", "DIR", "Dir to output sgf files");
}

namespace {

// In reading order.
constexpr SettingKey<TournamentBots::Own> OWN_KEYS[] = {
    {.name = "botName", .field = &TournamentBots::Own::botName},
    {.name = "nnModelFile", .field = &TournamentBots::Own::nnModelFile},
};

}  // namespace

std::span<const SettingKey<TournamentBots::Own>> TournamentBots::ownKeys() {
  return OWN_KEYS;
}

TournamentBots TournamentBots::load(ConfigParser& cfg, const std::function<void(int numBots)>& readKeysOfAll) {
  const std::vector<SearchParams> paramss = Setup::loadParams(cfg, Setup::MODE_MATCH);
  if (readKeysOfAll) readKeysOfAll(static_cast<int>(paramss.size()));
  TournamentBots bots;
  for (const SearchParams& params : paramss) {
    const int botIdx = bots.size();
    const std::string suffix = Global::intToString(botIdx);
    // A lone bot may use the plain key. With two bots, a missing botName1 throws here, where the
    // fallback to the plain key could otherwise give both the same name.
    if (paramss.size() > 1 && !cfg.contains("botName" + suffix)) {
      throw StringError("If more than one bot, must specify botName0, botName1,... individually");
    }
    Own own;
    readSettings(cfg, OWN_KEYS, own, {.ownSuffix = suffix});
    bots.specs.push_back({.botIdx = botIdx, .botName = own.botName, .baseParams = params});
    bots.nnModelFiles.push_back(own.nnModelFile);
  }
  return bots;
}

// Gives 0 when there are no bots.
int TournamentBots::maxSearchThreads() const {
  int most = 0;
  for (const BotSpec& spec : specs) most = std::max(most, spec.baseParams.numSearchThreads);
  return most;
}
