// The game scene headless, its frame with a 1,000-block machine standing in it over the frame of
// the same scene without it; and the UI overlay's share of each.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/ui/UIRenderer.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/Root.h"
#include "game/content/GameContent.h"
#include "game/player/PlayerController.h"

namespace {

using engine::Vector3;

double CpuNow() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Kept out of line, one copy for each scene, so an instruction count can be taken of each alone
// (valgrind --tool=callgrind --toggle-collect='*FrameSeconds<1>*' ...).
template <int kScene>
[[gnu::noinline]] double FrameSeconds(engine::Engine& world, int frames) {
  std::vector<double> each;
  benchmark::DoNotOptimize(kScene);  // keeps the copies apart
  for (int i = 0; i < frames; ++i) {
    const double t0 = CpuNow();
    world.Frame(1.0 / 60);
    each.push_back(CpuNow() - t0);
  }
  return Median(each);
}

template <int kScene>
[[gnu::noinline]] double OverlaySeconds(int repeats) {
  std::vector<double> each;
  benchmark::DoNotOptimize(kScene);
  for (int i = 0; i < repeats; ++i) {
    const double t0 = CpuNow();
    benchmark::DoNotOptimize(engine::UIRenderer::Current()->BuildDrawList().quads.size());
    each.push_back(CpuNow() - t0);
  }
  return Median(each);
}

// A 10 x 10 x 10 machine of plain blocks, built block by block a few metres before the player.
void StandMachine(engine::Engine& world) {
  Vector3 at(0, 2, 0);
  if (game::PlayerController* p = game::PlayerController::Instance.get())
    at = p->transform()->position() + p->transform()->forward() * 12.f + Vector3(0, 1, 0);
  game::Root* root = game::Root::Create(at, engine::Quaternion::identity);
  for (int i = 0; i < 1000; ++i) {
    const Vector3 cell(float(i % 10), float(i / 100), float((i / 10) % 10));
    engine::GameObject* go = engine::Instantiate("blocks/block", root->transform()->TransformPoint(cell));
    go->GetComponent<game::MultiBlock>()->SetRoot(root, true);
  }
  for (int f = 0; f < 240; ++f) world.Frame(1.0 / 60);  // it lands and comes to rest
}

void BM_Level1WithAMachineOverEmptyLevel1(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / ("tinker-bench-level1-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  engine::PlayerPrefs::Open((dir / "preferences.sqlite").string());
  engine::DataFolder::Set((dir / "data").string());
  engine::Screen::SetResolution(1280, 720);
  double empty = 0, machine = 0, uiEmpty = 0, uiMachine = 0;
  {
    engine::Engine world;
    world.headless = true;
    game::RegisterGameContent();
    engine::SceneManager::LoadScene("level1");
    for (int f = 0; f < 180; ++f) world.Frame(1.0 / 60);
    for (auto _ : state) {
      empty = FrameSeconds<0>(world, 120);
      uiEmpty = OverlaySeconds<0>(60);
      StandMachine(world);
      machine = FrameSeconds<1>(world, 120);
      uiMachine = OverlaySeconds<1>(60);
    }
  }
  engine::PlayerPrefs::Close();
  engine::DataFolder::Set("");
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  state.counters["empty_ms"] = empty * 1e3;
  state.counters["machine_ms"] = machine * 1e3;
  state.counters["machine_over_empty"] = machine / empty;
  state.counters["ui_empty_us"] = uiEmpty * 1e6;
  state.counters["ui_machine_over_empty"] = uiMachine / uiEmpty;
}
BENCHMARK(BM_Level1WithAMachineOverEmptyLevel1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
