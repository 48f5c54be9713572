#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <vector>

#include "core/hash.h"
#include "game/board.h"
#include "game/rules.h"

class KoHashTable;

// A ko capture made in the encore, which the same player may not repeat from the same position.
struct EncoreKoCapture {
  Hash128 posHashBeforeMove;
  Loc moveLoc = Board::NULL_LOC;
  Player movePla = C_EMPTY;
};

// A game under a set of rules: its moves, superko, the button, the encore phases of territory scoring, and the
// result. The current board is the caller's, and is passed to every function that needs it.
//
// Under area scoring a game stays in encore phase 0, the normal phase. Under territory scoring, passes lead through
// phases 1 and 2 before they end the game. In the encore a stone that took a ko is blocked from recapture; the
// attempt is a "pass for ko", which places no stone and lifts the block.
//
// A value type whose storage follows the size of the board. Assignment between equal sizes allocates nothing, as
// long as the lists fit what they held before. Const functions are safe for concurrent use.
class BoardHistory {
 public:
  static constexpr int NUM_RECENT_BOARDS = 6;

  // A placeholder on an empty 19 x 19 board, to be cleared or assigned before use.
  BoardHistory();
  BoardHistory(const Board& board, Player pla, const Rules& rules, int encorePhase);

  // Restarts the game at this position. Also resets the initial turn number and the handicap assumption.
  void clear(const Board& board, Player pla, const Rules& newRules, int newEncorePhase);
  void setInitialTurnNumber(int turnNumber) { initialTurnNumber = turnNumber; }
  // Adjusts the result of a game that was already scored.
  void setKomi(float newKomi);

  // ---- Moves

  // These three take any location.
  bool isLegal(const Board& board, Loc loc, Player pla) const {
    if (encorePhase == 0 && board.isKoBanned(loc)) return false;
    if (encorePhase > 0 && isPassForKo(board, loc, pla)) return true;
    return board.isLegalIgnoringKo(loc, pla, rules.multiStoneSuicideLegal) && !superKoBanned[loc];
  }
  // For game records: ignores superko and allows multi-stone suicide. `pla` is taken to be the player to move.
  bool isLegalTolerant(const Board& board, Loc loc, Player pla) const;
  // The same when `nextPla` is to move. The simple-ko ban is on the player who would retake, so it binds nobody else:
  // one who moves out of turn, the other's pass left out of the record, may fill the ko that it has just taken. Nor
  // does it bind a move that the record marks with KO.
  bool isLegalTolerant(const Board& board, Loc loc, Player pla, Player nextPla, bool koMarked) const;
  bool isPassForKo(const Board& board, Loc loc, Player pla) const;

  // Plays on the board and records the move; a finished game is open again unless this move ends it anew.
  // `table` may be null. With preventEncore, passes that would begin an encore phase only set isPastNormalPhaseEnd.
  void makeBoardMoveAssumeLegal(Board& board, Loc loc, Player pla, const KoHashTable* table = nullptr,
                                bool preventEncore = false);
  // False, and no change, unless isLegalTolerant holds with presumedNextMovePla to move.
  bool makeBoardMoveTolerant(Board& board, Loc loc, Player pla, bool preventEncore = false, bool koMarked = false);

  // 0 is the current board, NUM_RECENT_BOARDS - 1 the oldest. Before the first move comes the initial board.
  const Board& getRecentBoard(int numMovesAgo) const;

  // ---- Ko and passes

  // `table` may be null, and is ignored unless it begins at the same turn as koHashHistory.
  int numberOfKoHashOccurrencesInHistory(Hash128 koHash, const KoHashTable* table) const;
  void setKoRecapBlocked(Loc loc, bool blocked);
  // Whether pla already passed in this situation, under rules where passing in it again ends the phase.
  bool wouldBeSpightlyPassDuplicate(Player pla, Hash128 koHashBeforePass) const;
  int newConsecutiveEndingPassesAfterPass() const;
  bool passWouldEndPhase(const Board& board, Player pla) const;
  bool passWouldEndGame(const Board& board, Player pla) const;
  bool isFinalPhase() const;

  // ---- Ending and scoring

  // The count on the board alone, without komi and bonuses. `area` receives the owner of each point.
  int countAreaScoreWhiteMinusBlack(const Board& board, Area& area) const;
  int countTerritoryAreaScoreWhiteMinusBlack(const Board& board, Area& area) const;
  void endAndScoreGameNow(const Board& board, Area& area);
  void endAndScoreGameNow(const Board& board);
  // Does nothing unless every point is pass-alive for one side.
  void endGameIfAllPassAlive(const Board& board);
  void setWinnerByResignation(Player pla);

