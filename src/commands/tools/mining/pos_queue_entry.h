#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fileio/position_sample.h"
#include "game/board.h"
#include "game/board_history.h"

// A board without its chains, at a tenth of the size.
class PackedBoard {
 public:
  explicit PackedBoard(const Board& board);
  Board unpack() const;

 private:
  XYSize size_;
  LocArray<Color> colors_;
  Loc koLoc_;
  int numBlackCaptures_;
  int numWhiteCaptures_;
};

// One move of a record's tree on its way to a worker. Thousands wait at once, so it keeps only the end of its history.
struct PosQueueEntry {
  static constexpr size_t MAX_MOVES = 7;

  // The board before `moves`. Absent if the way there breaks the simple-ko rule, which binds only the player to move.
  std::optional<PackedBoard> board = {};
  // As far back as the players took turns. The last is the move in question.
  std::vector<Move> moves = {};
  int initialTurnNumber = 0;
  bool markedAsHintPos = false;
  std::shared_ptr<const std::string> fileName = {};

  // Sets the board and the moves. The history must have a move.
  static PosQueueEntry ofLastMove(const BoardHistory& hist);

  // With the last move as its hint, and no weight yet. The board must be present.
  Sgf::PositionSample toSample() const;
};
