// Frame cost of many behaviours and many routines, per object.
#include <benchmark/benchmark.h>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace {

// Its update is a single addition, so the measured time is nearly all the engine's cost of calling
// it.
class BenchSpinner : public engine::Behaviour {
  TINKER_COMPONENT(BenchSpinner)

 public:
  void Update() override { angle += 1.0f; }
  float angle = 0.0f;
};

class BenchWaiter : public engine::Behaviour {
  TINKER_COMPONENT(BenchWaiter)

 public:
  // Never finishes: each resume counts once and waits for the next frame, so the number of live
  // routines stays constant while timing.
  engine::Routine Loop() {
    for (;;) {
      ++ticks;
      co_await engine::NextFrame();
    }
  }
  int ticks = 0;
};

void BM_FrameWithBehaviours(benchmark::State& state) {
  engine::Engine world;
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) engine::GameObject::Create("spinner")->AddComponent<BenchSpinner>();
  // One frame before timing begins keeps first-frame work out of the result.
  world.Frame(0.02);
  for (auto _ : state) world.Frame(0.02);
  // The flags give time divided by objects and iterations, in seconds: a 500 microsecond frame
  // with 10000 objects gives 50 nanoseconds.
  state.counters["ns_per_object"] = benchmark::Counter(
      static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithBehaviours)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_ResumeRoutines(benchmark::State& state) {
  engine::Engine world;
  const int n = static_cast<int>(state.range(0));
  auto* go = engine::GameObject::Create("waiters");
  auto* w = go->AddComponent<BenchWaiter>();
  // All routines run on one component, so this measures resuming them and not updating many
  // objects.
  for (int i = 0; i < n; ++i) w->StartRoutine(w->Loop());
  world.Frame(0.02);
  for (auto _ : state) world.Frame(0.02);
  state.counters["ns_per_routine"] = benchmark::Counter(
      static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ResumeRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
