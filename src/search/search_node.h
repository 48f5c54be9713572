#pragma once

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "core/cache_line.h"
#include "game/types.h"
#include "nn/nn_output.h"

struct SubtreeValueBiasEntry;

// Turns a score or a utility of white's into one of pla's, and back.
constexpr double fromSideOf(Player pla, double whiteValue) {
  return pla == P_BLACK ? -whiteValue : whiteValue;
}

constexpr double winrateFromSideOf(Player pla, double whiteWinrate) {
  return pla == P_BLACK ? 1.0 - whiteWinrate : whiteWinrate;
}

// A perspective is black, white, or empty for whoever is to move.
constexpr Player sideOf(Player perspective, Player plaToMove) {
  return isPlayer(perspective) ? perspective : plaToMove;
}

inline double getStdev(double mean, double meanSq) {
  return std::sqrt(std::max(0.0, meanSq - mean * mean));
}

// One sample of the game's outcome, from white's side.
struct LeafValue {
  static LeafValue of(const NNOutput& output);

  double win = 0.0;
  double noResult = 0.0;
  double scoreMean = 0.0;
  double scoreMeanSq = 0.0;
  double lead = 0.0;
};

// Weighted sums over the samples at and below a node, from white's side.
struct NodeStats {
  // Leaves the visits alone.
  void addSample(const LeafValue& value, double utility, double weight);

  // The means are defined only while there is weight.
  double utility() const { return utilitySum / weightSum; }
  double scoreMean() const { return scoreMeanSum / weightSum; }
  double scoreStdev() const { return getStdev(scoreMean(), scoreMeanSqSum / weightSum); }
  double lead() const { return leadSum / weightSum; }
  double winValue() const { return winValueSum / weightSum; }
  double lossValue() const { return (weightSum - winValueSum - noResultValueSum) / weightSum; }
  double winLossValue() const { return winValue() - lossValue(); }
  double noResultValue() const { return noResultValueSum / weightSum; }
  double effectiveSampleSize() const { return weightSum * weightSum / weightSqSum; }

  int64_t visits = 0;
  double winValueSum = 0.0;
  double noResultValueSum = 0.0;
  double scoreMeanSum = 0.0;
  double scoreMeanSqSum = 0.0;
  double leadSum = 0.0;
  double utilitySum = 0.0;
  double utilitySqSum = 0.0;
  double weightSum = 0.0;
  double weightSqSum = 0.0;
};

// A node's statistics change as one batch, by one writer at a time, while any number of threads read them. Readers take
// no lock and so write nothing to the node: they read the fields one by one and start again if a write overlapped. The
// word counts the writes begun and finished, so it is odd while one is under way. The writer stores each field with
// release order, so that a reader who sees a new value also sees the odd count; the reader loads each field with
// acquire order, so that its second look at the count comes after them.
class StatsSequence {
 public:
  void beginWrite() {
    uint32_t count = count_.load(std::memory_order_relaxed);
    for (int spins = 0; (count & 1) || !count_.compare_exchange_weak(count, count + 1, std::memory_order_acquire,
                                                                     std::memory_order_relaxed);
         spins++) {
      waitAfter(spins);
      count = count_.load(std::memory_order_relaxed);
    }
  }
  void endWrite() { count_.store(count_.load(std::memory_order_relaxed) + 1, std::memory_order_release); }

  // Calls read() until it ran while no write was under way, and returns what it returned.
  template <typename Read>
  auto read(Read read) const {
    // The first try is kept out of the loop, so that a reader of many nodes compiles to straight loads.
    if (const auto result = tryRead(read)) return *result;
    return readAgain(read);
  }

 private:
  template <typename Read>
  auto tryRead(Read read) const -> std::optional<decltype(read())> {
    const uint32_t before = count_.load(std::memory_order_acquire);
    if (before & 1) return std::nullopt;
    auto result = read();
    if (count_.load(std::memory_order_relaxed) != before) return std::nullopt;
    return result;
  }

  template <typename Read>
  [[gnu::noinline]] auto readAgain(Read read) const {
    for (int spins = 0;; spins++) {
      waitAfter(spins);
      if (const auto result = tryRead(read)) return *result;
    }
  }

  // The writer may have lost its core.
  static void waitAfter(int spins) {
    if (spins >= 100) std::this_thread::yield();
  }

  std::atomic<uint32_t> count_ = 0;
};

// A position in the search tree. While no search runs, anything may be read freely. During a search only getStats and
// getVisits may be used from outside; Search offers the rest.
struct SearchNode {
  // What the node's own evaluation adds to its statistics, before any value bias.
  struct OwnValue {
    double utility = 0.0;
    double weight = 0.0;
  };
  // A move that has no child yet.
  struct NewMove {
    Loc loc = Board::NULL_LOC;
    float prior = NNPolicy::ILLEGAL;
  };

  SearchNode(Player nextPla, Loc prevMoveLoc, SearchNode* parent, uint32_t lockIdx);
  // Uses no recursion, however deep the subtree.
  ~SearchNode();

  NodeStats getStats() const;
  void loadStats(NodeStats& out) const;
  int64_t getVisits() const;
  int getVirtualLosses() const {
    return std::atomic_ref(const_cast<int&>(virtualLosses)).load(std::memory_order_relaxed);
  }
  int numChildren() const { return static_cast<int>(children.size()); }

