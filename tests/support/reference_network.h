#pragma once

#include <span>
#include <vector>

#include "nn/model_desc.h"

// The forward pass written straight from its formulas, in double precision and on a whole grid with a mask. It shares
// no code with the backend, so that each can judge the other.
namespace ReferenceNetwork {

// Raw outputs for the player to move. Point (x, y) is at y * xLen + x.
struct Outputs {
  std::vector<double> policy;  // the grid's points, then the pass
  std::vector<double> value;   // win, loss, no result
  std::vector<double> scoreValues;
  std::vector<double> ownership;
};

// `spatialInput` is [y][x][channel], and its channel 0 is 1 on the board and 0 on the rest of the grid.
Outputs forward(const ModelDesc& model, int xLen, int yLen, std::span<const float> spatialInput,
                std::span<const float> globalInput);

}  // namespace ReferenceNetwork
