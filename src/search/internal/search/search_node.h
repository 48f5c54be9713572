#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "core/cache_line.h"
#include "core/mutex_pool.h"
#include "core/thread_annotations.h"
#include "game/types.h"
#include "nn/nn_output.h"
#include "search/node_stats.h"
#include "search/perspective.h"

struct SubtreeValueBiasEntry;
class NodeLock;

// What clang's thread-safety analysis knows of a node's mutex, which lives in the search's pool and which the analysis
// cannot find by the node's index. A NodeLock holds it for the analysis while it holds the real mutex. It takes no
// room.
class CAPABILITY("node mutex") NodeMutex {};

// Whether a node's evaluation is under way, so that a thread can evaluate a node without holding its mutex, which
// unrelated nodes share: a thread that finds another evaluating the node waits for that node alone. Changed only under
// the node's mutex; a waiter reads it without the mutex, and takes the mutex again to read the evaluation.
class NodeEvaluation {
 public:
  // Relaxed, since the mutex orders the changes; waitWhileUnderWay() may see the mutex's later changes late.
  bool isUnderWay() const { return state_.load(std::memory_order_relaxed) == UNDER_WAY; }
  void begin() { state_.store(UNDER_WAY, std::memory_order_relaxed); }
  // Ends an evaluation that succeeded or failed alike: whoever comes next finds the node evaluated, or evaluates it.
  // Release, so that a waiter who sees the end sees it after the stores under the mutex before it; it takes the
  // mutex anyway to read them. Call notifyWaiters() once the mutex is released.
  void end() { state_.store(SETTLED, std::memory_order_release); }
  void notifyWaiters() { state_.notify_all(); }
  // Returns once the evaluation under way, if any, has ended. Needs no mutex, and must not be called with one held.
  void waitWhileUnderWay() const { state_.wait(UNDER_WAY, std::memory_order_acquire); }

 private:
  static constexpr uint32_t SETTLED = 0;
  static constexpr uint32_t UNDER_WAY = 1;
  std::atomic<uint32_t> state_ = SETTLED;
};

