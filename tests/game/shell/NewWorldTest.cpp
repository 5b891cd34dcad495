#include <gtest/gtest.h>

#include <memory>

#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/construction/BuildController.h"
#include "game/construction/ItemPlacementTool.h"
#include "game/items/Catalogue.h"
#include "game/items/GearsManager.h"
#include "game/items/ProductsManager.h"
#include "game/items/QuickAccessPanel.h"
#include "game/items/QuickAccessSlots.h"
#include "game/logic/ItemsConnector.h"
#include "game/player/PlayerController.h"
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

  Run PlayFromTitle(bool withGoneEventItem) {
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
  PlayerPrefs::SetInt("Tutorial", 1);
  PlayFromTitle(false);
  ASSERT_EQ(SceneManager::GetActiveScene().name, "level1");
  InterfaceManager* hud = InterfaceManager::Instance.get();
  ASSERT_TRUE(hud && hud->QuickAccessPanel && hud->QuickAccessPanel->QuickAccess);
  for (const std::string& id : hud->QuickAccessPanel->QuickAccess->slots) EXPECT_EQ(id, "");
}

}  // namespace
