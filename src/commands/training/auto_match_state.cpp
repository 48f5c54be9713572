/*
 * Plans games between bots whose ratings are fitted anew from the recorded results on each
 * planning pass. Callers take pairings from one shared list, and a caller that finds it empty
 * refills it under the same lock: it reads the results, fits ratings, picks the bots with the
 * least attention and draws an opponent for each. A pairing shares ownership of both its networks
 * while the table keeps only weak references, so the holders of pairings decide what stays loaded.
 */
#include "commands/training/auto_match_state.h"

#include <algorithm>
#include <numeric>
#include <sstream>

#include "core/config_parser.h"
#include "core/elo.h"
#include "core/global.h"
#include "core/logger.h"
#include "nn/nn_evaluator.h"
#include "play/key_table.h"

namespace {

// Every pass rereads all results, so it plans enough to keep passes rare.
constexpr int PAIRS_PER_PASS = 10;

constexpr double ELO_PRIOR_GAMES = 0.01;
constexpr int ELO_MAX_ITERATIONS = 20000;
constexpr double ELO_TOLERANCE = 1e-6;

// Leaves a chance to an opponent whose games are a foregone conclusion.
constexpr double MIN_OPPONENT_WEIGHT = 1e-30;

}  // namespace

// A file not seen before gets an empty weak pointer, so it takes the same path as one whose
// network has been freed. If the loader throws, the entry stays empty and the next call tries
// again.
std::shared_ptr<NNEvaluator> AutoMatchNetTable::acquireNet(const std::string& modelFile) {
  std::shared_ptr<NNEvaluator> net = nets_[modelFile].lock();
  if (!net) {
    net = loader_(modelFile);
    nets_[modelFile] = net;
  }
  return net;
}

// In reading order, which decides the key that is reported when several are wrong.
struct AutoMatchState::KeyTables {
  // The lower bounds matter: logGamesEvery is a divisor in getNextPairing, and a matchRepFactor of
  // zero would plan nothing and keep its loop running.
  static constexpr SettingKey<AutoMatchState> KEYS[] = {
      {.name = "numGamesTotal", .field = &AutoMatchState::numGamesTotal_, .range = {1, int64_t{1} << 62}},
      {.name = "logGamesEvery", .field = &AutoMatchState::logGamesEvery_, .range = {1, 1000000}},
      {.name = "matchRepFactor", .field = &AutoMatchState::matchRepFactor_, .range = {1, 100000}, .fallback = 1.0},
  };
};

std::span<const SettingKey<AutoMatchState>> AutoMatchState::keys() {
  return KeyTables::KEYS;
}

AutoMatchState::AutoMatchState(const ConfigParser& cfg, std::string resultsDir, const TournamentBots& bots,
                               AutoMatchNetTable::Loader netLoader)
    : resultsDir_(std::move(resultsDir)), nnModelFiles_(bots.nnModelFiles), netTable_(std::move(netLoader)) {
  for (const BotSpec& spec : bots.specs) botNames_.push_back(spec.botName);
  MatchResults::checkBotNames(botNames_);
  readSettings(cfg, KeyTables::KEYS, *this);
}

AutoMatchPairing AutoMatchState::getNextPairing(Logger& logger) {
  const MutexLock lock(mutex_);
  gamesStarted_++;
  if (gamesStarted_ % logGamesEvery_ == 0) logger.write("Started " + Global::int64ToString(gamesStarted_) + " games");
  while (pending_.empty()) scheduleGames(logger);
  AutoMatchPairing pairing = std::move(pending_.back());
  pending_.pop_back();
  return pairing;
}

