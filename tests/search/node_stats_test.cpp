/*
 * Works out a node's sums by hand for one sample and one scaled child, then has several threads
 * write and read a single cell at once. Looping over the field lists compares the sums without
 * naming each one. In the threaded test the cell is shared by all, and the test's own thread tells
 * the readers when to stop.
 */
#include "search/node_stats.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <type_traits>

#include "core/thread_group.h"

namespace {

TEST(NodeStats, ASampleAndAChildsShareReachEverySum) {
  NodeStats child;
  // Each value is multiplied by the weight of 2.0; the squared utility gives 0.4 * 0.4 * 2.0 =
  // 0.32. The visit count is left alone.
  child.addSample({.win = 0.5, .noResult = 0.25, .scoreMean = 3.0, .scoreMeanSq = 10.0, .lead = 2.0}, 0.4, 2.0);
  const NodeStats expected{.visits = 0,
                           .winValueSum = 1.0,
                           .noResultValueSum = 0.5,
                           .scoreMeanSum = 6.0,
                           .scoreMeanSqSum = 20.0,
                           .leadSum = 4.0,
                           .utilitySum = 0.8,
                           .utilitySqSum = 0.32,
                           .weightSum = 2.0,
                           .weightSqSum = 4.0};
  NodeStats parent{.visits = 7, .weightSum = 5.0};
  // Value sums grow by half of the child's, but the squared weight by 0.5 * 0.5, so 4.0 becomes
  // 1.0. Visits and weight stay as they were.
  parent.addScaled(child, 0.5);
  NodeStatsFields::forEach([&](auto field) { EXPECT_NEAR(child.*field, expected.*field, 1e-12); });
  NodeStatsValueSums::forEach([&](auto sum) { EXPECT_NEAR(parent.*sum, 0.5 * (expected.*sum), 1e-12); });
  EXPECT_EQ(parent.visits, 7);
  EXPECT_EQ(parent.weightSum, 5.0);
  EXPECT_EQ(parent.weightSqSum, 1.0);
}

// A writer that keeps every field equal: a reader that ever sees two that differ got parts of two writes.
TEST(NodeStatsCell, ReadersSeeWholeWritesWhileOthersWrite) {
  constexpr int NUM_WRITES = 20000;
  NodeStatsCell cell;
  std::atomic<bool> done = false;
  std::atomic<int> numTorn = 0;
  std::atomic<int> numBackwards = 0;
  ThreadGroup threads;
  for (int i = 0; i < 2; i++) {
    threads.spawn([&] {
      for (int n = 0; n < NUM_WRITES; n++) {
        cell.update([](NodeStats current) {
          // Each write builds on the one before, so a lost update would leave the count short of 2
          // * NUM_WRITES and the wait below would never end.
          const double next = static_cast<double>(current.visits + 1);
          NodeStatsFields::forEach([&](auto field) {
            current.*field = static_cast<std::remove_reference_t<decltype(current.*field)>>(next);
          });
          return current;
        });
        cell.addVirtualLosses(1);
      }
    });
  }
  for (int i = 0; i < 2; i++) {
    threads.spawn([&] {
      int64_t last = 0;
      while (!done.load(std::memory_order_acquire)) {
        const NodeStats seen = cell.snapshot();
        NodeStatsFields::forEach(
            [&](auto field) { numTorn += static_cast<double>(seen.*field) != static_cast<double>(seen.visits); });
        // Neither a later snapshot nor a later read of the visits alone may fall behind an earlier
        // snapshot.
        numBackwards += seen.visits < last || cell.visits() < seen.visits;
        last = seen.visits;
      }
    });
  }
  threads.runHere([&] {
    while (cell.visits() < 2 * NUM_WRITES) std::this_thread::yield();
    done.store(true, std::memory_order_release);
  });
  threads.join();
  EXPECT_EQ(numTorn, 0);
  EXPECT_EQ(numBackwards, 0);
  EXPECT_EQ(cell.plainWhileNoSearch().weightSqSum, 2 * NUM_WRITES);
  EXPECT_EQ(cell.virtualLosses(), 2 * NUM_WRITES);
}

}  // namespace
