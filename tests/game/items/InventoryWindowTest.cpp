#include <gtest/gtest.h>

#include <functional>

#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "game/items/InventoryPopup.h"
#include "game/player/PlayerController.h"
#include "game/shell/DependencyInjector.h"
#include "game/shell/Fade.h"
#include "game/shell/InterfaceManager.h"
#include "game/shell/WindowsManager.h"
#include "tests/game/shell/GameSceneFixture.h"

using namespace engine;
using namespace game;

namespace {

// The inventory in the game scene, opened and closed the ways a player does.
class InventoryWindow : public shell_test::GameSceneTest {
 public:
  void SetUp() override {
    GameSceneTest::SetUp();
    // The title builds the window stack that outlives scene loads.
    SceneManager::LoadScene(0);
    Step(5);
    SceneManager::LoadScene("level1");
    Step(120);
    ASSERT_TRUE(DependencyInjector::Instance && DependencyInjector::Instance->injected);
    hud = InterfaceManager::Instance.get();
    ASSERT_TRUE(hud && hud->InventoryPopup && WindowsManager::Instance && PlayerController::Instance);
    popup = hud->InventoryPopup.get();
    ASSERT_EQ(Cursor::lockState(), CursorLockMode::Locked) << "the game holds the cursor before anything opens";
  }
  void Press(KeyCode key) {
    InputEvent e;
    e.type = InputEvent::Type::KeyDown;
    e.key = key;
    InputSystem::Current().Queue(e);
    Step(1);
    e.type = InputEvent::Type::KeyUp;
    InputSystem::Current().Queue(e);
    Step(1);
  }
  Button* CloseButton() {
    for (Button* b : popup->window->GetComponentsInChildren<Button>(true))
      if (b->gameObject()->name() == "Close") return b;
    return nullptr;
  }
  InterfaceManager* hud = nullptr;
  InventoryPopup* popup = nullptr;
};

TEST_F(InventoryWindow, TabOpensItAsAWindowThatFreesTheCursorAndBlocksThePlayer) {
  Press(KeyCode::Tab);
  EXPECT_TRUE(popup->isOpen());
  EXPECT_EQ(Cursor::lockState(), CursorLockMode::None);
  ASSERT_FALSE(WindowsManager::Instance->windows.empty());
  EXPECT_EQ(WindowsManager::Instance->windows.back().get(), popup->fade.get());
  EXPECT_TRUE(WindowsManager::Instance->blockInput());
}

// Every way of closing gives the cursor back; the back key never opens the pause menu behind it.
TEST_F(InventoryWindow, EveryWayOfClosingLocksTheCursorAgain) {
  struct Case {
    const char* way;
    std::function<void(InventoryWindow&)> close;
  };
  const std::vector<Case> cases = {
      {"its X button", [](InventoryWindow& t) { t.CloseButton()->onClick.Invoke(); }},
      {"the back key", [](InventoryWindow& t) { t.Press(KeyCode::Escape); }},
      {"a caller", [](InventoryWindow& t) { t.popup->Close(); }},
  };
  ASSERT_NE(CloseButton(), nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.way);
    Press(KeyCode::Tab);
    ASSERT_TRUE(popup->isOpen());
    c.close(*this);
    StepSeconds(0.5);
    EXPECT_FALSE(popup->isOpen());
    EXPECT_FALSE(popup->window->activeSelf()) << "the window fades out and hides";
    EXPECT_EQ(Cursor::lockState(), CursorLockMode::Locked);
    EXPECT_FALSE(WindowsManager::Instance->blockInput());
    EXPECT_FALSE(hud->pause) << "the pause menu does not open behind the inventory";
  }
  // With nothing open, the back key pauses as before.
  Press(KeyCode::Escape);
  EXPECT_TRUE(hud->pause);
}

TEST_F(InventoryWindow, ThePauseMenuOpenedOverItClosesFirstAndTheInventoryNext) {
  Press(KeyCode::Tab);
  hud->SetPause(true);
  Step(1);
  Press(KeyCode::Escape);
  EXPECT_FALSE(hud->pause);
  EXPECT_TRUE(popup->isOpen());
  EXPECT_EQ(Cursor::lockState(), CursorLockMode::None);
  Press(KeyCode::Escape);
  StepSeconds(0.5);
  EXPECT_FALSE(popup->isOpen());
  EXPECT_EQ(Cursor::lockState(), CursorLockMode::Locked);
}

}  // namespace
