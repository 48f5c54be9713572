#pragma once

#include "play/game_context.h"
#include "play/game_start.h"

// Everything that happens in a game before its first searched move.
namespace Play {

// Places the extra black stones and settles the komi.
void setUpHandicapAndKomi(GameStart& start, const GameContext& context);

// Plays the opening moves that the settings ask for.
void maybePlayPolicyOpening(GameStart& start, const GameContext& context);

// Territory games reach the encore too rarely to learn it from, so a few in self-play begin there: well into a game
// of policy moves, with a fair komi. Returns whether this one does.
bool maybeRestartInEncore(GameStart& start, const GameContext& context);

}  // namespace Play
