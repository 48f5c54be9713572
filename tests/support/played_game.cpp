/*
 * Advances board, history and player together, one checked move at a time. Random play also goes
 * through play, by way of the move's text.
 */
#include "support/played_game.h"

#include <vector>

#include "core/errors.h"
#include "core/rand.h"

PlayedGame& PlayedGame::play(const std::string& moves) {
  for (Loc loc : Location::parseSequence(moves, board)) {
    // Must come first, as the next call assumes legality. Moves before an illegal one stay played.
    if (!hist.isLegal(board, loc, nextPla)) throw StringError("Illegal move " + Location::toString(loc, board));
    hist.makeBoardMoveAssumeLegal(board, loc, nextPla);
    nextPla = opponentOf(nextPla);
  }
  return *this;
}

PlayedGame& PlayedGame::playRandomly(int numMoves, const std::string& seed) {
  Rand rand(seed);
  for (int i = 0; i < numMoves; i++) {
    std::vector<Loc> legal;
    for (Loc loc : board.points()) {
      // The list is rebuilt for each move, since every move changes what is legal.
      if (hist.isLegal(board, loc, nextPla)) legal.push_back(loc);
    }
    play(Location::toString(legal.empty() ? Board::PASS_LOC : legal[rand.nextUInt64(legal.size())], board));
  }
  return *this;
}
