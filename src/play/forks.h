#pragma once

#include "fileio/finished_game_data.h"
#include "game/rules.h"
#include "play/fork_data.h"
#include "play/game_init_properties.h"
#include "play/game_position.h"
#include "play/play_settings.h"

class GameInitializer;
class NNEvaluator;
class Rand;

// The starts for later games that a finished game leaves behind. A game that began in the encore gives no plain or
// hint fork.
namespace Play {

// At a random turn, plays the best of a few random moves, as the raw network sees it. Throws StringError for numbers of
// choices that contradict each other.
void maybeForkGame(const FinishedGameData& game, ForkData& forkData, const PlaySettings& settings, Rand& rand,
                   NNEvaluator& nnEval);

// When a self-play game ended with points that nobody owns, replays it twice to near its end under other scoring rules.
void maybeSekiForkGame(const FinishedGameData& game, ForkData& forkData, const PlaySettings& settings,
                       const GameInitializer& gameInit, Rand& rand);

// Plays the hint when the game began at it and chose another move.
void maybeHintForkGame(const FinishedGameData& game, ForkData& forkData, const GameInitProperties& gameProps);

// The game after `numMoves` of its moves, and before its last at the latest. Rules other than its own may end the
// replay early.
GamePosition replayMovesForFork(const FinishedGameData& game, size_t numMoves, const Rules& rules);

}  // namespace Play
