/*
 * Draws one game's start under the lock that guards the generator. A fork is taken first and skips
 * the draws of size, rules and handicap; otherwise a stored position or an empty board is combined
 * with freshly drawn rules. Each of these paths draws a komi around a mean, and the last two then
 * go on to uneven playouts and the choice of komi compensation. For self-play, the utilities in
 * the search parameters are varied last, from the same generator, so the order of the draws
 * decides what a given seed produces.
 */
#include "play/game_initializer.h"

#include <algorithm>
#include <cmath>

#include "core/global.h"
#include "play/weighted_draw.h"
#include "search/search_params.h"

namespace {

constexpr double MAX_STDEVS = 3.0;
constexpr double NEGLIGIBLE = 1e-30;

// One more stone for each of these that the board's mean side exceeds.
int maxExtraBlack(double boardLen) {
  // A 9x9 board passes none of the steps, 13x13 passes one and 19x19 passes all five. The small
  // excess keeps a side of exactly 10 from counting as larger than 10.
  constexpr double STEPS[] = {10.00001, 14.00001, 16.00001, 17.00001, 18.00001};
  return static_cast<int>(std::ranges::count_if(STEPS, [&](double step) { return boardLen > step; }));
}

// Keeps the expectation.
float roundToHalfPointAtRandom(float komi, Rand& rand) {
  const float lower = std::floor(2.0f * komi) / 2.0f;
  const float upper = std::ceil(2.0f * komi) / 2.0f;
  // A komi already on a half point would make the division below zero by zero.
  if (lower == upper) return lower;
  // For 6.6 the bounds are 6.5 and 7.0, and the upper one is taken with probability 0.1 / 0.5 =
  // 0.2, which averages 6.6 again.
  return rand.nextBool((komi - lower) / (upper - lower)) ? upper : lower;
}

// Rejects values outside the range instead of clamping them, so they don't pile up at the ends.
// The caller must pass a draw that can land inside, or the loop has no end.
template <typename Draw>
double redrawUntilWithin(double min, double max, Rand& rand, Draw draw) {
  while (true) {
    const double value = draw(rand);
    if (value >= min && value <= max) return value;
  }
}

// Stops at a move that these rules forbid, and then returns false.
bool playAll(GamePosition& position, const std::vector<Move>& moves) {
  for (const Move& move : moves) {
    if (!position.isLegal(move)) return false;
    position.play(move);
  }
  return true;
}

}  // namespace

GameStart GameInitializer::createGame(const PlaySettings& playSettings, const GameOrigin& origin,
                                      SearchParams& params) {
  // Held through varyUtilities too, because that draws from the same generator.
  const MutexLock lock(mutex_);
  GameStart start = createGameSharedUnlocked(playSettings, origin);
  varyUtilities(params);
  return start;
}

GameStart GameInitializer::createGame(const PlaySettings& playSettings, const GameOrigin& origin) {
  const MutexLock lock(mutex_);
  GameStart start = createGameSharedUnlocked(playSettings, origin);
  if (noResultStdev_ != 0.0 || drawRandRadius_ != 0.0) {
    throw StringError(
        "GameInitializer::createGame called in a mode that doesn't support specifying noResultStdev or drawRandRadius");
  }
  return start;
}

GameStart GameInitializer::createGameSharedUnlocked(const PlaySettings& playSettings, const GameOrigin& origin) {
  if (origin.fork != nullptr) return startFromFork(*origin.fork);

  // Drawn before a stored position is looked for. Such a position brings its own board, and this
  // size then goes unused, while the rules apply to both cases.
  const XYSize size = drawBoardSize();
  const Rules rules = createRulesUnlocked();
  const Sgf::PositionSample* sample = origin.startPosSample;
  if (sample == nullptr) sample = startPoses_.maybeDraw(rand_);
  // Reached only when neither the caller nor the start positions gave a sample.
  if (sample == nullptr) sample = hintPoses_.maybeDraw(rand_);
  GameStart start = sample != nullptr ? startFromSample(*sample, rules) : startFromEmptyBoard(size, rules);

  ExtraBlackAndKomi& drawn = start.extraBlackAndKomi;
  double compensateProb = 0.0;
  if (sample != nullptr) compensateProb = sgfCompensateKomiProb_;
  // Doesn't clash with the line above: stored positions are drawn with a handicap probability of
  // zero.
  if (drawn.extraBlack > 0) compensateProb = handicapCompensateKomiProb_;
  if (maybeMakeAsymmetric(start, playSettings)) {
    // Uneven playouts can raise the probability but not lower it: 0.2 with a minimum of 0.5
    // becomes 0.5, while 0.8 stays.
    compensateProb = std::max(compensateProb, playSettings.minAsymmetricCompensateKomiProb);
  }
  drawn.compensateKomi = rand_.maybe(compensateProb);
  // The two kinds of compensation exclude each other; the one for the empty board applies only
  // with automatic komi.
  drawn.compensateKomiForEmptyBoard = komiAuto_ && !drawn.compensateKomi;
  return start;
}

