#include <cstdint>
#include <vector>

#include "nn/nn_inputs.h"
#include "nn/nn_pos.h"

namespace NNInputs {
namespace {

enum class Verdict : uint8_t { UNREAD, CAPTURED, ESCAPES };

struct LadderScratch {
  Board board;  // reading plays and undoes moves
  LocArray<Verdict> verdictOfHead;
  std::vector<Loc> workingMoves;
};

}  // namespace

void visitLadderedChains(const Board& board, int nnXLen, const LadderVisitor& visit) {
  thread_local LadderScratch scratch;
  auto& [copy, verdictOfHead, workingMoves] = scratch;
  bool copied = false;
  for (int y = 0; y < board.y_size; y++) {
    for (int x = 0; x < board.x_size; x++) {
      const Loc loc = Location::getLoc(x, y, board.x_size);
      if (board.colors[loc] == C_EMPTY) continue;
      const int liberties = board.getNumLiberties(loc);
      if (liberties > 2) continue;
      if (!copied) {
        copy = board;
        verdictOfHead.assign(board.arraySize(), Verdict::UNREAD);
        copied = true;
      }

      workingMoves.clear();
      Verdict& verdict = verdictOfHead[board.chain_head[loc]];
      if (verdict == Verdict::UNREAD) {
        const bool captured = liberties == 1 ? copy.searchIsLadderCaptured(loc, /*defenderFirst=*/true)
                                             : copy.searchIsLadderCapturedAttackerFirst2Libs(loc, workingMoves);
        verdict = captured ? Verdict::CAPTURED : Verdict::ESCAPES;
      }
      if (verdict == Verdict::CAPTURED) visit(loc, NNPos::xyToNNPos(x, y, nnXLen), workingMoves);
    }
  }
}

}  // namespace NNInputs
