#pragma once

#include <memory>

#include "engine/core/Color.h"
#include "engine/ui/Sprite.h"

namespace game {

enum class IconShape { Square, Circle, Diamond };

// Small generated pictures for catalogue entries that have no art of their own.
struct ItemIcons {
  // A shaded shape of that colour on a transparent 64x64 texture; the same pair gives the same sprite.
  static std::shared_ptr<engine::Sprite> Make(const engine::Color& color, IconShape shape);
};

}  // namespace game
