// What an engine does around the search for its move: hurrying when it is winning, passing politely, and logging.
#include <algorithm>
#include <cmath>
#include <ostream>

#include "play/borrowed_search.h"
#include "play/evaluator_stats.h"
#include "play/play_utils.h"
#include "search/async_bot.h"

namespace PlayUtils {
namespace {

constexpr size_t NUM_WINNING_TURNS = 3;
// On the scale from -1 to +1, a point that White ends up owning in 87.5% of the outcomes, and
// Black in the rest, stands at 0.75.
constexpr double SURE_OWNERSHIP = 0.75;
// What a friendly pass may cost.
constexpr double MAX_UTILITY_LOSS = 0.1;
// In points, applied to the expected score and to the lead separately.
constexpr double MAX_POINT_LOSS = 0.25;
constexpr int LOGGED_PV_LEN = 25;
constexpr int LOGGED_NUM_MOVES = 10;

double signForWhite(Player pla) {
  return pla == P_WHITE ? 1.0 : -1.0;
}

// Auto follows the rules, while True and False override them.
bool isOn(EnabledSetting setting, bool suitsTheRules) {
  return setting == EnabledSetting::True || (setting == EnabledSetting::Auto && suitsTheRules);
}

// Once the game is over, a pass is just a pass.
bool passesLeadToScoring(const BoardHistory& hist) {
  return hist.isFinalPhase() && !hist.hasButton && !hist.isGameFinished;
}

// Both settings matter here: forcing the cleanup on rules out a friendly pass, even when
// friendlyPass is True. The opponent's pass must be the very last move, so that passing now ends
// the phase and brings the count.
bool mayAnswerWithPass(const PassSettings& settings, Player pla, const Board& board, const BoardHistory& hist) {
  const Move opponentsPass{.loc = Board::PASS_LOC, .pla = opponentOf(pla)};
  return settings.cleanupBeforePass != EnabledSetting::True && isOn(settings.friendlyPass, hist.rules.friendlyPassOk) &&
         hist.rules.scoringRule == ScoringRule::AREA && passesLeadToScoring(hist) &&
         hist.passWouldEndPhase(board, pla) && !hist.moveHistory.empty() && hist.moveHistory.back() == opponentsPass;
}

// Works on a copy. Since a chain is judged as a whole, no chain is left with only some of its
// stones.
Board withoutDeadStones(const Board& board, const std::vector<bool>& isAlive) {
  Board cleaned = board;
  for (Loc loc : board.points()) {
    if (board.colors[loc] != C_EMPTY && !isAlive[loc]) cleaned.setStone(loc, C_EMPTY);
  }
  return cleaned;
}

// Whether counting the board would give each side every point that it is sure to get by playing on.
bool isSettled(const Board& board, const Rules& rules, const std::vector<double>& ownership) {
  Area area;
  board.calculateArea(area, {.nonPassAliveStones = true,
                             .safeBigTerritories = true,
                             .unsafeBigTerritories = true,
                             .multiStoneSuicideLegal = rules.multiStoneSuicideLegal});
  // Only points with a sure owner are compared. One at 0.9 for White that the count leaves neutral
  // means there is still something to play for, while one at exactly 0.75, or anywhere between the
  // two limits, is ignored.
  for (Loc loc : board.points()) {
    const double white = ownershipAt(ownership, board, loc);
    if ((white > SURE_OWNERSHIP && area[loc] != C_WHITE) || (white < -SURE_OWNERSHIP && area[loc] != C_BLACK)) {
      return false;
    }
  }
  return true;
}

// Plays on copies, so the saved root can serve for several moves. The move must be legal, as
// nothing checks it here. The result stays on White's side although the opponent is to move, so
// two results compare directly.
ReportedSearchValues searchAfter(Move move, const SavedRoot& root, BorrowedSearch& search, Logger& logger) {
  Board board = root.board;
  BoardHistory hist = root.hist;
  hist.makeBoardMoveAssumeLegal(board, move.loc, move.pla);
  return search.run(board, hist, opponentOf(move.pla), logger).getRootValuesRequireSuccess();
}

bool isAboutAsGoodFor(Player pla, const ReportedSearchValues& values, const ReportedSearchValues& best) {
  const double sign = signForWhite(pla);
  return sign * values.utility > sign * best.utility - MAX_UTILITY_LOSS &&
         sign * values.expectedScore > sign * best.expectedScore - MAX_POINT_LOSS &&
         sign * values.lead > sign * best.lead - MAX_POINT_LOSS;
}

}  // namespace

// Interpolates linearly on the worst recent value, so one doubtful turn keeps the search long.
// With a threshold of 0.8, a certain win of 1.0, a factor of 0.4 and a worst value of 0.9, the
// margin is 0.1 and the result is 1 - 0.6 * 0.1 / 0.2 = 0.7.
double getSearchFactor(double threshold, double factorWhenWinning, const SearchParams& params,
                       std::span<const double> recentWinLossValues, Player pla) {
  const double certainWin = params.winLossUtilityFactor;
  // The second test also keeps the division below from a zero or negative span, when the threshold
  // is not under a certain win.
  if (recentWinLossValues.size() < NUM_WINNING_TURNS || certainWin - threshold <= 1e-10) return 1.0;
  double worst = certainWin;
  for (double value : recentWinLossValues.last(NUM_WINNING_TURNS)) worst = std::min(worst, signForWhite(pla) * value);
  const double margin = worst - threshold;
  return margin <= 0.0 ? 1.0 : 1.0 + (factorWhenWinning - 1.0) * margin / (certainWin - threshold);
}

Loc maybeCleanupBeforePass(const PassSettings& settings, Player pla, Loc moveLoc, const AsyncBot& bot) {
  const Search& search = bot.getSearch();
  const Board& board = search.getRootBoard();
  const BoardHistory& hist = search.getRootHist();
  const bool deadStonesCount = !hist.rules.friendlyPassOk && hist.rules.scoringRule == ScoringRule::AREA;
  if (moveLoc != Board::PASS_LOC || settings.friendlyPass == EnabledSetting::True ||
      !isOn(settings.cleanupBeforePass, deadStonesCount) || !passesLeadToScoring(hist)) {
    return moveLoc;
  }

  const auto& safeArea = search.getRootSafeArea();
  // An empty point next to an opposing stone inside the mover's own area is a liberty of that
  // stone. One such liberty is filled per call, the first in board order, so the cleanup goes on
  // over several turns until none is left and the pass stands.
  for (Loc loc : board.points()) {
    if (board.colors[loc] == C_EMPTY && safeArea[loc] == pla && board.isAdjacentToPla(loc, opponentOf(pla)) &&
        hist.isLegal(board, loc, pla)) {
      return loc;
    }
  }
  return moveLoc;
}

Loc maybeFriendlyPass(const PassSettings& settings, Player pla, Loc moveLoc, Search& bot, int64_t numVisits,
                      Logger& logger) {
  if (!bot.getRootBoard().isOnBoard(moveLoc)) return moveLoc;
  if (!mayAnswerWithPass(settings, pla, bot.getRootBoard(), bot.getRootHist())) return moveLoc;

  // Taken before the first search, because searching replaces the bot's root, and the steps below
  // still need the position for which the move was chosen.
  const SavedRoot root(bot);
  const AnticipatedStatuses statuses =
      computeAnticipatedStatusesWithOwnership(bot, root.board, root.hist, pla, numVisits, logger);
  const Board cleaned = withoutDeadStones(root.board, statuses.isAlive);
  if (!isSettled(cleaned, root.hist.rules, statuses.ownership)) return moveLoc;
  const Player opp = opponentOf(pla);
  // Tested on the cleaned board, so that contact with stones already judged dead does not stand in
  // the way of a pass. It comes before the two searches, which cost far more.
  if (cleaned.isAdjacentToPla(moveLoc, opp) || cleaned.wouldBeCapture(moveLoc, opp)) return moveLoc;

  // One borrowing covers both searches, so the pass and the move are judged with the same
  // parameters and visits.
  BorrowedSearch search(bot, makeOwnershipSearchParams(bot.getParams(), numVisits));
  const ReportedSearchValues afterPass = searchAfter({.loc = Board::PASS_LOC, .pla = pla}, root, search, logger);
  const ReportedSearchValues afterMove = searchAfter({.loc = moveLoc, .pla = pla}, root, search, logger);
  return isAboutAsGoodFor(pla, afterPass, afterMove) ? Board::PASS_LOC : moveLoc;
}

void printPVAndTopMoves(std::ostream& out, const Search& search, Player perspective) {
  out << "PV: ";
  search.printPV(out, search.getRootNode(), LOGGED_PV_LEN);
  out << "\nTree:\n";
  // A depth of one limits the list to the root's own moves.
  search.printTree(out, search.getRootNode(), {.maxDepth = 1, .maxChildrenToShow = LOGGED_NUM_MOVES}, perspective);
}

void printGenmoveLog(std::ostream& out, const AsyncBot& bot, const NNEvaluator& nnEval, Loc moveLoc, double timeTaken,
                     Player perspective) {
  const Search& search = bot.getSearch();
  Board::printBoard(out, search.getRootBoard(), moveLoc, &search.getRootHist().moveHistory);
  out << search.getRootHist().rules << "\n";
  if (!std::isnan(timeTaken)) out << "Time taken: " << timeTaken << "\n";
  out << "Root visits: " << search.getRootVisits() << "\n";
  out << "New playouts: " << search.getLastSearchNumPlayouts() << "\n";
  EvaluatorStats::print(nnEval, out);
  if (const double advantage = search.getParams().playoutDoublingAdvantage; advantage != 0.0) {
    // The sign is given from the side to move at the root: an advantage of 1.5 held by White is
    // logged as -1.5 when Black is to move.
    const bool favoursOpponent = search.getRootPla() == opponentOf(search.getPlayoutDoublingAdvantagePla());
    out << "PlayoutDoublingAdvantage: " << (favoursOpponent ? -advantage : advantage) << "\n";
  }
  printPVAndTopMoves(out, search, perspective);
}

}  // namespace PlayUtils
