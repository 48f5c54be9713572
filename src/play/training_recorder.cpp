/*
 * Gathers training data from a game: a record for each turn while it is played, and further
 * positions beside the game once it has ended. recordTurn reads the finished search of the player
 * to move, so it must run before that search is replaced, and it may queue a side position for
 * later. finishGame then fills in the final targets, works through the queue, rounds the weights
 * and estimates leads, in that order. Searching a side position can queue another, so the queue
 * may grow while it is being emptied.
 */
#include "play/training_recorder.h"

#include <algorithm>
#include <cmath>

#include "core/errors.h"

namespace {

// Each searched side position leads to another with this chance, so a queued one brings at most
// 0.25 + 0.0625 + ..., or a third of a position, more on average.
constexpr double SIDE_CONTINUATION_PROB = 0.25;
// Nodes at this depth can still be recorded, but their children are not visited.
constexpr int MAX_TREE_DEPTH = 5;
// A lead means little where the game is likely to have no result.
constexpr double MAX_NO_RESULT_FOR_LEAD = 0.3;

// Mostly a plausible move, sometimes an odd one and rarely any at all.
Loc chooseRandomInitialMove(const NNOutput& nnOutput, const GamePosition& position, Rand& rand, Loc banMove) {
  const auto& [board, hist, pla] = position;
  // One draw decides the kind: below 0.7 the policy at temperature 1, from there to 0.95 at
  // temperature 2, and above that any legal move.
  const double kind = rand.nextDouble();
  if (kind >= 0.95) return PlayUtils::chooseRandomLegalMove(board, hist, pla, rand, banMove);
  return PlayUtils::chooseRandomPolicyMove(nnOutput, board, hist, pla, rand,
                                           {.temperature = kind < 0.7 ? 1.0 : 2.0, .banMove = banMove});
}

// Keeps the expectation.
float roundAtRandom(float weight, Rand& rand) {
  // Negative weights count as 0. A weight of 2.3 becomes 3 with a chance of 0.3 and otherwise 2,
  // which averages 2.3.
  weight = std::max(0.0f, weight);
  const float whole = std::floor(weight);
  return rand.nextBool(weight - whole) ? whole + 1.0f : whole;
}

}  // namespace

void TrainingRecorder::recordTurn(const GamePosition& position, Loc move, float targetWeight) {
  const Search& bot = context_.bots.of(position.pla);
  // A search of one visit has no children, and so teaches nothing about the policy.
  std::vector<PolicyTargetMove> policyTarget = Play::extractPolicyTarget(bot, *bot.getRootNode());
  // The turn's entry must already exist, as back() needs one. With an empty target it keeps what
  // it held.
  if (!policyTarget.empty()) record_.policyTargetsByTurn.back().moves = std::move(policyTarget);
  record_.rawNNStatsByTurn.push_back(Play::getRawNNWinLossScoreAndPolicyEntropy(bot, position));
  record_.targetWeightByTurn.push_back(targetWeight);
  surprises_.push_back({bot.getPolicySurprise(), bot.getRootRawNNValuesRequireSuccess()});

  Loc sideMove = Board::NULL_LOC;
  if (context_.rand.maybe(context_.settings.sidePositionProb)) {
    // The played move is banned, so the side position departs from the game.
    sideMove = queueSidePosition(position, *bot.getRootNNOutput(), move);
  }
  // Both moves are left out of the tree because the game and the queue already cover them.
  maybeRecordTree(position, bot, {.excludeLoc0 = move, .excludeLoc1 = sideMove});
}