// A position in the search tree. Only the files of the search see inside it; to the rest of the program a node is a
// handle to give back to the Search, which offers what may be read of it. While no search runs, the search reads and
// writes everything freely. While one runs, each field is reached as its comment says: fixed, under the node's mutex,
// or through its atomic protocol. The children and the evaluation are reached only through a NodeLock, or by names that
// say that no search runs.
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

  using Children = std::vector<std::unique_ptr<SearchNode>>;

  SearchNode(Player nextPla, Loc prevMoveLoc, SearchNode* parent, uint32_t lockIdx);
  // Uses no recursion, however deep the subtree.
  ~SearchNode();

  // What the node's mutex guards, for a holder of its lock. The children are in order of creation; the evaluation is
  // null until the node is evaluated, and for a finished game.
  const Children& children(const NodeLock& /*held*/) const REQUIRES(mutex) { return children_; }
  const std::shared_ptr<const NNOutput>& nnOutput(const NodeLock& /*held*/) const REQUIRES(mutex) { return nnOutput_; }
  // The node must be evaluated.
  SearchNode& addChild(const NodeLock& held, Loc move, uint32_t childLockIdx) REQUIRES(mutex);
  void setNNOutput(const NodeLock& held, std::shared_ptr<const NNOutput> output) REQUIRES(mutex);

  // The same while no search runs, when no other thread touches the tree: for the search's own setup, and for the
  // tests. Each says so by its name, as NodeStatsCell::plainWhileNoSearch does.
  Children& childrenWhileNoSearch() NO_THREAD_SAFETY_ANALYSIS { return children_; }
  const Children& childrenWhileNoSearch() const NO_THREAD_SAFETY_ANALYSIS { return children_; }
  const std::shared_ptr<const NNOutput>& nnOutputWhileNoSearch() const NO_THREAD_SAFETY_ANALYSIS { return nnOutput_; }
  SearchNode& addChildWhileNoSearch(Loc move, uint32_t childLockIdx) NO_THREAD_SAFETY_ANALYSIS;
  void setNNOutputWhileNoSearch(std::shared_ptr<const NNOutput> output) NO_THREAD_SAFETY_ANALYSIS;
  // Returns how many were removed.
  template <typename Predicate>
  size_t removeChildrenIf(Predicate isRemoved) NO_THREAD_SAFETY_ANALYSIS {
    const size_t numRemoved = std::erase_if(children_, isRemoved);
    // Relaxed: no search runs, and the threads of the next one are started after it, which orders it before them.
    numChildrenMade.store(static_cast<uint32_t>(children_.size()), std::memory_order_relaxed);
    return numRemoved;
  }

  // Fixed while a search runs.
  const Player nextPla;
  const Loc prevMoveLoc;                          // for a new root the game's last move, if any
  uint16_t policyIdx = 0;                         // of that move among the values of the parent's policy
  const uint32_t lockIdx;                         // of the node's mutex in the search's pool
  [[no_unique_address]] mutable NodeMutex mutex;  // that mutex, for the analysis
  SearchNode* parent;

 private:
  std::shared_ptr<const NNOutput> nnOutput_ GUARDED_BY(mutex);
  Children children_ GUARDED_BY(mutex);

 public:
  // Every playout through the node writes these, so they start a cache line of their own, apart from what the parent
  // reads of the node to list its children.
  alignas(CACHE_LINE_SIZE) NodeStatsCell stats;
  // Lets one thread at a time recompute the statistics from the children. It counts the backups that came to the node
  // since the recomputation under way began, that one included, and is 0 while none runs. A backup that raises it
  // from 0 recomputes, and sets it back to 0 if nobody came during its pass, or passes again (both acquire-release,
  // so that the recomputing thread sees every child that a waiting backup wrote); one that finds it above 0 counts its
  // visit and goes on up, leaving its child to the thread that recomputes. The count is wide enough never to wrap. A
  // search on one thread leaves it alone.
  std::atomic<uint64_t> backupsWaiting = 0;
  // The number of children, stored under the mutex with release order after each new one, so that a thread without the
  // mutex can tell that its copy of the list is short. A backup loads it with acquire order before and after it writes
  // the statistics beside it.
  std::atomic<uint32_t> numChildrenMade = 0;
  // What the node has contributed to its value-bias entry, guarded by the entry's lock. Every backup writes them, so
  // they share the statistics' lines.
  double lastSubtreeValueBiasDeltaSum = 0.0;
  double lastSubtreeValueBiasWeight = 0.0;

  // Guarded by the node's mutex; the atomics may be read without it. They change seldom, so they have a cache line
  // apart from the statistics, which readers keep in their caches.
  // The last search to come here; the evaluation and the values below hold for it only.
  alignas(CACHE_LINE_SIZE) std::atomic<uint32_t> nodeAge = 0;
  // Whether the entry below has been set, which a thread may read without the parent's mutex.
  std::atomic<bool> hasSubtreeValueBiasTableEntry = false;
  // Under way from the first playout that comes here until the evaluation is in `nnOutput`.
  NodeEvaluation evaluation;
  OwnValue ownValue;
  std::atomic<const NNOutput*> publishedNNOutput = nullptr;  // the one held above
  // Set under the parent's mutex before a playout comes here, and then flagged above.
  std::shared_ptr<SubtreeValueBiasEntry> subtreeValueBiasTableEntry;

  // The currency check: whether a copy of the node taken under its mutex, for the search of this age, with this
  // evaluation and this many children, still shows the node as it is, so that a thread may choose among the children
  // without the mutex. Each of the three words is stored under the mutex with release order after what it stands for
  // (the age by the search's first visit, the evaluation by setNNOutput, the count by addChild), and is loaded here
  // with acquire order, so that a thread that finds all three as it saw them sees what they stand for as well.
  bool isAsViewed(uint32_t searchNodeAge, const NNOutput* output, size_t numChildrenViewed) const {
    return nodeAge.load(std::memory_order_acquire) == searchNodeAge &&
           publishedNNOutput.load(std::memory_order_acquire) == output &&
           numChildrenMade.load(std::memory_order_acquire) == numChildrenViewed;
  }

  // The untried move of the highest prior, absent until it is looked for.
  std::optional<NewMove> getBestNewMove() const;
  void setBestNewMove(std::optional<NewMove> move);

 private:
  SearchNode& makeChild(Loc move, uint32_t childLockIdx) REQUIRES(mutex);
  void publishNNOutput(std::shared_ptr<const NNOutput> output) REQUIRES(mutex);

  std::atomic<uint64_t> bestNewMove_ = 0;  // packed with a flag; 0 while absent
};

// The witness that its holder has a node's mutex: what the mutex guards is reached only through one, so that code
// without the lock does not compile. Clang's analysis checks besides that it is the lock of that very node, and that it
// is held, wherever it can follow the lock; it cannot where a function is handed a lock that it may let go.
class SCOPED_CAPABILITY NodeLock {
 public:
  NodeLock(const MutexPool& pool, const SearchNode& node) ACQUIRE(node.mutex) : lock_(pool.getMutex(node.lockIdx)) {}
  // Not held until lock().
  NodeLock(const MutexPool& pool, const SearchNode& node, std::defer_lock_t) EXCLUDES(node.mutex)
      : lock_(pool.getMutex(node.lockIdx), std::defer_lock) {}
  ~NodeLock() RELEASE() {}
  NodeLock(const NodeLock&) = delete;
  NodeLock& operator=(const NodeLock&) = delete;

  void lock() ACQUIRE() { lock_.lock(); }
  void unlock() RELEASE() { lock_.unlock(); }
  bool isHeld() const { return lock_.owns_lock(); }

 private:
  std::unique_lock<std::mutex> lock_;
};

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
    const SearchNode::Children& children = step.node->childrenWhileNoSearch();
    if (step.nextChild < children.size()) {
      SearchNode* child = children[step.nextChild++].get();
      path.push_back({child, 0});
    } else {
      visit(*step.node);
      path.pop_back();
    }
  }
}
