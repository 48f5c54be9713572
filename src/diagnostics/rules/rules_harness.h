#pragma once

#include <iosfwd>

#include "core/call_site.h"
#include "core/rand.h"
#include "game/board_history.h"
#include "game/ko_hash_table.h"

// What the cases of runRulesTests share.

// Play a move while checking its legality, the ko hash recorded for it, and the history's prediction of whether a pass
// ends the phase. A refused move throws StringError, naming the line of the call.
void makeMoveAssertLegal(BoardHistory& hist, Board& board, Loc loc, Player pla, CallSite where = CallSite::current());
void makeMoveAssertLegalWithTable(BoardHistory& hist, Board& board, Loc loc, Player pla, const KoHashTable* table,
                                  CallSite where = CallSite::current());
void makeMoveAssertLegalPreventEncore(BoardHistory& hist, Board& board, Loc loc, Player pla, bool preventEncore,
                                      CallSite where = CallSite::current());

// The points row by row, then the pass.
std::vector<Loc> listLegalMoves(const Board& board, const BoardHistory& hist, Player pla);

// The points that a ko rule bars to pla, and the blocked stones.
void printIllegalAndKoRecapBlocked(std::ostream& out, const Board& board, const BoardHistory& hist, Player pla);
void printKoRecapBlockedAt(std::ostream& out, const Board& board, const BoardHistory& hist);
void printGameResult(std::ostream& out, const BoardHistory& hist);

// White's lead if both players only pass from here on. Asserts that ending the game at once scores the same.
double scoreByPassingOut(const BoardHistory& start, const Board& startBoard);

// Plays random games, printing a line for each position and then the result.
class RandomRulesPlayout {
 public:
  // Each game takes its seed from `seeds`.
  RandomRulesPlayout(Rand& seeds, std::ostream& out) : seeds_(seeds), out_(out) {}

  // With avoidPass, a pass must be drawn twice in a row to be played.
  void run(Board board, BoardHistory hist, Player pla, bool avoidPass);

 private:
  Rand& seeds_;
  std::ostream& out_;
};

// Prints two histories side by side, asserting that neither bans or blocks a point.
class HistPairPrinter {
 public:
  HistPairPrinter(std::ostream& out, const BoardHistory& hist, const BoardHistory& hist2, const Board& board)
      : out_(out), hist_(hist), hist2_(hist2), board_(board) {}

  void printAndCompare() const;

 private:
  std::ostream& out_;
  const BoardHistory& hist_;
  const BoardHistory& hist2_;
  const Board& board_;
};
