/*
 * Keeps forks in two pools behind one mutex, plain and hint forks in one and seki forks in the
 * other. The helpers take no lock themselves, so the methods hold it while they call them.
 */
#include "play/fork_data.h"

#include <utility>

#include "core/rand.h"

namespace {

// The pool must not be empty. The reference is good only while the lock is held and the pool keeps
// its size.
InitialPosition& drawFrom(std::vector<InitialPosition>& forks, Rand& rand) {
  return forks[rand.nextUInt(static_cast<uint32_t>(forks.size()))];
}

std::optional<InitialPosition> removeRandom(std::vector<InitialPosition>& forks, Rand& rand) {
  if (forks.empty()) return std::nullopt;
  // Moving the drawn fork to the back makes removal cheap; the pool's order carries no meaning.
  std::swap(drawFrom(forks, rand), forks.back());
  InitialPosition fork = std::move(forks.back());
  forks.pop_back();
  return fork;
}

}  // namespace

void ForkData::add(InitialPosition fork) {
  const MutexLock lock(mutex_);
  forks_.push_back(std::move(fork));
}

void ForkData::addSeki(InitialPosition fork, Rand& rand) {
  const MutexLock lock(mutex_);
  if (sekiForks_.size() < MAX_SEKI_FORKS) {
    sekiForks_.push_back(std::move(fork));
  } else {
    drawFrom(sekiForks_, rand) = std::move(fork);
  }
}

std::optional<InitialPosition> ForkData::take(Rand& rand, double sekiForkProb) {
  const MutexLock lock(mutex_);
  // A waiting plain or hint fork takes precedence, and no chance is drawn then. If the draw fails,
  // the empty forks_ yields nothing.
  const bool wantsSeki = forks_.empty() && rand.maybe(sekiForkProb);
  return removeRandom(wantsSeki ? sekiForks_ : forks_, rand);
}

size_t ForkData::numForks() const {
  const MutexLock lock(mutex_);
  return forks_.size();
}

size_t ForkData::numSekiForks() const {
  const MutexLock lock(mutex_);
  return sekiForks_.size();
}

std::vector<InitialPosition> ForkData::forks() const {
  const MutexLock lock(mutex_);
  return forks_;
}
