#include <gmock/gmock.h>

#include <atomic>
#include <future>
#include <memory>

#include "core/thread_group.h"
#include "core/thread_safe_queue.h"
#include "support/errors.h"

namespace {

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
      for (int value = 0; queue.waitPop(value);) sum += value;
    });
  }
  producers.join();
  queue.setReadOnly();
  consumers.join();
  EXPECT_EQ(sum, 3 * PER_PRODUCER * (PER_PRODUCER + 1) / 2);
}

TEST(ThreadSafeQueue, ClosingRefusesABlockedProducerAndDrainsInOrder) {
  ThreadSafeQueue<std::unique_ptr<int>> queue(1);
  ASSERT_TRUE(queue.push(std::make_unique<int>(1)));
  ASSERT_TRUE(queue.push(std::make_unique<int>(2)));
  auto element = std::make_unique<int>(3);
  auto pushed = std::async(std::launch::async, [&] { return queue.waitPush(std::move(element)); });
  EXPECT_EQ(pushed.wait_for(std::chrono::milliseconds(20)), std::future_status::timeout);

  queue.setReadOnly();
  EXPECT_FALSE(pushed.get());
  EXPECT_NE(element, nullptr);
  std::vector<int> drained;
  while (queue.waitPop(element)) drained.push_back(*element);
  EXPECT_THAT(drained, testing::ElementsAre(1, 2));
}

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
  ThreadGroup threads([&] { queue.setReadOnly(); });
  threads.spawn([&] {
    int unused = 0;
    if (!queue.waitPop(unused)) throw StringError("second");
  });
  threads.spawn([] { throw StringError("first"); });
  EXPECT_EQ(errorOf([&] { threads.join(); }), "first");
}

}  // namespace
