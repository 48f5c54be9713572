/*
 * Turns a position into network inputs: a word of channel bits for each board point and a short
 * array of floats. formatOf picks the row of FORMATS for the inputs version, and FeatureFiller
 * follows that row in deciding which channels and globals to write. Its fill() resets the caller's
 * Features, after which the steps OR in their bits, so none of them may run before the reset.
 * fillRow takes the same path into a local Features and then spreads the bits as floats over a
 * grid that may be larger than the board.
 */
#include "nn/nn_inputs.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>

#include "core/errors.h"
#include "nn/nn_pos.h"

namespace NNInputs {
namespace {

// The first globals are one pass flag for each of these moves, so addGlobals starts counting at
// this number.
constexpr int NUM_PREVIOUS_MOVES = 5;

// Where the groups of spatial channels begin. A pair of channels is for the player to move and for the opponent.
constexpr int ON_BOARD_CHANNEL = 0;
constexpr int STONE_CHANNELS = 1;
constexpr int LIBERTY_CHANNELS = 3;  // chains with one, two and three liberties
constexpr int NUM_LIBERTY_CHANNELS = 3;
constexpr int LADDER_CHANNELS = 14;  // now, one move ago and two moves ago
constexpr int NUM_LADDER_CHANNELS = 3;
constexpr int LADDER_CAPTURE_CHANNEL = 17;
constexpr int AREA_CHANNELS = 18;

// The spatial channels whose place depends on the version.
struct Channels {
  int count;
  int koBan;
  int koRecapBlock;
  int previousMoves;
  int secondEncoreStones;
};
// Previous moves take channels 9 to 13, just below the ladders at 14, and the second encore's
// stones take 20 and 21, just above the area pair. A new channel must avoid these ranges and stay
// below 32, the width of a point's word.
constexpr Channels FULL_CHANNELS = {
    .count = 22, .koBan = 6, .koRecapBlock = 7, .previousMoves = 9, .secondEncoreStones = 20};
constexpr Channels PLAIN_CHANNELS = {
    .count = 13, .koBan = 3, .koRecapBlock = 4, .previousMoves = 6, .secondEncoreStones = 11};

enum class AreaFeature {
  NONE,
  PASS_ALIVE,       // whatever the rules
  BY_SCORING_RULE,  // the full area under area scoring, else as PASS_ALIVE
  AS_SCORED,        // what would count if the game were scored now, tax included
};

// How the inputs versions differ.
struct Format {
  Channels channels = FULL_CHANNELS;
  int numGlobals = 0;
  float komiUnit = 15.0f;
  AreaFeature area = AreaFeature::NONE;
  bool hasDerivedFeatures = true;  // liberties, ladders, the end of the phase and komi parity
  bool seesEarlierPhases = true;   // in the previous moves
  bool hasTax = false;
  bool hasAdvantageAndButton = false;
};

// The rows run from version 3 to version 7. numGlobals must equal what addGlobals writes: for
// version 3 that is 5 pass flags, komi, 2 for ko, suicide, scoring, 2 for the encore, the phase
// end and parity, 14 in all.
constexpr Format FORMATS[LATEST_INPUTS_VERSION - OLDEST_INPUTS_VERSION + 1] = {
    {.numGlobals = 14, .area = AreaFeature::BY_SCORING_RULE},
    {.numGlobals = 14, .area = AreaFeature::PASS_ALIVE},
    {.channels = PLAIN_CHANNELS, .numGlobals = 12, .hasDerivedFeatures = false},
    {.numGlobals = 16, .komiUnit = 20.0f, .area = AreaFeature::AS_SCORED, .seesEarlierPhases = false, .hasTax = true},
    {.numGlobals = 19,
     .komiUnit = 20.0f,
     .area = AreaFeature::AS_SCORED,
     .seesEarlierPhases = false,
     .hasTax = true,
     .hasAdvantageAndButton = true},
};

const Format& formatOf(int inputsVersion) {
  if (inputsVersion < OLDEST_INPUTS_VERSION || inputsVersion > LATEST_INPUTS_VERSION) throw asserted_unreachable();
  return FORMATS[inputsVersion - OLDEST_INPUTS_VERSION];
}

// POSITIONAL and SPIGHT give the same value, so the globals do not tell them apart, although their
// cache keys differ. A value outside the enum leaves the switch and throws.
float superkoKindFeature(KoRule rule) {
  switch (rule) {
    case KoRule::SIMPLE:
      return 0.0f;
    case KoRule::POSITIONAL:
    case KoRule::SPIGHT:
      return 0.5f;
    case KoRule::SITUATIONAL:
      return -0.5f;
  }
  throw asserted_unreachable();
}

// Called before fill() writes anything, so a bad value here leaves the caller's features as they
// were. A bad koRule is noticed only later, in addGlobals.
void checkScoringAndTax(const Rules& rules) {
  if (rules.scoringRule < ScoringRule::AREA || rules.scoringRule > ScoringRule::TERRITORY) throw asserted_unreachable();
  if (rules.taxRule < TaxRule::NONE || rules.taxRule > TaxRule::ALL) throw asserted_unreachable();
}

// When every point ends up owned, scores come in steps of two, and a change of komi matters only near a value that can
// give a draw. The wave is 0 at such a value and slopes upwards through it.
float komiParityWave(float selfKomi, int boardArea) {
  const float parity = static_cast<float>(boardArea % 2);
  // On 19x19 the parity is 1, so a komi of 7.5 gives floor(6.5 / 2) * 2 + 1 = 7, an excess of 0.5
  // and a wave of 0.5. Komi 8 gives 0 and komi 8.5 gives -0.5, from where the wave climbs back to
  // 0 at 9. Using floor keeps this right for negative komi too.
  const float drawingKomiBelow = std::floor((selfKomi - parity) / 2.0f) * 2.0f + parity;
  const float excess = std::clamp(selfKomi - drawingKomiBelow, 0.0f, 2.0f);
  if (excess < 0.5f) return excess;
  return excess < 1.5f ? 1.0f - excess : excess - 2.0f;
}

class FeatureFiller {
 public:
  // Keeps references, so the arguments must outlive the filler. hideHistory_ is decided once here,
  // so that the previous moves, the ladders and the phase-end flag agree on it.
  FeatureFiller(const Format& format, const Board& board, const BoardHistory& hist, Player nextPla,
                const EvalInputParams& params, Features& features)
      : format_(format),
        board_(board),
        hist_(hist),
        nextPla_(nextPla),
        params_(params),
        hideHistory_(hist.isGameFinished || hist.isPastNormalPhaseEnd ||
                     (params.conservativePass && hist.passWouldEndGame(board, nextPla))),
        features_(features) {}

