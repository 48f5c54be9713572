/*
 * Decides which records, and which of their players, a mining run takes. The game filter applies
 * its own limits first and then needs the player filter to accept at least one side.
 */
#include "commands/tools/mining/sgf_filters.h"

#include <cmath>

#include "core/global.h"

namespace {

bool reachesRank(const Sgf& sgf, Player pla, int minRank) {
  // With no minimum set the rank is not read at all, so one that cannot be parsed does no harm
  // here.
  return minRank == SgfPlayerFilter::ANY_RANK || sgf.getRank(pla) >= minRank;
}

}  // namespace

bool isSgfFileName(const std::string& name) {
  return Global::isSuffix(name, ".sgf") || Global::isSuffix(name, ".SGF");
}

bool sgfPlayerNameMatches(const std::string& requiredName, const Sgf& sgf, Player pla) {
  return requiredName.empty() || sgf.getPlayerName(pla) == requiredName;
}

bool SgfPlayerFilter::accepts(const Sgf& sgf, Player pla) const {
  return reachesRank(sgf, pla, minRank) && sgfPlayerNameMatches(requiredPlayerName, sgf, pla);
}

AcceptedPlayers AcceptedPlayers::of(const SgfPlayerFilter& filter, const Sgf& sgf) {
  return {.black = filter.accepts(sgf, P_BLACK), .white = filter.accepts(sgf, P_WHITE)};
}

bool SgfGameFilter::accepts(const Sgf& sgf) const {
  // At 100 or more the handicap is likewise left unread; a cap of 2 lets 2 through and rejects 3.
  if (maxHandicap < ANY_HANDICAP && sgf.getHandicapValue() > maxHandicap) return false;
  if (sgf.depth() > maxDepth) return false;
  if (std::abs(sgf.getKomi()) > maxKomi) return false;
  if (!reachesRank(sgf, P_BLACK, minMinRank) && !reachesRank(sgf, P_WHITE, minMinRank)) return false;
  return playerFilter.accepts(sgf, P_BLACK) || playerFilter.accepts(sgf, P_WHITE);
}
