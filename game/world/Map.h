#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Sprite.h"

namespace game {

enum class GameMode { Creative = 0, Battle = 1, Survival = 2 };
enum class Currency { Pay = 0, Gears = 1 };

// One world the player can enter, as the map list describes it.
class Map : public engine::Behaviour {
  TINKER_COMPONENT(Map)
 public:
  std::shared_ptr<engine::Sprite> icon;
  // Shown as it stands, not through the language tables.
  std::string name;
  int32_t price = 0;
  std::string id;
  // This map stands for another one: lookups, ownership and selection use the target.
  engine::Ref<Map> redirectTo;
  game::Currency currency = game::Currency::Pay;
  bool downloadable = false;
  std::string sceneName = "level1";
  GameMode gamemode = GameMode::Creative;

  // A gears map is owned once bought ("map_" + id is exactly 1) or when it is free.
  bool isBought() const;
  // The target when redirected (one step), else this map.
  Map* GetMap();

 private:
  bool OwnedHere() const;
};

}  // namespace game
