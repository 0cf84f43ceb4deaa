#include "platform/threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/stop.h"
#include "platform/test_host.h"
#include "tests/support/stop_code.h"

namespace platform {
namespace {

// A job that stops the program as ERRORSTOP does.
[[noreturn]] void stop_with(TestHost& host, const std::string& message) { raise_stop(host, Stop::error(message)); }

// Jobs on a pool, with threads and without, give their results in the
// order given; the first that stops or throws is raised on the owner when
// its turn comes, after the results before it.
TEST(OrderedPool, ResultsAndFailuresComeBackInTheOrderGiven) {
  for (int threads : {0, 1, 4}) {
    SCOPED_TRACE(threads);
    TestHost host;
    std::vector<int> taken;
    const testsupport::Ending end = testsupport::run_until_stop([&] {
      OrderedPool<int> pool(threads);
      for (int i = 0; i < 8; ++i)
        pool.submit([&host, i](int) {
          if (i == 5) stop_with(host, "job five");
          return i * 10;
        });
      while (pool.pending() > 0) taken.push_back(pool.take());
    });
    EXPECT_EQ(taken, (std::vector<int>{0, 10, 20, 30, 40}));
    ASSERT_TRUE(end.stop.has_value());
    EXPECT_EQ(end.stop->message, "job five");

    OrderedPool<int> pool(threads);
    pool.submit([](int) -> int { throw std::runtime_error("no room"); });
    EXPECT_THROW(pool.take(), std::runtime_error);
  }
}

// take() with nothing given is the caller's fault, said as such, never a
// read of a job that is not there.
TEST(OrderedPool, TakeWithNoJobPendingIsRefused) {
  for (int threads : {0, 2}) {
    OrderedPool<int> pool(threads);
    EXPECT_THROW(pool.take(), std::logic_error);
    pool.submit([](int) { return 7; });
    EXPECT_EQ(pool.take(), 7);
    EXPECT_THROW(pool.take(), std::logic_error);
  }
}

// Jobs given before threads are started run at once on the owner; those
// given after run on the threads; all come back in order.
TEST(OrderedPool, ThreadsStartedLaterTakeTheJobsGivenAfter) {
  OrderedPool<int> pool(0);
  pool.submit([](int thread) { return thread; });
  EXPECT_TRUE(pool.front_ready());
  pool.start_threads(3);
  EXPECT_EQ(pool.threads(), 3);
  for (int i = 1; i < 20; ++i) pool.submit([i](int) { return i; });
  EXPECT_EQ(pool.take(), 0);
  for (int i = 1; i < 20; ++i) EXPECT_EQ(pool.take(), i);
}

// Items made ahead on threads, from the start or from part-way, and on the
// owner alone, are taken in order; a failed item is raised at its turn.
TEST(OrderedWindow, ItemsAreTakenInOrderWithThreadsStartedAtAnyPoint) {
  for (size_t start_at : {size_t{0}, size_t{3}, size_t{100}}) {
    SCOPED_TRACE(start_at);
    std::atomic<int> made{0};
    OrderedWindow<std::string> window(40, 0, 4, [&](size_t i, int) {
      ++made;
      if (i == 30) throw std::runtime_error("item 30");
      return std::to_string(i);
    });
    for (size_t i = 0; i < 30; ++i) {
      if (i == start_at) window.start_threads(3);
      EXPECT_EQ(window.take(i), std::to_string(i));
    }
    EXPECT_THROW(window.take(30), std::runtime_error);
    EXPECT_LE(made.load(), 40);
  }
}

// A window narrower than the run of items between two wakes of the
// threads it holds back: a thread that claimed an item past the window is
// woken before the owner waits for that item, so every item comes.
TEST(OrderedWindow, ThreadsHeldBackAreWokenBeforeTheOwnerWaitsForTheirItem) {
  for (size_t ahead : {size_t{1}, size_t{2}, size_t{3}}) {
    SCOPED_TRACE(ahead);
    OrderedWindow<size_t> window(200, 4, ahead, [](size_t i, int) {
      if (i % 7 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
      return i;
    });
    for (size_t i = 0; i < 200; ++i) ASSERT_EQ(window.take(i), i);
  }
}

// Every body runs once; the first failure by number is raised when all
// have ended, and a thread's failure is raised by join.
TEST(Threads, SideBySideRunsEveryBodyAndRaisesTheFirstFailure) {
  std::vector<std::atomic<int>> runs(6);
  run_side_by_side(6, [&](int i) { ++runs[static_cast<size_t>(i)]; });
  for (const std::atomic<int>& r : runs) EXPECT_EQ(r.load(), 1);

  std::atomic<int> ran{0};
  try {
    run_side_by_side(5, [&](int i) {
      ++ran;
      if (i >= 2) throw std::runtime_error("body " + std::to_string(i));
    });
    ADD_FAILURE() << "no failure raised";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "body 2");
  }
  EXPECT_EQ(ran.load(), 5);

  Thread t([] { throw std::runtime_error("on the thread"); });
  EXPECT_THROW(t.join(), std::runtime_error);
  EXPECT_FALSE(t.running());
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// The test host of threaded programs takes console text and messages from
// any thread, each call whole.
TEST(ThreadedTestHost, TextAndMessagesFromManyThreadsAreKeptWhole) {
  ThreadedTestHost host;
  run_side_by_side(4, [&](int) {
    for (int i = 0; i < 2000; ++i) {
      host.out("out line\n");
      host.err("err line\n");
    }
  });
  EXPECT_EQ(host.output.size(), 4u * 2000 * 9);
  EXPECT_EQ(host.errors.size(), 4u * 2000 * 9);
}

}  // namespace
}  // namespace platform
