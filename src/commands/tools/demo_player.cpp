/*
 * Plays a whole demonstration game, from drawing the board size to the pause after the last move,
 * and prints status lines as it goes. The player keeps its own record in game_ while the bot holds
 * a position for its search, so a change to one has to be passed on to the other before the next
 * search. Each search adds its root values to moveValues_, which the resignation test, the search
 * factor and the status line then read. A 19x19 game may begin with a patterned opening, after
 * which the komi is balanced.
 */
#include "commands/tools/demo_player.h"

#include <algorithm>
#include <iostream>
#include <sstream>

#include "commands/tools/demo_opening.h"
#include "commands/tools/demo_status.h"
#include "core/config_parser.h"
#include "core/errors.h"
#include "core/logger.h"
#include "core/rand.h"
#include "nn/nn_evaluator.h"
#include "play/play_utils.h"
#include "search/async_bot.h"

namespace {

struct WeightedSize {
  int size;
  uint64_t weight;
};
// The weights add up to 282, so 240 of 282 draws, about 85 percent, give 19 x 19. The first entry
// also serves as the fallback of drawBoardSize.
constexpr WeightedSize BOARD_SIZES[] = {{19, 240}, {13, 18}, {9, 12}, {15, 6}, {11, 2},
                                        {10, 1},   {12, 1},  {14, 1}, {16, 1}};
constexpr uint64_t TOTAL_BOARD_SIZE_WEIGHT = [] {
  uint64_t total = 0;
  for (const WeightedSize& entry : BOARD_SIZES) total += entry.weight;
  return total;
}();

constexpr double OPENING_PROB = 0.6;
constexpr double FREE_MOVE_TEMPERATURE = 0.8;
constexpr int FAIR_KOMI_VISITS = 20;
constexpr double KOMI_NOISE_STDEV = 0.3;
constexpr int MAX_MOVES_PER_GAME = 1600;
constexpr int POINTS_PER_MOVE_BEFORE_RESIGNING = 6;

constexpr double STATUS_PERIOD_SECONDS = 0.05;
constexpr std::chrono::seconds PAUSE_AFTER_OPENING_MOVE{1};
constexpr std::chrono::seconds PAUSE_BEFORE_GAME{2};
constexpr std::chrono::seconds PAUSE_AFTER_GAME{10};

using D = DemoSettings;

// Read together, and only when allowResignation is given.
constexpr SettingKey<D> RESIGNATION_KEYS[] = {
    {.name = "allowResignation", .field = &D::allowResignation, .fallback = OFF},
    {.name = "resignThreshold", .field = &D::resignThreshold, .range = {-1.0, 0.0}},
    {.name = "resignScoreThreshold", .field = &D::resignScoreThreshold, .range = {-10000.0, 0.0}},
};

constexpr SettingKey<D> SEARCH_FACTOR_KEYS[] = {
    {.name = "searchFactorWhenWinning", .field = &D::searchFactorWhenWinning, .range = {0.01, 1.0}, .fallback = 1.0},
    {.name = "searchFactorWhenWinningThreshold",
     .field = &D::searchFactorWhenWinningThreshold,
     .range = {0.0, 1.0},
     .fallback = 1.0},
};

// Takes the weights off the remainder until it falls within an entry. A remainder of 245 is not
// below 240, so it becomes 5, which is below 18 and gives size 13.
int drawBoardSize(Rand& rand) {
  uint64_t remainder = rand.nextUInt64(TOTAL_BOARD_SIZE_WEIGHT);
  for (const auto [size, weight] : BOARD_SIZES) {
    if (remainder < weight) return size;
    remainder -= weight;
  }
  return BOARD_SIZES[0].size;
}

}  // namespace

DemoSettings DemoSettings::load(const ConfigParser& cfg) {
  DemoSettings settings;
  // Without this key the two thresholds are ignored as well, and the defaults of the struct leave
  // resignation off.
  if (cfg.contains("allowResignation")) readSettings(cfg, RESIGNATION_KEYS, settings);
  readSettings(cfg, SEARCH_FACTOR_KEYS, settings);
  return settings;
}

