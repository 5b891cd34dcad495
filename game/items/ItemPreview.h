#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/items/Item.h"

namespace game {

// The item showcase of the title scene: hats and skins on the avatar, other items on the pedestal,
// with the item's name, icon and description.
class ItemPreview : public engine::Behaviour {
  TINKER_COMPONENT(ItemPreview)
 public:
  // The showcase of the loaded scenes, or null.
  static ItemPreview* Instance();

  // The avatar (a dummy player that answers "DestroyHat").
  engine::Ref<engine::GameObject> avatar;
  engine::Ref<engine::Transform> pedestal;
  engine::Ref<engine::GameObject> sun;
  engine::Ref<engine::Text> nameLabel;
  engine::Ref<engine::Text> descriptionLabel;
  engine::Ref<engine::Image> iconImage;

  // `daily` marks a prize of the daily rewards.
  void PreviewItem(Item* item, bool daily = false);
  Item* previewed() const { return previewed_.get(); }
  bool previewedDaily() const { return daily_; }

  void OnEnable() override;

 private:
  void ClearPedestal();
  engine::Ref<Item> previewed_;
  engine::Ref<engine::GameObject> shown_;
  bool daily_ = false;
};

}  // namespace game
