// Frame time of 10,000 blocks of one mesh at 1280x720 offscreen: instanced, then one call each.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

namespace {

// Runs the same scene in both modes, so that only the instancing switch differs. Without a window
// the benchmark is skipped with the error text.
void BlockFrames(benchmark::State& state, bool instanced) {
  engine::Engine world;
  engine::Window::Options o;
  o.offscreen = true;
  o.vsync = 0;
  std::string error;
  auto window = engine::Window::Open(o, &error);
  if (!window) {
    state.SkipWithError(error.c_str());
    return;
  }
  window->Attach();
  auto& r = engine::Renderer::Current();
  r.instancing = instanced;
  auto* cam = engine::GameObject::Create("cam")->AddComponent<engine::Camera>();
  cam->transform()->SetPosition({0, 60, -90});
  cam->transform()->SetEulerAngles({35, 0, 0});
  engine::GameObject::Create("sun")->AddComponent<engine::Light>()->transform()->SetEulerAngles({50, 30, 0});
  auto mat = std::make_shared<engine::Material>();
  // Lays out 100 columns, 25 rows two units apart and 4 layers. Block 2637 gets x = 37 - 50 = -13,
  // y = 1 and z = (26 % 25) * 2 = 2.
  for (int i = 0; i < 10000; ++i)
    engine::CreatePrimitive("Cube", mat)
        ->transform()
        ->SetPosition({float(i % 100) - 50.f, float(i / 2500), float((i / 100) % 25) * 2.f});
  // One frame runs untimed, so work done only on the first frame stays out of the measurement.
  world.Frame(1.0 / 60);
  for (auto _ : state) {
    world.Frame(1.0 / 60);
    auto px = r.ReadScreenPixels();  // waits for the GPU so the frame's real cost is counted
    benchmark::DoNotOptimize(px.data());
  }
  // Describes the last frame drawn, not a sum over all iterations.
  state.counters["drawCalls"] = r.lastFrame().drawCalls;
  // The window is destroyed on return, so the renderer leaves its backend while the window still
  // exists.
  r.UseNullBackend();
}

void BM_TenThousandBlocksInstanced(benchmark::State& state) { BlockFrames(state, true); }
void BM_TenThousandBlocksOneByOne(benchmark::State& state) { BlockFrames(state, false); }

}  // namespace

BENCHMARK(BM_TenThousandBlocksInstanced)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TenThousandBlocksOneByOne)->Unit(benchmark::kMillisecond);
