/*
 * Gives the items tests a small world in which the real inventory, slots, panels and build
 * controller are wired together without the scene bootstrap. Products fill the inventory, the
 * slots hold item ids, and the slots' events refresh both the inventory row and the HUD bar, whose
 * selection decides what the build controller holds. Links and events are static, so the fixture
 * resets them around each test. BuildScene is called by the test itself, which leaves room to
 * change products or stored values first.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/scene/TemplateRegistry.h"
#include "game/construction/BuildController.h"
#include "game/content/ItemsContent.h"
#include "game/items/Customisation.h"
#include "game/items/GearsManager.h"
#include "game/items/Inventory.h"
#include "game/items/InventoryPopup.h"
#include "game/items/ItemsLinks.h"
#include "game/items/ProductsManager.h"
#include "game/items/QuickAccessInventoryPanel.h"
#include "game/items/QuickAccessPanel.h"
#include "game/items/QuickAccessSlots.h"
#include "game/items/ShopManager.h"
#include "game/player/PlayerController.h"
#include "game/shell/ShellLinks.h"
#include "tests/game/shell/ShellTestSupport.h"
#include "tests/support/TestWorld.h"

namespace items_test {

class ItemsTest : public testing_support::TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    prefs = std::make_unique<shell_test::ScopedPrefs>();
    game::ShellLinks::Reset();
    game::ItemsLinks::Reset();
    // Set after the reset above, which would otherwise drop it. The hook captures this fixture, so
    // TearDown has to reset the links before the fixture goes away.
    game::ShellLinks::tutorialAction = [this](const std::string& a) { actions.push_back(a); };
    game::ItemsContent::Register();
    engine::Screen::SetResolution(1280, 720);
  }
  // The static events outlive the fixture, and tests subscribe lambdas that refer to their own
  // locals; without the Clear calls a later test would call into them. The scoped prefs go last,
  // so the world is still torn down with them in place.
  void TearDown() override {
    game::ShellLinks::Reset();
    game::ItemsLinks::Reset();
    game::ItemsContent::Unregister();
    game::Customisation::OnSkinChanged.Clear();
    game::Customisation::OnSkinPreview.Clear();
    game::ProductsManager::OnBuyItem.Clear();
    game::GearsManager::OnGearsChange.Clear();
    TestWorld::TearDown();
    prefs.reset();
  }

  // Lets a test create the manager early and change its products; BuildScene then reuses that
  // instance instead of making a second one.
  game::ProductsManager* Products() {
    engine::Instantiate("items/ProductsManager");
    return game::ProductsManager::instance.get();
  }

  // What the scene bootstrap does, wired by hand: the inventory, the slots, the HUD panels and a
  // stand-in build controller whose empty hand is a "nothing" entry.
  void BuildScene(std::vector<std::string> bar = game::QuickAccessSlots::DefaultBar()) {
    products = game::ProductsManager::instance ? game::ProductsManager::instance.get() : Products();
    inventory = std::make_shared<game::Inventory>();
    for (auto& t : products->tools) inventory->Add(t.get());
    for (auto& i : products->inventoryItems)
      if (!i->hidden) inventory->Add(i.get());
    slots = std::make_shared<game::QuickAccessSlots>();
    slots->slots = std::move(bar);
    hud = game::ItemsContent::BuildHud();
    auto* nothingGo = engine::GameObject::Create("nothing");
    nothing = nothingGo->AddComponent<game::InventoryItem>();
    nothing->id = "nothing";
    nothing->itemType = game::ItemKind::Nothing;
    controller = LocalBuildController();
    // The controller and its empty-hand entry must be in place before the bar's Init below,
    // because Init selects slot 0 and an empty slot 0 puts this entry in hand.
    controller->nothing = nothing;
    hud.popup->Inventory = inventory;
    hud.popup->QuickAccess = slots;
    hud.row->Inventory = inventory;
    hud.row->QuickAccess = slots;
    hud.bar->Inventory = inventory;
    hud.bar->QuickAccess = slots;
    // Both panels listen to the same slots, so one SetItem or RemoveAt updates the row and the bar
    // together. Writing to slots->slots directly raises no event, and the panels then keep the old
    // ids until their next Init.
    slots->onItemAdded.Subscribe(hud.row, [r = hud.row](int i, std::string id) { r->OnItemAdded(i, id); });
    slots->onItemAdded.Subscribe(hud.bar, [b = hud.bar](int i, std::string id) { b->OnItemAdded(i, id); });
    slots->onItemRemoved.Subscribe(hud.row, [r = hud.row](int i) { r->OnItemRemoved(i); });
    slots->onItemRemoved.Subscribe(hud.bar, [b = hud.bar](int i) { b->OnItemRemoved(i); });
    hud.popup->Init();
    hud.row->Init();
    hud.bar->Init();
    hud.shop->UpdateAllItems();
    Step();
  }

  // The local player's build controller without the rest of the player: the player's object stays
  // inactive, so none of its steps run.
  game::BuildController* LocalBuildController() {
    auto* playerGo = engine::GameObject::Create("Player");
    // Deactivated before the component is added, so PlayerController is never on an active object.
    // The build controller gets an object of its own, which stays active and can run its item
    // switches.
    playerGo->SetActive(false);
    auto* player = playerGo->AddComponent<game::PlayerController>();
    game::PlayerController::Instance = player;
    auto* build = engine::GameObject::Create("BuildController")->AddComponent<game::BuildController>();
    player->buildController = build;
    return build;
  }
  // Long enough for a change of the held item to finish.
  void Switch() { StepSeconds(0.25); }

  // A view that is gone becomes "<dead>", so a comparison fails with a readable list instead of
  // following a null reference.
  std::vector<std::string> ShownIds(const std::vector<engine::Ref<game::QuickAccessSlot>>& views) {
    std::vector<std::string> out;
    for (auto& v : views) out.push_back(v ? v->shownId : "<dead>");
    return out;
  }

  std::unique_ptr<shell_test::ScopedPrefs> prefs;
  std::vector<std::string> actions;
  // The raw pointers here refer to objects living in the test world and stay null until BuildScene
  // or the test sets them.
  game::ProductsManager* products = nullptr;
  std::shared_ptr<game::Inventory> inventory;
  std::shared_ptr<game::QuickAccessSlots> slots;
  game::ItemsHud hud;
  game::InventoryItem* nothing = nullptr;
  game::BuildController* controller = nullptr;
};

}  // namespace items_test
