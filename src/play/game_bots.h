#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/types.h"
#include "play/bot_config.h"
#include "search/search.h"

// The two players of one game with their searches. A bot that plays itself has one search for both colours.
class GameBots {
 public:
  GameBots(const BotSpec& botSpecB, const BotSpec& botSpecW, const std::string& searchSeed);

  // As given: after a switch of network, only the searches know the new one.
  const BotSpec& specOf(Player pla) const { return pla == P_BLACK ? botSpecB_ : botSpecW_; }
  Search& of(Player pla) { return pla == P_BLACK ? *searches_.front() : *searches_.back(); }

  // Calls visit(Search&) once for each distinct search.
  template <typename Visitor>
  void forEach(Visitor visit) {
    for (const std::unique_ptr<Search>& search : searches_) visit(*search);
  }

 private:
  const BotSpec botSpecB_;
  const BotSpec botSpecW_;
  std::vector<std::unique_ptr<Search>> searches_;
};
