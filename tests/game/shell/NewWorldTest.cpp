#include <gtest/gtest.h>

#include <memory>

#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/physics/Collider.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/TemplateRegistry.h"
#include "game/construction/BuildController.h"
#include "game/construction/ItemPlacementTool.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/PlacementAimer.h"
#include "game/construction/Preview.h"
#include "game/construction/Root.h"
#include "game/items/Catalogue.h"
#include "game/items/GearsManager.h"
#include "game/items/ProductsManager.h"
#include "game/items/QuickAccessPanel.h"
#include "game/items/QuickAccessSlots.h"
#include "game/logic/ItemsConnector.h"
#include "game/logic/Sensor.h"
#include "game/logic/SensorSetupPopup.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerLook.h"
#include "game/shell/DependencyInjector.h"
#include "game/shell/DialogWindow.h"
#include "game/shell/Fade.h"
#include "game/shell/InterfaceManager.h"
#include "game/shell/Loading.h"
#include "game/tools/HandTool.h"
#include "game/tools/NothingTool.h"
#include "tests/game/shell/GameSceneFixture.h"

using namespace engine;
using namespace game;

namespace {

// The game from its title through the menu's new-world path, driven by the same input script
// that `tinker --headless --frames 600 --script tests/game/shell/new-world.txt` plays.
class NewWorld : public shell_test::GameSceneTest {
 protected:
  struct Run {
    long playerFrame = -1, injectedFrame = -1;
    bool loadingShown = false;
    int warningsShown = 0;
  };

  // `tutorial`: the tutorial is on once the title has started (the title switches it off).
  Run PlayFromTitle(bool withGoneEventItem, bool tutorial = false) {
    auto script = std::make_shared<InputScript>();
    std::string error;
    EXPECT_TRUE(script->LoadFile(HereFile("new-world.txt"), &error)) << error;
    InputSystem::Current().SetScript(script);
    SceneManager::LoadScene(0);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Menu");
    Run run;
    bool catalogueAdded = false, warningOnScreen = false;
    for (long frame = 0; frame < 600; ++frame) {
      Step(1);
      if (frame == 0 && tutorial) PlayerPrefs::SetInt("Tutorial", 1);
      if (Loading::Instance && Loading::Instance->active()) run.loadingShown = true;
      // The catalogue of this build has no event item that is gone; the test brings one.
      if (withGoneEventItem && !catalogueAdded && ProductsManager::instance) {
        Catalogue extra;
        CatalogueEntry sledge;
        sledge.id = "event.sledge";
        sledge.name = "Santa's sledge";
        sledge.price = 250;
        extra.items.push_back(sledge);
        ProductsManager::instance->Build(extra);
        catalogueAdded = true;
      }
      if (run.playerFrame < 0 && PlayerController::Instance) {
        run.playerFrame = frame;
        EXPECT_FALSE(DependencyInjector::Instance && DependencyInjector::Instance->injected);
      }
      if (run.injectedFrame < 0 && DependencyInjector::Instance && DependencyInjector::Instance->injected)
        run.injectedFrame = frame;
      DialogWindow* d = DialogWindow::Instance.get();
      const bool warning = d && d->fade && d->fade->active && d->shownHeader() == "WARNING";
      if (warning && !warningOnScreen) ++run.warningsShown;
      warningOnScreen = warning;
    }
    return run;
  }

  static int HandTools(const BuildController& bc) {
    int n = 0;
    for (auto& [key, tool] : bc.ToolsControls)
      if (dynamic_cast<HandTool*>(tool.get()) || dynamic_cast<NothingTool*>(tool.get())) ++n;
    return n;
  }
};

TEST_F(NewWorld, TitleToLevelOneThroughTheNewWorldPath) {
  PlayerPrefs::SetInt("event.sledge", 1);
  const int gears = GearsManager::GetGearsQuantity();
  const Run run = PlayFromTitle(true);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "level1");
  ASSERT_GE(run.playerFrame, 0);
  // The bootstrap looks for the player once a frame, sees it in the frame after it appeared, and
  // injects at the end of that frame's successor: never before, and with no further delay.
  EXPECT_EQ(run.injectedFrame, run.playerFrame + 2);
  BuildController* bc = BuildController::Local();
  ASSERT_NE(bc, nullptr);
  EXPECT_EQ(HandTools(*bc), 13);
  EXPECT_TRUE(bc->ToolsControls.count("nothing"));
  EXPECT_TRUE(dynamic_cast<ItemPlacementTool*>(bc->ToolsControls["block.yellow"].get()))
      << "placement tools follow, one per item";
  EXPECT_FALSE(bc->ToolsControls.count("event.sledge"));
  EXPECT_TRUE(DependencyInjector::Instance->_itemsConnector);
  EXPECT_EQ(DependencyInjector::Instance->_itemsConnector.get(), ItemsConnector::Instance.get())
      << "the bootstrap takes the scene's wire-rule table";
  InterfaceManager* hud = InterfaceManager::Instance.get();
  ASSERT_TRUE(hud && hud->QuickAccessPanel && hud->QuickAccessPanel->QuickAccess);
  EXPECT_EQ(hud->QuickAccessPanel->QuickAccess->slots, QuickAccessSlots::DefaultBar());
  EXPECT_FALSE(DependencyInjector::Instance->loadingInventory);
  EXPECT_TRUE(run.loadingShown);
  EXPECT_FALSE(Loading::Instance->active()) << "the loading screen closes once the bar is set up";
  // The gone event item is refunded once, and its notice shows once.
  EXPECT_EQ(PlayerPrefs::GetInt("event.sledge", -1), 0);
  EXPECT_EQ(GearsManager::GetGearsQuantity(), gears + 250);
  EXPECT_TRUE(DependencyInjector::Instance->eventItemsRefunded);
  EXPECT_EQ(run.warningsShown, 1);
  EXPECT_EQ(CountLogs(LogType::Exception), 0);

