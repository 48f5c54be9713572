/*
 * Turns a position and what became of it into one row across six arrays, and writes the filled
 * rows as a zip archive or as text. addRow lets each helper fill its part of the row at curRows_
 * and advances that count last. Values kept from White's side are turned to the side of the player
 * to move. Where a target does not exist, its place gets a neutral filler and a flag among the
 * global targets stays 0. clear() resets just the count, so old contents remain in the arrays
 * until a row is filled again.
 */
#include "fileio/training_write_buffers.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <ostream>
#include <type_traits>

#include "core/errors.h"
#include "core/global.h"
#include "fileio/zip_file.h"
#include "nn/nn_pos.h"

namespace {

// Indexes into a row of globalTargetsNC. Those not named here are always 0.
enum GlobalTarget {
  VALUE_HORIZONS = 0,  // Five groups of win, loss, no result and score.
  FINAL_SCORE = 20,
  LEAD = 21,
  VARIANCE_TIME = 22,
  ROW_WEIGHT = 25,
  HAS_POLICY = 26,
  HAS_OWNERSHIP = 27,
  HAS_NEXT_POLICY = 28,
  HAS_LEAD = 29,
  HAS_FUTURE_STONES = 33,
  HAS_SCORING = 34,
  KEEP_FLAGS = 36,  // NUM_KEEP_FLAGS entries.
  GAME_HASH = 41,   // Three entries for each word.
  SELF_KOMI = 47,
  IS_AREA_OR_LAST_ENCORE = 48,
  HAS_NET_CHANGES = 49,
  NUM_NET_CHANGES_AFTER = 50,
  TURN_IDX = 51,
  HIT_TURN_LIMIT = 52,
  START_TURN_IDX = 53,
  NUM_EXTRA_BLACK = 54,
  GAME_MODE = 55,
  INITIAL_TURN_NUMBER = 56,
  RAW_WIN_LOSS = 57,
  RAW_SCORE_MEAN = 58,
  RAW_POLICY_ENTROPY = 59,
  NUM_VISITS = 60,
  BONUS_TO_COME = 61,
  ALWAYS_ONE = 63,
  NUM_GLOBAL_TARGETS = 64,
};

// The planes of a row of valueTargetsNCHW.
enum Plane { OWNERSHIP, UNOWNED_AREA, STONES_SOON, STONES_LATER, SCORING, NUM_PLANES };

constexpr int NUM_POLICY_CHANNELS = 2;
constexpr int NUM_KEEP_FLAGS = 5;
constexpr double KEEP_PROB = 0.98;
// Counted from the row's own position, which is entry 0 of its future stones.
constexpr size_t TURNS_TO_SOON = 8;
constexpr size_t TURNS_TO_LATER = 32;
// Score bins on each side beyond the area of the grid, for komi.
constexpr int EXTRA_SCORE_BINS = 60;
// A scoring of 1 becomes 120, which still fits an int8_t.
constexpr float SCORING_SCALE = 120.0f;
// A float holds this many bits of a hash exactly.
constexpr int HASH_PIECE_BITS = 22;
// Three pieces of 22 bits cover 66, enough for a 64-bit word; the last piece holds the remaining
// 20.
constexpr int PIECES_PER_HASH_WORD = 3;

// Runs in the initializer of the first member, so an unsupported version throws before array
// shapes are worked out from it.
int checkedInputsVersion(int version) {
  if (version < NNInputs::OLDEST_INPUTS_VERSION || version > NNInputs::LATEST_INPUTS_VERSION) {
    throw StringError("TrainingDataWriter: Unsupported inputs version: " + std::to_string(version));
  }
  return version;
}

// From White's side to that of the player to move.
float own(const TrainingRow& row, double whiteValue) {
  return static_cast<float>(row.nextPla == P_WHITE ? whiteValue : -whiteValue);
}

// Gives 1 for the player to move, -1 for the opponent and 0 for any other color.
int8_t ownSign(const TrainingRow& row, Color color) {
  return static_cast<int8_t>((color == row.nextPla) - (color == opponentOf(row.nextPla)));
}

bool endedWithoutResult(const FinishedGameData& game) {
  return game.endHist.isGameFinished && game.endHist.isNoResult;
}

bool sharesGameResult(const TrainingRow& row) {
  return !row.isSidePosition && !endedWithoutResult(row.game);
}
bool hasOwnership(const TrainingRow& row) {
  return sharesGameResult(row) && !row.game.finalOwnership.empty();
}
bool hasScoring(const TrainingRow& row) {
  return sharesGameResult(row) && !row.game.finalWhiteScoring.empty();
}

// Tied to ownership, so HAS_OWNERSHIP also tells a real score of 0 from the filler. The same value
// feeds the score distribution, where the filler puts 50 percent on each of -0.5 and 0.5.
float finalScore(const TrainingRow& row) {
  return hasOwnership(row) ? own(row, row.whiteValueTargets.back().score) : 0.0f;
}

// How far ahead the game's swings lie: each squared change of the win-loss value, times the turns until it happens.
double varianceTime(std::span<const ValueTargets> targets) {
  // Win-loss values of 0, 0.5 and -0.5 give 1 * 0.25 + 2 * 1 = 2.25. A side position has a single
  // target, so its sum is 0. Squaring makes the result the same from either player's side.
  const auto winLoss = [&](size_t i) { return static_cast<double>(targets[i].win) - targets[i].loss; };
  double sum = 0.0;
  for (size_t i = 1; i < targets.size(); i++) {
    const double change = winLoss(i) - winLoss(i - 1);
    sum += static_cast<double>(i) * (change * change);
  }
  return sum;
}

void fillValueGlobals(const TrainingRow& row, std::span<float> out) {
  // The area of the board itself, not of the padded grid, sets the middle factors: 361 points give
  // about 0.015, 0.047 and 0.148.
  const double area = row.board.x_size * row.board.y_size;
  const double lambdas[] = {0.0, 1.0 / (1.0 + area * 0.176), 1.0 / (1.0 + area * 0.056), 1.0 / (1.0 + area * 0.016),
                            1.0};
  for (size_t i = 0; i < std::size(lambdas); i++) {
    // Each group takes four floats, so the five fill indexes 0 to 19 and end just before
    // FINAL_SCORE.
    ValueTargets::fillValueTdTargets(row.whiteValueTargets, 0, row.nextPla, lambdas[i],
                                     out.subspan(VALUE_HORIZONS + 4 * i).first<4>());
  }
  out[FINAL_SCORE] = finalScore(row);
  // Unlike the final score, the lead belongs to the position itself, so a side position can have
  // one too.
  if (const ValueTargets& now = row.whiteValueTargets.front(); now.hasLead && !endedWithoutResult(row.game)) {
    out[LEAD] = own(row, now.lead);
    out[HAS_LEAD] = 1.0f;
  }
  out[VARIANCE_TIME] = static_cast<float>(varianceTime(row.whiteValueTargets));
}

void fillWeightGlobals(const TrainingRow& row, Rand& rand, std::span<float> out) {
  // Heavier turns are repeated instead.
  out[ROW_WEIGHT] = 1.0f;
  out[HAS_POLICY] = row.policyTarget != nullptr;
  out[HAS_NEXT_POLICY] = row.nextPolicyTarget != nullptr;
  out[HAS_OWNERSHIP] = hasOwnership(row);
  out[HAS_FUTURE_STONES] = !row.futureStones.empty();
  out[HAS_SCORING] = hasScoring(row);
  // The loop stops at the first failed draw, so the flags form a run of ones followed by zeros,
  // such as 1 1 1 0 0. The first is set with probability 0.98 and all five with 0.98^5, about
  // 0.90. The number of draws varies from row to row.
  for (int i = 0; i < NUM_KEEP_FLAGS && rand.nextDouble() < KEEP_PROB; i++) out[KEEP_FLAGS + i] = 1.0f;
}

void fillGameGlobals(const FinishedGameData& game, std::span<float> out) {
  size_t next = GAME_HASH;
  for (uint64_t word : {game.gameHash.hash0, game.gameHash.hash1}) {
    // Pieces come lowest bits first, so a word is p0 + p1 * 2^22 + p2 * 2^44. `word` is a copy,
    // and shifting it leaves the game's hash unchanged.
    for (int i = 0; i < PIECES_PER_HASH_WORD; i++, word >>= HASH_PIECE_BITS) {
      out[next++] = static_cast<float>(word % (uint64_t{1} << HASH_PIECE_BITS));
    }
  }
  // Speaks for the whole game, whereas NUM_NET_CHANGES_AFTER depends on the position and may be 0
  // while this is 1.
  out[HAS_NET_CHANGES] = !game.netChanges.empty();
  out[HIT_TURN_LIMIT] = game.hitTurnLimit;
  out[START_TURN_IDX] = static_cast<float>(game.startHist.moveHistory.size());
  out[NUM_EXTRA_BLACK] = static_cast<float>(game.numExtraBlack);
  out[GAME_MODE] = static_cast<float>(game.mode);
  out[ALWAYS_ONE] = 1.0f;
}

void fillPositionGlobals(const TrainingRow& row, std::span<float> out) {
  const BoardHistory& hist = row.hist;
  out[SELF_KOMI] = hist.selfKomi(row.nextPla, row.game.drawEquivalentWinsForWhite);
  out[IS_AREA_OR_LAST_ENCORE] = hist.encorePhase == 2 || hist.rules.scoringRule == ScoringRule::AREA;
  out[NUM_NET_CHANGES_AFTER] = static_cast<float>(row.numNetChangesAfter);
  out[TURN_IDX] = static_cast<float>(hist.moveHistory.size());
  out[INITIAL_TURN_NUMBER] = static_cast<float>(hist.initialTurnNumber);
  out[RAW_WIN_LOSS] = own(row, row.rawNNStats.whiteWinLoss);
  out[RAW_SCORE_MEAN] = own(row, row.rawNNStats.whiteScoreMean);
  out[RAW_POLICY_ENTROPY] = static_cast<float>(row.rawNNStats.policyEntropy);
  out[NUM_VISITS] = static_cast<float>(row.unreducedNumVisits);
  // Never a negative zero.
  const float whiteBonusToCome = row.game.endHist.whiteBonusScore - hist.whiteBonusScore;
  out[BONUS_TO_COME] = whiteBonusToCome == 0.0f ? 0.0f : own(row, whiteBonusToCome);
}

// The bins stand for the half-point scores, centred on 0. The two around `score` share 100 percent.
void fillScoreDistribution(float score, std::span<int8_t> bins) {
  // A 19x19 grid has 2 * (361 + 60) = 842 bins, so zeroBin is 421; bin 420 stands for -0.5 and bin
  // 421 for 0.5. A score of 7.2 has nearest 7 and upperBin 428, which stands for 7.5 and gets 70
  // percent, while bin 427 for 6.5 gets 30.
  std::ranges::fill(bins, int8_t{0});
  const float nearest = std::round(score);
  const size_t zeroBin = bins.size() / 2;
  // Stays a float until the range is known, because converting a negative or oversized float to
  // size_t is undefined. Scores beyond either end put all 100 percent in the outermost bin.
  const float upperBin = static_cast<float>(zeroBin) + nearest;
  if (upperBin >= static_cast<float>(bins.size())) {
    bins.back() = 100;
  } else if (upperBin >= 1.0f) {
    // For a half-point score, round() goes away from zero: 7.5 has nearest 8, so the upper share
    // is 0 and bin 428 gets all 100.
    const auto upperPercent = static_cast<int8_t>(std::round((score - (nearest - 0.5f)) * 100.0f));
    bins[static_cast<size_t>(upperBin) - 1] = static_cast<int8_t>(100 - upperPercent);
    bins[static_cast<size_t>(upperBin)] = upperPercent;
  } else {
    bins.front() = 100;
  }
}

// Rounds at random, which keeps the expectation.
int8_t quantizeScoring(float scoring, Rand& rand) {
  // A scoring of 0.255 scales to 30.6, which becomes 31 with probability 0.6 and otherwise 30. For
  // -30.6 the floor is -31, and -30 comes with probability 0.4. Whole values, including both
  // clamped ends, draw nothing and cannot round past 120.
  const float value = std::clamp(scoring * SCORING_SCALE, -SCORING_SCALE, SCORING_SCALE);
  const float lower = std::floor(value);
  const bool roundUp = value != lower && rand.nextDouble() < value - lower;
  return static_cast<int8_t>(static_cast<int>(lower) + roundUp);
}

template <typename T>
void printMember(std::ostream& out, const char* name, NumpyBuffer<T>& buffer, int numRows) {
  // A version 1 .npy header opens with ten bytes of magic, version and length, which are not all
  // printable and so appear as numbers. The rest is text.
  constexpr size_t BINARY_HEADER_BYTES = 10;
  constexpr size_t PRINTED_HEADER_BYTES = 128;
  out << name << '\n';
  // The buffer must return at least 128 bytes, since first() does not check.
  const std::span<const std::byte> header = buffer.prepareHeaderWithNumRows(numRows).first(PRINTED_HEADER_BYTES);
  for (const std::byte byte : header.first(BINARY_HEADER_BYTES)) out << +static_cast<int8_t>(byte) << ' ';
  for (const std::byte byte : header.subspan(BINARY_HEADER_BYTES)) out << static_cast<char>(byte);
  out << '\n';
  for (int i = 0; i < numRows; i++) {
    for (const T element : buffer.row(i)) {
      // Packed bits print as two hex digits a byte without separators. For the other types, the
      // unary plus makes an int8_t print as a number instead of a character.
      if constexpr (std::is_same_v<T, uint8_t>) {
        out << Global::strprintf("%02X", element);
      } else {
        out << +element << ' ';
      }
    }
    out << '\n';
  }
  out << '\n';
}

}  // namespace

