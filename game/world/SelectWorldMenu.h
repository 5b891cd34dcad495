#pragma once

#include "engine/core/Component.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class Fade;
class Map;
class MapButton;

// The list of maps to start a world (or a room) on, rebuilt each time it is shown, with a buying
// window of its own.
class SelectWorldMenu : public engine::Behaviour {
  TINKER_COMPONENT(SelectWorldMenu)
 public:
  engine::Ref<Fade> createGameFade;
  engine::Ref<Fade> buyingWindow;
  engine::Ref<engine::Text> mapNameText;
  engine::Ref<engine::Text> mapPriceText;
  engine::Ref<engine::Button> buyingConfirm;
  engine::Ref<engine::Image> mapIcon;
  engine::Ref<MapButton> selectedButton;
  engine::Template mapPrefab;
  engine::Ref<engine::Transform> mapsList;
  // Build the next list as the room's list; cleared after every build.
  bool multiplayer = false;

  void Init();
  void SelectWorld(Map* map);
  void CreateGame();
  void OnBackClicked();
  void OpenBuyingWindow(MapButton* button);
  void OnBuyConfirm();
  void OnBuyCancel();

  void OnEnable() override { Init(); }
};

}  // namespace game
