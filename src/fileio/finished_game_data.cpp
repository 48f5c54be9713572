/*
 * Turns the results of a game into training targets and into a debug listing. The two fill
 * functions write into a buffer of the caller: one lays visit counts out on the network's grid,
 * the other blends the values of a turn and of those after it into one target for the player to
 * move. printDebug writes a whole game as text, with printTurns for the per-turn lists and
 * printPoints for the final board arrays.
 */
#include "fileio/finished_game_data.h"

#include <algorithm>
#include <array>
#include <ostream>

#include "core/global.h"
#include "game/location.h"
#include "nn/nn_pos.h"

namespace {

// Prints nothing for an array that was never set.
template <typename T, typename Format>
void printPoints(std::ostream& out, const LocArray<T>& values, const Board& board, Format format) {
  if (values.empty()) return;
  for (int y = 0; y < board.y_size; y++) {
    for (int x = 0; x < board.x_size; x++) out << format(values[Location::getLoc(x, y, board.x_size)]);
    out << '\n';
  }
}

// Walks each list by its own length, because a game without full data fills only some of them. The
// unrounded weights are the exception: they are read with at() alongside the rounded ones, so a
// shorter list throws.
void printTurns(std::ostream& out, const FinishedGameData& data) {
  for (size_t i = 0; i < data.targetWeightByTurn.size(); i++) {
    out << "targetWeightByTurn " << i << ' ' << data.targetWeightByTurn[i] << " unrounded "
        << data.targetWeightByTurnUnrounded.at(i) << '\n';
  }
  for (size_t i = 0; const PolicyTarget& target : data.policyTargetsByTurn) {
    out << "policyTargetsByTurn " << i++ << " unreducedNumVisits " << target.unreducedNumVisits << ' ';
    if (target.moves) {
      for (const auto& [loc, count] : *target.moves) {
        out << Location::toString(loc, data.startBoard) << ' ' << count << ' ';
      }
    }
    out << '\n';
  }
  for (size_t i = 0; const ValueTargets& values : data.whiteValueTargetsByTurn) {
    out << "whiteValueTargetsByTurn " << i++ << ' ' << values.win << ' ' << values.loss << ' ' << values.noResult << ' '
        << values.score << ' ' << (values.hasLead ? Global::floatToString(values.lead) : "-") << " \n";
  }
  for (const RawNNStats& stats : data.rawNNStatsByTurn) {
    out << "Raw Stats " << stats.whiteWinLoss << ' ' << stats.whiteScoreMean << ' ' << stats.policyEntropy << '\n';
  }
}

}  // namespace

void PolicyTargetMove::fillPolicyTarget(std::span<const PolicyTargetMove> moves, int dataXLen, int dataYLen,
                                        int boardXSize, std::span<int16_t> out) {
  // Grid positions that no move names must read 0, whatever the buffer held before. The counts are
  // then assigned, not added, so a location listed twice keeps its last count.
  std::ranges::fill(out, int16_t{0});
  for (const auto& [loc, count] : moves) out[NNPos::locationToNNPos(loc, boardXSize, dataXLen, dataYLen)] = count;
}

void ValueTargets::fillValueTdTargets(std::span<const ValueTargets> whiteTargets, size_t idx, Player nextPla,
                                      double lambda, std::span<float, 4> out) {
  const bool isWhite = nextPla == P_WHITE;
  std::array<double, 4> sums{};
  // Shrinks by the factor 1 - lambda with each entry. With lambda 0.25 and three entries to go,
  // the weights are 0.25, 0.1875 and 0.5625, which add up to 1. When idx is the last entry, that
  // entry gets the full weight; when idx is past the end, the loop does not run and all four
  // outputs are 0.
  double weightLeft = 1.0;
  for (size_t i = idx; i < whiteTargets.size(); i++) {
    const double weight = i + 1 == whiteTargets.size() ? weightLeft : weightLeft * lambda;
    weightLeft *= 1.0 - lambda;
    const ValueTargets& white = whiteTargets[i];
    // For Black, win and loss trade places and the score changes sign; no result is the same from
    // both sides.
    sums[0] += weight * (isWhite ? white.win : white.loss);
    sums[1] += weight * (isWhite ? white.loss : white.win);
    sums[2] += weight * white.noResult;
    sums[3] += weight * (isWhite ? white.score : -white.score);
  }
  // The sums are kept in double and narrowed once here, so float rounding does not build up over a
  // long game.
  std::ranges::transform(sums, out.begin(), [](double sum) { return static_cast<float>(sum); });
}

SidePosition::SidePosition(const Board& board, const BoardHistory& hist, Player pla, int numNetChangesSoFar)
    : board(board), hist(hist), pla(pla), numNetChangesSoFar(numNetChangesSoFar) {}

void FinishedGameData::printDebug(std::ostream& out) const {
  out << "bName " << bName << "\nwName " << wName << "\nbIdx " << bIdx << "\nwIdx " << wIdx << '\n';
  out << "startPla " << PlayerIO::colorToChar(startPla) << '\n';
  out << "start\n";
  startHist.printDebugInfo(out, startBoard);
  out << "end\n";
  endHist.printDebugInfo(out, endHist.getRecentBoard(0));
  out << "gameHash " << gameHash << '\n';
  out << "hitTurnLimit " << hitTurnLimit << '\n';
  out << "numExtraBlack " << numExtraBlack << '\n';
  out << "mode " << static_cast<int>(mode) << '\n';
  out << "beganInEncorePhase " << beganInEncorePhase << '\n';
  out << "usedInitialPosition " << usedInitialPosition << '\n';
  out << "hasFullData " << hasFullData << '\n';
  printTurns(out, *this);

  // printPoints takes only the dimensions from startBoard; the values are those of the final
  // position.
  printPoints(out, finalArea, startBoard, PlayerIO::colorToChar);
  printPoints(out, finalOwnership, startBoard, PlayerIO::colorToChar);
  printPoints(out, finalSekiPoints, startBoard, [](bool isSeki) { return isSeki ? '1' : '0'; });
  printPoints(out, finalWhiteScoring, startBoard, [](float value) { return Global::strprintf(" %.3f", value); });

  for (size_t i = 0; const SidePosition& side : sidePositions) {
    out << "Side position " << i++ << '\n';
    out << "targetWeight " << side.targetWeight << " unrounded " << side.targetWeightUnrounded << '\n';
    side.hist.printDebugInfo(out, side.board);
  }
}
