#pragma once

#include "game/board.h"
#include "game/board_history.h"
#include "nn/nn_inputs.h"
#include "nn/nn_output.h"
#include "nn/nn_server.h"

// From a network's raw outputs for the player to move to probabilities and scores from white's side. Outputs that are
// not finite are reported on standard error, out of the way of any protocol, and then by a StringError.
namespace NNPostprocess {

struct Position {
  const Board& board;
  const BoardHistory& history;
  Player nextPlayer;
};

// Turns logits into probabilities over the legal moves. If all of those round to zero, makes them equal and returns
// false.
[[nodiscard]] bool normalisePolicy(NNPolicy& policy, const Position& position, const EvalInputParams& params);

// Sets the nine values of `output`.
void convertValues(const RawValues& raw, int modelVersion, const Position& position, NNOutput& output);

void convertOwnership(NNOwnerMap& ownership, Player nextPlayer);

}  // namespace NNPostprocess
