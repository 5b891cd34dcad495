/*
 * Checks that the two blueprint windows lie over the pause menu in drawing, in pointer hits and in
 * the order Escape closes them. The set-up starts the real game scene, puts a one-block machine in
 * the controller tool and opens the menu. The test then presses the menu's own buttons and
 * compares WindowsManager's list, the frame's draw list and the event system's hits, which must
 * agree on what is on top. Opening and closing are given 30 frames before their result is read.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/platform/AdService.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIRenderer.h"
#include "game/construction/BuildController.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/Root.h"
#include "game/items/InventoryItem.h"
#include "game/items/ProductsManager.h"
#include "game/persistence/LevelSaveService.h"
#include "game/persistence/SaveFileStore.h"
#include "game/player/PlayerController.h"
#include "game/shell/DependencyInjector.h"
#include "game/shell/Fade.h"
#include "game/shell/InterfaceManager.h"
#include "game/shell/WindowsManager.h"
#include "game/tools/ControllerTool.h"
#include "game/world/MapsManager.h"
#include "tests/game/shell/GameSceneFixture.h"

using namespace engine;
using namespace game;

namespace {

// The game scene with the player holding a small machine in the controller tool, and the pause
// menu open: the blueprint windows are opened from the menu's buttons.
class BlueprintWindowsOverPause : public shell_test::GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    // The save service and the map list are reached through statics, so what an earlier test left
    // is dropped before scene 0 brings its own list.
    LevelSaveService::ResetForTesting();
    MapsManager::Instance.Reset();
    SceneManager::LoadScene(0);
    Step(3);
    ASSERT_TRUE(MapsManager::Instance) << "the title brings the map list";
    MapsManager::Instance->SelectMap("superflat");
    SceneManager::LoadScene("level1");
    // Bounded at 300 frames, so a start that never completes runs into the asserts below instead
    // of hanging. Waiting for the pool in each round keeps file work from using up the frames.
    for (int i = 0; i < 300 && !(DependencyInjector::Instance && DependencyInjector::Instance->injected); ++i) {
      SaveFileStore::Pool().WaitIdle();
      Step(1);
    }
    Step(5);
    hud = InterfaceManager::Instance.get();
    ASSERT_TRUE(hud && hud->pauseFade && hud->controllerSaveFade && hud->controllerLoadFade);
    ASSERT_TRUE(WindowsManager::Instance);
    ASSERT_TRUE(PlayerController::Instance && ProductsManager::instance);

    auto* tool =
        dynamic_cast<ControllerTool*>(PlayerController::Instance->buildController->controllerToolControl.get());
    ASSERT_NE(tool, nullptr);
    // The tool is selected before it is handed a target, and the machine gets its block before
    // that too: holding() is then asserted on a complete machine.
    tool->Select();
    Step(2);
    Root* machine = Root::Create(Vector3(3.f, 1.f, 3.f), Quaternion::identity);
    machine->gameObject()->SetName("object_box");
    InventoryItem* block = ProductsManager::instance->GetInventoryItem("block");
    ASSERT_TRUE(block && block->prefab);
    GameObject* part = Instantiate(block->prefab.path, Vector3(3.f, 1.f, 3.f), Quaternion::identity);
    ASSERT_TRUE(part && part->GetComponent<MultiBlock>());
    part->GetComponent<MultiBlock>()->SetIndificator("block");
    ASSERT_TRUE(part->GetComponent<MultiBlock>()->SetRoot(machine, true));
    tool->UpdateTarget(machine);
    ASSERT_TRUE(tool->holding());

    // An advert that an earlier game of this process asked for covers the screen for a while.
    auto* adverts = dynamic_cast<DesktopAdService*>(&AdService::Current());
    // Each round also sleeps 20 ms of real time, so 400 rounds wait at least 8 seconds. With
    // another kind of ad service the cast gives null and the loop ends at once.
    for (int i = 0; i < 400 && adverts && adverts->FullScreenShowing(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      Step(1);
    }
    hud->SetPause(true);
    Step(30);
    ASSERT_TRUE(hud->pauseFade->active);
  }
  void TearDown() override {
    // Destroyed at once and by hand, and the static handle emptied after it, so that the list does
    // not reach the next test.
    if (MapsManager::Instance) Object::DestroyImmediate(MapsManager::Instance->gameObject());
    MapsManager::Instance.Reset();
    LevelSaveService::ResetForTesting();
    GameSceneTest::TearDown();
  }
  Button* PauseButton(const std::string& name) {
    for (Button* b : hud->pauseFade->gameObject()->GetComponentsInChildren<Button>(true))
      if (b->gameObject()->name() == name) return b;
    return nullptr;
  }
  // Index in the frame's drawing of the panel's own picture: the higher, the later it is drawn.
  static int DrawnAt(Fade& panel) {
    const UIDrawList& list = UIRenderer::Current()->BuildDrawList();
    // These are pointers into list.quads, so subtracting the start of that array gives an index: a
    // panel whose first quad is quads[12] yields 12. A panel that draws nothing yields -1.
    const auto mine = list.From(panel.gameObject()->GetInstanceID());
    if (mine.empty()) return -1;
    return int(mine.front() - list.quads.data());
  }
  void Escape() {
    // Press and release each get a frame of their own, so the next call counts as a new press and
    // not as a key still held.
    for (bool down : {true, false}) {
      InputEvent e;
      e.type = down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
      e.key = KeyCode::Escape;
      InputSystem::Current().Queue(e);
      Step(1);
    }
  }
  InterfaceManager* hud = nullptr;
};

TEST_F(BlueprintWindowsOverPause, EachBlueprintWindowOpensInFrontOfThePauseMenuAndEscapeClosesItFirst) {
  // The menu stays open from one round to the next, so the second round also shows that Escape
  // closed no more than the window on top.
  for (const char* button : {"Save machine", "Blueprints"}) {
    SCOPED_TRACE(button);
    Fade* window = std::string(button) == "Blueprints" ? hud->controllerLoadFade.get() : hud->controllerSaveFade.get();
    Button* open = PauseButton(button);
    ASSERT_NE(open, nullptr);
    open->onClick.Invoke();
    Step(30);
    ASSERT_TRUE(window->active);
    ASSERT_FALSE(WindowsManager::Instance->windows.empty());
    EXPECT_EQ(WindowsManager::Instance->windows.back().get(), window) << "the last window opened";
    EXPECT_TRUE(hud->pauseFade->active) << "the menu stays open under it";

    // Drawn after the menu, and the pointer over both meets the window, not the menu.
    EXPECT_GT(DrawnAt(*window), DrawnAt(*hud->pauseFade));
    const Vector2 centre = window->GetComponent<RectTransform>()->WorldRect().center();
    const auto hits = EventSystem::Current()->RaycastAll(centre);
    ASSERT_FALSE(hits.empty());
    // The topmost hit may be a label or button inside the window, so the check is for a place
    // under its transform and not for the window itself.
    EXPECT_TRUE(hits.front().gameObject && hits.front().gameObject->transform()->IsChildOf(window->transform()))
        << hits.front().gameObject->name();

    Escape();
    Step(30);
    EXPECT_FALSE(window->active) << "Escape closes the window on top";
    EXPECT_TRUE(hud->pauseFade->active) << "and leaves the menu under it";
  }
  // No blueprint window is left above the menu now, so the same key reaches the menu and closes
  // it.
  Escape();
  Step(30);
  EXPECT_FALSE(hud->pauseFade->active);
}

}  // namespace
