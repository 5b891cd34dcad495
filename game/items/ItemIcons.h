#pragma once

#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/ui/Sprite.h"

namespace game {

enum class IconShape { Square, Circle, Diamond };

// Small generated pictures for catalogue entries that have no art of their own.
struct ItemIcons {
  // A shaded shape of that colour on a transparent 64x64 texture; the same pair gives the same sprite.
  static std::shared_ptr<engine::Sprite> Make(const engine::Color& color, IconShape shape);
  // The part itself, drawn from its template as the preview camera sees it; `paint`, when given,
  // colours the part's paintable body (block colours share one template). Null when the
  // template is unknown or has nothing to draw. Made once per template and paint.
  static std::shared_ptr<engine::Sprite> OfTemplate(const std::string& path, const engine::Color* paint = nullptr);
  static constexpr int kPictureSize = 64;
};

}  // namespace game
