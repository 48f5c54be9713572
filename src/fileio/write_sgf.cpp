/*
 * Writes a game as one SGF record: a root node with names, rules, result and setup stones, then a
 * node for each move. The moves are replayed from the initial board, because telling a pass for ko
 * from an ordinary move needs the position before it. When a FinishedGameData is given, comments
 * also carry its settings and, for recorded turns, its training targets. The record is built
 * completely in memory before anything reaches the caller's stream.
 */
#include "fileio/write_sgf.h"

#include <algorithm>
#include <ostream>
#include <sstream>
#include <string_view>
#include <vector>

#include "core/errors.h"
#include "core/global.h"
#include "fileio/compact_sgf.h"
#include "fileio/finished_game_data.h"
#include "fileio/sgf.h"
#include "game/location.h"

namespace {

// By GameMode.
constexpr std::string_view GAME_TYPES[] = {"normal", "cleanuptraining", "fork",     "handicap",
                                           "sgfpos", "hintpos",         "hintfork", "asym"};

// Names are looked up by position, so the table must keep the order of the enum's values. A mode
// beyond its end gives "other".
std::string_view gameTypeOf(GameMode mode) {
  const auto index = static_cast<size_t>(mode);
  return index < std::size(GAME_TYPES) ? GAME_TYPES[index] : "other";
}

// Line breaks become spaces, because readers of .sgfs files take one line for one record.
void writeTextProperty(std::ostream& out, std::string_view name, std::string_view text) {
  out << name << '[';
  for (const char c : text) {
    // In SGF text a bare `]` would end the value and a backslash would escape what follows, so
    // `a]b` is written as `a\]b`.
    if (c == ']' || c == '\\') out << '\\';
    out << (c == '\r' || c == '\n' ? ' ' : c);
  }
  out << ']';
}

// A pass comes out as `[]`, since writeSgfLoc writes nothing for it.
void writePointValue(std::ostream& out, Loc loc, const Board& board) {
  out << '[';
  WriteSgf::writeSgfLoc(out, loc, board.x_size, board.y_size);
  out << ']';
}

void writeSetupStones(std::ostream& out, std::string_view name, Color color, const Board& board) {
  // The name appears once, with all its points after it, as in `AB[dd][pp]`. Without stones of the
  // color it is left out, as a property needs at least one value.
  if (board.numStonesOf(color) > 0) out << name;
  for (const Loc loc : board.points()) {
    if (board.colors[loc] == color) writePointValue(out, loc, board);
  }
}

// Takes the history by value because the setting changes it, and the caller's must stay as it was.
int countHandicapStones(BoardHistory hist) {
  hist.setAssumeMultipleStartingBlackMovesAreHandicap(true);
  return hist.computeNumHandicapStones();
}

std::string rootComment(const FinishedGameData& data) {
  std::ostringstream out;
  out << "startTurnIdx=" << data.startHist.moveHistory.size() << ",initTurnNum=" << data.startHist.initialTurnNumber
      << ",gameHash=" << data.gameHash << ",gtype=" << gameTypeOf(data.mode);
  if (data.beganInEncorePhase != 0) out << ",beganInEncorePhase=" << data.beganInEncorePhase;
  if (data.usedInitialPosition != 0) out << ",usedInitialPosition=" << data.usedInitialPosition;
  if (data.playoutDoublingAdvantage != 0.0) {
    // Stored for the favoured player but printed from White's side, so 1.5 for Black gives
    // pdaWhite=-1.5.
    out << ",pdaWhite=" << data.playoutDoublingAdvantage * (data.playoutDoublingAdvantagePla == P_WHITE ? 1.0 : -1.0);
  }
  for (const NetChange& change : data.netChanges) {
    out << ",newNeuralNetTurn" << change.turnIdx << '=' << change.modelName;
  }
  return out.str();
}

// A reader takes the first player from the first move, or else from the stones, which are wrong for a handicap game
// saved before White's first move.
void writeFirstPlayerIfNotImplied(std::ostream& out, const BoardHistory& hist) {
  if (!hist.moveHistory.empty()) return;
  const Board& board = hist.initialBoard;
  // PL is written only where the guess from the stones would name the wrong player.
  if (hist.initialPla != CompactSgf::firstPlayerOfSetup(board.numStonesOf(P_BLACK), board.numStonesOnBoard())) {
    out << "PL[" << (hist.initialPla == P_BLACK ? 'B' : 'W') << ']';
  }
}

void writeRootNode(std::ostream& out, const BoardHistory& hist, const WriteSgf::Options& options) {
  const Board& board = hist.initialBoard;
  out << ";FF[4]GM[1]SZ[" << board.x_size;
  // A square board gives `SZ[19]`, and one of 19 columns and 13 rows gives `SZ[19:13]`.
  if (board.y_size != board.x_size) out << ':' << board.y_size;
  out << ']';
  writeTextProperty(out, "PB", options.bName);
  writeTextProperty(out, "PW", options.wName);
  // The game's own handicap figure takes precedence; counting from the history is for records
  // without game data.
  out << "HA[" << (options.gameData != nullptr ? options.gameData->sgfHandicap : countHandicapStones(hist)) << ']';
  out << "KM[" << hist.rules.komi << ']';
  writeTextProperty(out, "RU",
                    options.tryNicerRulesString ? hist.rules.toNiceStringNoKomi() : hist.rules.toStringNoKomi());
  WriteSgf::printGameResult(out, hist);
  writeSetupStones(out, "AB", C_BLACK, board);
  writeSetupStones(out, "AW", C_WHITE, board);
  writeFirstPlayerIfNotImplied(out, hist);
  if (options.gameData != nullptr) writeTextProperty(out, "C", rootComment(*options.gameData));
}

void addTrainingRemarks(std::vector<std::string>& remarks, const FinishedGameData& data, size_t moveIdx) {
  // `moveIdx` counts from the first move of the whole history, the targets from the start of the
  // recording: with 10 earlier moves, move 12 is turn 2. Moves before the recording have no
  // remarks.
  if (moveIdx < data.startHist.moveHistory.size()) return;
  const size_t turn = moveIdx - data.startHist.moveHistory.size();
  // Each array is checked on its own, so a game without full training data simply gets fewer
  // remarks.
  if (turn < data.whiteValueTargetsByTurn.size()) {
    const ValueTargets& values = data.whiteValueTargetsByTurn[turn];
    remarks.push_back(Global::strprintf("%.2f %.2f %.2f %.1f", values.win, values.loss, values.noResult, values.score));
  }
  if (turn < data.policyTargetsByTurn.size()) {
    remarks.push_back("v=" + std::to_string(data.policyTargetsByTurn[turn].unreducedNumVisits));
  }
  if (turn < data.targetWeightByTurn.size()) {
    remarks.push_back(Global::strprintf("weight=%.2f", data.targetWeightByTurn[turn]));
  }
}

// SGF has no pass for ko, so it is written as a pass with a mark on its point.
void writeMove(std::ostream& out, Move move, bool koMarked, const Board& board, const BoardHistory& hist,
               std::vector<std::string>& remarks) {
  out << (move.pla == P_BLACK ? 'B' : 'W');
  if (hist.isPassForKo(board, move.loc, move.pla)) {
    // The node becomes an empty move followed by `TR` and the ko's point, which the shared line
    // below writes.
    writePointValue(out, Board::PASS_LOC, board);
    out << "TR";
    remarks.emplace_back("Pass for ko");
  }
  writePointValue(out, move.loc, board);
  if (koMarked) out << "KO[]";
}

void writeMoveNodes(std::ostream& out, const BoardHistory& endHist, const WriteSgf::Options& options) {
  Board board = endHist.initialBoard;
  BoardHistory hist(board, endHist.initialPla, endHist.rules, endHist.initialEncorePhase);
  for (size_t i = 0; i < endHist.moveHistory.size(); i++) {
    const Move move = endHist.moveHistory[i];
    const bool endsGame = endHist.isGameFinished && i + 1 == endHist.moveHistory.size();
    // A last move by the player who lost by resignation counts as the resigning move. With
    // omitResignPlayerMove its node stays, so its remarks and the result are still written.
    const bool isResigning = endsGame && endHist.isResignation && endHist.winner == opponentOf(move.pla);

    out << ';';
    std::vector<std::string> remarks;
    if (!(isResigning && options.omitResignPlayerMove)) {
      // The binary search needs koMarkedMoves in ascending order; its entries are indexes into the
      // whole move history.
      const bool koMarked = std::ranges::binary_search(options.koMarkedMoves, static_cast<int64_t>(i));
      writeMove(out, move, koMarked, board, hist, remarks);
    }
    if (options.gameData != nullptr) addTrainingRemarks(remarks, *options.gameData, i);
    if (endsGame) remarks.push_back("result=" + WriteSgf::gameResultString(endHist));
    if (!remarks.empty()) writeTextProperty(out, "C", Global::concat(remarks, " "));
    // The replay must not enter a phase that the game was kept out of, where its ko captures would be passes.
    const bool preventEncore = hist.encorePhase == endHist.encorePhase;
    hist.makeBoardMoveAssumeLegal(board, move.loc, move.pla, nullptr, preventEncore);
  }
}

// If a coordinate cannot be written, the exception leaves before the caller's stream has received
// part of a record.
std::string recordText(const BoardHistory& endHist, const WriteSgf::Options& options) {
  std::ostringstream record;
  record << '(';
  writeRootNode(record, endHist, options);
  writeMoveNodes(record, endHist, options);
  record << ')';
  return record.str();
}

}  // namespace