// The order of the members matters: dataArea() reads both grid lengths, and the arrays are shaped
// with packedBoardArea_. Rounding up gives a 19x19 grid (361 + 7) / 8 = 46 bytes for each plane.
TrainingWriteBuffers::TrainingWriteBuffers(int inputsVersion, int maxRows, int dataXLen, int dataYLen)
    : inputsVersion_(checkedInputsVersion(inputsVersion)),
      maxRows_(maxRows),
      dataXLen_(dataXLen),
      dataYLen_(dataYLen),
      packedBoardArea_((dataArea() + 7) / 8),
      binaryInputNCHWPacked_({maxRows, NNInputs::numSpatialFeatures(inputsVersion), packedBoardArea_}),
      globalInputNC_({maxRows, NNInputs::numGlobalFeatures(inputsVersion)}),
      policyTargetsNCMove_({maxRows, NUM_POLICY_CHANNELS, NNPos::policySizeFor(dataXLen, dataYLen)}),
      globalTargetsNC_({maxRows, NUM_GLOBAL_TARGETS}),
      scoreDistrN_({maxRows, 2 * (dataArea() + EXTRA_SCORE_BINS)}),
      valueTargetsNCHW_({maxRows, NUM_PLANES, dataYLen, dataXLen}) {}

void TrainingWriteBuffers::checkFits(const Board& board) const {
  if (board.x_size > dataXLen_ || board.y_size > dataYLen_) {
    throw StringError(Global::strprintf("TrainingDataWriter: Board size %dx%d is larger than the data size %dx%d",
                                        board.x_size, board.y_size, dataXLen_, dataYLen_));
  }
}

