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

TournamentBots TournamentBots::load(ConfigParser& cfg, const std::function<void(int numBots)>& readKeysOfAll) {
  const std::vector<SearchParams> paramss = Setup::loadParams(cfg, Setup::MODE_MATCH);
  if (readKeysOfAll) readKeysOfAll(static_cast<int>(paramss.size()));
  TournamentBots bots;
  for (const SearchParams& params : paramss) {
    const int botIdx = bots.size();
    const std::string suffix = Global::intToString(botIdx);
    const auto ownOrShared = [&](const std::string& key) {
      return cfg.getString(cfg.contains(key + suffix) ? key + suffix : key);
    };
    if (paramss.size() > 1 && !cfg.contains("botName" + suffix)) {
      throw StringError("If more than one bot, must specify botName0, botName1,... individually");
    }
    bots.specs.push_back({.botIdx = botIdx, .botName = ownOrShared("botName"), .baseParams = params});
    bots.nnModelFiles.push_back(ownOrShared("nnModelFile"));
  }
  return bots;
}

int TournamentBots::maxSearchThreads() const {
  int most = 0;
  for (const BotSpec& spec : specs) most = std::max(most, spec.baseParams.numSearchThreads);
  return most;
}
