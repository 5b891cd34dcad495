/*
 * Builds the small world that build controller tests run in: ground, one block, a camera, a
 * controller and the item rules, with helpers for aiming, items and placement tools. A test
 * usually sets the aim, picks an item or tool, raises a request and steps the world. BuildLinks
 * holds static hooks, so it is reset both before and after each test. Recording controls can write
 * into the shared calls list, which keeps the order of calls across several tools.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/construction/BuildController.h"
#include "game/construction/BuildLinks.h"
#include "game/construction/ItemPlacementTool.h"
#include "game/construction/PlacementAimer.h"
#include "game/construction/Preview.h"
#include "game/construction/TerrainRootProxy.h"
#include "game/items/ItemsManager.h"
#include "tests/game/construction/ConstructionFixture.h"

namespace build_testing {

// A control that records what the build controller asks of it.
class RecordingControl : public game::IToolControl {
 public:
  // The log is borrowed and has to outlive the control. Several controls may share one list.
  // Updates are counted instead of logged, so the frame-by-frame calls do not bury the others.
  RecordingControl(std::string name, std::vector<std::string>* log) : name_(std::move(name)), log_(log) {}
  void Select() override { log_->push_back("select " + name_); }
  void UpdateControl() override { ++updates; }
  void Use() override { log_->push_back("use " + name_); }
  void Deselect() override { log_->push_back("deselect " + name_); }
  int updates = 0;

 private:
  std::string name_;
  std::vector<std::string>* log_;
};

// Flat ground (top at y = 0, tagged "Terrain", standing for the ground's Root), one unit block on
// it at (0, 0.5, 0), a scripted camera and a build controller aiming with it.
class BuildWorld : public construction_testing::ConstructionWorld {
 protected:
  void SetUp() override {
    ConstructionWorld::SetUp();
    game::BuildLinks::Reset();
    // The ground's Root and its collider sit on two objects; the TerrainRootProxy below leads from
    // the collider that a ray hits to the Root.
    groundRoot = engine::GameObject::Create("Ground")->AddComponent<game::Root>();
    groundRoot->gameObject()->SetTag("Terrain");
    ground = engine::GameObject::Create("Terrain");
    ground->SetTag("Terrain");
    ground->SetLayer(engine::LayerMask::NameToLayer("Terrain"));
    auto* box = ground->AddComponent<engine::BoxCollider>();
    box->SetSize(engine::Vector3(40, 1, 40));
    // The box is 1 high and centred at -0.5, so its top lies at y = 0 and the unit block at 0.5
    // rests exactly on it.
    box->SetCenter(engine::Vector3(0, -0.5f, 0));
    ground->AddComponent<game::TerrainRootProxy>()->Root = groundRoot->gameObject();
    block = Part("blocks/block", engine::Vector3(0, 0.5f, 0));
    // Joining the root enters the block's cell in the ground's _matrix, which tests read to see
    // whether a cell is taken.
    block->SetRoot(groundRoot, false);
    camera = engine::GameObject::Create("Camera")->transform();
    auto* go = engine::GameObject::Create("BuildController");
    build = go->AddComponent<game::BuildController>();
    build->camera = camera;
    // The Terrain layer is left out, so rays using this mask pass through the ground collider.
    build->buttonsMask = engine::LayerMask::GetMask({"Default", "Bearing"});
    auto* empty = engine::GameObject::Create("nothing");
    nothing = empty->AddComponent<game::InventoryItem>();
    nothing->id = "nothing";
    nothing->itemType = game::ItemKind::Nothing;
    build->nothing = nothing;
    rules = engine::GameObject::Create("ItemsManager")->AddComponent<game::ItemsManager>();
    rules->canBuildOnToolTypes = {game::ItemKind::block};
  }
  void TearDown() override {
    // One of the hooks may hold a pointer to this fixture, so they are dropped before the world is
    // torn down.
    game::BuildLinks::Reset();
    ConstructionWorld::TearDown();
  }

  // The camera at `from`, looking at `at`.
  void Aim(const engine::Vector3& from, const engine::Vector3& at) {
    // The two points must differ, as their difference gives the view direction; its length does
    // not matter.
    camera->SetPosition(from);
    camera->SetRotation(engine::Quaternion::LookRotation(at - from));
  }
  // The second hook reads injectedFlag when it is called, so a test can start uninjected and flip
  // the flag later. Without this call the hooks stay as Reset left them.
  void Inject(bool injected = true) {
    game::BuildLinks::injectorExists = [] { return true; };
    game::BuildLinks::injectorInjected = [this] { return injectedFlag; };
    injectedFlag = injected;
  }
  game::InventoryItem* Item(const std::string& id, game::ItemKind kind) {
    auto* item = engine::GameObject::Create(id)->AddComponent<game::InventoryItem>();
    item->id = id;
    item->itemType = kind;
    return item;
  }
  // A unit-block ghost ("block" root with the Preview on an inner object, a box trigger).
  game::Preview* Ghost(const std::string& name = "block") {
    auto* root = engine::GameObject::Create(name);
    // The inner "Cube" turns with the item; the ghost's transform operations go to its parent.
    auto* addon = engine::GameObject::Create("Cube");
    addon->transform()->SetParent(root->transform(), false);
    auto* inner = engine::GameObject::Create("Check");
    inner->transform()->SetParent(addon->transform(), false);
    inner->SetLayer(2);
    auto* box = inner->AddComponent<engine::BoxCollider>();
    // At 0.9 the trigger keeps 0.05 clear on each side of a unit cell, so a ghost set exactly into
    // a cell does not overlap the blocks next to it.
    box->SetSize(engine::Vector3(0.9f, 0.9f, 0.9f));
    box->SetIsTrigger(true);
    auto* ghost = inner->AddComponent<game::Preview>();
    ghost->addonTranform = addon->transform();
    return ghost;
  }
  // A placement tool for a block item, registered and selected.
  std::shared_ptr<game::ItemPlacementTool> PlacementTool(game::ItemKind kind = game::ItemKind::block,
                                                         const std::string& ghostName = "block") {
    auto tool = std::make_shared<game::ItemPlacementTool>();
    tool->preview = Ghost(ghostName);
    tool->itemType = kind;
    tool->prefabPath = "blocks/block";
    tool->buildController = build;
    tool->logic = std::make_unique<game::PlacementAimer>(camera, tool->preview.get(),
                                                         engine::LayerMask::GetMask({"Default", "Terrain"}), build);
    // A plain back pointer: the tool owns its logic, so a shared pointer here would keep both
    // alive forever.
    tool->logic->tool = tool.get();
    game::InventoryItem* item = Item("block.test", kind);
    tool->item = item;
    // The first registration of a key stays, so a second tool made in the same test would not
    // replace this one under "block.test".
    build->SetupTool(item->id, tool);
    // Setting the item directly skips the delay that Change would add.
    build->selectedItem = item;
    return tool;
  }

  game::Root* groundRoot = nullptr;
  engine::GameObject* ground = nullptr;
  // Held as a Ref, so it reads as empty once a test has deleted the part.
  engine::Ref<game::MultiBlock> block;
  engine::Transform* camera = nullptr;
  game::BuildController* build = nullptr;
  game::InventoryItem* nothing = nullptr;
  game::ItemsManager* rules = nullptr;
  bool injectedFlag = false;
  std::vector<std::string> calls;
};

}  // namespace build_testing
