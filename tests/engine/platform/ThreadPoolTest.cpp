/*
 * Checks how work leaves the main thread and how its results come back. Pool tasks run on workers,
 * while callbacks and waiting routines go on only when a frame is stepped, so the tests first call
 * WaitIdle to let the workers finish and then Step to deliver.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/platform/MainThread.h"
#include "engine/platform/ThreadPool.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

class ThreadPoolTest : public testing_support::TestWorld {};

TEST_F(ThreadPoolTest, ResultsAndExceptionsArriveAtTheMainThreadPoller) {
  ThreadPool pool(2);
  auto sum = pool.Run([] {
    int s = 0;
    for (int i = 1; i <= 100; ++i) s += i;
    return s;
  });
  auto boom = pool.Run([]() -> int { throw std::runtime_error("disk on fire"); });
  auto nothing = pool.Run([] {});
  // Plain variables are enough: the Then callbacks write them on this thread, inside Step.
  int got = 0;
  std::string error;
  bool onMain = false;
  sum.Then([&](const Future<int>& f) { got = *f.value(); });
  boom.Then([&](const Future<int>& f) {
    onMain = MainThread::IsMainThread();
    error = f.error();
    EXPECT_TRUE(f.failed());
    EXPECT_FALSE(f.value().has_value());
    EXPECT_THROW(f.Get(), std::runtime_error);
  });
  pool.WaitIdle();
  EXPECT_EQ(got, 0);  // only the poller delivers
  Step();
  EXPECT_EQ(got, 5050);
  EXPECT_EQ(error, "disk on fire");
  EXPECT_TRUE(onMain);
  EXPECT_TRUE(nothing.IsDone());
  EXPECT_FALSE(nothing.failed());
  EXPECT_EQ(MainThread::PendingCount(), 0);
}

struct Waiter : Behaviour {
  TINKER_COMPONENT_NOCOPY(Waiter)
  Future<int> future;
  // Stays -1 until the routine resumes, which tells "still waiting" from the task's 7.
  int result = -1;
  Routine Wait() {
    co_await future.Wait();
    result = *future.value();
  }
};

TEST_F(ThreadPoolTest, RoutineAwaitsAFuture) {
  ThreadPool pool(1);
  std::atomic<bool> release{false};
  auto* w = GameObject::Create("w")->AddComponent<Waiter>();
  // The task spins until released, so the future is sure to be unfinished during the three frames
  // stepped below.
  w->future = pool.Run([&release] {
    while (!release) std::this_thread::yield();
    return 7;
  });
  w->StartRoutine(w->Wait());
  Step(3);
  EXPECT_EQ(w->result, -1);
  release = true;
  pool.WaitIdle();
  Step();
  EXPECT_EQ(w->result, 7);
}

TEST_F(ThreadPoolTest, PostedCallbacksRunInLaterFramesInOrder) {
  std::vector<int> order;
  MainThread::Post([&] { order.push_back(1); });
  MainThread::Post([&] { order.push_back(3); }, 3);
  // Still absent after three frames and there after six, so the delay in seconds is counted apart
  // from the delay in frames.
  MainThread::PostAfter(0.1, [&] { order.push_back(4); });
  // Queued between 1 and 2 on purpose: 2 still arriving proves that a throwing callback does not
  // stop those behind it.
  MainThread::Post([&] { throw std::runtime_error("bad callback"); });
  MainThread::Post([&] { order.push_back(2); });
  EXPECT_TRUE(order.empty());
  Step();
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_TRUE(Logged("bad callback"));
  Step(2);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  Step(3);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
}

}  // namespace
