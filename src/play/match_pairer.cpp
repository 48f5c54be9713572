/*
 * Deals out the games of a run one at a time until the configured total is reached. The
 * constructor fixes the bots, their roles and the pace from the configuration. After that, each
 * request takes the mutex, counts the game and takes a pairing from the end of a queue, which is
 * restocked with a newly shuffled round when it runs empty. Colour priorities are applied last, to
 * the pairing drawn, so the queue itself does not reflect them.
 */
#include "play/match_pairer.h"

#include <utility>

#include "core/config_parser.h"
#include "core/global.h"
#include "core/logger.h"
#include "play/evaluator_stats.h"
#include "play/key_table.h"

namespace {

constexpr int MAX_BOT_IDX = 4096;

[[noreturn]] void failPairing(const std::string& reason) {
  throw StringError("MatchPairer::getMatchupPairUnsynchronized: " + reason);
}

}  // namespace

// In reading order, which decides the key that is reported when several are wrong.
struct MatchPairer::KeyTables {
  // Both length tables fill the same field, so the constructor reads just one of them. Gating may
  // be set to 0 games, and then the first request already gets nothing.
  static constexpr SettingKey<MatchPairer> GATING_LENGTH_KEYS[] = {
      {.name = "numGamesPerGating", .field = &MatchPairer::numGamesTotal_, .range = {0, int64_t{1} << 24}},
  };
  static constexpr SettingKey<MatchPairer> MATCH_LENGTH_KEYS[] = {
      {.name = "numGamesTotal", .field = &MatchPairer::numGamesTotal_, .range = {1, int64_t{1} << 62}},
  };
  // The lower limits matter: logProgress takes a remainder by logGamesEvery_, and a factor of 0
  // would not match numRepetitions_, which is raised before it is compared.
  static constexpr SettingKey<MatchPairer> PACE_KEYS[] = {
      {.name = "matchRepFactor", .field = &MatchPairer::matchRepFactor_, .range = {1, 100000}, .fallback = 1.0},
      {.name = "logGamesEvery", .field = &MatchPairer::logGamesEvery_, .range = {1, 1000000}},
  };
};

std::vector<std::span<const SettingKey<MatchPairer>>> MatchPairer::keyTables() {
  return {KeyTables::GATING_LENGTH_KEYS, KeyTables::MATCH_LENGTH_KEYS, KeyTables::PACE_KEYS};
}

// The later initialisers ask bots_ for its size because the parameter has been moved from; this
// relies on bots_ being declared first.
MatchPairer::MatchPairer(const ConfigParser& cfg, std::vector<BotSpec> bots, Mode mode, std::vector<bool> excludeBot)
    : bots_(std::move(bots)),
      excludeBot_(std::move(excludeBot)),
      isSecondary_(bots_.size(), false),
      blackPriority_(bots_.size(), 0) {
  excludeBot_.resize(bots_.size(), false);
  for (size_t i = 0; i < bots_.size(); i++) bots_[i].botIdx = static_cast<int>(i);

  if (mode == Mode::MATCH) {
    if (cfg.contains("secondaryBots")) {
      for (size_t bot : readKeyList<int>(cfg, "secondaryBots", {.min = 0, .max = MAX_BOT_IDX})) {
        if (bot < bots_.size()) isSecondary_[bot] = true;
      }
    }
    for (size_t i = 0; i < bots_.size(); i++) {
      const std::string key = "blackPriority" + std::to_string(i);
      if (cfg.contains(key)) blackPriority_[i] = cfg.getInt(key);
    }
  }
  readSettings(cfg, mode == Mode::GATEKEEPER ? KeyTables::GATING_LENGTH_KEYS : KeyTables::MATCH_LENGTH_KEYS, *this);
  readSettings(cfg, KeyTables::PACE_KEYS, *this);
}

std::optional<Matchup> MatchPairer::getMatchup(Logger& logger) {
  const MutexLock lock(mutex_);
  if (numGamesStarted_ >= numGamesTotal_) return std::nullopt;
  numGamesStarted_++;
  logProgress(logger);

  auto [black, white] = getMatchupPairUnsynchronized();
  // Equal priorities keep the dealt colours. Otherwise the bot with the higher number gets Black
  // in every game of the pair.
  if (blackPriority_[black] < blackPriority_[white]) std::swap(black, white);
  return Matchup{bots_[black], bots_[white]};
}

void MatchPairer::logProgress(Logger& logger) const {
  if (numGamesStarted_ % logGamesEvery_ == 0) {
    logger.write("Started " + Global::int64ToString(numGamesStarted_) + " games");
  }
  if (!EvaluatorStats::areDue(numGamesStarted_, logGamesEvery_)) return;
  for (const BotSpec& bot : bots_) {
    if (bot.nnEval != nullptr) EvaluatorStats::log(*bot.nnEval, logger);
  }
}

MatchPairer::Pairing MatchPairer::getMatchupPairUnsynchronized() {
  if (bots_.empty()) failPairing("no bots to match up");
  // An excluded single bot falls through to refill, which finds no pairing and throws.
  if (bots_.size() == 1 && !excludeBot_[0]) return {0, 0};
  if (nextMatchups_.empty()) refill();

  Pairing pairing = nextMatchups_.back();
  // Swaps a copy, so the queue entry keeps its order. With a factor of 3, entry (0, 1) gives 0-1,
  // 1-0, 0-1 and its mirror gives 1-0, 0-1, 1-0: three games as Black for each bot.
  if (numRepetitions_ % 2 == 1) std::swap(pairing.black, pairing.white);
  if (++numRepetitions_ == matchRepFactor_) {
    nextMatchups_.pop_back();
    numRepetitions_ = 0;
  }
  return pairing;
}

std::vector<MatchPairer::Pairing> MatchPairer::allowedPairings() const {
  const int numBots = static_cast<int>(bots_.size());
  std::vector<Pairing> pairings;
  for (int i = 0; i < numBots; i++) {
    for (int j = i + 1; j < numBots; j++) {
      if (excludeBot_[i] || excludeBot_[j] || (isSecondary_[i] && isSecondary_[j])) continue;
      pairings.push_back({i, j});
    }
  }
  return pairings;
}

void MatchPairer::refill() {
  std::vector<Pairing> pairings = allowedPairings();
  if (pairings.empty()) failPairing("no matchups generated");
  rand_.shuffle(pairings);
  for (auto [first, second] : pairings) {
    if (!rand_.nextBool(0.5)) std::swap(first, second);
    nextMatchups_.push_back({first, second});
    nextMatchups_.push_back({second, first});
  }
}