void WriteSgf::writeSgf(std::ostream& out, const BoardHistory& endHist, const Options& options) {
  out << recordText(endHist, options);
}

std::string WriteSgf::gameRecordLine(const FinishedGameData& gameData) {
  const Options options{
      .bName = gameData.bName, .wName = gameData.wName, .gameData = &gameData, .omitResignPlayerMove = true};
  // The newline ends the record, and writeTextProperty keeps line breaks out of the text values,
  // so a game stays on one line.
  return recordText(gameData.endHist, options) + '\n';
}

void WriteSgf::writeSgfLoc(std::ostream& out, Loc loc, int xSize, int ySize) {
  // Checked before the pass, so even a pass throws on a board with more columns or rows than there
  // are letters.
  if (xSize > std::ssize(Sgf::COORD_LETTERS) || ySize > std::ssize(Sgf::COORD_LETTERS)) {
    throw StringError("Writing coordinates for SGF files for board sizes >= 53 is not implemented");
  }
  if (loc == Board::PASS_LOC || loc == Board::NULL_LOC) return;
  // Column first, then row. Both lookups take xSize, because the width alone is needed to take a
  // location apart.
  out << Sgf::COORD_LETTERS[Location::getX(loc, xSize)] << Sgf::COORD_LETTERS[Location::getY(loc, xSize)];
}

std::string WriteSgf::gameResultString(const BoardHistory& hist) {
  if (!hist.isGameFinished) return "";
  // The order matters: a game without result and a draw are settled before the winner is used as a
  // player.
  if (hist.isNoResult) return "Void";
  if (hist.winner == C_EMPTY) return "0";
  if (!isPlayer(hist.winner)) throw asserted_unreachable();
  // The stored score is White's minus Black's, so a win by Black with -3.5 gives a margin of 3.5.
  // After a resignation `R` takes the margin's place.
  const float margin = hist.winner == P_WHITE ? hist.finalWhiteMinusBlackScore : -hist.finalWhiteMinusBlackScore;
  return PlayerIO::colorToShortString(hist.winner) + "+" + (hist.isResignation ? "R" : Global::floatToString(margin));
}

void WriteSgf::printGameResult(std::ostream& out, const BoardHistory& hist) {
  // An unfinished game gets no RE property at all, rather than one with an empty value.
  if (hist.isGameFinished) writeTextProperty(out, "RE", gameResultString(hist));
}
