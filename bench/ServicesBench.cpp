// Cost of making objects from templates and copies, of atomic file writes and of saving preferences.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Files.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/TemplateRegistry.h"

namespace {

// A minimal component, there to give each object something to create, start and copy.
struct Part : engine::Behaviour {
  TINKER_COMPONENT(Part)
  float mass = 1.0f;
};

// Makes one root and nine direct children, each with a Part. Only the root's mass differs from the
// default.
void BuildBlock(engine::GameObject& root) {
  root.AddComponent<Part>()->mass = 2.0f;
  for (int i = 0; i < 9; ++i) {
    auto* child = engine::GameObject::Create("face");
    child->transform()->SetParent(root.transform(), false);
    child->AddComponent<Part>();
  }
}

// Each round makes a ten-object block, runs the frame that starts it and destroys it.
void BM_InstantiateTemplate(benchmark::State& state) {
  engine::Engine world;
  engine::TemplateRegistry::Register("bench/block", BuildBlock);
  for (auto _ : state) {
    engine::Object::Destroy(engine::Instantiate("bench/block", engine::Vector3(1, 2, 3)));
    // The frame is part of the measured round, so its cost is counted along with making and
    // destroying the block.
    world.Frame(0.02);
  }
}
BENCHMARK(BM_InstantiateTemplate)->Unit(benchmark::kMicrosecond);

// The ratio against the template build above: copying an existing tree of the same shape.
void BM_CloneObject(benchmark::State& state) {
  engine::Engine world;
  engine::TemplateRegistry::Register("bench/block", BuildBlock);
  // The source tree is built once outside the timing and stays alive, so each timed frame also
  // runs with its ten objects present.
  auto* original = engine::Instantiate("bench/block");
  for (auto _ : state) {
    engine::Object::Destroy(engine::Instantiate(original));
    world.Frame(0.02);
  }
}
BENCHMARK(BM_CloneObject)->Unit(benchmark::kMicrosecond);

// The process id keeps simultaneous runs apart. Calling it again in one process returns the same
// folder, so each benchmark removes it only after its own loop.
std::string BenchFolder() {
  auto p = std::filesystem::temp_directory_path() / ("tinker-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(p);
  return p.string();
}

void BM_AtomicWrite(benchmark::State& state) {
  const std::string folder = BenchFolder();
  // The argument is the file size in bytes: 4096 for the first run and 1048576 for the second.
  const std::string data(static_cast<size_t>(state.range(0)), 'x');
  for (auto _ : state) benchmark::DoNotOptimize(engine::Files::WriteAtomic(folder + "/save.txt", data).ok);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_AtomicWrite)->Arg(4 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

void BM_PreferencesSave(benchmark::State& state) {
  const std::string folder = BenchFolder();
  {
    // The inner scope destroys the store before its folder is removed.
    engine::PreferencesStore store(folder + "/preferences.sqlite");
    int round = 0;
    for (auto _ : state) {
      // Adding the round gives every key a new value each time: key 5 holds 8 in round 3 and 9 in
      // round 4, so no save repeats the values before it.
      for (int i = 0; i < state.range(0); ++i) store.SetInt("key" + std::to_string(i), round + i);
      benchmark::DoNotOptimize(store.Save());
      ++round;
    }
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PreferencesSave)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
