/*
 * Turns a drawn GameStart into the position where searching begins, changing start.position in
 * place. The komi steps write a bounded, rounded komi into the history and later steps read it
 * back, so their order matters. Opening moves are drawn from the raw network policy, one
 * evaluation each, with no search. The random choices draw on context.rand, so adding, dropping or
 * reordering a draw changes what follows from the same seed.
 */
#include "play/game_opening.h"

#include <algorithm>
#include <cmath>

#include "core/errors.h"
#include "nn/nn_evaluator.h"
#include "play/weighted_draw.h"

namespace Play {
namespace {

// Bounds the noise of drawKomiNoise. On 19x19 the square root of the area is 19, so 0.75 a line is
// a deviation of 14.25 points, and the noise stays within about 35.6.
constexpr double MAX_KOMI_STDEVS = 2.5;
// In points for each line of the board.
constexpr double UNFAIR_START_KOMI_STDEV = 0.75;
constexpr double RANDOM_PLAY_KOMI_STDEV = 1.5;

constexpr double UNIFORM_OPENING_MOVE_PROB = 0.0002;

constexpr double ENCORE_START_PROB = 0.04;
constexpr double ENCORE_START_AREA_PROP = 0.25;
// Below 1 this favours the likelier moves: the exponent becomes 1.5, so a policy ratio of 4 to 1
// turns into 8 to 1.
constexpr double ENCORE_START_TEMPERATURE = 2.0 / 3.0;

void setKomiNear(GamePosition& position, double komi) {
  position.hist.setKomi(PlayUtils::clampAndRoundKomi(komi, position.board, PlayUtils::KomiBound::Normal));
}

void adjustKomiToEven(GamePosition& position, const GameInitProperties& gameProps, const GameContext& context) {
  PlayUtils::adjustKomiToEven(context.komiJudges(context.settings.compensateKomiVisits, gameProps), position.board,
                              position.hist, position.pla, context.rand);
}

// Moves the game's drawn komi from its centre to the komi that makes `judged` even.
void centreKomiOnEven(GameStart& start, GamePosition judged, const GameContext& context) {
  const ExtraBlackAndKomi& drawn = start.extraBlackAndKomi;
  setKomiNear(judged, drawn.komiMean);
  adjustKomiToEven(judged, start.gameProps, context);
  // The drawn offset survives the move: with a mean of 7, a drawn komi of 8.5 and an even komi of
  // 20, this asks for 21.5.
  setKomiNear(start.position, judged.hist.rules.komi + drawn.komi - drawn.komiMean);
}

double drawKomiNoise(const GamePosition& position, double stdevPerLine, Rand& rand) {
  return rand.nextGaussianTruncated(MAX_KOMI_STDEVS) * stdevPerLine * std::sqrt(position.boardArea());
}

// Handicap games and forks that keep their komi are lopsided; some of them get one part of the way to fair.
void maybeCompensateKomiPartly(GameStart& start, const GameContext& context) {
  const bool isHandicap = start.extraBlackAndKomi.extraBlack > 0;
  if (!context.settings.fancyKomiVarying || !(isHandicap || start.gameProps.isFork)) return;
  if (!context.rand.nextBool(isHandicap ? 0.5 : 0.25)) return;

  GamePosition& position = start.position;
  // Must be read first, because centreKomiOnEven overwrites this same komi.
  const double unfairKomi = position.hist.rules.komi;
  centreKomiOnEven(start, position, context);
  const double fairKomi = position.hist.rules.komi;
  const double between = context.rand.nextDouble(std::min(unfairKomi, fairKomi), std::max(unfairKomi, fairKomi));
  setKomiNear(position, between + drawKomiNoise(position, UNFAIR_START_KOMI_STDEV, context.rand));
}

// The first network of a run learns the meaning of komi from games of random play.
void maybeScatterKomi(GamePosition& position, const GameContext& context) {
  const auto playsAtRandom = [&](Player pla) { return context.bots.of(pla).getNNEvaluator().isNeuralNetLess(); };
  if (!context.settings.fancyKomiVarying || !playsAtRandom(P_BLACK) || !playsAtRandom(P_WHITE)) return;
  setKomiNear(position, position.hist.rules.komi + drawKomiNoise(position, RANDOM_PLAY_KOMI_STDEV, context.rand));
}

// A komi of 7 becomes 6.5 or 7.5 with equal chance, and 6.5 stays as it is.
void avoidIntegerKomi(BoardHistory& hist, Rand& rand) {
  const float komi = hist.rules.komi;
  if (komi == std::floor(komi)) hist.setKomi(komi + (rand.nextBool(0.5) ? -0.5f : 0.5f));
}

Loc getGameInitializationMove(const GamePosition& position, double temperature, const GameContext& context) {
  const std::shared_ptr<const NNOutput> output = evaluateRaw(context.bots.of(position.pla), position);
  const std::span<const float> policy = output->policyProbs.values();
  std::vector<Loc> moves;
  std::vector<double> weights;
  for (size_t i = 0; i < policy.size(); i++) {
    const Loc loc = output->policyProbs.moveAtIndex(static_cast<int>(i));
    // Zero policy is dropped too, so even the uniform pick below cannot choose such a move.
    if (policy[i] <= 0.0f || !position.isLegal(loc)) continue;
    moves.push_back(loc);
    weights.push_back(std::pow(static_cast<double>(policy[i]), 1.0 / temperature));
  }
  if (moves.empty()) throw StringError("getGameInitializationMove: playSelectionValues.size() <= 0");
  if (context.rand.nextBool(UNIFORM_OPENING_MOVE_PROB)) return context.rand.nextOneOf(moves);
  return moves[chooseIndexByWeight(context.rand, weights)];
}

// The number of moves is exponentially distributed.
void playInitialRandomMoves(GamePosition& position, double proportionOfBoardArea, double temperature,
                            const GameContext& context) {
  // The cast rounds down and may give no moves at all. A draw of 0.5 with a proportion of 0.25 on
  // 19x19 is 45.125, so 45 moves.
  const int numMoves = static_cast<int>(context.rand.nextExponential() * position.board.x_size * position.board.y_size *
                                        proportionOfBoardArea);
  for (int i = 0; i < numMoves; i++) {
    position.play(getGameInitializationMove(position, temperature, context));
    // Has to precede the check below, which would otherwise miss a game that ends this way.
    if (context.options.doEndGameIfAllPassAlive) position.hist.endGameIfAllPassAlive(position.board);
    if (position.isFinished()) break;
  }
}

}  // namespace

void setUpHandicapAndKomi(GameStart& start, const GameContext& context) {
  GamePosition& position = start.position;
  const ExtraBlackAndKomi& drawn = start.extraBlackAndKomi;
  // Judged before any extra stones are placed, so their advantage stays in the game unless
  // compensateKomi evens it out below.
  if (drawn.compensateKomiForEmptyBoard) {
    const Board empty(position.board.x_size, position.board.y_size);
    centreKomiOnEven(
        start, GamePosition::startingAt(empty, position.pla, position.hist.rules, position.hist.encorePhase), context);
  }
  if (drawn.extraBlack > 0) {
    PlayUtils::playExtraBlack(context.bots.of(P_BLACK), drawn.extraBlack, position.board, position.hist,
                              /*temperature=*/1.0, context.rand);
  }
  if (drawn.compensateKomi) {
    // Needs the extra stones on the board. It starts again from the drawn mean, so it replaces the
    // komi found for the empty board.
    centreKomiOnEven(start, position, context);
  } else {
    maybeCompensateKomiPartly(start, context);
  }
  maybeScatterKomi(position, context);
  if (!drawn.allowIntegerKomi) avoidIntegerKomi(position.hist, context.rand);
}

void maybePlayPolicyOpening(GameStart& start, const GameContext& context) {
  const PlaySettings& settings = context.settings;
  const double areaProp =
      start.gameProps.isStartPosition ? settings.startPosesPolicyInitAreaProp : settings.policyInitAreaProp;
  if (!settings.initGamesWithPolicy || !start.gameProps.allowPolicyInit || areaProp <= 0.0) return;
  playInitialRandomMoves(start.position, areaProp, /*temperature=*/1.0, context);
  // This evens the komi outright: unlike centreKomiOnEven, it does not add the drawn offset back.
  if (context.rand.maybe(settings.compensateAfterPolicyInitProb)) {
    adjustKomiToEven(start.position, start.gameProps, context);
  }
}

bool maybeRestartInEncore(GameStart& start, const GameContext& context) {
  GamePosition& position = start.position;
  const bool isEligible = context.settings.forSelfPlay && !start.gameProps.isHintPosition &&
                          position.hist.rules.scoringRule == ScoringRule::TERRITORY && position.hist.encorePhase == 0;
  if (!isEligible || !context.rand.nextBool(ENCORE_START_PROB)) return false;
  playInitialRandomMoves(position, ENCORE_START_AREA_PROP, ENCORE_START_TEMPERATURE, context);
  // The moves just played stay in the position, although the result is false.
  if (position.isFinished()) return false;

  // Comes before the restart, which carries the komi over inside the rules.
  adjustKomiToEven(position, start.gameProps, context);
  const int encorePhase = context.rand.nextInt(1, 2);
  // A ko ban left by the last policy move would otherwise follow the board into the new game.
  position.board.clearSimpleKoLoc();
  position = GamePosition::startingAt(position.board, position.pla, position.hist.rules, encorePhase);
  return true;
}

}  // namespace Play