void TrainingRecorder::finishGame(const GamePosition& end) {
  if (end.hist.isResignation) throw StringError("Recording full data currently incompatible with resignation");

  Play::recordFinalTargets(end, record_);
  // The hinted search distorts the first turn's value.
  std::vector<ValueTargets>& valueTargets = record_.whiteValueTargetsByTurn;
  if (gameProps_.hintLoc != Board::NULL_LOC && valueTargets.size() > 1) valueTargets[0] = valueTargets[1];
  record_.hasFullData = true;
  Play::reweightBySurprise(record_, surprises_, context_.settings);

  // The position is popped only after its search, which works on a reference to the front of the
  // queue. Once a stop is asked for, the rest is dropped unsearched.
  for (; !sidePositionsToSearch_.empty(); sidePositionsToSearch_.pop_front()) {
    if (!context_.hooks.shouldStop()) searchSidePosition(sidePositionsToSearch_.front());
  }
  // Comes after the queue, so that the rows it added are scaled too, and before the leads, which
  // skip rows whose weight was rounded to 0.
  finalizeWeights();
  if (context_.settings.estimateLeadProb > 0.0) estimateLeads();
}

Loc TrainingRecorder::queueSidePosition(const GamePosition& position, const NNOutput& nnOutput, Loc banMove) {
  const Loc move = chooseRandomInitialMove(nnOutput, position, context_.rand, banMove);
  if (move == Board::NULL_LOC) return move;
  GamePosition side = position.after(move);
  // A move that ends the game queues nothing, but is still returned so that the caller can exclude
  // it.
  if (!side.isFinished()) sidePositionsToSearch_.push_back(std::move(side));
  return move;
}

void TrainingRecorder::searchSidePosition(const GamePosition& position) {
  Search& bot = context_.bots.of(position.pla);
  bot.setPosition(position.pla, position.board, position.hist);
  const Loc move = bot.runWholeSearchAndGetMove(position.pla, context_.logger);
  addSidePosition(position, bot, *bot.getRootNode(), 1.0f);
  maybeRecordTree(position, bot, {});

  if (context_.rand.nextBool(SIDE_CONTINUATION_PROB)) {
    if (!position.isLegal(move)) Play::failIllegalMove(bot, context_.logger, position.board, move);
    continueSidePosition(position, move);
  }
  // Comes last, so the rows above are taken from the search before the networks may change.
  context_.maybeCheckForNewNNEval(static_cast<int>(record_.endHist.moveHistory.size()), record_);
}

// Follows the search's answer to an odd move with another odd move.
void TrainingRecorder::continueSidePosition(const GamePosition& position, Loc move) {
  const GamePosition answered = position.after(move);
  if (answered.isFinished()) return;
  // Only the network's policy is needed to pick the next odd move, so no search is run here.
  // NULL_LOC bans nothing.
  queueSidePosition(answered, *Play::evaluateRaw(context_.bots.of(answered.pla), answered), Board::NULL_LOC);
}

void TrainingRecorder::addSidePosition(const GamePosition& position, const Search& bot, const SearchNode& node,
                                       float targetWeight) {
  // The number of network changes so far ties the row to the network in use when it was recorded.
  SidePosition side(position.board, position.hist, position.pla, static_cast<int>(record_.netChanges.size()));
  side.policyTarget = Play::extractPolicyTarget(bot, node);
  side.whiteValueTargets = Play::extractValueTargets(bot, node);
  side.rawNNStats = Play::getRawNNWinLossScoreAndPolicyEntropy(bot, position);
  side.targetWeight = targetWeight;
  side.unreducedNumVisits = bot.getRootVisits();
  record_.sidePositions.push_back(std::move(side));
}

void TrainingRecorder::maybeRecordTree(const GamePosition& position, const Search& bot, const TreeWalk& walk) {
  const PlaySettings& settings = context_.settings;
  if (!settings.recordTreePositions || settings.recordTreeTargetWeight <= 0.0f) return;
  if (settings.recordTreeTargetWeight > 1.0f) throw StringError("playSettings.recordTreeTargetWeight > 1.0f");
  recordTreePositions(position, bot, *bot.getRootNode(), walk);
}