void TrainingWriteBuffers::addRow(const TrainingRow& row, Rand& rand) {
  assert(curRows_ < maxRows_);
  writeInputs(row);
  writePolicyTargets(row);

  const std::span<float> globals = globalTargetsNC_.row(curRows_);
  // Zeroed first because the fill functions set only what applies, and the row may hold values
  // from an earlier file.
  std::ranges::fill(globals, 0.0f);
  fillValueGlobals(row, globals);
  fillWeightGlobals(row, rand, globals);
  fillGameGlobals(row.game, globals);
  fillPositionGlobals(row, globals);

  fillScoreDistribution(finalScore(row), scoreDistrN_.row(curRows_));
  writeBoardPlanes(row, rand);
  // Comes last, because the helpers all write at curRows_. If one of them throws, the row stays
  // uncounted and the next one overwrites it.
  curRows_++;
}

void TrainingWriteBuffers::writeInputs(const TrainingRow& row) {
  EvalInputParams params{.drawEquivalentWinsForWhite = row.game.drawEquivalentWinsForWhite};
  if (!row.isSidePosition) {
    // The advantage is stored for the player it favours and passed for the one to move: 1.5 for
    // White becomes -1.5 when Black is to move.
    const bool favoursOpponent = row.game.playoutDoublingAdvantagePla == opponentOf(row.nextPla);
    params.playoutDoublingAdvantage = row.game.playoutDoublingAdvantage * (favoursOpponent ? -1.0 : 1.0);
  }
  NNInputs::computeFeatures(inputsVersion_, row.board, row.hist, row.nextPla, params, features_);

  const std::span<float> globals = globalInputNC_.row(curRows_);
  // The width of the array row, set by the inputs version, decides how many globals are copied.
  std::copy_n(features_.globals.begin(), globals.size(), globals.begin());

  const std::span<uint8_t> packed = binaryInputNCHWPacked_.row(curRows_);
  std::ranges::fill(packed, uint8_t{0});
  // The features are indexed row by row on the board's own width, so each index is split into x
  // and y again before it is placed on the wider grid.
  for (int index = 0; index < std::ssize(features_.points); index++) {
    const int pos = NNPos::xyToNNPos(index % row.board.x_size, index / row.board.x_size, dataXLen_);
    // Each point holds a bit mask of its channels, and `channels & (channels - 1)` drops the
    // lowest set bit, so 0b1010 visits channels 1 and 3.
    for (uint32_t channels = features_.points[index]; channels != 0; channels &= channels - 1) {
      // Bits run from the highest down within a byte, the default order of NumPy's unpackbits.
      // With 46 bytes a plane, channel 3 at position 20 sets 0x08 in byte 3 * 46 + 2 = 140.
      packed[std::countr_zero(channels) * packedBoardArea_ + pos / 8] |= static_cast<uint8_t>(0x80 >> pos % 8);
    }
  }
}