  void fill() {
    checkScoringAndTax(hist_.rules);
    features_.points.assign(board_.x_size * board_.y_size, bit(ON_BOARD_CHANNEL));
    // Needed before addPreviousMoves, which writes a flag only for a pass. Entries beyond the
    // version's numGlobals stay 0.
    features_.globals.fill(0.0f);
    addStones();
    addKoState();
    if (hist_.encorePhase >= 2) addOwners(format_.channels.secondEncoreStones, hist_.secondEncoreStartColors);
    if (!hideHistory_) addPreviousMoves();
    if (format_.hasDerivedFeatures) addLadders();
    addArea();
    addGlobals();
  }

 private:
  static constexpr uint32_t bit(int channel) { return uint32_t{1} << channel; }

  // Passing the board's own width as the grid width yields the reading-order index. The location
  // must be a point of the board, not the pass or the null location.
  void set(Loc loc, int channel) {
    const int xSize = board_.x_size;
    features_.points[NNPos::xyToNNPos(Location::getX(loc, xSize), Location::getY(loc, xSize), xSize)] |= bit(channel);
  }

  template <typename BitsOfLoc>
  void addToEveryPoint(BitsOfLoc bitsOf) {
    const int xSize = board_.x_size;
    for (int y = 0; y < board_.y_size; y++) {
      uint32_t* row = features_.points.data() + y * xSize;
      // Locations along a row are consecutive, so one getLoc per row is enough.
      const int rowStart = Location::getLoc(0, y, xSize);
      for (int x = 0; x < xSize; x++) row[x] |= bitsOf(rowStart + x);
    }
  }

  void addOwners(int firstChannel, const LocArray<Color>& owners) {
    const Player own = nextPla_;
    const Player opp = opponentOf(own);
    addToEveryPoint([&](int loc) {
      // The inner shift binds before the or: with firstChannel 1, an own stone gives 1 << 1 = 2,
      // an opposing one 2 << 1 = 4, and an empty point 0.
      return (static_cast<uint32_t>(owners[loc] == own) | static_cast<uint32_t>(owners[loc] == opp) << 1)
             << firstChannel;
    });
  }

  void addFlags(int channel, const LocArray<bool>& flags) {
    addToEveryPoint([&](int loc) { return static_cast<uint32_t>(flags[loc]) << channel; });
  }

