/*
 * Gives the rules cases their checked moves, position listings, random playouts and history
 * comparisons. The three public move functions lead into one implementation, which changes board
 * and history together and tests the history's answers against independent ones. Lists of legal
 * moves feed the random games, so their order is part of what makes a game repeatable. The
 * printers write plain text that the cases compare with stored texts.
 */
#include "diagnostics/rules/rules_harness.h"

#include <ostream>
#include <string>

#include "core/errors.h"
#include "diagnostics/common/positions.h"
#include "diagnostics/common/test_common.h"

namespace {

// Worked out from the board and the blocks, without the history's running hash.
Hash128 expectedKoHash(const BoardHistory& hist, const Board& board, Player nextPla) {
  Hash128 hash = board.pos_hash;
  // The player to move counts in the encore and under simple or situational ko. In the main phase
  // the other ko rules hash the stones alone, so equal stones match whoever is to move.
  if (hist.encorePhase > 0 || hist.rules.koRule == KoRule::SIMPLE || hist.rules.koRule == KoRule::SITUATIONAL) {
    hash ^= Board::ZOBRIST_PLAYER_HASH[nextPla];
  }
  if (hist.encorePhase > 0) {
    for (Loc loc : board.points()) {
      if (!hist.koRecapBlocked[loc]) continue;
      // Each blocked point mixes in the marks of both colours, so positions with equal stones but
      // different blocks get different hashes.
      hash ^= Board::ZOBRIST_KO_MARK_HASH[loc][P_BLACK] ^ Board::ZOBRIST_KO_MARK_HASH[loc][P_WHITE];
    }
  }
  return hash;
}

void makeMoveAssertLegalImpl(BoardHistory& hist, Board& board, Move move, CallSite where, bool preventEncore,
                             const KoHashTable* table) {
  const auto [loc, pla] = move;
  // Must be asked before the move, which changes the history that the answer is drawn from.
  const bool wouldEnd = hist.passWouldEndPhase(board, pla);
  const int phaseBefore = hist.encorePhase;
  if (!hist.isLegal(board, loc, pla)) throw StringError("Illegal move on line " + std::to_string(where.line));
  // A move that the strict test accepts has to pass the tolerant one too.
  if (!hist.isLegalTolerant(board, loc, pla)) {
    throw StringError("Tolerant illegal move on line " + std::to_string(where.line));
  }

  hist.makeBoardMoveAssumeLegal(board, loc, pla, table, preventEncore);
  // The assertion's text is what a failure prints, so it keeps this form.
  testAssert(hist.koHashHistory.size() > 0);  // NOLINT(readability-container-size-empty)
  // The hash is recorded after the move, so the player to move is already the opponent.
  const Hash128 expected = expectedKoHash(hist, board, opponentOf(pla));
  testAssert(expected == hist.koHashHistory[hist.koHashHistory.size()-1]);

  const bool ended = hist.encorePhase != phaseBefore || hist.isGameFinished;
  // Checked for passes alone. If a pass was predicted to end the main phase, the phase must
  // change; with preventEncore the same pass must leave it as it was.
  if (loc == Board::PASS_LOC && ended != (wouldEnd && !preventEncore)) {
    throw StringError("hist.passWouldEndPhase returned different answer than what actually happened after a pass");
  }
}

template <typename T>
std::string digitsOf(const LocArray<T>& values, const Board& board) {
  // One character per point, so the values must lie between 0 and 9; booleans come out as 0 or 1.
  std::string digits;
  for (Loc loc : board.points()) digits += static_cast<char>('0' + values[loc]);
  return digits;
}

}  // namespace

void makeMoveAssertLegal(BoardHistory& hist, Board& board, Loc loc, Player pla, CallSite where) {
  // Passing `where` on keeps the line of the outer caller in the error text, rather than a line in
  // this file.
  makeMoveAssertLegalImpl(hist, board, {loc, pla}, where, /*preventEncore=*/false, nullptr);
}