void AutoMatchState::scheduleGames(Logger& logger) {
  MatchResults results = MatchResults::read(resultsDir_, botNames_);
  const Ratings ratings = fitRatings(results, logger);
  const std::vector<int> botOrder = drawBotOrder();
  // Games planned for a bot's own sake weigh extra. With 30 games and 5 as focus a bot scores 40,
  // so one with 36 games and 1 as focus, at 38, goes first.
  const auto attentionTo = [&](int bot) { return results.numGames[bot] + 2 * results.numFocus[bot]; };

  for (int i = 0; i < PAIRS_PER_PASS; i++) {
    const int focus = *std::ranges::min_element(botOrder, {}, attentionTo);
    const int opponent = drawOpponent(focus, ratings);
    if (opponent == focus) continue;
    logger.write("Scheduling game " + botNames_[focus] + " vs " + botNames_[opponent] + " elos " +
                 Global::doubleToString(ratings.elos[focus]) + " " + Global::doubleToString(ratings.elos[opponent]));
    planGames(focus, opponent);
    // Counts the planned games as played, so that later rounds of this pass turn to other bots.
    // With matchRepFactor 2 the focus's score rises by 6 and the opponent's by 2.
    results.numFocus[focus] += matchRepFactor_;
    results.numGames[focus] += matchRepFactor_;
    results.numGames[opponent] += matchRepFactor_;
  }
}

AutoMatchState::Ratings AutoMatchState::fitRatings(const MatchResults& results, Logger& logger) const {
  Ratings ratings;
  ratings.elos = ComputeElos::computeElos(results.winMatrix, numBots(), ELO_PRIOR_GAMES, ELO_MAX_ITERATIONS,
                                          ELO_TOLERANCE, /*progressOut=*/nullptr);
  ratings.stdevs = ComputeElos::computeApproxEloStdevs(ratings.elos, results.winMatrix, numBots(), ELO_PRIOR_GAMES);

  std::ostringstream table;
  table << "Computed elos!\n";
  for (int i = 0; i < numBots(); i++) {
    table << botNames_[i] << " elo " << ratings.elos[i] << " stdev " << ratings.stdevs[i] << " ngames "
          << results.numGames[i] << "\n";
  }
  logger.write(table.str());
  return ratings;
}

// Breaks ties between bots that have played equally often.
std::vector<int> AutoMatchState::drawBotOrder() {
  std::vector<int> order(numBots());
  std::iota(order.begin(), order.end(), 0);
  rand_.shuffle(order);
  return order;
}

// In proportion to the variance of the result, with the focus's rating blurred by its uncertainty.
int AutoMatchState::drawOpponent(int focus, const Ratings& ratings) {
  std::vector<double> weights(numBots(), 0.0);
  for (int i = 0; i < numBots(); i++) {
    if (i == focus) continue;
    const double z = std::clamp(rand_.nextGaussian(), -10.0, 10.0);
    // The blur is half a standard deviation times a normal draw, made afresh for each opponent.
    // Equal ratings give p = 0.5 and weight 0.25, while p = 0.9 gives only 0.09.
    const double p = ComputeElos::probWin(ratings.elos[i] - ratings.elos[focus] + 0.5 * ratings.stdevs[focus] * z);
    weights[i] = (1.0 - p) * p + MIN_OPPONENT_WEIGHT;
  }
  std::partial_sum(weights.begin(), weights.end(), weights.begin());
  // With a single bot the sum is zero and this throws, which also ends the loop in getNextPairing.
  // The negated comparison catches NaN as well.
  if (!(weights.back() > 0.0)) throw StringError("Negative relative probabilities for matchauto");
  return static_cast<int>(rand_.nextIndexCumulative(weights));
}

// Both networks are acquired before any pairing is added, so a failed load leaves the list
// unchanged. Colours are tossed for each game separately and need not come out even.
void AutoMatchState::planGames(int focus, int opponent) {
  const std::shared_ptr<NNEvaluator> focusNet = netTable_.acquireNet(nnModelFiles_[focus]);
  const std::shared_ptr<NNEvaluator> opponentNet = netTable_.acquireNet(nnModelFiles_[opponent]);
  for (int i = 0; i < matchRepFactor_; i++) {
    if (rand_.nextBool(0.5)) {
      pending_.push_back({focus, focus, opponent, focusNet, opponentNet});
    } else {
      pending_.push_back({focus, opponent, focus, opponentNet, focusNet});
    }
  }
}