  void addStones() {
    addOwners(STONE_CHANNELS, board_.colors);
    if (!format_.hasDerivedFeatures) return;
    addToEveryPoint([this](int loc) {
      // Indexed by liberties capped at 4: index 0 serves points without a chain, and index 4
      // chains with four or more, so neither sets a bit. Without the cap, a chain with seven
      // liberties would read past the table.
      static constexpr uint32_t BITS_OF_LIBERTIES[] = {0, bit(LIBERTY_CHANNELS), bit(LIBERTY_CHANNELS + 1),
                                                       bit(LIBERTY_CHANNELS + 2), 0};
      return BITS_OF_LIBERTIES[std::min(board_.getNumLibertiesOrZero(static_cast<Loc>(loc)), NUM_LIBERTY_CHANNELS + 1)];
    });
  }

  void addKoState() {
    addFlags(format_.channels.koBan, hist_.superKoBanned);
    if (hist_.encorePhase > 0) {
      addFlags(format_.channels.koRecapBlock, hist_.koRecapBlocked);
    } else if (board_.ko_loc != Board::NULL_LOC) {
      set(board_.ko_loc, format_.channels.koBan);
    }
  }

  // As far back as the players alternate. A pass is one of the first global features.
  void addPreviousMoves() {
    const int numMoves = static_cast<int>(hist_.moveHistory.size());
    const int numVisible = format_.seesEarlierPhases ? numMoves : std::min(numMoves, hist_.numTurnsThisPhase);
    Player mover = nextPla_;
    for (int age = 0; age < std::min(numVisible, NUM_PREVIOUS_MOVES); age++) {
      const Move& move = hist_.moveHistory[numMoves - 1 - age];
      // Flipping before the comparison means the newest move must be the opponent's. Two moves in
      // a row by one player end the loop, and the older slots stay 0.
      mover = opponentOf(mover);
      if (move.pla != mover) break;
      if (move.loc == Board::PASS_LOC) {
        features_.globals[age] = 1.0f;
      } else if (move.loc != Board::NULL_LOC) {
        set(move.loc, format_.channels.previousMoves + age);
      }
    }
  }

  void addLadders() {
    for (int age = 0; age < NUM_LADDER_CHANNELS; age++) {
      // With history hidden, all three ages read the current board, so the older channels reveal
      // nothing about past moves. The reference is good only until the next readLadders call, so
      // each result is used up within its own pass of the loop.
      const Ladders& ladders = readLadders(age == 0 || hideHistory_ ? board_ : hist_.getRecentBoard(age));
      for (int index : ladders.stones) features_.points[index] |= bit(LADDER_CHANNELS + age);
      for (const Move& capture : ladders.captures) {
        if (age == 0 && capture.pla == nextPla_) set(capture.loc, LADDER_CAPTURE_CHANNEL);
      }
    }
  }

  void addArea() {
    // Per thread, and not re-entrant: the board's area methods work in scratch of their own.
    thread_local Area area;
    if (computeArea(area)) addOwners(AREA_CHANNELS, area);
  }

  // False when the version has no area to show at this stage of the game.
  bool computeArea(Area& area) const {
    const Rules& rules = hist_.rules;
    const bool areaScoring = rules.scoringRule == ScoringRule::AREA;
    const bool taxed = rules.taxRule != TaxRule::NONE;
    if (format_.area == AreaFeature::NONE) return false;

    // Versions 3 and 4 always take this branch; versions 6 and 7 take it only for area scoring
    // without tax. Under territory scoring version 3 gets just the pass-alive area, because
    // wholeArea is false.
    if (format_.area != AreaFeature::AS_SCORED || (areaScoring && !taxed)) {
      const bool wholeArea = areaScoring && format_.area != AreaFeature::PASS_ALIVE;
      board_.calculateArea(area, {.nonPassAliveStones = wholeArea,
                                  .safeBigTerritories = true,
                                  .unsafeBigTerritories = wholeArea,
                                  .multiStoneSuicideLegal = rules.multiStoneSuicideLegal});
      return true;
    }

    // Territory scoring needs the colours recorded at the start of the second encore, so before
    // then the area channels stay 0.
    if (!areaScoring && hist_.encorePhase < 2) return false;
    board_.calculateIndependentLifeArea(
        area,
        {.keepTerritories = !taxed, .keepStones = areaScoring, .multiStoneSuicideLegal = rules.multiStoneSuicideLegal});
    if (!areaScoring) {
      for (Loc loc : board_.points()) {
        const Color stone = board_.colors[loc];
        // A stone standing since the second encore began counts for its owner where the life
        // calculation left the point empty. Where the point was empty then and still is, the
        // assignment changes nothing.
        if (area[loc] == C_EMPTY && stone == hist_.secondEncoreStartColors[loc]) area[loc] = stone;
      }
    }
    return true;
  }

