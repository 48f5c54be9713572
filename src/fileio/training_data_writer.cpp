/*
 * Replays finished self-play games and offers a training row for each recorded turn and each side
 * position, repeated or dropped at random according to its weight. Accepted rows gather in one
 * TrainingWriteBuffers, and once their count reaches the current row limit they go out as one .npz
 * archive or, for the debug constructor, as text. A single seeded generator serves the first
 * file's size, the fractional weights, the draws made while a row is filled and the archive names,
 * so changing the order of draws changes the output for a given seed.
 */
#include "fileio/training_data_writer.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/errors.h"
#include "core/global.h"
#include "core/output_file.h"
#include "fileio/training_write_buffers.h"

namespace {

// With 100 rows at most, a share of 0.5 and a draw of 0.5, the limit is 100 - 25 = 75. The cast
// truncates what is taken off, so rounding never pushes the limit below the share.
int drawFirstFileMaxRows(const TrainingDataWriter::Settings& settings, Rand& rand) {
  const double minProp = settings.firstFileMinRandProp;
  // The range test is negated so that NaN, which fails both comparisons, is rejected as well.
  if (!(minProp >= 0.0 && minProp <= 1.0)) {
    throw StringError("TrainingDataWriter: firstFileMinRandProp not in [0,1]: " + Global::doubleToString(minProp));
  }
  if (minProp >= 1.0) return settings.maxRowsPerFile;
  return settings.maxRowsPerFile - static_cast<int>(rand.nextDouble() * (1.0 - minProp) * settings.maxRowsPerFile);
}

// The end history repeats the moves of the start history, so the recorded ones follow that prefix.
// It must be at least as long as the start history, and the span points into `data`.
std::span<const Move> recordedMoves(const FinishedGameData& data) {
  return std::span(data.endHist.moveHistory).subspan(data.startHist.moveHistory.size());
}

bool hasTargetsForEveryTurn(const FinishedGameData& data) {
  if (!data.hasFullData || data.endHist.moveHistory.size() < data.startHist.moveHistory.size()) return false;
  const size_t numTurns = recordedMoves(data).size();
  // Value targets have one more entry, for the position after the last move: 100 recorded moves
  // need 101.
  return data.targetWeightByTurn.size() == numTurns && data.policyTargetsByTurn.size() == numTurns &&
         data.rawNNStatsByTurn.size() == numTurns && data.whiteValueTargetsByTurn.size() == numTurns + 1;
}

// The stones before each recorded move and after the last one.
std::vector<LocArray<Color>> stonesByTurn(const FinishedGameData& data) {
  Board board = data.startBoard;
  BoardHistory hist = data.startHist;
  std::vector<LocArray<Color>> stones = {board.colors};
  for (const Move& move : recordedMoves(data)) {
    hist.makeBoardMoveAssumeLegal(board, move.loc, move.pla);
    stones.push_back(board.colors);
  }
  return stones;
}

// Null past the last turn too.
const std::vector<PolicyTargetMove>* policyTargetOfTurn(const FinishedGameData& data, size_t turn) {
  if (turn >= data.policyTargetsByTurn.size() || !data.policyTargetsByTurn[turn].moves) return nullptr;
  return &*data.policyTargetsByTurn[turn].moves;
}

// Counts from the first later change to the end of the list, so the changes must be in order of
// turn. With changes at 0, 40 and 90, turn 40 gives 1, because a change on the turn itself does
// not count.
int countNetChangesAfter(const std::vector<NetChange>& changes, int64_t turnIdx) {
  const auto next = std::ranges::find_if(changes, [&](const NetChange& change) { return change.turnIdx > turnIdx; });
  return static_cast<int>(changes.end() - next);
}

}  // namespace

TrainingDataWriter::TrainingDataWriter(const std::string& outputDir, const Settings& settings)
    : TrainingDataWriter(outputDir, nullptr, settings, 1) {}

TrainingDataWriter::TrainingDataWriter(std::ostream& debugOut, const Settings& settings, int onlyWriteEvery)
    : TrainingDataWriter("", &debugOut, settings, onlyWriteEvery) {}

// rand_ has to stay declared before rowLimit_, whose initializer draws from it.
TrainingDataWriter::TrainingDataWriter(std::string outputDir, std::ostream* debugOut, const Settings& settings,
                                       int onlyWriteEvery)
    : outputDir_(std::move(outputDir)),
      debugOut_(debugOut),
      onlyWriteEvery_(onlyWriteEvery),
      rand_(settings.randSeed),
      buffers_(std::make_unique<TrainingWriteBuffers>(settings.inputsVersion, settings.maxRowsPerFile,
                                                      settings.dataXLen, settings.dataYLen)),
      rowLimit_(drawFirstFileMaxRows(settings, rand_)) {
  if (settings.maxRowsPerFile < 1 || onlyWriteEvery < 1) {
    throw StringError("TrainingDataWriter: maxRowsPerFile and onlyWriteEvery must be at least 1");
  }
}

