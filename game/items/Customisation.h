#pragma once

#include "engine/core/Event.h"
#include "game/items/Item.h"

namespace game {

enum class CustomisationType { Hat, Skin };

// A hat or a skin the player wears.
class Customisation : public Item {
  TINKER_COMPONENT(Customisation)
 public:
  CustomisationType customisationType = CustomisationType::Hat;

  // The player put on a hat or skin (for a hat, "_hat" already holds its id).
  static inline engine::Event<> OnSkinChanged;
  // Show this hat or skin on the preview avatars.
  static inline engine::Event<Item*> OnSkinPreview;
};

}  // namespace game