GameStart GameInitializer::startFromFork(const InitialPosition& fork) {
  GamePosition position = fork.position;
  // The fork's own komi is the mean here, not the configured one, and the zero rules out extra
  // stones on a game already under way.
  ExtraBlackAndKomi drawn = sampleExtraBlackAndKomi(position.hist.rules.komi, 0.0, position.boardArea());
  drawn.compensateKomi = rand_.nextBool(forkCompensateKomiProb_);
  position.hist.setKomi(drawn.komi);

  const bool isHintFork = fork.kind == ForkKind::HINT;
  // Even for a hint fork hintLoc stays null, so hintAppliesTo is false; the turn merely records
  // where the fork begins.
  const GameInitProperties gameProps{
      .allowPolicyInit = false,
      .isFork = true,
      .isHintFork = isHintFork,
      .hintTurn = isHintFork ? position.numMoves() : -1,
  };
  return {std::move(position), drawn, gameProps};
}

GameStart GameInitializer::startFromSample(const Sgf::PositionSample& sample, const Rules& rules) {
  GamePosition position = GamePosition::startingAt(sample.board, sample.nextPla, rules);
  position.hist.setInitialTurnNumber(sample.initialTurnNumber);
  // When a move is illegal under the drawn rules, the position keeps the moves before it and the
  // hint is dropped, as it belonged to the full sequence. The game then counts as a plain start
  // position.
  const Loc hintLoc = playAll(position, sample.moves) ? sample.hintLoc : Board::NULL_LOC;
  const ExtraBlackAndKomi drawn = sampleExtraBlackAndKomi(komiMean_, 0.0, position.boardArea());
  position.hist.setKomi(drawn.komi);

  const bool hasHint = hintLoc != Board::NULL_LOC;
  // Turn and hash describe the position after the replay, which is when the hint is due. They are
  // filled in without a hint as well, where the null location keeps it from applying.
  const GameInitProperties gameProps{
      .isStartPosition = !hasHint,
      .isHintPosition = hasHint,
      .allowPolicyInit = !hasHint,
      .hintTurn = position.numMoves(),
      .hintPosHash = position.board.pos_hash,
      .hintLoc = hintLoc,
  };
  return {std::move(position), drawn, gameProps};
}

GameStart GameInitializer::startFromEmptyBoard(XYSize size, Rules rules) {
  const ExtraBlackAndKomi drawn = sampleExtraBlackAndKomi(komiMean_, handicapProb_, size.x * size.y);
  rules.komi = drawn.komi;
  return {GamePosition::startingAt(Board(size.x, size.y), P_BLACK, rules), drawn};
}

XYSize GameInitializer::drawBoardSize() {
  const auto drawSide = [this]() REQUIRES(mutex_) { return bSizes_[Play::chooseIndexByWeight(rand_, bSizeRelProbs_)]; };
  const int xSize = drawSide();
  const bool mayDiffer = rand_.maybe(allowRectangleProb_);
  // The second side is an independent draw, so it may still come out equal to the first.
  return {xSize, mayDiffer ? drawSide() : xSize};
}

Rules GameInitializer::createRules() {
  const MutexLock lock(mutex_);
  return createRulesUnlocked();
}

Rules GameInitializer::createRulesUnlocked() {
  Rules rules;
  rules.koRule = rand_.nextOneOf(rules_.koRules);
  rules.scoringRule = rand_.nextOneOf(rules_.scoringRules);
  rules.taxRule = rand_.nextOneOf(rules_.taxRules);
  rules.multiStoneSuicideLegal = rand_.nextOneOf(rules_.multiStoneSuicideLegals);
  // The button goes with area scoring only; under other scoring the list isn't drawn from.
  rules.hasButton = rules.scoringRule == ScoringRule::AREA && rand_.nextOneOf(rules_.hasButtons);
  return rules;
}