  // ---- Handicap and komi

  // Handicap counts are 0 or at least 2, and 0 whenever the board holds a white stone.
  static int numHandicapStonesOnBoard(const Board& board);
  int computeNumHandicapStones() const;
  int computeWhiteHandicapBonus() const;
  void setAssumeMultipleStartingBlackMovesAreHandicap(bool assume);
  // Komi, bonuses and the worth of a draw, as points for pla.
  float selfKomi(Player pla, double drawEquivalentWinsForWhite) const;
  float drawEquivalentKomiAdjustment(double drawEquivalentWinsForWhite) const;

  // ---- Text

  void printBasicInfo(std::ostream& out, const Board& board) const;
  void printDebugInfo(std::ostream& out, const Board& board) const;

  Rules rules;
  std::vector<Move> moveHistory;  // Passes and passes for ko included.
  // The situations that may not be repeated: entry k is the one after firstTurnIdxWithKoHistory + k moves.
  std::vector<Hash128> koHashHistory;
  int firstTurnIdxWithKoHistory = 0;

  Board initialBoard;
  Player initialPla = P_BLACK;
  int initialEncorePhase = 0;
  int initialTurnNumber = 0;  // Of initialBoard, within a longer game.
  bool assumeMultipleStartingBlackMovesAreHandicap = false;
  bool whiteHasMoved = false;  // Passes do not count.
  Player presumedNextMovePla = P_BLACK;

  LocArray<bool> wasEverOccupiedOrPlayed;
  // Where the next player may not move because of superko or, in the encore, a ko capture made before.
  LocArray<bool> superKoBanned;

  int consecutiveEndingPasses = 0;
  // The ko hashes of the situations passed in, since the phase began or the button was taken.
  std::vector<Hash128> hashesBeforeBlackPass;
  std::vector<Hash128> hashesBeforeWhitePass;

  int encorePhase = 0;
  int numTurnsThisPhase = 0;
  LocArray<bool> koRecapBlocked;
  Hash128 koRecapBlockHash;
  std::vector<EncoreKoCapture> koCapturesInEncore;
  LocArray<Color> secondEncoreStartColors;  // All empty before phase 2.

  float whiteBonusScore = 0.0f;  // The button, and the stones played under territory scoring.
  float whiteHandicapBonusScore = 0.0f;
  bool hasButton = false;             // The button is still to be taken.
  bool isPastNormalPhaseEnd = false;  // The last move would have ended a phase, had the encore not been prevented.

  // A finished game is exactly one of scored, without result (by repetition) and resigned.
  bool isGameFinished = false;
  Player winner = C_EMPTY;  // Also for a draw.
  float finalWhiteMinusBlackScore = 0.0f;
  bool isScored = false;
  bool isNoResult = false;
  bool isResignation = false;

 private:
  struct StoneCounts {
    int16_t black = 0;
    int16_t white = 0;
  };

  static int numHandicapStonesOnBoardHelper(const Board& board, int extraBlackMoves);
  int numStartingBlackMoves() const;

  bool usesSuperko() const;
  bool passesLiftKoBans() const;
  bool koHashIncludesPlayer() const;
  Hash128 getKoHash(const Board& board, Player pla) const;
  void recordSituation(const Board& board, Player pla);
  void restartKoHistory(size_t firstTurnIdx);
  void forgetPasses();
  void beginPhase(const Board& board, Player pla, int phase);

  bool recordPass(const Board& board, Player pla);
  Loc findBlockToLift(const Board& board, Loc loc, Player pla) const;
  bool playOnBoard(Board& board, Loc loc, Player pla);
  void updateBans(const Board& board, Player pla);
  void banRepetitions(const Board& board, Player pla);
  void updateBonuses(Player pla, bool placedStone);
  void endPhase(const Board& board, Player nextPla, bool preventEncore);

  void takeButton(Player pla);
  void clearResult();
  void setFinalScore(float whiteMinusBlack);
  void finishWithBoardScore(int boardScore);

  std::vector<StoneCounts> stoneCountHistory_;  // One for each entry of koHashHistory.
  std::array<Board, NUM_RECENT_BOARDS> recentBoards_;
  int currentRecentBoardIdx_ = 0;
};
