// Moves, ko and the phases of a game.

#include "game/board_history.h"

#include <algorithm>
#include <string_view>

#include "core/errors.h"
#include "game/ko_hash_table.h"

namespace {

constexpr int REPETITIONS_FOR_NO_RESULT = 3;

bool contains(const std::vector<Hash128>& hashes, Hash128 hash) {
  return std::ranges::find(hashes, hash) != hashes.end();
}

// A stone that stays where none has been before makes a new position. That leaves the empty points that were
// occupied, and those where a stone might be a suicide. Written so that the compiler does many points at a time.
void markPossibleRepetitions(const Board& board, const LocArray<bool>& wasEverOccupied, LocArray<bool>& marks) {
  const int stride = board.x_size + 1;
  const int end = board.arraySize() - stride;
  const Color* colors = board.colors.data();
  const auto* wasOccupied = reinterpret_cast<const uint8_t*>(wasEverOccupied.data());
  bool* marked = marks.data();
  const auto isEmpty = [colors](int loc) { return colors[loc] == C_EMPTY; };
  for (int loc = stride; loc < end; loc++) {
    const bool hasLiberty = anyOf(isEmpty(loc - stride), isEmpty(loc - 1), isEmpty(loc + 1), isEmpty(loc + stride));
    marked[loc] = allOf(isEmpty(loc), anyOf(wasOccupied[loc] != 0, !hasLiberty));
  }
}

}  // namespace

BoardHistory::BoardHistory()
    : wasEverOccupiedOrPlayed(initialBoard.arraySize()),
      superKoBanned(initialBoard.arraySize()),
      koRecapBlocked(initialBoard.arraySize()),
      secondEncoreStartColors(initialBoard.arraySize()) {}

// The boards start as copies because default ones would keep the storage of 19 x 19.
BoardHistory::BoardHistory(const Board& board, Player pla, const Rules& rules, int encorePhase)
    : initialBoard(board), recentBoards_{board, board, board, board, board, board} {
  clear(board, pla, rules, encorePhase);
}

void BoardHistory::clear(const Board& board, Player pla, const Rules& newRules, int newEncorePhase) {
  rules = newRules;
  moveHistory.clear();
  initialBoard = board;
  initialPla = pla;
  initialEncorePhase = newEncorePhase;
  initialTurnNumber = 0;
  assumeMultipleStartingBlackMovesAreHandicap = false;
  whiteHasMoved = false;
  presumedNextMovePla = pla;
  recentBoards_.fill(board);
  currentRecentBoardIdx_ = 0;

  const int size = board.arraySize();
  wasEverOccupiedOrPlayed.assign(size, false);
  std::ranges::transform(board.colors, wasEverOccupiedOrPlayed.begin(), isPlayer);
  beginPhase(board, pla, newEncorePhase);
  hasButton = rules.hasButton && encorePhase == 0;
  clearResult();

  // Territory scoring is counted as area, less one point for each stone that a player has put on the board.
  whiteBonusScore = 0.0f;
  if (rules.scoringRule == ScoringRule::TERRITORY) {
    const int blackStonesPlayed = board.numStonesOf(P_BLACK) + board.numBlackCaptures;
    const int whiteStonesPlayed = board.numStonesOf(P_WHITE) + board.numWhiteCaptures;
    whiteBonusScore = static_cast<float>(blackStonesPlayed - whiteStonesPlayed);
  }
  whiteHandicapBonusScore = static_cast<float>(computeWhiteHandicapBonus());
}

void BoardHistory::beginPhase(const Board& board, Player pla, int phase) {
  const int size = board.arraySize();
  encorePhase = phase;
  numTurnsThisPhase = 0;
  if (phase == 2) {
    secondEncoreStartColors = board.colors;
  } else {
    secondEncoreStartColors.assign(size, C_EMPTY);
  }
  superKoBanned.assign(size, false);
  koRecapBlocked.assign(size, false);
  koRecapBlockHash = Hash128();
  koCapturesInEncore.clear();
  forgetPasses();
  restartKoHistory(moveHistory.size());
  recordSituation(board, pla);
}

const Board& BoardHistory::getRecentBoard(int numMovesAgo) const {
  assert(numMovesAgo >= 0 && numMovesAgo < NUM_RECENT_BOARDS);
  return recentBoards_[(currentRecentBoardIdx_ - numMovesAgo + NUM_RECENT_BOARDS) % NUM_RECENT_BOARDS];
}

