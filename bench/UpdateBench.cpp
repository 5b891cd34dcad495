// Behaviour updates and routine resumes against their bare forms: a virtual call on the same number
// of heap objects, and a bare C++20 coroutine resumed by hand.
#include <benchmark/benchmark.h>
#include <time.h>

#include <chrono>
#include <coroutine>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace {

// This thread's CPU time: the machine is shared, and other programs' load should not count.
struct Clock {
  using duration = std::chrono::nanoseconds;
  using time_point = std::chrono::time_point<Clock, duration>;
  // Joins seconds and nanoseconds into one count. Time the thread spends asleep, and work done on
  // other threads, is not included.
  static time_point now() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return time_point(duration(int64_t(t.tv_sec) * 1000000000 + t.tv_nsec));
  }
};
// Used for both sides of each comparison and as the divisor in NsPerItem, so every timed call must
// handle exactly this many items.
constexpr int kCount = 10000;

class UpdateSpinner : public engine::Behaviour {
  TINKER_COMPONENT(UpdateSpinner)

 public:
  void Update() override { angle += 1.0f; }
  float angle = 0.0f;
};

class UpdateWaiter : public engine::Behaviour {
  TINKER_COMPONENT(UpdateWaiter)

 public:
  // Never finishes: each resume adds one tick and suspends again until the next frame.
  engine::Routine Loop() {
    for (;;) {
      ++ticks;
      co_await engine::NextFrame();
    }
  }
  int ticks = 0;
};

struct Bare {
  virtual ~Bare() = default;
  virtual void Update() = 0;
};
struct BareSpinner : Bare {
  void Update() override { angle += 1.0f; }
  float angle = 0.0f;
};

// Holds only the handle and has no destructor, so whoever keeps the task must destroy the
// coroutine frame.
struct BareTask {
  struct promise_type {
    BareTask get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this)}; }
    // The body does not start on creation; the first resume runs it up to its first co_await.
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() {}
  };
  std::coroutine_handle<promise_type> handle;
};

// The counter is held by pointer and must outlive every resume.
BareTask BareLoop(int* ticks) {
  for (;;) {
    ++*ticks;
    co_await std::suspend_always{};
  }
}

// Returns the mean cost of one item: 50 rounds over 10000 items are 500000 items, so 5 ms of CPU
// time gives 10 ns.
template <class F>
double NsPerItem(F&& f, int rounds) {
  const auto t0 = Clock::now();
  for (int i = 0; i < rounds; ++i) f();
  return std::chrono::duration<double, std::nano>(Clock::now() - t0).count() / (double(rounds) * kCount);
}

void BM_UpdateOverVirtualCall(benchmark::State& state) {
  engine::Engine world;
  for (int i = 0; i < kCount; ++i) engine::GameObject::Create("spinner")->AddComponent<UpdateSpinner>();
  std::vector<std::unique_ptr<Bare>> bare;
  for (int i = 0; i < kCount; ++i) bare.push_back(std::make_unique<BareSpinner>());
  // Lets the new objects start before anything is timed.
  world.Frame(0.02);
  double engineNs = 0, bareNs = 0;
  for (auto _ : state) {
    // Each iteration overwrites both results, so the counters report the last one. The engine
    // figure covers the whole frame, not just the Update calls.
    engineNs = NsPerItem([&] { world.Frame(0.02); }, 50);
    bareNs = NsPerItem(
        [&] {
          for (auto& b : bare) b->Update();
          // Makes the compiler treat the angles as read, so the writes of each round cannot be
          // merged or removed.
          benchmark::ClobberMemory();
        },
        50);
  }
  state.counters["update_ns"] = engineNs;
  state.counters["virtual_call_ns"] = bareNs;
  state.counters["update_over_virtual"] = engineNs / bareNs;
}
BENCHMARK(BM_UpdateOverVirtualCall)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_RoutineOverBareCoroutine(benchmark::State& state) {
  engine::Engine world;
  auto* w = engine::GameObject::Create("waiters")->AddComponent<UpdateWaiter>();
  // All routines run on one component, so the frame holds many resumes and only one object.
  for (int i = 0; i < kCount; ++i) w->StartRoutine(w->Loop());
  int ticks = 0;
  std::vector<BareTask> tasks;
  for (int i = 0; i < kCount; ++i) tasks.push_back(BareLoop(&ticks));
  world.Frame(0.02);
  double engineNs = 0, bareNs = 0;
  for (auto _ : state) {
    engineNs = NsPerItem([&] { world.Frame(0.02); }, 50);
    bareNs = NsPerItem(
        [&] {
          for (auto& t : tasks) t.handle.resume();
        },
        50);
  }
  // The loops never end by themselves, so their suspended frames are freed here, while ticks is
  // still alive.
  for (auto& t : tasks) t.handle.destroy();
  benchmark::DoNotOptimize(ticks);
  state.counters["resume_ns"] = engineNs;
  state.counters["bare_coroutine_ns"] = bareNs;
  state.counters["resume_over_bare"] = engineNs / bareNs;
}
BENCHMARK(BM_RoutineOverBareCoroutine)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
