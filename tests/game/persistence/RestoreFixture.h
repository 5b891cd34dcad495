#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/DataFolder.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIFactory.h"
#include "game/constants/GameConstants.h"
#include "game/construction/Bearing.h"
#include "game/construction/Colorful.h"
#include "game/construction/Connection.h"
#include "game/content/ConstructionContent.h"
#include "game/items/Catalogue.h"
#include "game/items/ProductsManager.h"
#include "game/items/QuickAccessSlots.h"
#include "game/logic/ItemsConnector.h"
#include "game/logic/PushButton.h"
#include "game/persistence/LevelSaveService.h"
#include "game/persistence/PartSaveRegistry.h"
#include "game/persistence/SaveLinks.h"
#include "game/persistence/SaveLoadManager.h"
#include "game/persistence/WorldFileFormat.h"
#include "game/player/PlayerLook.h"
#include "game/propulsion/Engine.h"
#include "game/propulsion/JetEngine.h"
#include "game/propulsion/TankTrack.h"
#include "game/propulsion/TankTrackScript.h"
#include "game/shell/DialogWindow.h"
#include "game/shell/Fade.h"
#include "game/shell/Loading.h"
#include "game/shell/ShellLinks.h"
#include "game/world/DayNightManager.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/game/construction/ConstructionFixture.h"
#include "tests/game/shell/ShellTestSupport.h"

namespace restore_testing {

using engine::GameObject;
using engine::Vector3;

// A part of one block of the given kind, as the game's part templates build them.
inline void BuildTestPart(GameObject& root, game::ItemKind kind) {
  root.AddComponent<engine::NetworkView>();
  root.AddComponent<game::MultiBlock>()->ItemType = kind;
  GameObject* model = GameObject::Create("Model");
  model->transform()->SetParent(root.transform(), false);
  model->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::Mesh::CreateCube(1.f));
  auto* renderer = model->AddComponent<engine::MeshRenderer>();
  renderer->SetSharedMaterial(std::make_shared<engine::Material>());
  root.AddComponent<game::Colorful>()->colorfulRenderers.push_back({renderer, 0});
  GameObject* blocks = GameObject::Create("Blocks");
  blocks->transform()->SetParent(root.transform(), false);
  GameObject* cell = GameObject::Create("Block0");
  cell->transform()->SetParent(blocks->transform(), false);
  cell->AddComponent<engine::BoxCollider>()->SetSize(Vector3::one);
  auto* block = cell->AddComponent<game::Block>();
  block->mass = 0.5f;
  block->ItemType = kind;
}

// A wired part: a test part with the game's wire end on top.
inline void BuildWiredTestPart(GameObject& root, game::ItemKind kind) {
  BuildTestPart(root, kind);
  game::AddWireEnd(root, &root, Vector3(0, 0.6f, 0), engine::Color(1, 0, 0, 1));
}

// The wire end of a test part or bearing object.
inline game::Connection* WireEnd(GameObject& owner) { return owner.GetComponentInChildren<game::Connection>(true); }

inline engine::Guid GuidFrom(const char* text) {
  engine::Guid g;
  EXPECT_TRUE(engine::Guid::TryParse(text, g)) << text;
  return g;
}

// A scene with a catalogue of test parts (the button and the engine with real wire ends, the
// game's own bearing), a dialog and a loading screen, and the world of three machines: a
// bearing-joined pair, a button wired to an engine and a painted tower.
class RestoreWorld : public construction_testing::ConstructionWorld {
 protected:
  void SetUp() override {
    ConstructionWorld::SetUp();
    prefs = std::make_unique<shell_test::ScopedPrefs>();
    engine::DataFolder::Set(data.path());
    game::LevelSaveService::ResetForTesting();
    game::ShellLinks::localize = [](const std::string& key) { return key; };
    RegisterParts();
    MakeServices();
    LinkStandIns();
    // These scenes have no bootstrap: the rebuild waits only for the day/night manager.
    game::SaveLoadManager::sceneReady = [] { return static_cast<bool>(game::DayNightManager::Instance); };
  }
  void TearDown() override {
    game::PartSaveRegistry::Unregister(game::ItemKind::Button);
    game::PartSaveRegistry::Unregister(game::ItemKind::Engine);
    game::SaveLinks::Reset();
    game::SaveLoadManager::sceneReady = nullptr;
    game::ShellLinks::Reset();
    game::LevelSaveService::ResetForTesting();
    ConstructionWorld::TearDown();
    for (const char* path : {"test/part", "test/yellow", "test/button", "test/engine"})
      engine::TemplateRegistry::Unregister(path);
    engine::DataFolder::Set("");
    prefs.reset();
  }