std::vector<std::span<const SettingKey<DemoSettings>>> DemoSettings::keyTables() {
  return {RESIGNATION_KEYS, SEARCH_FACTOR_KEYS};
}

DemoPlayer::DemoPlayer(const DemoSettings& settings, AsyncBot& bot, Logger& logger, DemoDisplay display)
    : settings_(settings), bot_(bot), logger_(logger), display_(std::move(display)) {
  // The status line averages ownership over the search tree, so the maps have to be switched on
  // before the first search.
  bot_.getSearchStopAndWait().setAlwaysIncludeOwnerMap(true);
}

void DemoPlayer::playGame(Rand& rand) {
  // Old values would show up in the status lines of the new game, the first of which is printed
  // while the game is being set up.
  moveValues_.clear();
  demoPlayStartRandomGame(rand);
  // A game that reaches the limit simply stops, without a result.
  while (game_.numMoves() < MAX_MOVES_PER_GAME && playTurn()) {
  }
  showFor(PAUSE_AFTER_GAME);
  // The closing status line reads the search tree, so the tree is cleared only after it has been
  // shown.
  bot_.getSearchStopAndWait().clearSearch();
}

void DemoPlayer::demoPlayStartRandomGame(Rand& rand) {
  const int size = drawBoardSize(rand);
  startFrom(Board(size, size), P_BLACK);
  // The patterns hold points of a 19x19 board and fit no other size. Games without an opening keep
  // the komi of the default rules.
  if (size == DemoOpening::BOARD_LEN && rand.nextBool(OPENING_PROB)) {
    playOpening(rand);
    makeKomiFair(rand);
  }
  showFor(PAUSE_BEFORE_GAME);
}

void DemoPlayer::playOpening(Rand& rand) {
  const OpeningPattern pattern = rand.nextOneOf(DemoOpening::patterns());
  DemoOpening opening(pattern, rand);
  while (const PatternMove* move = opening.nextMove()) {
    const Loc loc = move->has_value() ? **move : chooseFreeOpeningMove(rand);
    // An illegal move ends the opening early and keeps the stones placed so far. The test comes
    // before addMove so that the opening and the board stay in step.
    if (!game_.isLegal(loc)) return;
    opening.addMove(loc);
    // The opening's stones are the start position, not moves of the game.
    game_.play(loc);
    // This also hands the new position to the bot, whose board the status line prints.
    startFrom(game_.board, game_.pla);
    showFor(PAUSE_AFTER_OPENING_MOVE);
  }
}

Loc DemoPlayer::chooseFreeOpeningMove(Rand& rand) const {
  NNResultBuf buf;
  bot_.getSearch().getNNEvaluator().evaluate(
      game_.board, game_.hist, game_.pla,
      {.drawEquivalentWinsForWhite = bot_.getSearch().getParams().drawEquivalentWinsForWhite}, buf, /*skipCache=*/false,
      /*includeOwnerMap=*/false);
  // The move is drawn from the network's policy without a search. A temperature below 1 favours
  // the likelier moves.
  return PlayUtils::chooseRandomPolicyMove(*buf.result, game_.board, game_.hist, game_.pla, rand,
                                           {.temperature = FREE_MOVE_TEMPERATURE, .allowPass = false});
}

void DemoPlayer::makeKomiFair(Rand& rand) {
  PlayUtils::adjustKomiToEven({.botB = bot_.getSearchStopAndWait(), .numVisits = FAIR_KOMI_VISITS, .logger = logger_},
                              game_.board, game_.hist, game_.pla, rand);
  // The noise goes on top of the komi found in game_.hist after the adjustment. With a komi of 6.5
  // and a draw of -1 the sum is 6.2, which the next line clamps and rounds.
  const double komi = game_.hist.rules.komi + KOMI_NOISE_STDEV * rand.nextGaussian();
  game_.hist.setKomi(PlayUtils::clampAndRoundKomi(komi, game_.board, PlayUtils::KomiBound::Loose));
  // The adjustment used the bot's own search, and setKomi changed only game_, so the bot needs the
  // position again.
  bot_.getSearchStopAndWait().setPosition(game_.pla, game_.board, game_.hist);
}

