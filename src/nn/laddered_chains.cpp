#include <cstdint>
#include <mutex>
#include <vector>

#include "core/cache_line.h"
#include "core/spin_lock.h"
#include "nn/nn_inputs.h"
#include "nn/nn_pos.h"

namespace NNInputs {
namespace {

using Verdict = LadderScratch::Verdict;

// Tells apart all boards that may read differently. Besides the stones and the ko point, that takes the order of the
// stones within their chains, which decides the order of the moves tried.
Hash128 readingKey(const Board& board) {
  Hash128 key = board.pos_hash ^ Board::ZOBRIST_KO_LOC_HASH[board.ko_loc];
  for (int loc = 0; loc < board.arraySize(); loc++) {
    const auto links = static_cast<uint32_t>(board.chain_head[loc] << 16 | board.next_in_chain[loc]);
    const auto weight = static_cast<uint32_t>(Board::ZOBRIST_KO_LOC_HASH[loc].hash0);
    key.hash1 += static_cast<uint64_t>(links * isPlayer(board.colors[loc])) * weight;
  }
  return key;
}

// The latest readings, shared by every thread. The boards before a position have mostly been evaluated themselves, and
// in a search on several threads most of them by another thread. No two entries share a cache line.
class LadderMemo {
 public:
  // Copies the reading of `key` into `ladders`, if there is one.
  bool find(const Hash128& key, Ladders& ladders) {
    Entry& entry = entryOf(key);
    const std::lock_guard lock(entry.lock);
    if (entry.key != key) return false;
    ladders = entry.ladders;
    return true;
  }

  void remember(const Hash128& key, const Ladders& ladders) {
    Entry& entry = entryOf(key);
    const std::lock_guard lock(entry.lock);
    entry.key = key;
    entry.ladders = ladders;
  }

 private:
  static constexpr size_t NUM_ENTRIES = 4096;

  struct alignas(CACHE_LINE_SIZE) Entry {
    SpinLock lock;
    Hash128 key;
    Ladders ladders;
  };

  Entry& entryOf(const Hash128& key) { return entries_[key.hash0 % NUM_ENTRIES]; }

  std::vector<Entry> entries_ = std::vector<Entry>(NUM_ENTRIES);
};

}  // namespace

void visitLadderedChains(const Board& board, int nnXLen, LadderScratch& scratch, const LadderVisitor& visit) {
  auto& [copy, verdictOfHead, workingMoves] = scratch;
  bool copied = false;
  for (int y = 0; y < board.y_size; y++) {
    for (int x = 0; x < board.x_size; x++) {
      const Loc loc = Location::getLoc(x, y, board.x_size);
      const int liberties = board.getNumLibertiesOrZero(loc);
      if (liberties != 1 && liberties != 2) continue;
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

const Ladders& readLadders(const Board& board) {
  static LadderMemo memo;
  // Per thread, and not re-entrant: the visitor below only copies what it is shown.
  thread_local LadderScratch scratch;
  thread_local Ladders ladders;
  const Hash128 key = readingKey(board);
  if (memo.find(key, ladders)) return ladders;

  ladders.stones.clear();
  ladders.captures.clear();
  visitLadderedChains(board, board.x_size, scratch, [&](Loc loc, int pos, const std::vector<Loc>& workingMoves) {
    ladders.stones.push_back(pos);
    for (Loc move : workingMoves) ladders.captures.push_back({move, opponentOf(board.colors[loc])});
  });
  memo.remember(key, ladders);
  return ladders;
}

}  // namespace NNInputs