  // The versions share one order, and each leaves out what it lacks.
  void addGlobals() {
    int count = NUM_PREVIOUS_MOVES;
    const auto add = [&](auto value) { features_.globals[count++] = static_cast<float>(value); };
    const Rules& rules = hist_.rules;
    const int boardArea = board_.x_size * board_.y_size;
    const float komiLimit = static_cast<float>(boardArea + 1);
    // The limit is one more than the board's points, so 19x19 caps komi at 362 either way. The
    // scaled komi and the parity wave both use the capped value; 7.5 becomes 0.5 with a unit of 15
    // and 0.375 with 20.
    const float selfKomi =
        std::clamp(hist_.selfKomi(nextPla_, params_.drawEquivalentWinsForWhite), -komiLimit, komiLimit);

    add(selfKomi / format_.komiUnit);
    add(rules.koRule != KoRule::SIMPLE);
    add(superkoKindFeature(rules.koRule));
    add(rules.multiStoneSuicideLegal);
    add(rules.scoringRule == ScoringRule::TERRITORY);
    if (format_.hasTax) {
      add(rules.taxRule != TaxRule::NONE);
      add(rules.taxRule == TaxRule::ALL);
    }
    add(hist_.encorePhase > 0);
    add(hist_.encorePhase > 1);
    if (format_.hasDerivedFeatures) add(!hideHistory_ && hist_.passWouldEndPhase(board_, nextPla_));
    if (format_.hasAdvantageAndButton) {
      const bool hasAdvantage = params_.playoutDoublingAdvantage != 0.0;
      add(hasAdvantage);
      // Halved to keep the input small: an advantage of 2 enters as 1.
      add(hasAdvantage ? 0.5 * params_.playoutDoublingAdvantage : 0.0);
      add(hist_.hasButton);
    }
    if (format_.hasDerivedFeatures) {
      // Under territory scoring before the second encore the wave is replaced by 0, but its slot
      // is still written so that the count holds.
      const bool parityMatters = rules.scoringRule == ScoringRule::AREA || hist_.encorePhase >= 2;
      add(parityMatters ? komiParityWave(selfKomi, boardArea) : 0.0f);
    }
    assert(count == format_.numGlobals);
  }

  const Format& format_;
  const Board& board_;
  const BoardHistory& hist_;
  const Player nextPla_;
  const EvalInputParams& params_;
  const bool hideHistory_;
  Features& features_;
};

}  // namespace

int numSpatialFeatures(int inputsVersion) {
  return formatOf(inputsVersion).channels.count;
}

int numGlobalFeatures(int inputsVersion) {
  return formatOf(inputsVersion).numGlobals;
}

void computeFeatures(int inputsVersion, const Board& board, const BoardHistory& hist, Player nextPla,
                     const EvalInputParams& params, Features& features) {
  // formatOf throws before the filler exists, so an unknown version leaves the features untouched.
  FeatureFiller(formatOf(inputsVersion), board, hist, nextPla, params, features).fill();
}

void fillRow(int inputsVersion, const Board& board, const BoardHistory& hist, Player nextPla,
             const EvalInputParams& params, const RowLayout& layout, std::span<float> rowSpatial,
             std::span<float> rowGlobal) {
  const Format& format = formatOf(inputsVersion);
  const size_t numChannels = format.channels.count;
  const size_t gridArea = static_cast<size_t>(layout.nnXLen) * layout.nnYLen;
  assert(board.x_size <= layout.nnXLen && board.y_size <= layout.nnYLen);
  assert(rowSpatial.size() >= numChannels * gridArea && std::ssize(rowGlobal) >= format.numGlobals);

  Features features;
  computeFeatures(inputsVersion, board, hist, nextPla, params, features);
  std::copy_n(features.globals.begin(), format.numGlobals, rowGlobal.begin());

  std::fill_n(rowSpatial.begin(), numChannels * gridArea, 0.0f);
  // Channel c of grid position p lands at p * pointStride + c * channelStride. With 22 channels on
  // a 19x19 grid, channel 6 at x = 3, y = 2 has p = 41, which gives 908 for NHWC and 41 + 6 * 361
  // = 2207 otherwise.
  const size_t pointStride = layout.useNHWC ? numChannels : 1;
  const size_t channelStride = layout.useNHWC ? 1 : gridArea;
  for (int y = 0; y < board.y_size; y++) {
    for (int x = 0; x < board.x_size; x++) {
      const size_t start = NNPos::xyToNNPos(x, y, layout.nnXLen) * pointStride;
      // Each round clears the lowest set bit, so the cost follows the number of active channels:
      // bits 1010 write channels 3 and 1, the lower one first.
      for (uint32_t bits = features.points[x + y * board.x_size]; bits != 0; bits &= bits - 1) {
        rowSpatial[start + std::countr_zero(bits) * channelStride] = 1.0f;
      }
    }
  }
}

}  // namespace NNInputs