  void RegisterParts() {
    using game::ItemKind;
    engine::TemplateRegistry::Register("test/part", [](GameObject& r) { BuildTestPart(r, ItemKind::block); });
    engine::TemplateRegistry::Register("test/yellow", [](GameObject& r) { BuildTestPart(r, ItemKind::block); });
    // The wire rules drive the parts' own components: a push button and an engine.
    engine::TemplateRegistry::Register("test/button", [](GameObject& r) {
      BuildWiredTestPart(r, ItemKind::Button);
      r.AddComponent<game::PushButton>();
    });
    engine::TemplateRegistry::Register("test/engine", [](GameObject& r) {
      BuildWiredTestPart(r, ItemKind::Engine);
      r.AddComponent<game::Engine>();
    });
  }

  // The catalogue, the dialog and the loading screen; the last two outlive scene loads.
  void MakeServices() {
    auto* products = GameObject::Create("Products")->AddComponent<game::ProductsManager>();
    engine::Object::DontDestroyOnLoad(products->gameObject());
    products->inventoryItems.clear();
    game::Catalogue catalogue;
    auto entry = [&](const char* id, game::ItemKind kind, const char* prefab, const char* oldID = "") {
      game::CatalogueEntry e;
      e.id = id;
      e.object = id;
      e.kind = kind;
      e.prefab = prefab;
      e.oldID = oldID;
      catalogue.items.push_back(e);
    };
    entry("block", game::ItemKind::block, "test/part");
    entry("block.yellow", game::ItemKind::block, "test/yellow", "woodblock");
    entry("button", game::ItemKind::Button, "test/button");
    entry("engine", game::ItemKind::Engine, "test/engine");
    entry("bearing", game::ItemKind::bearing, "blocks/BearingPrefab");
    entry("tnt", game::ItemKind::block, "test/part");
    catalogue.items.back().countable = true;
    products->Build(catalogue);

    dialog = GameObject::Create("Dialog")->AddComponent<game::DialogWindow>();
    engine::Canvas* canvas = engine::UIFactory::CreateCanvas("LoadingCanvas", 100);
    engine::Image* panel = engine::UIFactory::CreateImage("Panel", canvas->transform(), engine::Color::white);
    panel->gameObject()->AddComponent<engine::CanvasGroup>();
    loading = canvas->gameObject()->AddComponent<game::Loading>();
    loading->fade = panel->gameObject()->AddComponent<game::Fade>();
    loading->bg = panel;
    Step(1);
  }

  void LinkStandIns() {
    using game::SaveLinks;
    game::PartSaveRegistry::Register(
        game::ItemKind::Button, [this](game::MultiBlock& m, game::MultiblockSave& r) { r.PushButton = pushed[&m]; },
        [this](game::MultiBlock& m, const game::MultiblockSave& r) {
          if (r.PushButton) pushed[&m] = *r.PushButton;
        });
    game::PartSaveRegistry::Register(game::ItemKind::Engine, [](game::MultiBlock&, game::MultiblockSave& r) {
      r.Engine = {90.f, 45.f, true};
    });
  }

  game::MultiBlock* PlacePart(const char* path, const char* id, const Vector3& at, game::Root* root) {
    game::MultiBlock* m = Part(path, at);
    m->SetIndificator(id);
    EXPECT_TRUE(m->SetRoot(root, false));
    return m;
  }

  // The three machines, each body centred on its blocks so that re-centring moves nothing.
  // The ground and the player a save needs.
  void MakeGroundAndPlayer() {
    game::LevelSaveService& s = game::LevelSaveService::Instance();
    s.saveName = "World3";
    if (!s.groundRoot) {
      game::Root* ground = FreeRoot(Vector3(0, -1, 0));
      ground->gameObject()->SetName("forest");
      ground->gameObject()->SetTag("Terrain");
      s.groundRoot = ground;
    }
    if (!s.playerTransform) {
      GameObject* player = GameObject::Create("Player");
      player->transform()->SetPosition(Vector3(4, 1, -2));
      player->AddComponent<game::PlayerLook>()->angleOfSight = Vector3(10, 45, 0);
      s.playerTransform = player->transform();
    }
    if (!game::DayNightManager::Instance) MakeDayNight();
    if (!game::ItemsConnector::Instance) GameObject::Create("ItemsConnector")->AddComponent<game::ItemsConnector>();
    if (!s.quickAccessSlots) s.quickAccessSlots = std::make_shared<game::QuickAccessSlots>();
    s.quickAccessSlots->SetItem("block", 0);
    s.quickAccessSlots->SetItem("engine", 3);
  }

  // The scene's day and night; without a sun its clock stands, so two saves write the same time.
  static game::DayNightManager* MakeDayNight() {
    return GameObject::Create("DayNight")->AddComponent<game::DayNightManager>();
  }