bool BoardHistory::isLegalTolerant(const Board& board, Loc loc, Player pla) const {
  return isLegalTolerant(board, loc, pla, pla, /*koMarked=*/false);
}

bool BoardHistory::isLegalTolerant(const Board& board, Loc loc, Player pla, Player nextPla, bool koMarked) const {
  // No pass for ko either: the search restarts the history for a move out of turn, and with it the blocks.
  if (pla != nextPla) return board.isLegalIgnoringKo(loc, pla, /*isMultiStoneSuicideLegal=*/true);
  if (!koMarked && encorePhase == 0 && board.isKoBanned(loc)) return false;
  return isPassForKo(board, loc, pla) || board.isLegalIgnoringKo(loc, pla, /*isMultiStoneSuicideLegal=*/true);
}

bool BoardHistory::isPassForKo(const Board& board, Loc loc, Player pla) const {
  const Loc blocked = findBlockToLift(board, loc, pla);
  // A blocked stone that has since been connected, or has gained a liberty, is no longer a ko.
  return blocked != Board::NULL_LOC && board.getChainSize(blocked) == 1 && board.getNumLiberties(blocked) == 1;
}

// The blocked stone that a move names, either by trying to capture it or by being played on it; or NULL_LOC.
Loc BoardHistory::findBlockToLift(const Board& board, Loc loc, Player pla) const {
  if (encorePhase <= 0 || !board.isOnBoard(loc) || !isPlayer(pla)) return Board::NULL_LOC;
  const Loc stone = board.colors[loc] == C_EMPTY ? board.getKoCaptureLoc(loc, pla) : loc;
  return board.colors[stone] == opponentOf(pla) && koRecapBlocked[stone] ? stone : Board::NULL_LOC;
}

bool BoardHistory::makeBoardMoveTolerant(Board& board, Loc loc, Player pla, bool preventEncore, bool koMarked) {
  if (!isLegalTolerant(board, loc, pla, presumedNextMovePla, koMarked)) return false;
  makeBoardMoveAssumeLegal(board, loc, pla, nullptr, preventEncore);
  return true;
}

void BoardHistory::makeBoardMoveAssumeLegal(Board& board, Loc loc, Player pla, const KoHashTable* table,
                                            bool preventEncore) {
  if (!isPlayer(pla)) throw asserted_unreachable();
  const Player opp = opponentOf(pla);
  const bool isPass = loc == Board::PASS_LOC;
  clearResult();

  const bool endsPhase = isPass && recordPass(board, pla);
  const bool wasPassForKo = playOnBoard(board, loc, pla);
  currentRecentBoardIdx_ = (currentRecentBoardIdx_ + 1) % NUM_RECENT_BOARDS;
  recentBoards_[currentRecentBoardIdx_] = board;

  recordSituation(board, opp);
  moveHistory.push_back({loc, pla});
  numTurnsThisPhase++;
  presumedNextMovePla = opp;
  if (!isPass) {
    consecutiveEndingPasses = 0;
    wasEverOccupiedOrPlayed[loc] = true;
    whiteHasMoved |= pla == P_WHITE;
  }
  updateBans(board, opp);
  updateBonuses(pla, /*placedStone=*/!isPass && !wasPassForKo);

  if (endsPhase) endPhase(board, opp, preventEncore);
  if (!isPass && !usesSuperko() &&
      numberOfKoHashOccurrencesInHistory(koHashHistory.back(), table) >= REPETITIONS_FOR_NO_RESULT) {
    isNoResult = true;
    isGameFinished = true;
  }
}

// Called before the pass is played and listed. Returns whether it ends the phase.
bool BoardHistory::recordPass(const Board& board, Player pla) {
  if (hasButton) {
    // The game is a different one without the button, so nothing that came before can be repeated.
    takeButton(pla);
    forgetPasses();
    restartKoHistory(moveHistory.size() + 1);
    return false;
  }

  const bool endsPhase = passWouldEndPhase(board, pla);
  if (passesLiftKoBans()) restartKoHistory(moveHistory.size() + 1);
  consecutiveEndingPasses = newConsecutiveEndingPassesAfterPass();
  (pla == P_BLACK ? hashesBeforeBlackPass : hashesBeforeWhitePass).push_back(getKoHash(board, pla));
  return endsPhase;
}

