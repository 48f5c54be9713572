// What the engines, the game loop and the tools share on top of the search. All values are from White's side.
//
// Nothing here keeps state or locks: no other thread may use the bot, board, history or generator during a call. A
// function that searches borrows the bot: afterwards the bot has its own parameters back (also after an exception), an
// empty tree and, unless said otherwise, the position last searched.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <span>
#include <vector>

#include "core/enabled_setting.h"
#include "game/board.h"
#include "game/board_history.h"
#include "game/rules.h"
#include "game/types.h"
#include "play/game_init_properties.h"
#include "play/komi_curve.h"
#include "search/reported_search_values.h"
#include "search/search_params.h"

class AsyncBot;
class Logger;
class NNEvaluator;
class Rand;
class Search;
struct NNOutput;

namespace PlayUtils {

// ---- Komi and lead

// The given parameters without root noise, or anything else that explores the root more than other nodes.
SearchParams withoutRootNoise(SearchParams params);
// The same, limited to `numVisits` and to a thread per eight visits.
SearchParams makeQuickSearchParams(const SearchParams& params, int64_t numVisits);

// The root values of one quick search at the history's komi, under the game's playout-doubling advantage if it has one.
ReportedSearchValues getRootValuesAtKomi(Search& bot, const Board& board, const BoardHistory& hist, Player pla,
                                         int64_t numVisits, Logger& logger, const GameInitProperties& gameProps);

// Who judges a komi, and how carefully. With two distinct bots, both search and their values are averaged.
struct KomiJudges {
  Search& botB;
  Search* botW = nullptr;
  int64_t numVisits;
  Logger& logger;
  GameInitProperties gameProps = {};
};

// Sets the history's komi to a half point next to the one that makes the position even, within KomiBound::Normal.
void adjustKomiToEven(const KomiJudges& judges, const Board& board, BoardHistory& hist, Player pla, Rand& rand);

// White's lead in points: how much komi White could give up and still have even chances.
float computeLead(const KomiJudges& judges, const Board& board, const BoardHistory& hist, Player pla);

// ---- Ownership and the life of stones

// The quick parameters, made to judge the position as it stands: evenly matched players, and no hasty pass.
SearchParams makeOwnershipSearchParams(const SearchParams& params, int64_t numVisits);

// The expected owner of each point of the board, -1 (Black) to +1 (White), at x + y * its width.
std::vector<double> computeOwnership(Search& bot, const Board& board, const BoardHistory& hist, Player pla,
                                     int64_t numVisits, Logger& logger);

inline double ownershipAt(const std::vector<double>& ownership, const Board& board, Loc loc) {
  return ownership[Location::getX(loc, board.x_size) + Location::getY(loc, board.x_size) * board.x_size];
}

// Indexed by Loc: whether the point holds a stone of a chain that its owner is expected to keep.
std::vector<bool> judgeChainsByOwnership(const Board& board, const std::vector<double>& ownership);

// Indexed by Loc: whether the point holds a stone that scoring the game right now would count as alive.
std::vector<bool> computeAnticipatedStatusesSimple(const Board& board, const BoardHistory& hist);

struct AnticipatedStatuses {
  std::vector<bool> isAlive;      // Indexed by Loc; false wherever there is no stone.
  std::vector<double> ownership;  // As computeOwnership gives it.
};

// computeOwnership, and then judgeChainsByOwnership.
AnticipatedStatuses computeAnticipatedStatusesWithOwnership(Search& bot, const Board& board, const BoardHistory& hist,
                                                            Player pla, int64_t numVisits, Logger& logger);

// ---- Random moves and rules

// Uniform over the legal moves, pass included, other than `banMove`. NULL_LOC when there is none.
Loc chooseRandomLegalMove(const Board& board, const BoardHistory& hist, Player pla, Rand& rand,
                          Loc banMove = Board::NULL_LOC);

// `count` independent uniform draws from the legal moves, pass included. Empty when no move is legal.
std::vector<Loc> chooseRandomLegalMoves(const Board& board, const BoardHistory& hist, Player pla, Rand& rand,
                                        int count);

struct PolicyDraw {
  double temperature = 1.0;
  bool allowPass = true;
  Loc banMove = Board::NULL_LOC;
};

// A legal move with weight policy^(1 / temperature). NULL_LOC when no allowed move has a positive policy.
Loc chooseRandomPolicyMove(const NNOutput& nnOutput, const Board& board, const BoardHistory& hist, Player pla,
                           Rand& rand, const PolicyDraw& draw);

// Random ko, scoring, tax, suicide and button rules; the other fields keep their defaults.
Rules genRandomRules(Rand& rand);

// ---- Handicap

// Adds up to `numExtraBlack` black stones drawn from the bot's policy. They become part of the history's initial
// position, and the bot is left on it with Black to move.
void playExtraBlack(Search& bot, int numExtraBlack, Board& board, BoardHistory& hist, double temperature, Rand& rand);

// Replaces the board by one of the same size with the standard placement of `n` black stones. Throws StringError, and
// leaves the board alone, when the size has no such placement.
void placeFixedHandicap(Board& board, int n);

// ---- Manners towards the end of a game

// A factor for the search limits that falls from 1 to `factorWhenWinning` as the worst of the last three win/loss
// values rises from `threshold` to a certain win for `pla`.
double getSearchFactor(double threshold, double factorWhenWinning, const SearchParams& params,
                       std::span<const double> recentWinLossValues, Player pla);

// Under area scoring, Auto picks whichever of the two the rules' friendlyPassOk calls for. True for either one turns
// the other off.
struct PassSettings {
  EnabledSetting cleanupBeforePass = EnabledSetting::Auto;
  EnabledSetting friendlyPass = EnabledSetting::Auto;
};

// Replaces a pass by a move that helps to capture dead stones in the mover's pass-alive area, where the rules would
// count them as alive. Otherwise returns `moveLoc`. The bot must be idle and have just searched its root.
Loc maybeCleanupBeforePass(const PassSettings& settings, Player pla, Loc moveLoc, const AsyncBot& bot);

// Answers the opponent's pass with a pass when the position is settled and `moveLoc` gains nothing. Otherwise returns
// `moveLoc`. The bot keeps its root position.
Loc maybeFriendlyPass(const PassSettings& settings, Player pla, Loc moveLoc, Search& bot, int64_t numVisits,
                      Logger& logger);

// ---- Logging

// How every log of a search ends: its principal variation, then a line for each of its best moves.
void printPVAndTopMoves(std::ostream& out, const Search& search, Player perspective);

// The board, counters, principal variation and top moves of the search that the idle bot has just finished.
// A `timeTaken` of NaN is left out.
void printGenmoveLog(std::ostream& out, const AsyncBot& bot, const NNEvaluator& nnEval, Loc moveLoc, double timeTaken,
                     Player perspective);

}  // namespace PlayUtils