void makeMoveAssertLegalWithTable(BoardHistory& hist, Board& board, Loc loc, Player pla, const KoHashTable* table,
                                  CallSite where) {
  makeMoveAssertLegalImpl(hist, board, {loc, pla}, where, /*preventEncore=*/false, table);
}

void makeMoveAssertLegalPreventEncore(BoardHistory& hist, Board& board, Loc loc, Player pla, bool preventEncore,
                                      CallSite where) {
  makeMoveAssertLegalImpl(hist, board, {loc, pla}, where, preventEncore, nullptr);
}

// Random games pick by index from this list, so another order would change each of them even with
// the same seeds.
std::vector<Loc> listLegalMoves(const Board& board, const BoardHistory& hist, Player pla) {
  std::vector<Loc> moves;
  for (Loc loc : board.points()) {
    if (hist.isLegal(board, loc, pla)) moves.push_back(loc);
  }
  if (hist.isLegal(board, Board::PASS_LOC, pla)) moves.push_back(Board::PASS_LOC);
  return moves;
}

void printIllegalAndKoRecapBlocked(std::ostream& out, const Board& board, const BoardHistory& hist, Player pla) {
  for (Loc loc : board.points()) {
    const std::string point = Location::toXYString(loc, board.x_size);
    // Occupied points and plain suicides are filtered out first, so an empty point still refused
    // here is refused for ko.
    if (board.colors[loc] == C_EMPTY && !board.isIllegalSuicide(loc, pla, hist.rules.multiStoneSuicideLegal) &&
        !hist.isLegal(board, loc, pla)) {
      out << "Illegal: " << point << " " << PlayerIO::colorToChar(pla) << "\n";
    }
    // Tested for each point whatever its colour, as blocks are listed apart from illegal moves.
    if (hist.koRecapBlocked[loc]) out << "Ko-recap-blocked: " << point << "\n";
  }
}

void printKoRecapBlockedAt(std::ostream& out, const Board& board, const BoardHistory& hist) {
  for (Loc loc : board.points()) {
    if (hist.koRecapBlocked[loc]) out << "Ko recap blocked at " << Location::toString(loc, board) << "\n";
  }
}

void printGameResult(std::ostream& out, const BoardHistory& hist) {
  if (!hist.isGameFinished) {
    out << "Game is not over\n";
    return;
  }
  out << "Winner: " << PlayerIO::playerToString(hist.winner) << "\n";
  out << "W-B Score: " << hist.finalWhiteMinusBlackScore << "\n";
  out << "isNoResult: " << hist.isNoResult << "\n";
  out << "isResignation: " << hist.isResignation << "\n";
  // A finished game must have ended in exactly one way: no result, resignation or scoring.
  // Unfinished games have already returned.
  testAssert((int)hist.isNoResult + (int)hist.isResignation + (int)hist.isScored == (int)hist.isGameFinished);
}

double scoreByPassingOut(const BoardHistory& start, const Board& startBoard) {
  const float score = scoreAfterPasses(start, startBoard);
  // Ends a copy, so the caller's game can go on. The two scores must agree exactly, without a
  // tolerance.
  BoardHistory hist2 = start;
  hist2.endAndScoreGameNow(startBoard);
  testAssert(hist2.finalWhiteMinusBlackScore == score);
  return score;
}

