#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/hash.h"
#include "fileio/sgf.h"
#include "game/board.h"
#include "game/board_history.h"
#include "game/rules.h"

// The main line of an SGF record, with the facts needed to set up any of its positions. Errors are as for Sgf.
class CompactSgf {
 public:
  std::string fileName;
  SgfNode rootNode;
  // The root's setup stones; C_EMPTY clears a point.
  std::vector<Move> placements;
  std::vector<Move> moves;
  // The indexes in `moves`, in order, of the moves that the record marks with KO: they are played whatever the
  // simple-ko rule says.
  std::vector<int64_t> koMarkedMoves;
  int xSize;
  int ySize;
  // The number of nodes of the main line.
  int64_t depth;
  float komi;
  // C_EMPTY when the record names no winner.
  Player sgfWinner;
  Hash128 hash;

  // Keeps no reference to `sgf`.
  explicit CompactSgf(const Sgf& sgf);
  static CompactSgf parse(const std::string& text);
  static CompactSgf loadFile(const std::string& fileName);

  // The rules of RU. All three give the record's komi, also when they fall back on the default.
  Rules getRulesOrFail() const;
  // Falls back when RU is absent, and throws when it is unreadable.
  Rules getRulesOrUseDefault(const Rules& defaultRules) const;
  // Falls back in both cases, and tells `warn` why.
  Rules getRulesOrWarn(const Rules& defaultRules, const std::function<void(const std::string&)>& warn) const;

  // Who moves first in a record that names no player and has no moves: White when the setup holds black stones and
  // others, else Black.
  static Player firstPlayerOfSetup(int64_t numBlack, int64_t numPlacements);

  // Overwrites `board`, `nextPla` and `hist` with the position before the first move. The player to move is the one
  // named by PL, or else the player of the first move.
  void setupInitialBoardAndHist(const Rules& rules, Board& board, Player& nextPla, BoardHistory& hist) const;
  // The same, then the first `turnIdx` moves. For trusted records only: an illegal move corrupts the board.
  void setupBoardAndHistAssumeLegal(const Rules& rules, Board& board, Player& nextPla, BoardHistory& hist,
                                    int64_t turnIdx) const;
  // Whether the record marks the move with KO.
  bool isKoMarked(int64_t turnIdx) const;
  // Plays the first `turnIdx` moves onto the initial position. Throws StringError at a move that no rules allow. A
  // move out of turn, or one marked with KO, may be made on the simple-ko point.
  void playMovesTolerant(Board& board, Player& nextPla, BoardHistory& hist, int64_t turnIdx, bool preventEncore) const;
};