void DemoPlayer::startFrom(const Board& board, Player pla) {
  // The board may be the one inside game_, as in playOpening. The new position is complete before
  // the assignment replaces the old one.
  game_ = GamePosition::startingAt(board, pla, Rules());
  bot_.getSearchStopAndWait().setPosition(game_.pla, game_.board, game_.hist);
}

bool DemoPlayer::playTurn() {
  // This call may finish the game, so it comes before the test and saves a search that would have
  // no use.
  game_.hist.endGameIfAllPassAlive(game_.board);
  if (game_.isFinished()) return false;

  printStatus();
  const Move move = {searchMove(), game_.pla};
  // The values belong to the position that was just searched, so they are read before makeMove
  // advances the bot. They are also stored before shouldResign, which looks at the last entry.
  moveValues_.push_back(bot_.getSearch().getRootValuesRequireSuccess());
  if (shouldResign()) {
    game_.hist.setWinnerByResignation(opponentOf(move.pla));
  } else {
    game_.play(move);
  }
  // The last search stays on show.
  if (game_.isFinished()) return false;
  bot_.getSearchStopAndWait().makeMove(move.loc, move.pla);
  return true;
}

Loc DemoPlayer::searchMove() {
  std::vector<double> winLossValues(moveValues_.size());
  std::ranges::transform(moveValues_, winLossValues.begin(), &ReportedSearchValues::winLossValue);
  const auto searchFactorOf = [&](Player pla) {
    return PlayUtils::getSearchFactor(settings_.searchFactorWhenWinningThreshold, settings_.searchFactorWhenWinning,
                                      bot_.getSearch().getParams(), winLossValues, pla);
  };
  // The smaller factor of the two colours applies whichever side is to move, so a lead for one
  // side shortens the searches of both.
  const double searchFactor = std::min(searchFactorOf(P_WHITE), searchFactorOf(P_BLACK));
  const auto demoPlaySearchCallback = [this](const Search&) { printStatus(); };
  const Loc loc = bot_.genMoveSynchronousAnalyze(game_.pla, TimeControls(), searchFactor, STATUS_PERIOD_SECONDS,
                                                 demoPlaySearchCallback);
  if (loc != Board::NULL_LOC && bot_.getSearch().isLegalStrict(loc, game_.pla)) return loc;

  const Board& board = bot_.getSearch().getRootBoard();
  std::ostringstream text;
  text << "genmove null location or illegal move!?!\n"
       << board << "\nPla: " << PlayerIO::playerToString(game_.pla) << "\nMoveLoc: " << Location::toString(loc, board)
       << "\n";
  logger_.write(text.str());
  std::cerr << text.str() << std::endl;
  throw StringError("illegal move");
}

bool DemoPlayer::shouldResign() const {
  // The values count in White's favour, so they are negated for Black. With Black to move, a
  // win-loss value of 0.95 becomes -0.95, which is below a threshold of -0.9.
  const double sign = game_.pla == P_WHITE ? 1.0 : -1.0;
  const ReportedSearchValues& values = moveValues_.back();
  // On 19 x 19 the division gives 361 / 6 = 60, so at least 61 moves must have been played. Both
  // the win-loss value and the score must then lie strictly below their thresholds.
  return settings_.allowResignation && game_.numMoves() > game_.boardArea() / POINTS_PER_MOVE_BEFORE_RESIGNING &&
         sign * values.winLossValue < settings_.resignThreshold &&
         sign * values.expectedScore < settings_.resignScoreThreshold;
}

void DemoPlayer::printStatus() const {
  printDemoStatus(display_.out, bot_.getSearch(), game_.hist, moveValues_);
}

void DemoPlayer::showFor(std::chrono::seconds duration) const {
  printStatus();
  display_.pause(duration);
}
