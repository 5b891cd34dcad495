#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/scene/TemplateRegistry.h"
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
#include "game/shell/ShellLinks.h"
#include "tests/game/shell/ShellTestSupport.h"
#include "tests/support/TestWorld.h"

namespace items_test {

// Stands in for the local player's build controller until it exists: it holds what the bar hands it.
class BuildControllerStandIn : public engine::Behaviour {
  TINKER_COMPONENT(BuildControllerStandIn)
 public:
  engine::Ref<game::InventoryItem> nothing;
  engine::Ref<game::InventoryItem> selectedItem;
  std::vector<std::string> changes;
  void Change(game::InventoryItem* item) {
    selectedItem = item;
    changes.push_back(item ? item->id : "<null>");
  }
  game::InventoryItem* SelectedTool() const {
    return game::Item::Exists(selectedItem.get()) ? selectedItem.get() : nothing.get();
  }
};

class ItemsTest : public testing_support::TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    prefs = std::make_unique<shell_test::ScopedPrefs>();
    game::ShellLinks::Reset();
    game::ItemsLinks::Reset();
    game::ShellLinks::tutorialAction = [this](const std::string& a) { actions.push_back(a); };
    game::ItemsContent::Register();
    engine::Screen::SetResolution(1280, 720);
  }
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
    controller = engine::GameObject::Create("BuildController")->AddComponent<BuildControllerStandIn>();
    controller->nothing = nothing;
    game::ItemsLinks::buildControllerChange =
        [c = engine::Ref<BuildControllerStandIn>(controller)](game::InventoryItem* item) {
          if (c) c->Change(item);
        };
    game::ItemsLinks::buildControllerNothing = [n = engine::Ref<game::InventoryItem>(nothing)] { return n.get(); };
    hud.popup->Inventory = inventory;
    hud.popup->QuickAccess = slots;
    hud.row->Inventory = inventory;
    hud.row->QuickAccess = slots;
    hud.bar->Inventory = inventory;
    hud.bar->QuickAccess = slots;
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

  std::vector<std::string> ShownIds(const std::vector<engine::Ref<game::QuickAccessSlot>>& views) {
    std::vector<std::string> out;
    for (auto& v : views) out.push_back(v ? v->shownId : "<dead>");
    return out;
  }

  std::unique_ptr<shell_test::ScopedPrefs> prefs;
  std::vector<std::string> actions;
  game::ProductsManager* products = nullptr;
  std::shared_ptr<game::Inventory> inventory;
  std::shared_ptr<game::QuickAccessSlots> slots;
  game::ItemsHud hud;
  game::InventoryItem* nothing = nullptr;
  BuildControllerStandIn* controller = nullptr;
};

}  // namespace items_test
