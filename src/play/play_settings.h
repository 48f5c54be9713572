#pragma once

#include <span>

#include "play/key_table.h"

class ConfigParser;

// How engine-against-engine games start, when they end and which training data they leave behind.
struct PlaySettings {
  // Open with a few moves drawn from the raw policy: on average this share of the board's area.
  bool initGamesWithPolicy = false;
  double policyInitAreaProp = 0.0;
  double startPosesPolicyInitAreaProp = 0.0;
  double compensateAfterPolicyInitProb = 0.0;

  // The chance per turn that the position after another move is searched for training too.
  double sidePositionProb = 0.0;

  // Visits of each search made to find a fair komi or a lead.
  int compensateKomiVisits = 20;
  int estimateLeadVisits = 10;
  double estimateLeadProb = 0.0;

  // A fork leaves a finished game with the best of a few random moves, and starts a later game there.
  double earlyForkGameProb = 0.0;
  double earlyForkGameExpectedMoveProp = 0.0;
  double forkGameProb = 0.0;
  int forkGameMinChoices = 1;
  int earlyForkGameMaxChoices = 1;
  int forkGameMaxChoices = 1;
  // The chance that a game replays the end of an earlier game with a seki, under other rules.
  double sekiForkHackProb = 0.0;

  // Spread the komi widely in handicap games, in forks and in games without a network.
  bool fancyKomiVarying = false;

  // Some moves get a short search and count less as training data.
  double cheapSearchProb = 0.0;
  int cheapSearchVisits = 0;
  float cheapSearchTargetWeight = 0.0f;

  // Search less once the last few win/loss values all lie beyond the threshold on the same side.
  bool reduceVisits = false;
  double reduceVisitsThreshold = 100.0;
  int reduceVisitsThresholdLookback = 1;
  int reducedVisitsMin = 0;
  float reducedVisitsWeight = 1.0f;

  // The shares of a game's training weight that go to the turns that surprised the network.
  double policySurpriseDataWeight = 0.0;
  double valueSurpriseDataWeight = 0.0;
  double scaleDataWeight = 1.0;

  // Train on positions inside the search tree that have at least `recordTreeThreshold` visits. These and
  // `keepFractionalTargetWeights` have no configuration key.
  bool recordTreePositions = false;
  int recordTreeThreshold = 0;
  float recordTreeTargetWeight = 0.0f;
  bool keepFractionalTargetWeights = false;

  // Resign after this many turns in a row with a win/loss value below the threshold, which is at most 0.
  bool allowResignation = false;
  double resignThreshold = 0.0;
  double resignConsecTurns = 1.0;

  // Record training targets. Cannot be combined with resignation.
  bool forSelfPlay = false;

  // Some games give one player up to `maxAsymmetricRatio` times the other's playouts.
  double handicapAsymmetricPlayoutProb = 0.0;
  double normalAsymmetricPlayoutProb = 0.0;
  double maxAsymmetricRatio = 2.0;
  double minAsymmetricCompensateKomiProb = 0.0;

  // Both throw `IOError` for the first key that is missing or out of range. A few absent keys get another value than
  // the defaults above.
  static PlaySettings loadForMatch(const ConfigParser& cfg);
  static PlaySettings loadForSelfplay(const ConfigParser& cfg);

  // The tables that these read, for the test that holds docs/training.md to them.
  struct KeyTables {
    std::span<const SettingKey<PlaySettings>> match;
    std::span<const SettingKey<PlaySettings>> selfplay;
  };
  static KeyTables keyTables();
};