// Board and history come by value, so one starting position can serve several runs.
void RandomRulesPlayout::run(Board board, BoardHistory hist, Player pla, bool avoidPass) {
  constexpr int MAX_MOVES = 1000;
  // Two separate statements fix the order of the draws, which operands of a single expression
  // would leave open. The second draw becomes the upper half: a low of 2 and a high of 1 give
  // 4294967298.
  const uint64_t seedLow = seeds_.nextUInt();
  const uint64_t seedHigh = seeds_.nextUInt();
  Rand rand(seedHigh << 32 | seedLow);

  for (int turn = 0; turn < MAX_MOVES; turn++) {
    const std::vector<Loc> moves = listLegalMoves(board, hist, pla);
    const auto numLegal = static_cast<uint32_t>(moves.size());
    // Written before the check for a finished game, so the final position gets its line too.
    out_ << numLegal << " ";
    for (Loc loc : board.points()) out_ << PlayerIO::colorToChar(board.colors[loc]);
    out_ << " NP" << PlayerIO::colorToChar(pla) << " PS" << hist.consecutiveEndingPasses << " E" << hist.encorePhase
         << "  " << digitsOf(hist.koRecapBlocked, board) << " " << digitsOf(hist.secondEncoreStartColors, board)
         << "\n";
    if (hist.isGameFinished) break;

    testAssert(numLegal > 0);
    Loc move = moves[rand.nextUInt(numLegal)];
    // Redraws once at most. With the pass as one of five moves, it is played once in 25 times.
    if (avoidPass && move == Board::PASS_LOC) move = moves[rand.nextUInt(numLegal)];
    makeMoveAssertLegal(hist, board, move, pla);
    pla = opponentOf(pla);
  }
  // Also reached when the moves run out, in which case the result reads that the game is not over.
  out_ << "White bonus score " << hist.whiteBonusScore << "\n";
  printGameResult(out_, hist);
}

// Pairs are printed, not asserted equal, so the stored text decides which differences are
// expected. Both hash histories must hold at least one entry, because their front is read.
void HistPairPrinter::printAndCompare() const {
  const BoardHistory& hist = hist_;
  const BoardHistory& hist2 = hist2_;
  const int arraySize = board_.arraySize();
  const auto print = [this](const auto& first, const auto& second) { out_ << first << " " << second << "\n"; };
  print(hist.moveHistory.size(), hist2.moveHistory.size());
  print(hist.koHashHistory.size(), hist2.koHashHistory.size());
  print(hist.koHashHistory.front(), hist2.koHashHistory.front());
  print(hist.firstTurnIdxWithKoHistory, hist2.firstTurnIdxWithKoHistory);
  for (int n = 0; n < BoardHistory::NUM_RECENT_BOARDS; n++) {
    print(hist.getRecentBoard(n).pos_hash, hist2.getRecentBoard(n).pos_hash);
  }
  // Covers every array slot, not just the points of the board. Both histories must agree on where
  // stones have been, and neither may hold a superko ban.
  for (int i = 0; i < arraySize; i++) {
    testAssert(hist.wasEverOccupiedOrPlayed[i] == hist2.wasEverOccupiedOrPlayed[i]);
    testAssert(hist.superKoBanned[i] == false);
    testAssert(hist2.superKoBanned[i] == false);
  }
  print(hist.consecutiveEndingPasses, hist2.consecutiveEndingPasses);
  print(hist.hashesBeforeBlackPass.size(), hist2.hashesBeforeBlackPass.size());
  print(hist.hashesBeforeWhitePass.size(), hist2.hashesBeforeWhitePass.size());
  print(hist.encorePhase, hist2.encorePhase);
  for (int i = 0; i < arraySize; i++) {
    testAssert(hist.koRecapBlocked[i] == false);
    testAssert(hist2.koRecapBlocked[i] == false);
  }
  print(hist.koRecapBlockHash, hist2.koRecapBlockHash);
  print(hist.koCapturesInEncore.size(), hist2.koCapturesInEncore.size());
  // Each takes a line of its own, being as long as the board has points.
  out_ << digitsOf(hist.secondEncoreStartColors, board_) << "\n";
  out_ << digitsOf(hist2.secondEncoreStartColors, board_) << "\n";
  print(hist.whiteBonusScore, hist2.whiteBonusScore);
  print(hist.isGameFinished, hist2.isGameFinished);
  // The cast makes the winner print as a number even if the player type is a character type.
  print(static_cast<int>(hist.winner), static_cast<int>(hist2.winner));
  print(hist.finalWhiteMinusBlackScore, hist2.finalWhiteMinusBlackScore);
  print(hist.isNoResult, hist2.isNoResult);
}
