#pragma once

#include <cstdint>
#include <memory>

#include "fileio/finished_game_data.h"
#include "nn/nn_output.h"
#include "play/game_bots.h"
#include "play/game_hooks.h"
#include "play/game_init_properties.h"
#include "play/game_options.h"
#include "play/game_position.h"
#include "play/play_settings.h"
#include "play/play_utils.h"

// What one game is played with. Nothing but the evaluators and the logger may be shared with another thread.
struct GameContext {
  GameBots& bots;
  const PlaySettings& settings;
  GameOptions options;
  GameHooks hooks = {};
  // The game's own generator; the searches have theirs.
  Rand& rand;
  Logger& logger;

  // Both players, judging a komi with searches of `numVisits`.
  PlayUtils::KomiJudges komiJudges(int64_t numVisits, const GameInitProperties& gameProps) const;

  // Now and then asks the hooks for a newer network, switches both players to it and notes that in the record.
  void maybeCheckForNewNNEval(int turnIdx, FinishedGameData& record) const;
};

// Steps that the opening, the move loop, the training data and the forks have in common.
namespace Play {

// The network's view of a position, with plain settings but for the worth of a draw.
std::shared_ptr<const NNOutput> evaluateRaw(NNEvaluator& nnEval, const GamePosition& position,
                                            double drawEquivalentWinsForWhite);
// With the bot's network and its worth of a draw.
std::shared_ptr<const NNOutput> evaluateRaw(const Search& bot, const GamePosition& position);

// Logs the game's board beside the bot's, and throws.
[[noreturn]] void failIllegalMove(const Search& bot, Logger& logger, const Board& board, Loc loc);

}  // namespace Play
