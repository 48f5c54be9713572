#include "commands/tools/mining/pos_queue_entry.h"

#include <span>

namespace {

// The ko point binds only the player to move: a record may have the taker of a ko fill it at once, the other's pass
// left out.
void unbindKoOutOfTurn(Board& board, Player toMove, Player mover) {
  if (mover != toMove) board.clearSimpleKoLoc();
}

// The board before `nextMover` moves.
std::optional<PackedBoard> replay(Board board, Player toMove, std::span<const Move> moves, Player nextMover) {
  for (const auto& [loc, pla] : moves) {
    unbindKoOutOfTurn(board, toMove, pla);
    if (!board.playMove(loc, pla, /*isMultiStoneSuicideLegal=*/true)) return std::nullopt;
    toMove = opponentOf(pla);
  }
  unbindKoOutOfTurn(board, toMove, nextMover);
  return PackedBoard(board);
}

}  // namespace

PackedBoard::PackedBoard(const Board& board)
    : size_{.x = board.x_size, .y = board.y_size},
      colors_(board.colors),
      koLoc_(board.ko_loc),
      numBlackCaptures_(board.numBlackCaptures),
      numWhiteCaptures_(board.numWhiteCaptures) {}

Board PackedBoard::unpack() const {
  Board board(size_.x, size_.y);
  // Every chain has a liberty in the end, so none is captured on the way.
  for (Loc loc : board.points()) {
    if (colors_[loc] != C_EMPTY) board.setStone(loc, colors_[loc]);
  }
  board.setSimpleKoLoc(koLoc_);
  board.numBlackCaptures = numBlackCaptures_;
  board.numWhiteCaptures = numWhiteCaptures_;
  return board;
}

PosQueueEntry PosQueueEntry::ofLastMove(const BoardHistory& hist) {
  const std::span<const Move> moves = hist.moveHistory;
  size_t first = moves.size() - 1;
  while (first > 0 && moves.size() - first < MAX_MOVES && moves[first - 1].pla != moves[first].pla) first--;
  const std::span<const Move> lastMoves = moves.subspan(first);
  return {.board = replay(hist.initialBoard, hist.initialPla, moves.first(first), lastMoves.front().pla),
          .moves = {lastMoves.begin(), lastMoves.end()}};
}

Sgf::PositionSample PosQueueEntry::toSample() const {
  return {.board = board->unpack(),
          .nextPla = moves.front().pla,
          .moves = {moves.begin(), moves.end() - 1},
          .initialTurnNumber = initialTurnNumber,
          .hintLoc = moves.back().loc,
          .weight = 0.0};
}
