#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "core/mutex.h"
#include "play/game_position.h"

class Rand;

enum class ForkKind { PLAIN, SEKI, HINT };

// The start of a later game, branched off a finished one.
struct InitialPosition {
  GamePosition position;
  ForkKind kind;
};

// The forks that wait for a game. Safe for concurrent use.
class ForkData {
 public:
  static constexpr size_t MAX_SEKI_FORKS = 1000;

  // For plain and hint forks.
  void add(InitialPosition fork);
  // Replaces a random old one when there are MAX_SEKI_FORKS already.
  void addSeki(InitialPosition fork, Rand& rand);

  // Removes a random plain or hint fork or, when there is none, with the given probability a random seki fork.
  std::optional<InitialPosition> take(Rand& rand, double sekiForkProb);

  size_t numForks() const;
  size_t numSekiForks() const;
  // Copies of the plain and hint forks.
  std::vector<InitialPosition> forks() const;

 private:
  mutable Mutex mutex_;
  std::vector<InitialPosition> forks_ GUARDED_BY(mutex_);
  std::vector<InitialPosition> sekiForks_ GUARDED_BY(mutex_);
};
