#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/items/Customisation.h"
#include "game/items/ShopItem.h"

namespace game {

// The gears shop of the HUD: a tile for every priced entry that is not hidden (only the
// tutorial's items while the tutorial runs).
class ShopManager : public engine::Behaviour {
  TINKER_COMPONENT(ShopManager)
 public:
  static inline engine::Ref<ShopManager> Instance;

  engine::Ref<engine::GameObject> window;
  engine::Ref<engine::Transform> grid;
  float tileSize = 150.f;
  std::vector<engine::Ref<ShopItem>> tiles;

  // Rebuilds the tiles from the catalogue.
  void UpdateAllItems();
  void ToggleShop();
  bool isOpen() const { return window && window->activeSelf(); }
  // In the tutorial only announces the purchase; otherwise buys as ProductsManager.BuyForCoins.
  bool BuyItemByGears(Item* item);
  // Puts on a hat or skin the player may wear.
  void Wear(Customisation* item);
  // The tile showing `id`, or null.
  ShopItem* TileOf(const std::string& id) const;

  void Awake() override { Instance = this; }
  void OnDestroy() override {
    if (Instance.get() == this) Instance.Reset();
  }

 private:
  void AddTile(Item* item);
};

}  // namespace game