  // The node must be evaluated, and its mutex held.
  SearchNode& addChild(Loc move, uint32_t childLockIdx);
  // Only while no search runs. Returns how many were removed.
  template <typename Predicate>
  size_t removeChildrenIf(Predicate isRemoved) {
    const size_t numRemoved = std::erase_if(children, isRemoved);
    numChildrenMade.store(static_cast<uint32_t>(children.size()), std::memory_order_relaxed);
    return numRemoved;
  }
  void addVirtualLosses(int count) { std::atomic_ref(virtualLosses).fetch_add(count, std::memory_order_relaxed); }
  // Ends a playout here: its virtual loss turns into a visit with this sample.
  void addLeafValue(const LeafValue& value, double utility, double weight);
  // Counts a playout's visit, leaving the values for another thread's recomputation to take in.
  void addVisit();
  // Replaces the statistics; update() is given the current ones and returns the new ones.
  template <typename Update>
  void updateStats(Update update) {
    statsSequence.beginWrite();
    storeStats(update(stats));
    statsSequence.endWrite();
  }

  // Fixed while a search runs.
  const Player nextPla;
  const Loc prevMoveLoc;   // for a new root the game's last move, if any
  uint16_t policyIdx = 0;  // of that move among the values of the parent's policy
  const uint32_t lockIdx;  // of the node's mutex in the search's pool
  SearchNode* parent;

  // Guarded by the node's mutex.
  std::shared_ptr<const NNOutput> nnOutput;           // null until evaluated, and for a finished game
  std::vector<std::unique_ptr<SearchNode>> children;  // in order of creation

  // While a search runs, these are read and written only by the methods above. Every playout through the node writes
  // them, so they start a cache line of their own, apart from what the parent reads of the node to list its children.
  alignas(CACHE_LINE_SIZE) StatsSequence statsSequence;
  int virtualLosses = 0;  // playouts now at or below this node
  // The backups that came to the node since its recomputation began, that one included; 0 while none runs.
  std::atomic<uint64_t> backupsWaiting = 0;
  // The number of children, stored under the mutex after each new one, so that a thread without the mutex can tell
  // that its copy of the list is short. A backup reads it just before it writes the statistics beside it.
  std::atomic<uint32_t> numChildrenMade = 0;
  NodeStats stats;
  // What the node has contributed to its value-bias entry, guarded by the entry's lock. Every backup writes them, so
  // they share the statistics' lines.
  double lastSubtreeValueBiasDeltaSum = 0.0;
  double lastSubtreeValueBiasWeight = 0.0;

  // Guarded by the node's mutex; the atomics may be read without it. They change seldom, so they have a cache line
  // apart from the statistics, which readers keep in their caches. A thread that finds the age, the evaluation and the
  // count of children as it saw them last chooses among the children without the mutex.
  // The last search to come here; the evaluation and the values below hold for it only.
  alignas(CACHE_LINE_SIZE) std::atomic<uint32_t> nodeAge = 0;
  // Whether the entry below has been set, which a thread may read without the parent's mutex.
  std::atomic<bool> hasSubtreeValueBiasTableEntry = false;
  OwnValue ownValue;
  std::atomic<const NNOutput*> publishedNNOutput = nullptr;  // the one held above
  // Set under the parent's mutex before a playout comes here, and then flagged above.
  std::shared_ptr<SubtreeValueBiasEntry> subtreeValueBiasTableEntry;

  // The untried move of the highest prior, absent until it is looked for.
  std::optional<NewMove> getBestNewMove() const;
  void setBestNewMove(std::optional<NewMove> move);
  void setNNOutput(std::shared_ptr<const NNOutput> output);

 private:
  std::atomic<uint64_t> bestNewMove_ = 0;  // packed with a flag; 0 while absent

  template <typename T>
  static T loadAcquire(const T& field) {
    return std::atomic_ref(const_cast<T&>(field)).load(std::memory_order_acquire);
  }
  template <typename T>
  static void storeRelease(T& field, T value) {
    std::atomic_ref(field).store(value, std::memory_order_release);
  }
  void storeStats(const NodeStats& newStats);
};

// Inline, since choosing a child reads every child's statistics. The fields go straight to memory, which costs fewer
// instructions than holding them all in registers until the read is known to be whole.
inline void SearchNode::loadStats(NodeStats& out) const {
  statsSequence.read([&] {
    out.visits = loadAcquire(stats.visits);
    out.winValueSum = loadAcquire(stats.winValueSum);
    out.noResultValueSum = loadAcquire(stats.noResultValueSum);
    out.scoreMeanSum = loadAcquire(stats.scoreMeanSum);
    out.scoreMeanSqSum = loadAcquire(stats.scoreMeanSqSum);
    out.leadSum = loadAcquire(stats.leadSum);
    out.utilitySum = loadAcquire(stats.utilitySum);
    out.utilitySqSum = loadAcquire(stats.utilitySqSum);
    out.weightSum = loadAcquire(stats.weightSum);
    out.weightSqSum = loadAcquire(stats.weightSqSum);
    return true;
  });
}

inline NodeStats SearchNode::getStats() const {
  NodeStats copy;
  loadStats(copy);
  return copy;
}

// One field is whole at any moment.
inline int64_t SearchNode::getVisits() const {
  return loadAcquire(stats.visits);
}

// Visits every node of a subtree after its children, without recursion. Only while no search runs.
template <typename Visitor>
void forEachNodeBottomUp(SearchNode& top, Visitor visit) {
  struct Step {
    SearchNode* node;
    size_t nextChild;
  };
  std::vector<Step> path = {{&top, 0}};
  while (!path.empty()) {
    Step& step = path.back();
    if (step.nextChild < step.node->children.size()) {
      SearchNode* child = step.node->children[step.nextChild++].get();
      path.push_back({child, 0});
    } else {
      visit(*step.node);
      path.pop_back();
    }
  }
}
