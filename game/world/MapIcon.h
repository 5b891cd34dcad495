#pragma once

#include <memory>
#include <string>

#include "engine/ui/Sprite.h"

namespace game {

// The picture of a map in the world lists: a small landscape drawn in code from the map's
// ground, sky and what stands on it, made once per map and shared by every list that shows it.
struct MapIcon {
  static constexpr int kWidth = 240;
  static constexpr int kHeight = 126;
  // A map without a look of its own gets a plain green landscape.
  static std::shared_ptr<engine::Sprite> For(const std::string& mapId);
};

}  // namespace game
