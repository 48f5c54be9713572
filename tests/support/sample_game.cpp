/*
 * Builds one fixed game record by playing a few moves on a tiny board and filling in the fields
 * along the way. `board` and `hist` are live state that the moves advance, so the order of the
 * steps matters: the start is taken after the opening move, the side position after the first
 * recorded turn and the end after the pass. The lists by turn are written out by hand to fit those
 * moves.
 */
#include "support/sample_game.h"

#include <initializer_list>

namespace {

// The values of the points in reading order.
template <typename T>
LocArray<T> onPoints(const Board& board, std::initializer_list<T> values) {
  // The loop is driven by the board's points, so the list must hold a value for each: six on this
  // board, the fourth of which begins the second row.
  LocArray<T> array(board.arraySize());
  for (const T* value = values.begin(); const Loc loc : board.points()) array[loc] = *value++;
  return array;
}

}  // namespace

FinishedGameData makeSampleGame() {
  Board board(3, 2);
  const auto at = [&](const char* vertex) { return Location::ofString(vertex, board); };
  BoardHistory hist(board, P_BLACK, Rules{.komi = 2.5f}, 0);
  hist.setInitialTurnNumber(7);
  // Played before the start is stored, so it is part of the starting history and not a recorded
  // turn.
  hist.makeBoardMoveAssumeLegal(board, at("A2"), P_BLACK);

  FinishedGameData game;
  game.bName = "first";
  game.wName = "second";
  game.startBoard = board;
  game.startHist = hist;
  game.startPla = P_WHITE;
  game.gameHash = Hash128(0x0000300000800001, 0xFFFFFFFFFFFFFFFF);
  game.drawEquivalentWinsForWhite = 0.5;
  game.playoutDoublingAdvantagePla = P_WHITE;
  game.playoutDoublingAdvantage = 1.5;
  game.hitTurnLimit = true;
  game.numExtraBlack = 4;
  game.mode = GameMode::ASYM;
  game.netChanges = {{.modelName = "newer", .turnIdx = 2}, {.modelName = "newest", .turnIdx = 3}};

  hist.makeBoardMoveAssumeLegal(board, at("C1"), P_WHITE);
  // Black is to move after C1. The side position's target is A1, whereas the game itself goes on
  // at B2.
  SidePosition& side = game.sidePositions.emplace_back(board, hist, P_BLACK, 0);
  side.unreducedNumVisits = 9;
  side.policyTarget = {{at("A1"), 5}};
  side.whiteValueTargets = {.win = 0.125f, .loss = 0.875f, .score = -4.0f};
  hist.makeBoardMoveAssumeLegal(board, at("B2"), P_BLACK);
  hist.makeBoardMoveAssumeLegal(board, Board::PASS_LOC, P_WHITE);
  game.endHist = hist;

  game.hasFullData = true;
  game.targetWeightByTurn = {1.0f, 1.0f, 1.0f};
  game.targetWeightByTurnUnrounded = {0.75f, 1.0f, 1.25f};
  game.policyTargetsByTurn = {{std::nullopt, 800},
                              {std::vector<PolicyTargetMove>{{at("B2"), 30000}, {at("B1"), 12}}, 600},
                              {std::vector<PolicyTargetMove>{{Board::PASS_LOC, 7}}, 400}};
  // One entry more than the three recorded turns.
  game.whiteValueTargetsByTurn = {{.win = 0.5f, .loss = 0.25f, .noResult = 0.25f, .score = -1.5f},
                                  {.win = 0.25f, .loss = 0.75f, .score = -1.0f, .hasLead = true, .lead = -3.0f},
                                  {.win = 0.5f, .loss = 0.5f},
                                  {.loss = 1.0f, .score = -2.25f}};
  game.rawNNStatsByTurn = {{}, {.whiteWinLoss = -0.5, .whiteScoreMean = 6.0, .policyEntropy = 1.25}, {}};
  game.finalArea = onPoints(board, {C_BLACK, C_BLACK, C_WHITE, C_BLACK, C_EMPTY, C_WHITE});
  game.finalOwnership = onPoints(board, {C_BLACK, C_BLACK, C_EMPTY, C_EMPTY, C_EMPTY, C_WHITE});
  game.finalSekiPoints = onPoints(board, {false, false, true, true, false, false});
  // Negative on black's points and positive on white's, with fractions in between.
  game.finalWhiteScoring = onPoints(board, {-1.0f, -0.5f, 0.0f, 0.0f, 0.0625f, 1.0f});
  return game;
}
