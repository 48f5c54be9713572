/*
 * Branches finished games into starting positions for later ones and stores them in ForkData.
 * Plain forks replay to a random turn and add the best of a few random moves, seki forks restart
 * near the end under redrawn scoring, and hint forks play the hinted move where the game chose
 * another. All three rebuild their position with replayMovesForFork and drop it if the game is
 * already over there.
 */
#include "play/forks.h"

#include <algorithm>
#include <cmath>
#include <iostream>

#include "core/errors.h"
#include "nn/nn_pos.h"
#include "play/game_context.h"
#include "play/game_initializer.h"

namespace Play {
namespace {

constexpr int NUM_SEKI_FORKS = 2;
// On average a seki fork takes back this share of the game.
constexpr double SEKI_FORK_REWIND_PROP = 0.1;

// numMoves counts from the game's initial board and may exceed the length of the game;
// replayMovesForFork cuts it short.
struct ForkPoint {
  size_t numMoves;
  int maxChoices;
};

[[noreturn]] void failReplay(const GamePosition& position, Move move) {
  std::cout << position.board << "\n";
  std::cout << PlayerIO::colorToChar(move.pla) << "\n";
  std::cout << Location::toString(move.loc, position.board) << "\n";
  position.hist.printDebugInfo(std::cout, position.board);
  std::cout << std::endl;
  throw StringError("Illegal move when replaying to fork game?");
}

// The ordinary fork is tried only when the early one isn't drawn: with probabilities 0.1 and 0.5 a
// game forks with 0.1 + 0.9 * 0.5 = 0.55.
std::optional<ForkPoint> maybeDrawForkPoint(const FinishedGameData& game, const PlaySettings& settings, Rand& rand) {
  if (rand.nextBool(settings.earlyForkGameProb)) {
    // The board area scales the turn. On 19x19 a proportion of 0.025 gives 361 * 0.025, about 9
    // moves on average, with a long tail.
    const double turn = rand.nextExponential() * game.startBoard.x_size * settings.earlyForkGameExpectedMoveProp *
                        game.startBoard.y_size;
    return ForkPoint{static_cast<size_t>(turn), settings.earlyForkGameMaxChoices};
  }
  if (!rand.maybe(settings.forkGameProb)) return std::nullopt;
  const auto gameLength = static_cast<uint32_t>(game.endHist.moveHistory.size());
  return ForkPoint{gameLength == 0 ? 0 : rand.nextUInt(gameLength), settings.forkGameMaxChoices};
}

// Checks both configured maxima, whichever kind was drawn, and ensures that the range for the
// number of choices isn't reversed.
void checkForkChoices(const PlaySettings& settings, int maxChoices) {
  if (settings.forkGameMaxChoices > NNPos::MAX_NN_POLICY_SIZE) {
    throw StringError("playSettings.forkGameMaxChoices > NNPos::MAX_NN_POLICY_SIZE");
  }
  if (settings.earlyForkGameMaxChoices > NNPos::MAX_NN_POLICY_SIZE) {
    throw StringError("playSettings.earlyForkGameMaxChoices > NNPos::MAX_NN_POLICY_SIZE");
  }
  if (maxChoices < settings.forkGameMinChoices) {
    throw StringError("playSettings fork game max choices < playSettings.forkGameMinChoices");
  }
}

// The first of the best.
Loc chooseBestByRawScore(const GamePosition& position, const std::vector<Loc>& moves, NNEvaluator& nnEval) {
  std::vector<float> scores;
  for (Loc move : moves) {
    const float whiteScore = evaluateRaw(nnEval, position.after(move), 0.5)->whiteScoreMean;
    scores.push_back(position.pla == P_WHITE ? whiteScore : -whiteScore);
  }
  return moves[std::ranges::max_element(scores) - scores.begin()];
}

// Takes the position by value, so the caller's stays as it was. A move that ends the game leaves
// nothing to play on from, and no fork is added.
void addForkAfter(GamePosition position, Loc move, ForkKind kind, ForkData& forkData) {
  position.play(move);
  if (!position.isFinished()) forkData.add({std::move(position), kind});
}

// An unowned point at the end is taken as the sign of a seki.
bool hasUnownedPoint(const FinishedGameData& game) {
  for (Loc loc : game.startBoard.points()) {
    if (game.finalOwnership[loc] == C_EMPTY) return true;
  }
  return false;
}

}  // namespace

GamePosition replayMovesForFork(const FinishedGameData& game, size_t numMoves, const Rules& rules) {
  const BoardHistory& start = game.startHist;
  // Only territory scoring keeps the phase in which the game began; under other rules the replay
  // starts in phase 0.
  const int encorePhase = rules.scoringRule == ScoringRule::TERRITORY ? start.initialEncorePhase : 0;
  GamePosition position = GamePosition::startingAt(start.initialBoard, start.initialPla, rules, encorePhase);

  const std::vector<Move>& moves = game.endHist.moveHistory;
  // The last move is never replayed: a game of 5 moves gives at most 4, however large numMoves is.
  for (size_t i = 0; i < numMoves && i + 1 < moves.size() && !position.isFinished(); i++) {
    if (!position.isLegal(moves[i])) {
      // The game itself made this move, so under its own rules and outside the encore a refusal
      // means that the replay has gone wrong. Under other rules or in the encore it can happen,
      // and the position reached so far is returned.
      if (rules == start.rules && position.hist.encorePhase == 0) failReplay(position, moves[i]);
      break;
    }
    position.play(moves[i]);
  }
  return position;
}

void maybeForkGame(const FinishedGameData& game, ForkData& forkData, const PlaySettings& settings, Rand& rand,
                   NNEvaluator& nnEval) {
  if (game.startHist.encorePhase != 0) return;
  const std::optional<ForkPoint> point = maybeDrawForkPoint(game, settings, rand);
  if (!point) return;
  const GamePosition position = replayMovesForFork(game, point->numMoves, game.startHist.rules);
  if (position.isFinished()) return;

  // This must come before the draw below, which needs a minimum no larger than the maximum.
  checkForkChoices(settings, point->maxChoices);
  const int numChoices = rand.nextInt(settings.forkGameMinChoices, point->maxChoices);
  const std::vector<Loc> moves =
      PlayUtils::chooseRandomLegalMoves(position.board, position.hist, position.pla, rand, numChoices);
  if (!moves.empty()) addForkAfter(position, chooseBestByRawScore(position, moves, nnEval), ForkKind::PLAIN, forkData);
}

void maybeSekiForkGame(const FinishedGameData& game, ForkData& forkData, const PlaySettings& settings,
                       const GameInitializer& gameInit, Rand& rand) {
  if (settings.sekiForkHackProb <= 0.0 || !game.hasFullData || !game.endHist.isScored) return;
  if (game.startHist.encorePhase >= 2 || !hasUnownedPoint(game)) return;

  const auto gameLength = static_cast<double>(game.endHist.moveHistory.size());
  for (int i = 0; i < NUM_SEKI_FORKS; i++) {
    // For a game of 200 moves, a draw of 1 gives 0.9 * 200 - 1 = 179. A draw near 10 or above
    // gives a negative turn, which is raised to 0 before the conversion to an unsigned type.
    const double turn = (1.0 - SEKI_FORK_REWIND_PROP * rand.nextExponential()) * gameLength - 1.0;
    // Drawn anew for each fork, so the two can differ in scoring as well as in turn.
    const Rules rules = gameInit.redrawScoring(game.startHist.rules, rand);
    GamePosition position = replayMovesForFork(game, static_cast<size_t>(std::max(turn, 0.0)), rules);
    if (!position.isFinished()) forkData.addSeki({std::move(position), ForkKind::SEKI}, rand);
  }
}

void maybeHintForkGame(const FinishedGameData& game, ForkData& forkData, const GameInitProperties& gameProps) {
  if (game.startHist.encorePhase != 0 || !gameProps.hintAppliesTo(game.startBoard, game.startHist)) return;
  // The end history includes the moves from before the start, so this indexes the first move the
  // game itself made. With 12 earlier moves that is moves[12].
  const size_t hintTurn = game.startHist.moveHistory.size();
  const std::vector<Move>& moves = game.endHist.moveHistory;
  // The size test has to come first, as a game that made no move has no such entry. If the game
  // already played the hint, a fork would only repeat it.
  if (moves.size() <= hintTurn || moves[hintTurn].loc == gameProps.hintLoc) return;

  const GamePosition position = replayMovesForFork(game, hintTurn, game.startHist.rules);
  // The hinted move wasn't the one played, so nothing has yet shown that it is legal here.
  if (!position.isFinished() && position.isLegal(gameProps.hintLoc)) {
    addForkAfter(position, gameProps.hintLoc, ForkKind::HINT, forkData);
  }
}

}  // namespace Play
