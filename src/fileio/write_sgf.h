#pragma once

#include <cstdint>
#include <iosfwd>
#include <span>
#include <string>

#include "game/board_history.h"
#include "game/types.h"

struct FinishedGameData;

// Games as SGF records of one line each. The caller checks the stream for write errors.
namespace WriteSgf {

struct Options {
  std::string bName = {};
  std::string wName = {};
  // When given, the root says how the game began and each move carries its training values.
  const FinishedGameData* gameData = nullptr;
  // Name the rule set ("Japanese") when the rules match one.
  bool tryNicerRulesString = false;
  // Leave out the move that the loser chose on the turn of resigning.
  bool omitResignPlayerMove = false;
  // The indexes in the history's moves, in order, of those played under a record's KO mark. They are written with
  // KO[], so that a reader plays them again whatever the ko point says.
  std::span<const int64_t> koMarkedMoves = {};
};

// Writes one record without a line end. SGF has no coordinates for a side of 53 or more: if such a game has any stone
// or move, this throws StringError and writes nothing.
void writeSgf(std::ostream& out, const BoardHistory& endHist, const Options& options);

// The record of a self-play or match game as a line of a .sgfs file, with its line end. Throws as writeSgf does.
std::string gameRecordLine(const FinishedGameData& gameData);

// Two letters; nothing for a pass.
void writeSgfLoc(std::ostream& out, Loc loc, int xSize, int ySize);

// "B+R", "W+7.5", "0" or "Void"; empty while the game is not finished.
std::string gameResultString(const BoardHistory& hist);
// "RE[" + result + "]"; nothing while the game is not finished.
void printGameResult(std::ostream& out, const BoardHistory& hist);

}  // namespace WriteSgf
