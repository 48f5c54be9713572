#pragma once

#include <cstdint>

#include "game/types.h"

// Every setting of a search. These defaults serve records made without a configuration; the configuration loader has
// defaults of its own. Utilities are from white's side.
struct SearchParams {
  static constexpr int64_t NO_VISIT_LIMIT = int64_t{1} << 50;
  static constexpr double NO_TIME_LIMIT = 1e20;

  // The settings of the search self-checks for version 8 networks.
  static SearchParams forTestsV8();

  // Throws StringError if `changed` cannot be given to a search and an evaluator that were built for `initial`.
  static void failIfParamsDifferOnUnchangeableParameter(const SearchParams& initial, const SearchParams& changed);

  // The utility of a certain and overwhelming win.
  double maxUtility() const { return winLossUtilityFactor + staticScoreUtilityFactor + dynamicScoreUtilityFactor; }

  bool operator==(const SearchParams&) const = default;

  // Utility.
  double winLossUtilityFactor = 1.0;
  double staticScoreUtilityFactor = 0.3;      // the score, valued around zero
  double dynamicScoreUtilityFactor = 0.0;     // the score, valued around the one expected at the root
  double dynamicScoreCenterZeroWeight = 0.0;  // the share by which that centre is pulled toward zero
  double dynamicScoreCenterScale = 1.0;
  double noResultUtilityForWhite = 0.0;
  double drawEquivalentWinsForWhite = 0.5;

  // Exploration.
  double cpuctExploration = 1.0;
  double cpuctExplorationLog = 0.0;
  double cpuctExplorationBase = 500.0;
  double cpuctUtilityStdevPrior = 0.25;
  double cpuctUtilityStdevPriorWeight = 1.0;
  double cpuctUtilityStdevScale = 0.0;  // how strongly the spread of a node's utility scales its exploration

  // First-play urgency: the utility assumed for a move not yet tried.
  double fpuReductionMax = 0.2;
  double fpuLossProp = 0.0;
  double fpuParentWeight = 0.0;  // the share of the node's own evaluation, as against its searched utility

  // Backup.
  double valueWeightExponent = 0.5;  // how strongly bad children are discounted; 0 for not at all
  bool useNoisePruning = false;      // discount bad children that were visited beyond their share of the policy
  double noisePruneUtilityScale = 0.15;
  double noisePruningCap = 1e50;
  bool useUncertainty = false;  // weight each evaluation by the error that the network predicts for it
  double uncertaintyCoeff = 0.2;
  double uncertaintyExponent = 1.0;
  double uncertaintyMaxWeight = 8.0;

  // The root.
  bool rootNoiseEnabled = false;
  double rootDirichletNoiseTotalConcentration = 10.83;
  double rootDirichletNoiseWeight = 0.25;
  double rootPolicyTemperature = 1.0;
  double rootPolicyTemperatureEarly = 1.0;
  double rootFpuReductionMax = 0.2;
  double rootFpuLossProp = 0.0;
  int rootNumSymmetriesToSample = 1;            // 1 to 8
  double rootDesiredPerChildVisitsCoeff = 0.0;  // forces visits on the root's children by their priors

  // Move choice.
  double chosenMoveTemperature = 0.0;
  double chosenMoveTemperatureEarly = 0.0;
  double chosenMoveTemperatureHalflife = 19.0;  // of both early temperatures, in moves on a 19x19 board
  double chosenMoveSubtract = 0.0;
  double chosenMovePrune = 1.0;
  bool useLcbForSelection = false;  // favour the move with the best lower confidence bound
  double lcbStdevs = 4.0;
  double minVisitPropForLCB = 0.05;
  bool useNonBuggyLcb = false;  // without it, the first child never wins by its bound

  // Manners and style of play.
  double rootEndingBonusPoints = 0.0;  // the penalty for passing early and for playing in settled territory
  bool rootPruneUselessMoves = false;  // no moves in pass-alive areas while the opponent keeps passing
  bool conservativePass = false;       // never assume that a pass at the root ends the game
  bool fillDameBeforePass = false;     // under territory scoring, do not pass while another move is about as good
  Player avoidQXVDaggerHackPla = C_EMPTY;
  double wideRootNoise = 0.0;
  double playoutDoublingAdvantage = 0.0;
  Player playoutDoublingAdvantagePla = C_EMPTY;  // empty for the player whom the search is for
  float nnPolicyTemperature = 1.0f;
  bool antiMirror = false;

  // Correcting the network by how wrong it was in the same local situation elsewhere in the tree.
  double subtreeValueBiasFactor = 0.0;
  int subtreeValueBiasTableNumShards = 65536;
  double subtreeValueBiasFreeProp = 0.8;  // the share of a discarded subtree's evidence that is withdrawn
  double subtreeValueBiasWeightExponent = 0.5;

  // Threads.
  uint32_t mutexPoolSize = 8192;  // read only when a search is constructed
  double numVirtualLossesPerThread = 3.0;
  int numSearchThreads = 1;  // the calling thread included

  // Limits. Visits count those of a reused tree; playouts do not.
  int64_t maxVisits = NO_VISIT_LIMIT;
  int64_t maxPlayouts = NO_VISIT_LIMIT;
  double maxTime = NO_TIME_LIMIT;
  int64_t maxVisitsPondering = NO_VISIT_LIMIT;
  int64_t maxPlayoutsPondering = NO_VISIT_LIMIT;
  double maxTimePondering = NO_TIME_LIMIT;
  double lagBuffer = 0.0;
  double searchFactorAfterOnePass = 1.0;
  double searchFactorAfterTwoPass = 1.0;

  // Time management under a clock. Turns are counted as on a 19x19 board.
  double treeReuseCarryOverTimeFactor = 0.0;
  double overallocateTimeFactor = 1.0;
  double midgameTimeFactor = 1.0;
  double midgameTurnPeakTime = 130.0;
  double endgameTurnTimeDecay = 100.0;
  double obviousMovesTimeFactor = 1.0;
  double obviousMovesPolicyEntropyTolerance = 0.3;
  double obviousMovesPolicySurpriseTolerance = 0.15;
  double futileVisitsThreshold = 0.0;  // give up moves that cannot reach this share of the best move's visits
};