// Needs no lock: it draws from the caller's generator and reads choices that are set during
// construction. Ko and suicide rules stay as given, so moves already played under them aren't
// judged by different ones.
Rules GameInitializer::redrawScoring(Rules rules, Rand& rand) const {
  rules.scoringRule = rand.nextOneOf(rules_.scoringRules);
  rules.taxRule = rand.nextOneOf(rules_.taxRules);
  rules.hasButton = rules.scoringRule == ScoringRule::AREA && rand.nextOneOf(rules_.hasButtons);
  return rules;
}

ExtraBlackAndKomi GameInitializer::sampleExtraBlackAndKomi(float komiMean, double handicapProb, int boardArea) {
  const auto drawDeviation = [this]() REQUIRES(mutex_) {
    return static_cast<float>(rand_.nextGaussianTruncated(MAX_STDEVS));
  };
  float komi = komiMean;
  if (komiStdev_ > 0.0f) komi += komiStdev_ * drawDeviation();
  if (komiBigStdev_ > 0.0f && rand_.nextBool(komiBigStdevProb_)) komi += komiBigStdev_ * drawDeviation();
  // The deviations are configured for a full-sized board.
  const double boardLen = std::sqrt(boardArea);
  // Scales the deviation, not the mean. On a board half as long as the default, a mean of 7.5 and
  // a draw of 11.5 give 0.5 * 4 + 7.5 = 9.5.
  komi = static_cast<float>(boardLen / Board::DEFAULT_LEN) * (komi - komiMean) + komiMean;

  ExtraBlackAndKomi drawn{.komiMean = komiMean};
  drawn.extraBlack = drawExtraBlack(handicapProb, boardLen);
  drawn.allowIntegerKomi = rand_.nextBool(komiAllowIntegerProb_);
  drawn.komi = roundToHalfPointAtRandom(komi, rand_);
  return drawn;
}

int GameInitializer::drawExtraBlack(double handicapProb, double boardLen) {
  const int most = maxExtraBlack(boardLen);
  // Besides saving a draw, this keeps the range below from running from 1 to 0. A fixed number
  // passes even on boards too small for a drawn one.
  if (numExtraBlackFixed_ == 0 && most == 0) return 0;
  if (!rand_.nextBool(handicapProb)) return 0;
  return numExtraBlackFixed_ > 0 ? numExtraBlackFixed_ : rand_.nextInt(1, most);
}

bool GameInitializer::maybeMakeAsymmetric(GameStart& start, const PlaySettings& playSettings) {
  const bool isHandicap = start.extraBlackAndKomi.extraBlack > 0;
  const double prob =
      isHandicap ? playSettings.handicapAsymmetricPlayoutProb : playSettings.normalAsymmetricPlayoutProb;
  if (!rand_.maybe(prob)) return false;
  GameInitProperties& props = start.gameProps;
  // A uniform share of the base-2 logarithm of the largest ratio. With a ratio of 4 and a draw of
  // 0.5 this is 1.0, which stands for twice the playouts.
  props.playoutDoublingAdvantage = rand_.nextDouble() * std::log(playSettings.maxAsymmetricRatio) / std::log(2.0);
  // In a handicap game the advantage goes to White, who faces the extra stones; otherwise a coin
  // decides.
  props.playoutDoublingAdvantagePla = isHandicap || rand_.nextBool(0.5) ? P_WHITE : P_BLACK;
  return true;
}

void GameInitializer::varyUtilities(SearchParams& params) {
  if (noResultStdev_ > NEGLIGIBLE) {
    // The field is assigned after the loop ends, so every attempt varies the original value and
    // not a rejected one.
    params.noResultUtilityForWhite = redrawUntilWithin(-1.0, 1.0, rand_, [&](Rand& rand) {
      return params.noResultUtilityForWhite + noResultStdev_ * rand.nextGaussianTruncated(MAX_STDEVS);
    });
  }
  if (drawRandRadius_ > NEGLIGIBLE) {
    const double mean = params.drawEquivalentWinsForWhite;
    // A mean inside the range ensures that the redraw below can succeed. Written as a negation,
    // the test also catches NaN, which fails both comparisons.
    if (!(mean >= 0.0 && mean <= 1.0)) {
      throw StringError("GameInitializer: params.drawEquivalentWinsForWhite not within [0,1]: " +
                        Global::doubleToString(mean));
    }
    // Uniform around the mean, less what falls outside: 0.9 with a radius of 0.2 gives values from
    // 0.7 to 1.0.
    params.drawEquivalentWinsForWhite = redrawUntilWithin(
        0.0, 1.0, rand_, [&](Rand& rand) { return mean + (2.0 * rand.nextDouble() - 1.0) * drawRandRadius_; });
  }
}
