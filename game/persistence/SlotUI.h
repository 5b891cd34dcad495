#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace game {

class Fade;
class Map;
class SlotsMenu;

// One row of the save-slot menu: a saved world's name, date and size, and its buttons.
class SlotUI : public engine::Behaviour {
  TINKER_COMPONENT(SlotUI)
 public:
  std::string SaveName;
  engine::Ref<game::SlotsMenu> SlotsMenu;
  engine::Ref<engine::Text> SaveNameText;
  int SaverVersion = 2;
  engine::Ref<engine::Text> SizeText;
  engine::Ref<engine::Text> DateText;
  engine::Ref<engine::GameObject> block;
  engine::Ref<engine::Text> blockText;
  engine::Ref<Fade> warning;
  engine::Ref<Map> map;

  void OnSlotClicked();
  void OnDeleteClicked();
  void OnShareClicked();
  void ShowWarning();
  // Covers the row: the world's map is not the player's.
  void Block(const std::string& text);
  void SetWarningActive(bool active);
};

}  // namespace game