void TrainingWriteBuffers::writePolicyTargets(const TrainingRow& row) {
  const size_t policySize = NNPos::policySizeFor(dataXLen_, dataYLen_);
  for (size_t start = 0; const auto* moves : {row.policyTarget, row.nextPolicyTarget}) {
    const std::span<int16_t> channel = policyTargetsNCMove_.row(curRows_).subspan(start, policySize);
    if (moves != nullptr) {
      PolicyTargetMove::fillPolicyTarget(*moves, dataXLen_, dataYLen_, row.board.x_size, channel);
    } else {
      // Uniform, so that a trainer can normalise the channel before it applies the weight of 0.
      std::ranges::fill(channel, int16_t{1});
    }
    start += policySize;
  }
}

void TrainingWriteBuffers::writeBoardPlanes(const TrainingRow& row, Rand& rand) {
  const std::span<int8_t> planes = valueTargetsNCHW_.row(curRows_);
  std::ranges::fill(planes, int8_t{0});
  const auto fillPlane = [&](Plane plane, auto valueAt) {
    // Visits only points on the board, so the padding keeps the 0 from the fill above.
    for (const Loc loc : row.board.points()) {
      planes[plane * dataArea() + NNPos::locationToNNPos(loc, row.board.x_size, dataXLen_, dataYLen_)] = valueAt(loc);
    }
  };
  const auto fillColors = [&](Plane plane, const LocArray<Color>& colors) {
    fillPlane(plane, [&](Loc loc) { return ownSign(row, colors[loc]); });
  };

  const FinishedGameData& game = row.game;
  if (hasOwnership(row)) {
    fillColors(OWNERSHIP, game.finalOwnership);
    fillPlane(UNOWNED_AREA, [&](Loc loc) {
      // Holds the area's color only where nobody has ownership; a point that already has an owner
      // gets 0 here.
      return ownSign(row, game.finalOwnership[loc] == C_EMPTY ? game.finalArea[loc] : C_EMPTY);
    });
  }
  if (!row.futureStones.empty()) {
    // Near the end of a game both planes fall back to the final position: with five entries left,
    // `last` is 4 and both use entry 4.
    const size_t last = row.futureStones.size() - 1;
    fillColors(STONES_SOON, row.futureStones[std::min(last, TURNS_TO_SOON)]);
    fillColors(STONES_LATER, row.futureStones[std::min(last, TURNS_TO_LATER)]);
  }
  if (hasScoring(row)) {
    fillPlane(SCORING, [&](Loc loc) { return quantizeScoring(own(row, game.finalWhiteScoring[loc]), rand); });
  }
}

// The archive and the text share this list, so names and order stay the same in both. The visitor
// must be generic, because the element types differ.
template <typename Visitor>
void TrainingWriteBuffers::forEachMember(Visitor visit) {
  visit("binaryInputNCHWPacked", binaryInputNCHWPacked_);
  visit("globalInputNC", globalInputNC_);
  visit("policyTargetsNCMove", policyTargetsNCMove_);
  visit("globalTargetsNC", globalTargetsNC_);
  visit("scoreDistrN", scoreDistrN_);
  visit("valueTargetsNCHW", valueTargetsNCHW_);
}

void TrainingWriteBuffers::writeToZipFile(const std::string& fileName) {
  ZipFile archive(fileName);
  // The row count is curRows_ and not the capacity, because rows beyond it may be unfilled or left
  // from an earlier file.
  forEachMember(
      [&](const char* name, auto& buffer) { archive.writeBuffer(name, buffer.prepareHeaderWithNumRows(curRows_)); });
  // The archive is closed before returning, since flushIfNonempty then clears the rows and renames
  // the file.
  archive.close();
}

void TrainingWriteBuffers::writeToTextOstream(std::ostream& out) {
  forEachMember([&](const char* name, auto& buffer) { printMember(out, name, buffer, curRows_); });
}
