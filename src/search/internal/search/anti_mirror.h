#pragma once

#include <cstddef>

#include "game/board.h"
#include "game/board_history.h"
#include "game/types.h"
#include "nn/nn_output.h"

// Play against an opponent who answers every move by its reflection through the centre. The search expects the
// mirroring to go on, and looks for a fight around the centre that punishes it.
class AntiMirror {
 public:
  // A position at or below the root.
  struct Position {
    const Board& board;
    const BoardHistory& history;
    Player pla;
    const NNPolicy& policy;
  };

  // Nobody mirrors.
  AntiMirror() = default;
  // Judges from the game so far whether the opponent of rootPla mirrors.
  AntiMirror(const Board& rootBoard, const BoardHistory& rootHistory, Player rootPla);

  // Empty if nobody mirrors.
  Player mirroringPla() const { return mirroringPla_; }
  bool isActive() const { return mirroringPla_ != C_EMPTY; }

  // These return a legal move's adjusted prior and its adjusted utility for the mover. Only while somebody mirrors.
  float applyAntiMirrorToPolicy(float prior, Loc move, const Position& position) const;
  double applyAntiMirrorToChildValue(double selfUtility, Loc move, double childWeight, double totalChildWeight,
                                     const Position& position) const;

 private:
  float depthDivisor(const Position& position) const;
  bool hasMirroredSinceRoot(const Position& position) const;
  bool holdsCenter(const Board& board) const;
  double mirrorMoveBonus(Loc move, double childWeight, double totalChildWeight, const Board& board) const;

  Player mirroringPla_ = C_EMPTY;
  double mirrorAdvantage_ = 0.0;  // the points by which mirroring to the end would win
  bool mirrorCenterIsSymmetric_ = false;
  size_t numRootMoves_ = 0;
};
