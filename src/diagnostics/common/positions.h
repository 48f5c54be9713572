// The positions that self-checks start from, and moves on them.
#pragma once

#include <string>

#include "diagnostics/common/board_diagram.h"
#include "fileio/compact_sgf.h"
#include "play/game_position.h"

// Black is to move.
GamePosition emptyPosition(int xSize, int ySize, const Rules& rules);
GamePosition diagramPosition(const BoardDiagram& diagram, Player pla, const Rules& rules = {}, int encorePhase = 0);
// After turnIdx moves, under the record's komi and, if it names any, its rules.
GamePosition recordPosition(const std::string& sgfText, int turnIdx, const Rules& defaultRules = {});
// After turnIdx moves, whatever komi and rules the record names.
GamePosition replayUnderRules(const CompactSgf& record, int turnIdx, const Rules& rules);

// Plays a move such as "D5" or "pass" for the player to move, without a test of legality, and returns its location.
Loc playVertex(GamePosition& position, const std::string& vertex);

// White's lead if both players only pass from here on. Asserts that scoring the finished game again gives the same.
float scoreAfterPasses(BoardHistory hist, Board board);
