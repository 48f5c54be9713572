#pragma once

#include <cstdint>

#include "game/types.h"

// Every setting of a search. These defaults serve records made without a configuration, such as the self-checks', which
// rely on them. A configuration's defaults differ for some keys: docs/configuration.md lists them, and the loader's
// table holds them. Utilities are from white's side.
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
  double winLossUtilityFactor = 1.0;          // the weight of win minus loss
  double staticScoreUtilityFactor = 0.3;      // the score, valued around zero
  double dynamicScoreUtilityFactor = 0.0;     // the score, valued around the one expected at the root
  double dynamicScoreCenterZeroWeight = 0.0;  // the share by which that centre is pulled toward zero
  double dynamicScoreCenterScale = 1.0;       // the scale of the dynamic score value, and the bound of its centre
  double noResultUtilityForWhite = 0.0;       // the utility of a game without result
  double drawEquivalentWinsForWhite = 0.5;    // a draw counted as this share of a win, in evaluations and results

  // Exploration.
  double cpuctExploration = 1.0;              // the base coefficient
  double cpuctExplorationLog = 0.0;           // how fast it grows with the logarithm of a node's weight
  double cpuctExplorationBase = 500.0;        // the weight that scales that logarithm
  double cpuctUtilityStdevPrior = 0.25;       // the spread of a node's utility assumed before any is measured
  double cpuctUtilityStdevPriorWeight = 1.0;  // the weight of that assumption
  double cpuctUtilityStdevScale = 0.0;        // how strongly the spread of a node's utility scales its exploration

  // First-play urgency: the utility assumed for a move not yet tried.
  double fpuReductionMax = 0.2;  // how far below the parent's utility it lies, below the root
  double fpuLossProp = 0.0;      // the share by which it moves toward a loss, below the root
  double fpuParentWeight = 0.0;  // the share of the node's own evaluation, as against its searched utility

  // Backup.
  double valueWeightExponent = 0.5;      // how strongly bad children are discounted; 0 for not at all
  bool useNoisePruning = false;          // discount bad children that were visited beyond their share of the policy
  double noisePruneUtilityScale = 0.15;  // the utility difference on which that discount is scaled
  double noisePruningCap = 1e50;         // the most weight that it takes from one child
  bool useUncertainty = false;           // weight each evaluation by the error that the network predicts for it
  double uncertaintyCoeff = 0.2;         // the coefficient of that weight
  double uncertaintyExponent = 1.0;      // the power of the predicted error
  double uncertaintyMaxWeight = 8.0;     // the largest such weight

  // The root.
  bool rootNoiseEnabled = false;                        // Dirichlet noise on the root's policy
  double rootDirichletNoiseTotalConcentration = 10.83;  // of that noise, shared over the legal moves
  double rootDirichletNoiseWeight = 0.25;               // the share of the noise in the mixed policy
  double rootPolicyTemperature = 1.0;                   // the root policy's temperature late in the game
  double rootPolicyTemperatureEarly = 1.0;              // the same at the start
  double rootFpuReductionMax = 0.2;                     // first-play urgency at the root, as fpuReductionMax below it
  double rootFpuLossProp = 0.0;                         // as fpuLossProp
  int rootNumSymmetriesToSample = 1;                    // averaged when the root is evaluated, 1 to 8
  double rootDesiredPerChildVisitsCoeff = 0.0;          // forces visits on the root's children by their priors

  // Move choice.
  double chosenMoveTemperature = 0.0;           // the temperature of the draw late in the game
  double chosenMoveTemperatureEarly = 0.0;      // the same at the start
  double chosenMoveTemperatureHalflife = 19.0;  // of both early temperatures, in moves on a 19x19 board
  double chosenMoveSubtract = 0.0;   // weight taken from every child, in move choice and in noisy root backups
  double chosenMovePrune = 1.0;      // children lighter than this are dropped there
  bool useLcbForSelection = false;   // favour the move with the best lower confidence bound
  double lcbStdevs = 4.0;            // the width of that bound, in standard deviations
  double minVisitPropForLCB = 0.05;  // the least share of the heaviest child's weight that wins by its bound
  bool useNonBuggyLcb = false;       // without it, the first child never wins by its bound

  // Manners and style of play.
  double rootEndingBonusPoints = 0.0;      // the penalty for passing early and for playing in settled territory
  bool rootPruneUselessMoves = false;      // no moves in pass-alive areas while the opponent keeps passing
  bool conservativePass = false;           // never assume that a pass at the root ends the game
  bool fillDameBeforePass = false;         // under territory scoring, do not pass while another move is about as good
  Player avoidQXVDaggerHackPla = C_EMPTY;  // whose evaluations avoid a known trap of the network; no key
  double wideRootNoise = 0.0;              // spreads the root's visits over more moves; 0 for none
  double playoutDoublingAdvantage = 0.0;   // how many doublings of playouts the network assumes one side has
  Player playoutDoublingAdvantagePla = C_EMPTY;  // empty for the player whom the search is for
  float nnPolicyTemperature = 1.0f;              // the network policy's own temperature
  bool antiMirror = false;                       // notice and punish an opponent who mirrors every move

  // Correcting the network by how wrong it was in the same local situation elsewhere in the tree.
  double subtreeValueBiasFactor = 0.0;          // how much of the correction is applied; 0 for none
  int subtreeValueBiasTableNumShards = 65536;   // no key
  double subtreeValueBiasFreeProp = 0.8;        // the share of a discarded subtree's evidence that is withdrawn
  double subtreeValueBiasWeightExponent = 0.5;  // the power of a node's weight in its evidence

  // Threads.
  uint32_t mutexPoolSize = 8192;           // read only when a search is constructed
  double numVirtualLossesPerThread = 3.0;  // the weight of one thread's virtual loss
  int numSearchThreads = 1;                // the calling thread included

  // Limits. Visits count those of a reused tree; playouts do not.
  int64_t maxVisits = NO_VISIT_LIMIT;
  int64_t maxPlayouts = NO_VISIT_LIMIT;
  double maxTime = NO_TIME_LIMIT;  // in seconds
  int64_t maxVisitsPondering = NO_VISIT_LIMIT;
  int64_t maxPlayoutsPondering = NO_VISIT_LIMIT;
  double maxTimePondering = NO_TIME_LIMIT;
  double lagBuffer = 0.0;                 // seconds held back from the clock
  double searchFactorAfterOnePass = 1.0;  // scales the limits when the last move was a pass
  double searchFactorAfterTwoPass = 1.0;  // the same when the move two before it was a pass too

  // Time management under a clock. Turns are counted as on a 19x19 board.
  double treeReuseCarryOverTimeFactor = 0.0;          // the share of past thinking credited to a reused subtree
  double overallocateTimeFactor = 1.0;                // scales the recommended time
  double midgameTimeFactor = 1.0;                     // extra time at the peak of the middle game
  double midgameTurnPeakTime = 130.0;                 // the turn of that peak
  double endgameTurnTimeDecay = 100.0;                // the turns over which the extra time fades after it
  double obviousMovesTimeFactor = 1.0;                // the time left for an obvious move; 1 for no saving
  double obviousMovesPolicyEntropyTolerance = 0.3;    // the policy entropy on which obviousness is scaled
  double obviousMovesPolicySurpriseTolerance = 0.15;  // the policy surprise on which it is scaled
  double futileVisitsThreshold = 0.0;  // give up moves that cannot reach this share of the best move's visits
};
