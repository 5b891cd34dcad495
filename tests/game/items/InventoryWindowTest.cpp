#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/items/InventoryPopup.h"
#include "game/items/ProductsManager.h"
#include "game/items/QuickAccessPanel.h"
#include "game/items/QuickAccessSlot.h"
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

// The advert banner the open inventory shows fills the screen's bottom: the bar moves above it,
// below the window, and goes back when the window closes.
TEST_F(InventoryWindow, TheBarMovesAboveTheAdvertBannerWhileTheWindowIsOpen) {
  RectTransform* bar = hud->QuickAccessPanel->GetComponent<RectTransform>();
  const Rect rest = bar->WorldRect();
  EXPECT_LT(rest.y, InventoryPopup::kBannerHeight) << "at rest the bar sits at the bottom";
  Press(KeyCode::Tab);
  StepSeconds(0.5);
  const Rect open = bar->WorldRect();
  const Rect window = popup->window->GetComponent<RectTransform>()->WorldRect();
  EXPECT_GE(open.y, InventoryPopup::kBannerHeight) << "clear of the banner";
  EXPECT_LE(open.y + open.height, window.y) << "and of the window";
  EXPECT_LE(window.y + window.height, 720.f) << "the window stays on the screen";
  Press(KeyCode::Escape);
  StepSeconds(0.5);
  EXPECT_FLOAT_EQ(bar->WorldRect().y, rest.y);
}

// Panels on top of others are opaque, so what is under them does not show through.
TEST_F(InventoryWindow, WindowsAndMenuPanelsHideWhatIsUnderThem) {
  const std::vector<std::string> names = {"Inventory", "Shop", "Pause", "Palette"};
  int seen = 0;
  for (Image* image : FindObjectsOfType<Image>(true)) {
    const std::string& name = image->gameObject()->name();
    if (std::find(names.begin(), names.end(), name) == names.end()) continue;
    EXPECT_FLOAT_EQ(image->color().a, 1.f) << name;
    ++seen;
  }
  EXPECT_EQ(seen, static_cast<int>(names.size()));
}

// Each part's picture is the part itself drawn from its template, so parts that differ look
// different; blocks of one template differ by their colour; countable items keep their count.
TEST_F(InventoryWindow, PartsShowThemselvesInTheBarAndTheInventory) {
  ProductsManager* products = ProductsManager::instance.get();
  ASSERT_NE(products, nullptr);
  auto pixels = [&](const std::string& id) {
    InventoryItem* item = products->GetInventoryItem(id);
    EXPECT_TRUE(item && item->icon && item->icon->texture) << id;
    return item && item->icon && item->icon->texture ? item->icon->texture->GetPixels32() : std::vector<Color32>{};
  };
  const std::vector<std::string> parts = {"block.yellow", "block", "bearing", "wheel", "engine", "driverseat", "tnt"};
  std::vector<std::vector<Color32>> seen;
  for (const std::string& id : parts) {
    const std::vector<Color32> px = pixels(id);
    ASSERT_FALSE(px.empty()) << id;
    const auto clear = std::count_if(px.begin(), px.end(), [](Color32 c) { return c.a == 0; });
    EXPECT_GT(clear, 0) << id << ": drawn on a clear ground";
    EXPECT_LT(clear, static_cast<long>(px.size())) << id << ": something is drawn";
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_NE(px, seen[i]) << id << " looks like " << parts[i];
    seen.push_back(px);
  }
  // The bar shows those pictures, with the count of a countable item beside it.
  QuickAccessPanel* bar = hud->QuickAccessPanel.get();
  ASSERT_TRUE(bar && bar->QuickAccess);
  bar->QuickAccess->SetItem("tnt", 2);
  Step(2);
  ASSERT_GT(bar->views.size(), 2u);
  QuickAccessSlot* slot = bar->views[2].get();
  ASSERT_TRUE(slot && slot->icon);
  EXPECT_EQ(slot->icon->sprite, products->GetInventoryItem("tnt")->icon);
  ASSERT_TRUE(slot->countText);
  EXPECT_EQ(slot->countText->text(), std::to_string(products->GetInventoryItem("tnt")->count()));
}

}  // namespace
