/*
 * Builds the searches for one game, Black's first and White's last, so that taking either end of
 * the list also works when it holds one.
 */
#include "play/game_bots.h"

GameBots::GameBots(const BotSpec& botSpecB, const BotSpec& botSpecW, const std::string& searchSeed)
    : botSpecB_(botSpecB), botSpecW_(botSpecW) {
  const auto addSearch = [this](const BotSpec& spec, const std::string& seed) {
    searches_.push_back(Search::create(spec.baseParams, *spec.nnEval, seed));
  };
  if (botSpecB.botIdx == botSpecW.botIdx) {
    addSearch(botSpecB, searchSeed);
  } else {
    addSearch(botSpecB, searchSeed + "@B");
    addSearch(botSpecW, searchSeed + "@W");
  }
}