// Returns whether the move was a pass for ko.
bool BoardHistory::playOnBoard(Board& board, Loc loc, Player pla) {
  if (encorePhase <= 0) {
    board.playMoveAssumeLegal(loc, pla);
    return false;
  }

  if (const Loc blocked = findBlockToLift(board, loc, pla); blocked != Board::NULL_LOC) {
    setKoRecapBlocked(blocked, false);
    board.clearSimpleKoLoc();
    return true;
  }

  const Hash128 posHashBeforeMove = board.pos_hash;
  board.playMoveAssumeLegal(loc, pla);
  if (board.ko_loc != Board::NULL_LOC) {
    // In the encore the block takes the place of the simple-ko rule.
    setKoRecapBlocked(loc, true);
    koCapturesInEncore.push_back({.posHashBeforeMove = posHashBeforeMove, .moveLoc = loc, .movePla = pla});
    board.clearSimpleKoLoc();
  }
  if (koRecapBlockHash != Hash128()) {
    for (Loc point : board.points()) {
      if (koRecapBlocked[point] && board.colors[point] == C_EMPTY) setKoRecapBlocked(point, false);
    }
  }
  return false;
}

// For the player who moves next.
void BoardHistory::updateBans(const Board& board, Player pla) {
  if (encorePhase > 0) {
    superKoBanned.fill(false);
    for (const EncoreKoCapture& capture : koCapturesInEncore) {
      if (capture.posHashBeforeMove == board.pos_hash && capture.movePla == pla) superKoBanned[capture.moveLoc] = true;
    }
  } else if (usesSuperko()) {
    superKoBanned.fill(false);
    banRepetitions(board, pla);
  }
}

void BoardHistory::banRepetitions(const Board& board, Player pla) {
  // A move adds one of pla's stones and may remove the opponent's; a suicide only removes pla's. Few earlier
  // situations have stone counts that fit, and usually none does, so that no point needs looking at.
  const bool suicideLegal = rules.multiStoneSuicideLegal;
  const auto isWithinReach = [now = stoneCountHistory_.back(), pla, suicideLegal](StoneCounts then) {
    const int blackChange = then.black - now.black;
    const int whiteChange = then.white - now.white;
    const int ownChange = pla == P_BLACK ? blackChange : whiteChange;
    const int oppChange = pla == P_BLACK ? whiteChange : blackChange;
    return ((ownChange == 1) & (oppChange <= 0)) | (suicideLegal & (ownChange < 0) & (oppChange == 0));
  };
  // Counting first is worth it: the compiler does that many entries at a time.
  int numWithinReach = 0;
  for (StoneCounts counts : stoneCountHistory_) numWithinReach += isWithinReach(counts);
  if (numWithinReach == 0) return;

  // Per thread, and not re-entrant: the board methods called while it is in use check no superko.
  thread_local std::vector<Hash128> scratch;
  std::vector<Hash128>& withinReach = scratch;
  withinReach.clear();
  for (size_t i = stoneCountHistory_.size(); std::ssize(withinReach) < numWithinReach;) {
    if (isWithinReach(stoneCountHistory_[--i])) withinReach.push_back(koHashHistory[i]);
  }

  const Hash128 playerHash = koHashIncludesPlayer() ? Board::ZOBRIST_PLAYER_HASH[opponentOf(pla)] : Hash128();
  markPossibleRepetitions(board, wasEverOccupiedOrPlayed, superKoBanned);
  const std::string_view marks(reinterpret_cast<const char*>(superKoBanned.data()), superKoBanned.size());
  for (size_t i = marks.find(true); i != std::string_view::npos; i = marks.find(true, i + 1)) {
    const auto loc = static_cast<Loc>(i);
    superKoBanned[loc] = board.isLegal(loc, pla, suicideLegal) &&
                         contains(withinReach, board.getPosHashAfterMove(loc, pla) ^ playerHash);
  }
}

void BoardHistory::updateBonuses(Player pla, bool placedStone) {
  if (placedStone && rules.scoringRule == ScoringRule::TERRITORY && encorePhase <= 1) {
    whiteBonusScore += pla == P_BLACK ? 1.0f : -1.0f;
  }
  if (assumeMultipleStartingBlackMovesAreHandicap && !whiteHasMoved && pla == P_BLACK &&
      rules.whiteHandicapBonusRule != WhiteHandicapBonusRule::ZERO) {
    whiteHandicapBonusScore = static_cast<float>(computeWhiteHandicapBonus());
  }
}

