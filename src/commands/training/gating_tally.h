#pragma once

#include <cstdint>

class Logger;
struct FinishedGameData;
struct SearchParams;

// The score of a candidate network's match against the accepted one. Not safe for concurrent use.
class GatingTally {
 public:
  // The botIdx of each side in the games.
  static constexpr int ACCEPTED_IDX = 0;
  static constexpr int CANDIDATE_IDX = 1;

  // The parameters say what a draw and a game without result are worth.
  GatingTally(const SearchParams& params, int64_t numGamesTotal);

  // Logs the result and shares out the game's point. A game that did not end is scored as it stands.
  void add(const FinishedGameData& game, Logger& logger);
  // Whether games remain that can no longer change the outcome. Logs it if so.
  bool checkDecidedEarly(Logger& logger) const;
  // A tie is enough.
  bool candidateWins() const;

  int numGamesTallied() const { return numGamesTallied_; }
  double acceptedScore() const { return acceptedScore_; }
  double candidateScore() const { return candidateScore_; }

 private:
  double drawEquivalentWinsForWhite_;
  double noResultUtilityForWhite_;
  int64_t numGamesTotal_;
  int numGamesTallied_ = 0;
  double acceptedScore_ = 0.0;
  double candidateScore_ = 0.0;
};
