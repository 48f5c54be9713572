#pragma once

#include <memory>

#include "fileio/finished_game_data.h"
#include "play/game_context.h"
#include "play/game_start.h"

namespace Play {

// Plays one game on the calling thread until it ends, reaches the move limit or is stopped, and returns its record,
// which in self-play holds the training data. Throws StringError for settings that cannot be met.
std::unique_ptr<FinishedGameData> runGame(GameStart start, const GameContext& context);

}  // namespace Play
