#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/world/Map.h"

namespace game {

class SelectWorldMenu;

// One map of the world list: its name, picture and, while it is locked, its price in gears. A
// click selects an owned map, offers the download of a missing one or offers to buy a locked one.
class MapButton : public engine::Behaviour {
  TINKER_COMPONENT(MapButton)
 public:
  engine::Ref<engine::Image> iconImage;
  bool multiplayer = false;
  engine::Ref<engine::Text> mapNameText;
  engine::Ref<engine::Text> priceText;
  engine::Ref<engine::GameObject> gearsIcon;
  engine::Ref<engine::GameObject> buyingInfo;
  engine::Ref<SelectWorldMenu> selectWorldMenu;
  engine::Ref<Map> map;

  int price() const { return map ? map->price : 0; }
  std::string id() const { return map ? map->id : std::string(); }
  engine::Button* button();

  void Init();
  void OnCliked();
  void OnBuyConfirm();
  void SetBought();
  bool GetBought() const;

 private:
  engine::Ref<engine::Button> button_;
};

}  // namespace game