// Records the positions that a player reaches by best play alone, whatever the opponent does.
void TrainingRecorder::recordTreePositions(const GamePosition& position, const Search& bot, const SearchNode& node,
                                           const TreeWalk& walk) {
  // A node is recorded when the side to move there has played only best moves on the way. The root
  // is left out, as its position is recorded elsewhere.
  const std::vector<ChildSummary> children = bot.getChildren(node);
  if (children.empty()) return;
  if (walk.plaAlwaysBest && walk.depth > 0) {
    addSidePosition(position, bot, node, context_.settings.recordTreeTargetWeight);
  }
  if (walk.depth >= MAX_TREE_DEPTH) return;

  // Best means most visited, and the first child wins a tie. The list cannot be empty here.
  const ChildSummary& bestChild = *std::ranges::max_element(children, {}, &ChildSummary::visits);
  for (const ChildSummary& child : children) {
    const bool isStillBest = walk.plaAlwaysBest && child.node == bestChild.node;
    const Loc move = child.move;
    // Once neither side would have played only best moves, nothing further down could be recorded.
    if (!isStillBest && !walk.oppAlwaysBest) continue;
    if (move == walk.excludeLoc0 || move == walk.excludeLoc1) continue;
    if (child.visits < context_.settings.recordTreeThreshold) continue;
    // The flags swap because the other side moves next. With both set, a move that is not the best
    // leads to a child with plaAlwaysBest true and oppAlwaysBest false: it is recorded, and only
    // its best reply is followed. The exclusions are not passed on, so they apply to the first
    // move alone.
    recordTreePositions(position.after(move), bot, *child.node,
                        {.depth = walk.depth + 1, .plaAlwaysBest = walk.oppAlwaysBest, .oppAlwaysBest = isStillBest});
  }
}

// Rounding here rather than in the writer spares lead searches for rows that would not be written.
void TrainingRecorder::finalizeWeights() {
  const PlaySettings& settings = context_.settings;
  const auto scaleAndRound = [&](float& weight, float& unrounded) {
    unrounded = static_cast<float>(weight * settings.scaleDataWeight);
    weight = settings.keepFractionalTargetWeights ? unrounded : roundAtRandom(unrounded, context_.rand);
  };
  // Sized before the loop, which writes through references to its elements.
  record_.targetWeightByTurnUnrounded.resize(record_.targetWeightByTurn.size());
  for (size_t k = 0; k < record_.targetWeightByTurn.size(); k++) {
    scaleAndRound(record_.targetWeightByTurn[k], record_.targetWeightByTurnUnrounded[k]);
  }
  for (SidePosition& side : record_.sidePositions) scaleAndRound(side.targetWeight, side.targetWeightUnrounded);
}

void TrainingRecorder::estimateLeads() {
  const PlayUtils::KomiJudges judges = context_.komiJudges(context_.settings.estimateLeadVisits, gameProps_);
  const auto maybeEstimate = [&](const auto& position, float weight, ValueTargets& targets) {
    // Lead searches are costly, so rows with no weight are passed over before the random draw.
    if (weight <= 0.0f || targets.noResult >= MAX_NO_RESULT_FOR_LEAD) return;
    if (!context_.rand.nextBool(context_.settings.estimateLeadProb)) return;
    targets.lead = PlayUtils::computeLead(judges, position.board, position.hist, position.pla);
    targets.hasLead = true;
  };

  GamePosition position{record_.startBoard, record_.startHist, record_.startPla};
  for (size_t k = 0; k < record_.targetWeightByTurn.size(); k++) {
    maybeEstimate(position, record_.targetWeightByTurn[k], record_.whiteValueTargetsByTurn[k]);
    // Played after the estimate, so turn k is judged before its own move. Indexing by the number
    // of moves, not by k, skips moves that the starting history already holds.
    position.play(record_.endHist.moveHistory[position.numMoves()]);
  }
  for (SidePosition& side : record_.sidePositions) maybeEstimate(side, side.targetWeight, side.whiteValueTargets);
}