  // A second visit refunds nothing.
  SceneManager::LoadScene("level1");
  Step(1);
  Catalogue extra;
  CatalogueEntry sledge;
  sledge.id = "event.sledge";
  sledge.price = 250;
  extra.items.push_back(sledge);
  ProductsManager::instance->Build(extra);
  Step(120);
  ASSERT_TRUE(DependencyInjector::Instance->injected);
  EXPECT_FALSE(DependencyInjector::Instance->eventItemsRefunded);
  EXPECT_EQ(GearsManager::GetGearsQuantity(), gears + 250);
}

TEST_F(NewWorld, DuringTheTutorialTheBarStartsEmpty) {
  PlayFromTitle(false, true);
  ASSERT_EQ(SceneManager::GetActiveScene().name, "level1");
  InterfaceManager* hud = InterfaceManager::Instance.get();
  ASSERT_TRUE(hud && hud->QuickAccessPanel && hud->QuickAccessPanel->QuickAccess);
  for (const std::string& id : hud->QuickAccessPanel->QuickAccess->slots) EXPECT_EQ(id, "");
}

// The whole chain in the game scene: the bootstrap's placement tool, selected through the real
// build controller, places a block where the player looks at the ground.
TEST_F(NewWorld, ABlockIsPlacedOnTheGroundThroughTheBootstrapsTool) {
  SceneManager::LoadScene("level1");
  Step(1);
  ASSERT_TRUE(DependencyInjector::Instance);
  // The scene brings no ghost of its own yet: a unit-block ghost waits in the scene's ghost list.
  GameObject* ghost = GameObject::Create("block");
  ghost->transform()->SetParent(DependencyInjector::Instance->previewsList.get(), false);
  GameObject* addon = GameObject::Create("Cube");
  addon->transform()->SetParent(ghost->transform(), false);
  GameObject* inner = GameObject::Create("Check");
  inner->transform()->SetParent(addon->transform(), false);
  inner->SetLayer(2);
  auto* box = inner->AddComponent<BoxCollider>();
  box->SetSize(Vector3(0.9f, 0.9f, 0.9f));
  box->SetIsTrigger(true);
  inner->AddComponent<Preview>()->addonTranform = addon->transform();
  Step(120);
  ASSERT_TRUE(DependencyInjector::Instance->injected);
  ASSERT_FALSE(DependencyInjector::Instance->itemsLoading);
  BuildController* bc = BuildController::Local();
  ASSERT_NE(bc, nullptr);
  InventoryItem* yellow = ProductsManager::instance->GetInventoryItem("block.yellow");
  ASSERT_NE(yellow, nullptr);
  auto* tool = dynamic_cast<ItemPlacementTool*>(bc->ToolsControls[yellow->id].get());
  ASSERT_TRUE(tool && tool->preview);
  EXPECT_EQ(tool->prefabPath, yellow->prefab.path);
  // The catalogue's yellow block has no template of its own yet; the plain block stands in.
  if (!TemplateRegistry::Has(tool->prefabPath)) tool->prefabPath = "blocks/block";
  PlayerController::Instance->playerLook()->SetEuler(Vector3(60.f, 0.f, 0.f));
  bc->Change(yellow);
  StepSeconds(0.5);
  ASSERT_EQ(bc->GetSelectedToolControl(), tool);
  const size_t before = FindObjectsOfType<MultiBlock>().size();
  const Vector3 ghostAt = tool->preview->position();
  EXPECT_TRUE(tool->preview->activeInHierarchy());
  EXPECT_FALSE(tool->preview->blocked);
  EXPECT_FALSE(tool->preview->IsCollided);
  EXPECT_TRUE(tool->logic->hit.collider) << "the ghost stands on what the player looks at";
  bc->Place();
  Step(2);
  const std::vector<MultiBlock*> parts = FindObjectsOfType<MultiBlock>();
  ASSERT_EQ(parts.size(), before + 1) << "one block is placed";
  EXPECT_LT(Vector3::Distance(parts.back()->transform()->position(), ghostAt), 0.01f) << "where the ghost stood";

  // The HUD's setup button opens the setup window of the aimed part through the build controller.
  PlayerController::Instance->playerLook()->SetEuler(Vector3::zero);
  Step(2);
  Transform* look = bc->camera.get();
  ASSERT_NE(look, nullptr);
  GameObject* sensor = Instantiate("blocks/sensor", look->position() + look->forward() * 1.5f, look->rotation());
  Step(2);
  InterfaceManager* hud = InterfaceManager::Instance.get();
  ASSERT_TRUE(hud && hud->setupButton && hud->sensorSetupPopup);
  hud->setupButton->onClick.Invoke();
  ASSERT_NE(sensor->GetComponent<Sensor>(), nullptr);
  EXPECT_EQ(hud->sensorSetupPopup->Sensor.get(), sensor->GetComponent<Sensor>());
  EXPECT_EQ(CountLogs(LogType::Exception), 0);
}

}  // namespace