  void BuildThreeMachines() {
    MakeGroundAndPlayer();

    top = FreeRoot(Vector3(0, 5, 0));
    game::MultiBlock* topPart = PlacePart("test/part", "block", Vector3(0, 5, 0), top);
    hanging = FreeRoot(Vector3(0, 4, 0));
    game::MultiBlock* low = PlacePart("test/part", "block", Vector3(0, 4, 0), hanging);
    auto* joint = hanging->gameObject()->AddComponent<engine::ConfigurableJoint>();
    joint->SetConnectedBody(top->rigidbody());
    joint->SetAngularXMotion(engine::ConfigurableJointMotion::Free);
    joint->SetAnchor(Vector3(0, 0.5f, 0));
    joint->SetAutoConfigureConnectedAnchor(false);
    joint->SetConnectedAnchor(Vector3(0, -0.5f, 0));
    // The drives a bearing's joint gets when it is made, before anything drives it.
    joint->SetAngularXDrive(game::GameConstants::FreeDrive);
    joint->SetAngularYZDrive(game::GameConstants::FreeDrive);
    hanging->connectionSide = game::Side::Bottom;
    hanging->SetConnectedToRoot(top);
    hanging->multiBlockConnectedTo = topPart;
    hanging->MultiblockAttachedToBearing = low;
    top->AddRigidbody(hanging->rigidbody());
    game::Block* topBlock = topPart->Blocks()[0].get();
    GameObject* bearing = engine::Instantiate("blocks/BearingPrefab", topBlock->transform(), false);
    bearing->transform()->SetLocalPosition(Vector3(0, -0.5f, 0));
    // Facing out of the block's bottom face, so its disc sits inside the block, clear of the part below.
    bearing->transform()->SetLocalRotation(engine::Quaternion::FromToRotation(Vector3::up, Vector3::down));
    auto* bearingPart = bearing->GetComponent<game::Bearing>();
    EXPECT_TRUE(bearingPart->SetGUID("b0000000-0000-4000-8000-000000000001"));
    bearingPart->SetIndificator("bearing");
    topBlock->SetBearing(bearing);  // as the bearing tool attaches it: the face comes from its place
    topBlock->SetJointBySide(game::Side::Bottom, joint);
    topBlock->SetMultiplierBySide(game::Side::Bottom, -1);

    // Centred as the re-centring after a load reckons it: the far end of the first part's row.
    wired = FreeRoot(Vector3(11, 0, 0));
    game::MultiBlock* button = PlacePart("test/button", "button", Vector3(10, 0, 0), wired);
    game::MultiBlock* motor = PlacePart("test/engine", "engine", Vector3(11, 0, 0), wired);
    pushed[button] = {true, 1};
    game::Connection* buttonEnd = WireEnd(*button->gameObject());
    game::Connection* motorEnd = WireEnd(*motor->gameObject());
    buttonEnd->GUID = GuidFrom("e0000000-0000-4000-8000-00000000000b");
    motorEnd->GUID = GuidFrom("e0000000-0000-4000-8000-00000000000e");
    // Wired as the wiring tool wires them: through the rule for the pair.
    ASSERT_TRUE(game::ItemsConnector::Instance->CanConnect(buttonEnd, motorEnd));
    game::ItemsConnector::Instance->ConnectSynced(buttonEnd, motorEnd);

    tower = FreeRoot(Vector3(20, 1, 0));
    for (int y = 0; y < 3; ++y)
      PlacePart("test/part", "block", Vector3(20, float(y), 0), tower)
          ->colorful()
          ->SetColor(engine::Color(1, 0, 0, 1), false);
  }

  // The wires of the scene, each as "from GUID>to GUID", counted from the ends that send them.
  static std::vector<std::string> Wires() {
    std::vector<std::string> out;
    for (game::Connection* end : engine::FindObjectsOfType<game::Connection>(true))
      for (const auto& wire : end->OutgoingConnections)
        if (wire.Connection) out.push_back(end->GUID.ToString() + ">" + wire.Connection->GUID.ToString());
    return out;
  }

  bool DialogSaid(const std::string& fragment) const {
    for (auto& r : dialog->requests)
      if (r.content.find(fragment) != std::string::npos || r.header.find(fragment) != std::string::npos) return true;
    return false;
  }

  testing_support::TempFolder data;
  std::unique_ptr<shell_test::ScopedPrefs> prefs;
  game::DialogWindow* dialog = nullptr;
  game::Loading* loading = nullptr;
  game::Root *top = nullptr, *hanging = nullptr, *wired = nullptr, *tower = nullptr;
  std::map<game::MultiBlock*, game::PushButtonSave> pushed;
};

}  // namespace restore_testing
