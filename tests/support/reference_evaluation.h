#pragma once

#include <vector>

#include "support/played_game.h"
#include "support/reference_network.h"

// What an evaluator should answer, from the plain forward pass and the formulas of the outputs. Only the input
// features and the copying of a grid under a symmetry are the program's own.
class ReferenceEvaluation {
 public:
  // The symmetry is applied to the whole grid and undone again. The game must outlive this object.
  ReferenceEvaluation(const ModelDesc& model, const PlayedGame& game, int nnXLen, int nnYLen, int symmetry);

  const ReferenceNetwork::Outputs& raw() const { return raw_; }
  // By policy position; -1 for a move that is not legal.
  std::vector<double> policy(double temperature = 1.0) const;
  // White's, by grid position; 0 off the board.
  std::vector<double> ownership() const;
  // In the order of NNOutput's fields.
  std::vector<double> values() const;

 private:
  Loc locOf(int pos) const;

  const PlayedGame& game_;
  int version_;
  int nnXLen_;
  int nnYLen_;
  ReferenceNetwork::Outputs raw_;
};
