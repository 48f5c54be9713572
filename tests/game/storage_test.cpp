/*
 * Replaces the global allocation functions with counting ones to measure how much memory boards
 * and histories request, and to show that repeated playouts reuse what they hold. Two more tests
 * cover assignment between boards of different sizes and locations that lie outside a board's
 * arrays.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "support/random_game.h"

namespace {

// Counted per thread, so allocations elsewhere don't disturb a measurement. Frees are not
// subtracted: the difference is what was requested, not what is still held.
thread_local size_t bytesAllocated = 0;

template <typename Action>
size_t bytesAllocatedBy(Action action) {
  const size_t before = bytesAllocated;
  action();
  return bytesAllocated - before;
}

}  // namespace

// Every form that this program uses is replaced, because a sanitizer would otherwise pair its own with these.
[[gnu::noinline]] void* operator new(size_t size, const std::nothrow_t&) noexcept {
  // The other forms of new end up here, so a request is counted once, by its size before malloc
  // rounds it.
  bytesAllocated += size;
  return std::malloc(size);
}
void* operator new(size_t size) {
  void* memory = operator new(size, std::nothrow);
  if (memory == nullptr) throw std::bad_alloc();
  return memory;
}
void* operator new[](size_t size) {
  return operator new(size);
}
[[gnu::noinline]] void operator delete(void* memory) noexcept {
  std::free(memory);
}
void operator delete(void* memory, size_t) noexcept {
  operator delete(memory);
}
void operator delete[](void* memory) noexcept {
  operator delete(memory);
}
void operator delete[](void* memory, size_t) noexcept {
  operator delete(memory);
}

TEST(Storage, FollowsTheBoardInPlay) {
  for (const auto& [size, boardLimit, historyLimit] : {std::tuple(19, 8192u, 65536u), {9, 2048u, 16384u}}) {
    const Board board(size, size);
    // The sizeof covers the object itself and the counter covers its heap storage.
    EXPECT_LE(sizeof(Board) + bytesAllocatedBy([&] { return Board(board); }), boardLimit);
    EXPECT_LE(sizeof(BoardHistory) + bytesAllocatedBy([&] { const BoardHistory hist(board, P_BLACK, Rules(), 0); }),
              historyLimit);
  }
}

TEST(Storage, RepeatedPlayoutsAllocateNothing) {
  Board rootBoard;
  BoardHistory rootHist(rootBoard, P_BLACK, Rules(), 0);
  Rand rootRand("root");
  playRandomMoves(rootBoard, rootHist, rootRand, 300);

  Board board = rootBoard;
  BoardHistory hist = rootHist;
  std::vector<Loc> workingMoves;
  // The generator comes by value, so both calls play the same moves and need the same capacity.
  // Everything that may grow lives outside the lambda and keeps its storage between calls.
  const auto playout = [&](Rand rand) {
    board = rootBoard;
    hist = rootHist;
    playRandomMoves(board, hist, rand, 50);
    for (Loc loc : board.points()) board.searchIsLadderCapturedAttackerFirst2Libs(loc, workingMoves);
    hist.endAndScoreGameNow(board);
  };
  // The first playout has to grow something, or the zero of the second would prove nothing.
  EXPECT_GT(bytesAllocatedBy([&] { playout(rootRand); }), 0u);
  EXPECT_EQ(bytesAllocatedBy([&] { playout(rootRand); }), 0u);
}

TEST(Storage, AssignmentCrossesSizes) {
  Board board(2, 2);
  BoardHistory hist;
  Rand rand("sizes");
  // The same board and history go through growing, shrinking, a swap of width and height at equal
  // area, and an empty board.
  for (const auto& [xSize, ySize] : {std::pair(100, 100), {3, 7}, {7, 3}, {0, 0}, {30, 1}}) {
    Board source(xSize, ySize);
    BoardHistory sourceHist(source, P_BLACK, Rules(), 0);
    playRandomMoves(source, sourceHist, rand, 10);
    board = source;
    hist = sourceHist;
    EXPECT_TRUE(hist.getRecentBoard(0).isEqualForTesting(source, true, true));
    // Playing on after the assignment shows that the copies work together at the new size.
    playRandomMoves(board, hist, rand, 10);
    board.checkConsistency();
    EXPECT_EQ(hist.superKoBanned.size(), Board::arraySize(xSize, ySize));
  }
}

TEST(Storage, LocationsOutsideTheArraysAreOffTheBoard) {
  Board board(3, 3);
  for (int encorePhase : {0, 1}) {
    BoardHistory hist(board, P_BLACK, Rules::getSimpleTerritory(), encorePhase);
    // Includes both ends of the 16-bit range, so an index computed without a range check would
    // land far outside.
    for (Loc loc : std::initializer_list<Loc>{-32768, -1, Board::NULL_LOC, 4, 20, 21, 10302, 32767}) {
      EXPECT_FALSE(board.isOnBoard(loc) || board.setStone(loc, C_BLACK) || board.searchIsLadderCaptured(loc, true))
          << loc;
      EXPECT_FALSE(hist.isLegal(board, loc, P_BLACK) || hist.makeBoardMoveTolerant(board, loc, P_BLACK)) << loc;
    }
  }
}