// Defined here because destroying the unique_ptr needs the complete type of TrainingWriteBuffers,
// which the header only declares.
TrainingDataWriter::~TrainingDataWriter() = default;

void TrainingDataWriter::writeGame(const FinishedGameData& data) {
  buffers_->checkFits(data.startBoard);
  for (const SidePosition& side : data.sidePositions) buffers_->checkFits(side.board);
  if (!hasTargetsForEveryTurn(data)) throw StringError("TrainingDataWriter: Game has no full training data");

  // A flush that failed has left the buffers full.
  flushIfFull();
  writeTurns(data);
  writeSidePositions(data);
}

void TrainingDataWriter::writeTurns(const FinishedGameData& data) {
  const std::vector<LocArray<Color>> stones = stonesByTurn(data);
  Board board = data.startBoard;
  BoardHistory hist = data.startHist;
  Player nextPla = data.startPla;
  for (size_t turn = 0; const Move& move : recordedMoves(data)) {
    // The row refers to `board` and `hist`, so it must be used up before the move below changes
    // them. `turn` counts from the start of the recording, while the length of the history also
    // counts earlier moves, as the net changes do.
    offerRows({.game = data,
               .board = board,
               .hist = hist,
               .nextPla = nextPla,
               .isSidePosition = false,
               .unreducedNumVisits = data.policyTargetsByTurn[turn].unreducedNumVisits,
               .policyTarget = policyTargetOfTurn(data, turn),
               .nextPolicyTarget = policyTargetOfTurn(data, turn + 1),
               .whiteValueTargets = std::span(data.whiteValueTargetsByTurn).subspan(turn),
               .futureStones = std::span(stones).subspan(turn),
               .rawNNStats = data.rawNNStatsByTurn[turn],
               .numNetChangesAfter = countNetChangesAfter(data.netChanges, std::ssize(hist.moveHistory))},
              data.targetWeightByTurn[turn]);
    hist.makeBoardMoveAssumeLegal(board, move.loc, move.pla);
    nextPla = opponentOf(nextPla);
    turn++;
  }
}

void TrainingDataWriter::writeSidePositions(const FinishedGameData& data) {
  for (const SidePosition& side : data.sidePositions) {
    offerRows({.game = data,
               .board = side.board,
               .hist = side.hist,
               .nextPla = side.pla,
               .isSidePosition = true,
               .unreducedNumVisits = side.unreducedNumVisits,
               .policyTarget = side.policyTarget.empty() ? nullptr : &side.policyTarget,
               .nextPolicyTarget = nullptr,
               .whiteValueTargets = std::span(&side.whiteValueTargets, 1),
               .futureStones = {},
               .rawNNStats = side.rawNNStats,
               .numNetChangesAfter = static_cast<int>(data.netChanges.size()) - side.numNetChangesSoFar},
              side.targetWeight);
  }
}

// A weight of 2.3 gives two rows, and a third with probability 0.3.
void TrainingDataWriter::offerRows(const TrainingRow& row, double weight) {
  for (; weight > 0.0; weight -= 1.0) {
    // Only a remainder below 1 draws a number, so whole weights leave the generator alone.
    if (weight < 1.0 && weight <= rand_.nextDouble()) return;
    // Skipped rows are counted too: with `onlyWriteEvery_` at 3, rows 0, 3 and 6 are kept.
    if (rowCount_++ % onlyWriteEvery_ == 0) {
      buffers_->addRow(row, rand_);
      flushIfFull();
    }
  }
}

void TrainingDataWriter::flushIfFull() {
  if (buffers_->curRows() >= rowLimit_) flushIfNonempty();
}

std::optional<std::string> TrainingDataWriter::flushIfNonempty() {
  if (buffers_->curRows() == 0) return std::nullopt;
  rowLimit_ = buffers_->maxRows();
  if (debugOut_ != nullptr) {
    buffers_->writeToTextOstream(*debugOut_);
    buffers_->clear();
    return "";
  }

  // Trainers watch the directory, and must never see half a file.
  const std::string fileName = outputDir_ + "/" + Global::uint64ToHexString(rand_.nextUInt64()) + ".npz";
  buffers_->writeToZipFile(fileName + ".tmp");
  // Clearing waits for the archive, so a failed write keeps the rows for another try. It comes
  // before the rename, because by then the rows are in the ".tmp" file and would otherwise be
  // written twice.
  buffers_->clear();
  renameOrThrow(fileName + ".tmp", fileName);
  return fileName;
}