void BoardHistory::endPhase(const Board& board, Player nextPla, bool preventEncore) {
  if (isFinalPhase()) {
    endAndScoreGameNow(board);
  } else if (preventEncore) {
    isPastNormalPhaseEnd = true;
  } else {
    beginPhase(board, nextPla, encorePhase + 1);
  }
}

// Without superko, a cycle that goes on ends the game without result.
bool BoardHistory::usesSuperko() const {
  return encorePhase <= 0 && rules.koRule != KoRule::SIMPLE;
}

// Where they do, passing twice in the same situation ends the phase, or a cycle with a pass in it would never end.
bool BoardHistory::passesLiftKoBans() const {
  return !usesSuperko() || rules.koRule == KoRule::SPIGHT;
}

bool BoardHistory::koHashIncludesPlayer() const {
  return !usesSuperko() || rules.koRule == KoRule::SITUATIONAL;
}

Hash128 BoardHistory::getKoHash(const Board& board, Player pla) const {
  const Hash128 hash = board.pos_hash ^ koRecapBlockHash;
  return koHashIncludesPlayer() ? hash ^ Board::ZOBRIST_PLAYER_HASH[pla] : hash;
}

void BoardHistory::recordSituation(const Board& board, Player pla) {
  koHashHistory.push_back(getKoHash(board, pla));
  stoneCountHistory_.push_back({.black = static_cast<int16_t>(board.numStonesOf(P_BLACK)),
                                .white = static_cast<int16_t>(board.numStonesOf(P_WHITE))});
}

void BoardHistory::restartKoHistory(size_t firstTurnIdx) {
  koHashHistory.clear();
  stoneCountHistory_.clear();
  firstTurnIdxWithKoHistory = static_cast<int>(firstTurnIdx);
}

void BoardHistory::forgetPasses() {
  consecutiveEndingPasses = 0;
  hashesBeforeBlackPass.clear();
  hashesBeforeWhitePass.clear();
}

int BoardHistory::numberOfKoHashOccurrencesInHistory(Hash128 koHash, const KoHashTable* table) const {
  const bool useTable = table != nullptr && table->firstTurnIdxWithKoHistory() == firstTurnIdxWithKoHistory;
  int count = useTable ? table->numberOfOccurrencesOfHash(koHash) : 0;
  for (size_t i = useTable ? table->size() : 0; i < koHashHistory.size(); i++) count += koHashHistory[i] == koHash;
  return count;
}

void BoardHistory::setKoRecapBlocked(Loc loc, bool blocked) {
  if (koRecapBlocked[loc] == blocked) return;
  koRecapBlocked[loc] = blocked;
  koRecapBlockHash ^= Board::ZOBRIST_KO_MARK_HASH[loc][P_BLACK] ^ Board::ZOBRIST_KO_MARK_HASH[loc][P_WHITE];
}

bool BoardHistory::wouldBeSpightlyPassDuplicate(Player pla, Hash128 koHashBeforePass) const {
  if (!passesLiftKoBans() || !isPlayer(pla)) return false;
  return contains(pla == P_BLACK ? hashesBeforeBlackPass : hashesBeforeWhitePass, koHashBeforePass);
}

int BoardHistory::newConsecutiveEndingPassesAfterPass() const {
  if (encorePhase > 0) return consecutiveEndingPasses + 1;
  switch (rules.koRule) {
    case KoRule::SIMPLE:
    case KoRule::POSITIONAL:
    case KoRule::SITUATIONAL:
      return consecutiveEndingPasses + 1;
    case KoRule::SPIGHT:
      return 0;
  }
  throw asserted_unreachable();
}

bool BoardHistory::passWouldEndPhase(const Board& board, Player pla) const {
  return newConsecutiveEndingPassesAfterPass() >= 2 || wouldBeSpightlyPassDuplicate(pla, getKoHash(board, pla));
}

bool BoardHistory::passWouldEndGame(const Board& board, Player pla) const {
  return isFinalPhase() && passWouldEndPhase(board, pla);
}

bool BoardHistory::isFinalPhase() const {
  return rules.scoringRule == ScoringRule::AREA || encorePhase >= 2;
}
