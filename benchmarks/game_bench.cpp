#include <benchmark/benchmark.h>

#include <vector>

#include "support/random_game.h"

namespace {

struct Position {
  explicit Position(int size) : board(size, size), hist(board, P_BLACK, Rules(), 0) {}

  Board board;
  BoardHistory hist;
};

// Half of the points have been played on.
Position middleGame(const benchmark::State& state, Rand& rand) {
  const auto size = static_cast<int>(state.range(0));
  Position position(size);
  playRandomMoves(position.board, position.hist, rand, size * size / 2);
  return position;
}

// Calls work(Board&) on different positions in turn, so that the processor cannot learn the branches of one.
template <typename Work>
void runOnMiddleGames(benchmark::State& state, Work work) {
  constexpr size_t NUM_BOARDS = 64;
  Rand rand("middle games");
  std::vector<Board> boards;
  while (boards.size() < NUM_BOARDS) boards.push_back(middleGame(state, rand).board);
  size_t next = 0;
  for (auto _ : state) work(boards[next++ % NUM_BOARDS]);
}

// What the search does at the start of every playout.
void copyPosition(benchmark::State& state) {
  Rand rand("copy");
  const Position root = middleGame(state, rand);
  Position copy = root;
  for (auto _ : state) {
    copy = root;
    benchmark::DoNotOptimize(copy);
  }
}

// Whole games under positional superko, counted in moves.
void randomGames(benchmark::State& state) {
  const auto size = static_cast<int>(state.range(0));
  const Position start(size);
  Position game = start;
  Rand rand("games");
  int64_t numMoves = 0;
  for (auto _ : state) {
    game = start;
    numMoves += playRandomMoves(game.board, game.hist, rand, 2 * size * size);
  }
  state.SetItemsProcessed(numMoves);
}

void passAliveArea(benchmark::State& state) {
  Area area;
  runOnMiddleGames(state, [&](const Board& board) {
    board.calculateArea(area, {.nonPassAliveStones = true, .safeBigTerritories = true, .unsafeBigTerritories = true});
  });
}

void allLadders(benchmark::State& state) {
  std::vector<Loc> workingMoves;
  runOnMiddleGames(state, [&](Board& board) {
    for (Loc loc : board.points()) {
      if (board.colors[loc] == C_EMPTY || board.chain_head[loc] != loc) continue;
      benchmark::DoNotOptimize(board.searchIsLadderCaptured(loc, /*defenderFirst=*/true) ||
                               board.searchIsLadderCapturedAttackerFirst2Libs(loc, workingMoves));
    }
  });
}

}  // namespace

BENCHMARK(copyPosition)->Arg(19)->Arg(100);
BENCHMARK(randomGames)->Arg(9)->Arg(19)->Arg(100);
BENCHMARK(passAliveArea)->Arg(19);
BENCHMARK(allLadders)->Arg(19);
