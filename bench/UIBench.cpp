// Cost of laying out and collecting the UI draw list, and of a raycast, per button.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIRenderer.h"

namespace {

// Makes a canvas with one grid element holding n buttons, whose positions are left to the layout
// group.
engine::Canvas* BuildGrid(int n) {
  engine::Screen::SetResolution(1280, 720);
  engine::Canvas* c = engine::UIFactory::CreateCanvas("Canvas");
  engine::RectTransform* grid = engine::UIFactory::CreateElement("Grid", c->transform(), {1200.f, 700.f});
  auto* g = grid->gameObject()->AddComponent<engine::GridLayoutGroup>();
  g->cellSize = {110.f, 40.f};
  for (int i = 0; i < n; ++i) engine::UIFactory::CreateButton("B", grid->transform(), "Button");
  return c;
}

void BM_BuildDrawList(benchmark::State& state) {
  engine::Engine world;
  const int n = static_cast<int>(state.range(0));
  BuildGrid(n);
  // Reading the quad count keeps the compiler from dropping the result.
  for (auto _ : state) benchmark::DoNotOptimize(engine::UIRenderer::Current()->BuildDrawList().quads.size());
  // The flags multiply n by the iterations, divide by the time and invert, which yields seconds
  // per button. At 20 microseconds a pass, 200 buttons give 1e-7, printed as 100n.
  state.counters["ns_per_button"] = benchmark::Counter(
      static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BuildDrawList)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_Raycast(benchmark::State& state) {
  engine::Engine world;
  const int n = static_cast<int>(state.range(0));
  BuildGrid(n);
  // No frame runs in this benchmark, so the layout is brought up to date here, before the timing
  // starts.
  engine::Canvas::ForceUpdateCanvases();
  auto* events = engine::EventSystem::Current();
  // The point is the middle of the 1280x720 screen set in BuildGrid.
  for (auto _ : state) benchmark::DoNotOptimize(events->RaycastAll({640.f, 360.f}).size());
  state.counters["ns_per_button"] = benchmark::Counter(
      static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Raycast)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
