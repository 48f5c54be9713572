/*
 * Drives the queues and the thread helpers with real threads and checks what a waiter sees when an
 * element arrives, room appears or the queue closes. Closing a queue releases whoever waits on it:
 * consumers drain what is left and then get false, producers are refused. The group and worker
 * tests build on that, passing a failure callback that closes the queue another thread is waiting
 * on. Where a test needs a call to be blocked, it expects the call's future to be unfinished after
 * 20 milliseconds.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/thread_group.h"
#include "core/thread_safe_queue.h"
#include "core/worker_threads.h"
#include "support/errors.h"

namespace {

// Three producers push 1 to 2000 each, so the consumers must sum up to 3 * 2000 * 2001 / 2 =
// 6003000; a lost or doubled element would change that total.
TEST(ThreadSafeQueue, KeepsItsBoundAndLosesNothingUnderContention) {
  constexpr int PER_PRODUCER = 2000;
  ThreadSafeQueue<int> queue(2);
  std::atomic<int> sum = 0;
  ThreadGroup producers;
  ThreadGroup consumers;
  for (int i = 0; i < 3; i++) {
    producers.spawn([&] {
      for (int value = 1; value <= PER_PRODUCER; value++) {
        ASSERT_TRUE(queue.waitPush(value));
        ASSERT_LE(queue.size(), 2U);
      }
    });
    consumers.spawn([&] {
      // The loop ends when waitPop returns false, which needs the queue to be both closed and
      // empty.
      for (int value = 0; queue.waitPop(value);) sum += value;
    });
  }
  // The order matters: closing before the producers are done would refuse their pushes, and
  // joining the consumers before closing would wait forever.
  producers.join();
  queue.setReadOnly();
  consumers.join();
  EXPECT_EQ(sum, 3 * PER_PRODUCER * (PER_PRODUCER + 1) / 2);
}

TEST(ThreadSafeQueue, ClosingRefusesABlockedProducerAndDrainsInOrder) {
  ThreadSafeQueue<std::unique_ptr<int>> queue(1);
  // Unlike waitPush, push goes past the bound: both elements are accepted although the bound is 1,
  // which leaves the queue overfull for the producer below.
  ASSERT_TRUE(queue.push(std::make_unique<int>(1)));
  ASSERT_TRUE(queue.push(std::make_unique<int>(2)));
  auto element = std::make_unique<int>(3);
  auto pushed = std::async(std::launch::async, [&] { return queue.waitPush(std::move(element)); });
  EXPECT_EQ(pushed.wait_for(std::chrono::milliseconds(20)), std::future_status::timeout);

  queue.setReadOnly();
  EXPECT_FALSE(pushed.get());
  // A refused waitPush leaves its argument with the caller, so the pointer still owns the 3.
  // Reading it here is free of a race because get() has waited for the other thread.
  EXPECT_NE(element, nullptr);
  std::vector<int> drained;
  while (queue.waitPop(element)) drained.push_back(*element);
  EXPECT_THAT(drained, testing::ElementsAre(1, 2));
}

// A waiter that nothing wakes is released by closing the queue, so that the test fails instead of hanging.
template <typename Result>
bool finishes(std::future<Result>& future) {
  return future.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
}

TEST(ThreadSafeQueue, APopFromFullWakesTheBlockedProducers) {
  ThreadSafeQueue<int> queue(2);
  ASSERT_TRUE(queue.waitPush(1));
  ASSERT_TRUE(queue.waitPush(2));
  // Both producers must be waiting on a full queue when the pops begin. If a pop woke just one of
  // them, the other could stay asleep although there is room for it.
  auto third = std::async(std::launch::async, [&] { return queue.waitPush(3); });
  auto fourth = std::async(std::launch::async, [&] { return queue.waitPush(4); });
  EXPECT_EQ(third.wait_for(std::chrono::milliseconds(20)), std::future_status::timeout);

  std::vector<int> popped(2);
  ASSERT_TRUE(queue.waitPop(popped[0]));
  ASSERT_TRUE(queue.waitPop(popped[1]));
  // This is settled before the queue is closed, since closing would also end the waits and hide a
  // missed wakeup.
  const bool bothFinished = finishes(third) && finishes(fourth);
  queue.setReadOnly();
  EXPECT_TRUE(bothFinished);
  EXPECT_TRUE(third.get() && fourth.get());
  for (int value = 0; queue.waitPop(value);) popped.push_back(value);
  // The two producers race, so 3 and 4 may arrive in either order; 1 and 2 were queued before them
  // and must come out first, as the next check demands.
  EXPECT_THAT(popped, testing::UnorderedElementsAre(1, 2, 3, 4));
  EXPECT_THAT(std::vector(popped.begin(), popped.begin() + 2), testing::ElementsAre(1, 2));
}

TEST(ThreadSafeQueue, TheFirstElementWakesEveryBlockedConsumer) {
  ThreadSafeQueue<int> queue;
  // A consumer released by closing returns 0, so the sum of both results is 3 only if each got an
  // element, whichever got which.
  const auto pop = [&] {
    int value = 0;
    return queue.waitPop(value) ? value : 0;
  };
  auto first = std::async(std::launch::async, pop);
  auto second = std::async(std::launch::async, pop);
  EXPECT_EQ(first.wait_for(std::chrono::milliseconds(20)), std::future_status::timeout);

  queue.push(1);
  queue.push(2);
  const bool bothFinished = finishes(first) && finishes(second);
  queue.setReadOnly();
  EXPECT_TRUE(bothFinished);
  EXPECT_EQ(first.get() + second.get(), 3);
}

TEST(ThreadSafeQueue, KeepsArrivalOrderAcrossCompactions) {
  ThreadSafeQueue<std::string> queue;
  std::string order;
  // The count is tested before waitPop, so no element beyond the count is taken. While the queue
  // is open, asking for more than it holds would block for good.
  const auto popInto = [&](int count) {
    for (std::string next; count > 0 && queue.waitPop(next); count--) order += next;
  };
  for (const char* element : {"a", "b", "c", "d", "e"}) queue.push(element);
  popInto(3);
  for (const char* element : {"f", "g"}) queue.push(element);
  popInto(1);
  // Of the seven elements a to d are gone by now, three before f and g came and one after, which
  // leaves e, f and g.
  EXPECT_EQ(queue.size(), 3U);
  queue.setReadOnly();
  EXPECT_FALSE(queue.push("h"));
  // Asks for more than the three elements left: the closed queue hands them out and then ends the
  // loop.
  popInto(10);
  EXPECT_EQ(order, "abcdefg");
  EXPECT_EQ(queue.size(), 0U);
}

// Keys compare as pairs, first number first: {7, -2} beats both fives, and between those -1 beats
// -3. That gives a, b, c.
TEST(ThreadSafePriorityQueue, GivesTheGreatestKeyFirst) {
  ThreadSafePriorityQueue<std::pair<int, int>, char> queue;
  queue.push({{5, -1}, 'b'});
  queue.push({{7, -2}, 'a'});
  queue.push({{5, -3}, 'c'});
  queue.setReadOnly();
  std::string order;
  for (std::pair<std::pair<int, int>, char> next; queue.waitPop(next);) order += next.second;
  EXPECT_EQ(order, "abc");
}

TEST(ThreadGroup, AFailureStopsTheOthersAndReachesTheOwner) {
  ThreadSafeQueue<int> queue;
  // The callback runs when a thread fails. The waiter can throw "second" only after it has closed
  // the queue, so "first" is the earlier failure in any schedule, and join() must report that one.
  ThreadGroup threads([&] { queue.setReadOnly(); });
  threads.spawn([&] {
    int unused = 0;
    if (!queue.waitPop(unused)) throw StringError("second");
  });
  threads.spawn([] { throw StringError("first"); });
  EXPECT_EQ(errorOf([&] { threads.join(); }), "first");
}

// Each call waits, for a while at most, until every call of its run has begun.
TEST(WorkerThreads, RunsEveryIndexAtOnceOnThreadsKeptFromRunToRun) {
  WorkerThreads workers;
  const auto runOn = [&workers](int numThreads) {
    // Slots of indexes that a run doesn't use keep the default id, which the checks on a smaller
    // run rely on. Each call writes its own slot, so no lock is needed.
    std::vector<std::thread::id> threadIds(8);
    std::atomic<int> numBegun = 0;
    std::atomic<bool> allMet = true;
    workers.run(
        numThreads,
        [&](int threadIdx) {
          threadIds.at(threadIdx) = std::this_thread::get_id();
          numBegun++;
          const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
          while (numBegun < numThreads && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
          if (numBegun < numThreads) allMet = false;
        },
        [] {});
    EXPECT_TRUE(allMet) << numThreads;
    EXPECT_EQ(numBegun, numThreads);
    // Index 0 runs on the calling thread itself; the other indexes get threads of the pool.
    EXPECT_EQ(threadIds[0], std::this_thread::get_id());
    return threadIds;
  };
  const std::vector<std::thread::id> first = runOn(4);
  EXPECT_EQ(runOn(4), first);
  // A smaller run uses the first of the kept threads, and a later larger one finds all four again
  // and adds a fifth.
  const std::vector<std::thread::id> fewer = runOn(2);
  EXPECT_EQ(fewer[1], first[1]);
  EXPECT_EQ(fewer[2], std::thread::id());
  const std::vector<std::thread::id> more = runOn(5);
  EXPECT_TRUE(std::equal(first.begin(), first.begin() + 4, more.begin()));
  EXPECT_NE(more[4], std::thread::id());
  EXPECT_EQ(std::set(more.begin(), more.begin() + 5).size(), 5U);
}

TEST(WorkerThreads, AFailureStopsTheOthersAndReachesTheCallerOnce) {
  WorkerThreads workers;
  ThreadSafeQueue<int> queue;
  const auto body = [&queue](int threadIdx) {
    int unused = 0;
    if (threadIdx == 1 && !queue.waitPop(unused)) throw StringError("second");
    if (threadIdx == 2) throw StringError("first");
  };
  // Index 2 fails, the callback closes the queue, and index 1 then fails as a consequence. The
  // caller gets the cause, not the consequence.
  EXPECT_EQ(errorOf([&] { workers.run(3, body, [&] { queue.setReadOnly(); }); }), "first");
  std::atomic<int> numCalls = 0;
  // The next run must start without the old failure: nothing is thrown again and all three indexes
  // are called.
  workers.run(
      3, [&](int) { numCalls++; }, [] {});
  EXPECT_EQ(numCalls, 3);
  // A run with 0 threads still calls index 0 once, on top of the 3 calls before: 3 + 10 + 0 = 13.
  workers.run(
      0, [&](int threadIdx) { numCalls += 10 + threadIdx; }, [] {});
  EXPECT_EQ(numCalls, 13);
}

}  // namespace
