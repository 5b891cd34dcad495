// Cost per object of creating and destroying cubes as the scene grows: flat when both are constant time.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"

namespace {

struct LifetimeCost {
  double createNs = 0.0;
  double destroyNs = 0.0;
};

// Creates `n` cubes after `n` already exist, then destroys those `n` in one frame.
LifetimeCost MeasureLifetime(int n) {
  // This thread's CPU time: the machine is shared, and other programs' load should not count.
  struct Clock {
    static std::chrono::nanoseconds now() {
      timespec t{};
      clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
      return std::chrono::nanoseconds(int64_t(t.tv_sec) * 1000000000 + t.tv_nsec);
    }
  };
  engine::Engine world;
  engine::Renderer::Current();
  auto mat = std::make_shared<engine::Material>();
  for (int i = 0; i < n; ++i) engine::CreatePrimitive("Cube", mat);
  world.Frame(0.02);
  std::vector<engine::GameObject*> made;
  made.reserve(size_t(n));
  const auto t0 = Clock::now();
  for (int i = 0; i < n; ++i) made.push_back(engine::CreatePrimitive("Cube", mat));
  const auto t1 = Clock::now();
  world.Frame(0.02);
  for (auto* go : made) engine::Object::Destroy(go);
  const auto t2 = Clock::now();
  world.Frame(0.02);
  const auto t3 = Clock::now();
  LifetimeCost c;
  c.createNs = std::chrono::duration<double, std::nano>(t1 - t0).count() / n;
  c.destroyNs = std::chrono::duration<double, std::nano>(t3 - t2).count() / n;
  return c;
}

void BM_ObjectLifetime(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  LifetimeCost sum;
  int runs = 0;
  for (auto _ : state) {
    const LifetimeCost c = MeasureLifetime(n);
    sum.createNs += c.createNs;
    sum.destroyNs += c.destroyNs;
    ++runs;
  }
  state.counters["create_ns_per_object"] = sum.createNs / runs;
  state.counters["destroy_ns_per_object"] = sum.destroyNs / runs;
}
BENCHMARK(BM_ObjectLifetime)->Arg(5000)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);

// The figure to watch: per-object cost at 40,000 over the cost at 5,000 (flat is 1). The best of
// three runs of each size, as the machine is shared.
void BM_ObjectLifetimeScaling(benchmark::State& state) {
  auto best = [](int n) {
    LifetimeCost b{1e30, 1e30};
    for (int i = 0; i < 3; ++i) {
      const LifetimeCost c = MeasureLifetime(n);
      b.createNs = std::min(b.createNs, c.createNs);
      b.destroyNs = std::min(b.destroyNs, c.destroyNs);
    }
    return b;
  };
  LifetimeCost small, large;
  for (auto _ : state) {
    small = best(5000);
    large = best(40000);
  }
  state.counters["create_40k_over_5k"] = large.createNs / small.createNs;
  state.counters["destroy_40k_over_5k"] = large.destroyNs / small.destroyNs;
}
BENCHMARK(BM_ObjectLifetimeScaling)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
