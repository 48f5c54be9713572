#pragma once

#include "nn/model_desc.h"

// A network whose opinions can be worked out by hand. Under area scoring without tax it counts the board as it stands:
// its lead is the mover's area less the opponent's, plus the mover's komi, plus `bonusForMover`; the win rate passes
// one half where the lead passes zero; and it is sure that each side owns its area. Its policy is uniform.
// It is right only on boards of `boardArea` points.
ModelDesc makeCountingNetwork(int boardArea, float bonusForMover = 0.0f);
