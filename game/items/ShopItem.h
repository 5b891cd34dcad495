#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/items/Item.h"

namespace game {

class ShopManager;

// One tile of the shop: the item's icon, name and price, and a button that buys it or, for an
// owned hat or skin, puts it on. Follows purchases while enabled.
class ShopItem : public engine::Behaviour {
  TINKER_COMPONENT(ShopItem)
 public:
  engine::Ref<Item> item;
  engine::Ref<ShopManager> shop;
  engine::Ref<engine::Image> icon;
  engine::Ref<engine::Text> caption;
  engine::Ref<engine::Button> action;

  void Refresh();
  void OnAction();
  // A new tile of the worn hat shows it on the preview avatars.
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  int buySub_ = 0;
};

}  // namespace game
