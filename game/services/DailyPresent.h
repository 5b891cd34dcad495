#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

enum class Rarity { None = 0, Silver = 1, Gold = 2, Platinum = 3 };
enum class PresentStatus { Passed = 0, Open = 1, Closed = 2 };

// One day's tile of a reward calendar: an empty present, a heap of gears, an item or a map.
class DailyPresent : public engine::Behaviour {
  TINKER_COMPONENT(DailyPresent)
 public:
  bool inited = false;
  // Display name of the map or item prize.
  std::string itemName;
  int32_t day = 0;
  Rarity type = Rarity::None;
  engine::Ref<engine::Text> rewardText;
  engine::Ref<engine::Image> rewardPanel;
  engine::Ref<engine::Image> rewardIcon;
  engine::Ref<engine::GameObject> passedText;
  // Gears of a gears present, or offered in place of an item or map.
  int32_t gearsCount = 0;
  std::string id;
  bool gearsPrize = true;
  // Off: an item or map present without a gears price gives gears instead.
  bool itemPrize = true;
  // [0] empty panel, [1] gears panel, [2] item or map panel, [3] gears icon.
  std::vector<std::shared_ptr<engine::Sprite>> rewardSprites;
  PresentStatus status = PresentStatus::Closed;

  // Whether a tap does anything: open tiles, and closed item or map tiles (to preview the prize).
  bool interactable() const;
  void UpdateStatus();
  void SetStatus(PresentStatus value);
  // The claim tap.
  void OnPointerUp();
  // Takes the gears in place of this present's item or map.
  void GetGears();
  void SetType();
  // The sprite the result and choice windows show.
  std::shared_ptr<engine::Sprite> iconSprite() const;

  void Awake() override;
  void OnEnable() override;
};

}  // namespace game
