// Placing a block on a machine through the game's own path (the build controller's place request,
// the placement tool, its ghost and aim, the part joining the machine, and the physics brought up to
// date before the next step), on a machine of 1 block and one of 999, as a ratio.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "bench/BenchStats.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/TemplateRegistry.h"
#include "game/construction/Block.h"
#include "game/construction/BuildController.h"
#include "game/construction/BuildLinks.h"
#include "game/construction/ItemPlacementTool.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/PlacementAimer.h"
#include "game/construction/Preview.h"
#include "game/construction/Root.h"
#include "game/content/ConstructionContent.h"
#include "game/items/InventoryItem.h"
#include "game/items/ItemsManager.h"

namespace {

using engine::Vector3;

double CpuNow() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// A unit-block ghost as the scene's ghost list holds it: the Preview on an inner trigger box.
game::Preview* Ghost() {
  auto* root = engine::GameObject::Create("block");
  auto* addon = engine::GameObject::Create("Cube");
  addon->transform()->SetParent(root->transform(), false);
  auto* inner = engine::GameObject::Create("Check");
  inner->transform()->SetParent(addon->transform(), false);
  inner->SetLayer(2);
  auto* box = inner->AddComponent<engine::BoxCollider>();
  box->SetSize(Vector3(0.9f, 0.9f, 0.9f));
  box->SetIsTrigger(true);
  auto* ghost = inner->AddComponent<game::Preview>();
  ghost->addonTranform = addon->transform();
  return ghost;
}

// Cells filled layer by layer, ten by ten.
Vector3 Cell(int i) { return {float(i % 10), float(i / 100), float((i / 10) % 10)}; }

// A floating machine of `blocks` blocks, and a build controller holding a block.
struct Workshop {
  engine::Engine world;
  game::Root* root = nullptr;
  engine::Transform* camera = nullptr;
  game::BuildController* build = nullptr;
  std::shared_ptr<game::ItemPlacementTool> tool;
  int blocks = 0;
  Vector3 target;

  explicit Workshop(int count) : blocks(count) {
    world.headless = true;
    game::BuildLinks::Reset();
    game::BuildLinks::injectorExists = [] { return true; };
    game::BuildLinks::injectorInjected = [] { return true; };
    root = game::Root::Create(Vector3(0, 50, 0), engine::Quaternion::identity);
    root->rigidbody()->SetUseGravity(false);
    for (int i = 0; i < count; ++i) {
      engine::GameObject* go = engine::Instantiate("blocks/block", root->transform()->TransformPoint(Cell(i)));
      go->GetComponent<game::MultiBlock>()->SetRoot(root, true);
    }
    camera = engine::GameObject::Create("Camera")->transform();
    build = engine::GameObject::Create("BuildController")->AddComponent<game::BuildController>();
    build->camera = camera;
    build->buttonsMask = engine::LayerMask::GetMask({"Default", "Bearing"});
    auto* nothing = engine::GameObject::Create("nothing")->AddComponent<game::InventoryItem>();
    nothing->id = "nothing";
    nothing->itemType = game::ItemKind::Nothing;
    build->nothing = nothing;
    engine::GameObject::Create("ItemsManager")->AddComponent<game::ItemsManager>()->canBuildOnToolTypes = {
        game::ItemKind::block};
    tool = std::make_shared<game::ItemPlacementTool>();
    tool->preview = Ghost();
    tool->itemType = game::ItemKind::block;
    tool->prefabPath = "blocks/block";
    tool->buildController = build;
    tool->logic = std::make_unique<game::PlacementAimer>(camera, tool->preview.get(),
                                                         engine::LayerMask::GetMask({"Default", "Terrain"}), build);
    tool->logic->tool = tool.get();
    auto* item = engine::GameObject::Create("block.test")->AddComponent<game::InventoryItem>();
    item->id = "block.test";
    item->itemType = game::ItemKind::block;
    tool->item = item;
    build->SetupTool(item->id, tool);
    build->selectedItem = item;
    build->Change(item);
    for (int f = 0; f < 40; ++f) world.Frame(0.02);
    // The player looks down at the top face of the last block placed.
    target = Cell(count - 1) + Vector3(0, 1, 0);
    const Vector3 face = root->transform()->TransformPoint(Cell(count - 1) + Vector3(0, 0.5f, 0));
    camera->SetPosition(face + Vector3(0.1f, 3, 0.2f));
    camera->SetRotation(engine::Quaternion::LookRotation(face - camera->position()));
    for (int f = 0; f < 4; ++f) world.Frame(0.02);
  }
  ~Workshop() { game::BuildLinks::Reset(); }

  // The timed part alone, out of line so an instruction count can be taken of it
  // (valgrind --tool=callgrind --toggle-collect=*PlaceTimed* ...).
  [[gnu::noinline]] void PlaceTimed(engine::PhysicsWorld& physics) {
    build->Place();
    build->Update();
    physics.Sync();
  }

  // CPU seconds of one placement; the part is taken away again afterwards, untimed.
  double PlaceOnce() {
    auto& physics = engine::PhysicsWorld::Current();
    const size_t before = root->_matrix.Keys().size();
    const double t0 = CpuNow();
    PlaceTimed(physics);
    const double cost = CpuNow() - t0;
    const game::Point cell(target);
    if (root->_matrix.Keys().size() == before + 1) {
      game::Block* b = root->_matrix.Get(cell);
      game::MultiBlock* m = b ? b->MultiBlock.get() : nullptr;
      root->Delete(cell, false);
      if (m) engine::Object::DestroyImmediate(m->gameObject());
    } else {
      return -1;  // nothing placed: the aim missed
    }
    for (int f = 0; f < 3; ++f) world.Frame(0.02);
    return cost;
  }
};

// Tries on each machine, `tries` a round, in rounds of one machine then the other, each round on its
// machine built afresh. The ratio is taken round by round, from the medians of two rounds run one
// after the other, and its median over the rounds is given: a spell in which this machine runs slow
// then falls on one ratio, not on every try of one side.
struct Placements {
  double first = 0, thousandth = 0, ratio = 0;
};

Placements MedianPlacements(int smallBlocks, int bigBlocks, int rounds, int tries) {
  std::vector<double> small, big, ratios;
  for (int round = 0; round < rounds; ++round) {
    double medians[2] = {0, 0};
    int side = 0;
    for (auto [blocks, costs] : {std::pair{smallBlocks, &small}, std::pair{bigBlocks, &big}}) {
      Workshop shop(blocks);
      std::vector<double> these;
      for (int i = 0; i < tries; ++i) {
        const double c = shop.PlaceOnce();
        if (c < 0) return {};
        these.push_back(c);
        costs->push_back(c);
      }
      medians[side++] = bench::Median(these);
    }
    ratios.push_back(medians[1] / medians[0]);
  }
  return {bench::Median(small), bench::Median(big), bench::Median(ratios)};
}

void BM_PlacingThroughTheBuildController(benchmark::State& state) {
  game::RegisterConstructionContent();
  Placements p;
  for (auto _ : state) p = MedianPlacements(1, 999, 9, 11);
  if (p.first <= 0 || p.thousandth <= 0) {
    state.SkipWithError("a placement did not happen");
    return;
  }
  state.counters["first_us"] = p.first * 1e6;
  state.counters["1000th_us"] = p.thousandth * 1e6;
  state.counters["1000th_over_first"] = p.ratio;
}
BENCHMARK(BM_PlacingThroughTheBuildController)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
