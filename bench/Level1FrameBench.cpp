// The game scene headless, its frame with a 1,000-block machine standing in it over the frame of
// the same scene without it; and the UI overlay's share of each. The machine is built and taken away
// a few times, and the median of the rounds is shown.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchStats.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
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

using bench::Median;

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

constexpr int kMostSettleFrames = 1200;

// A 10 x 10 x 10 machine of plain blocks, built block by block a few metres before the player.
game::Root* StandMachine(engine::Engine& world, int& settleFrames) {
  Vector3 at(0, 2, 0);
  if (game::PlayerController* p = game::PlayerController::Instance.get())
    at = p->transform()->position() + p->transform()->forward() * 12.f + Vector3(0, 1, 0);
  game::Root* root = game::Root::Create(at, engine::Quaternion::identity);
  for (int i = 0; i < 1000; ++i) {
    const Vector3 cell(float(i % 10), float(i / 100), float((i / 10) % 10));
    engine::GameObject* go = engine::Instantiate("blocks/block", root->transform()->TransformPoint(cell));
    go->GetComponent<game::MultiBlock>()->SetRoot(root, true);
  }
  // It lands and comes to rest: once still, a body sleeps after Bullet's two seconds, as any machine
  // left standing in the scene does.
  int f = 0;
  for (; f < 240; ++f) world.Frame(1.0 / 60);
  for (; f < kMostSettleFrames && root->rigidbody() && !root->rigidbody()->IsSleeping(); ++f) world.Frame(1.0 / 60);
  settleFrames = f;
  return root;
}

// The machine goes again, and the scene is left to settle without it.
void TakeAway(engine::Engine& world, game::Root* root) {
  engine::Object::Destroy(root->gameObject());
  for (int f = 0; f < 60; ++f) world.Frame(1.0 / 60);
}

constexpr int kRounds = 3;

void BM_Level1WithAMachineOverEmptyLevel1(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / ("tinker-bench-level1-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  engine::PlayerPrefs::Open((dir / "preferences.sqlite").string());
  engine::DataFolder::Set((dir / "data").string());
  engine::Screen::SetResolution(1280, 720);
  std::vector<double> empty, machine, uiEmpty, ratio, uiRatio, settleFrames;
  {
    engine::Engine world;
    world.headless = true;
    game::RegisterGameContent();
    engine::SceneManager::LoadScene("level1");
    for (int f = 0; f < 180; ++f) world.Frame(1.0 / 60);
    for (auto _ : state) {
      // Each machine's frames are set against the empty scene's just before and just after them,
      // so a machine whose load changes over the run weighs on both sides alike.
      double before = FrameSeconds<0>(world, 120);
      double uiBefore = OverlaySeconds<0>(60);
      for (int round = 0; round < kRounds; ++round) {
        int settled = 0;
        game::Root* root = StandMachine(world, settled);
        settleFrames.push_back(settled);
        const double withMachine = FrameSeconds<1>(world, 120);
        const double uiWithMachine = OverlaySeconds<1>(60);
        TakeAway(world, root);
        const double after = FrameSeconds<0>(world, 120);
        const double uiAfter = OverlaySeconds<0>(60);
        empty.push_back(after);
        machine.push_back(withMachine);
        uiEmpty.push_back(uiAfter);
        ratio.push_back(withMachine / (0.5 * (before + after)));
        uiRatio.push_back(uiWithMachine / (0.5 * (uiBefore + uiAfter)));
        before = after;
        uiBefore = uiAfter;
      }
    }
  }
  engine::PlayerPrefs::Close();
  engine::DataFolder::Set("");
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  state.counters["empty_ms"] = Median(empty) * 1e3;
  state.counters["machine_ms"] = Median(machine) * 1e3;
  state.counters["machine_over_empty"] = Median(ratio);
  state.counters["ui_empty_us"] = Median(uiEmpty) * 1e6;
  state.counters["ui_machine_over_empty"] = Median(uiRatio);
  state.counters["settle_frames"] = Median(settleFrames);
}
BENCHMARK(BM_Level1WithAMachineOverEmptyLevel1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
