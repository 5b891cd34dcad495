// Placing a part on a Root through SetRoot (grid check, registration, mass, and the compound the
// next physics step rebuilds) when the Root already holds 0, 99 and 999 parts, as ratios to the
// first; and one fixed step of a 1,000-part machine built the same way.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/TemplateRegistry.h"
#include "game/construction/Block.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/Root.h"
#include "game/content/ConstructionContent.h"

namespace {

using Clock = std::chrono::steady_clock;
using engine::Vector3;

Vector3 Cell(int i) {
  return {static_cast<float>(i % 10), static_cast<float>(i / 100), static_cast<float>((i / 10) % 10)};
}

game::MultiBlock* Place(game::Root* root, int i) {
  engine::GameObject* go = engine::Instantiate("blocks/block", root->transform()->TransformPoint(Cell(i)));
  auto* m = go->GetComponent<game::MultiBlock>();
  m->SetRoot(root, true);
  return m;
}

game::Root* Machine(engine::Engine& world, int parts) {
  game::Root* root = game::Root::Create(Vector3(0, 0.5f, 0), engine::Quaternion::identity);
  root->rigidbody()->SetUseGravity(false);
  for (int i = 0; i < parts; ++i) Place(root, i);
  world.Frame(0.02);
  return root;
}

// Seconds for placing part number `existing + 1`, with the compound rebuilt as the next step would.
double TimeToPlace(int existing, int repeats, bool withCompound) {
  engine::Engine world;
  world.headless = true;
  game::Root* root = Machine(world, existing);
  double total = 0;
  for (int r = 0; r < repeats; ++r) {
    const auto t0 = Clock::now();
    game::MultiBlock* m = Place(root, existing);
    if (withCompound) engine::PhysicsWorld::Current().Sync();
    total += std::chrono::duration<double>(Clock::now() - t0).count();
    root->Delete(m->Blocks()[0]->PointInRoot(), false);
    engine::Object::DestroyImmediate(m->gameObject());
  }
  return total / repeats;
}

void BM_PlacePartOnRootAsRatioToTheFirst(benchmark::State& state) {
  game::RegisterConstructionContent();
  for (auto _ : state) {
    // With the compound rebuild the next physics step does, and the grid's own work alone.
    for (bool withCompound : {true, false}) {
      const double first = TimeToPlace(0, 50, withCompound);
      const double hundredth = TimeToPlace(99, 50, withCompound);
      const double thousandth = TimeToPlace(999, 20, withCompound);
      const std::string tag = withCompound ? "" : "grid_";
      state.counters[tag + "first_us"] = first * 1e6;
      state.counters[tag + "100th_over_first"] = hundredth / first;
      state.counters[tag + "1000th_over_first"] = thousandth / first;
      if (withCompound) state.counters["1000th_us"] = thousandth * 1e6;
    }
  }
}
BENCHMARK(BM_PlacePartOnRootAsRatioToTheFirst)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_StepMachineOf1000Parts(benchmark::State& state) {
  game::RegisterConstructionContent();
  engine::Engine world;
  world.headless = true;
  game::Root* root = Machine(world, 1000);
  for (auto _ : state) {
    root->rigidbody()->WakeUp();
    world.Frame(0.02);
  }
}
BENCHMARK(BM_StepMachineOf1000Parts)->Unit(benchmark::kMillisecond);

}  // namespace
