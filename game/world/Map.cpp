#include "game/world/Map.h"

#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefs.h"

namespace game {

bool Map::isBought() const {
  // A chain of redirects is followed to its end; one that loops (a slip in the map list) ends
  // where it would come back.
  const Map* at = this;
  for (int steps = 0; at->redirectTo && steps < 16; ++steps) {
    engine::Debug::Log("[Map] Redirect from " + at->name + " to " + at->redirectTo->name);
    at = at->redirectTo.get();
  }
  return at->OwnedHere();
}

bool Map::OwnedHere() const {
  const int owned = engine::PlayerPrefs::GetInt("map_" + id, 0);
  if (currency == game::Currency::Gears) return owned == 1 || price == 0;
  return true;
}

Map* Map::GetMap() {
  Map* target = redirectTo.get();
  if (!target) return this;
  engine::Debug::Log("[Map] Redirect from " + name + " to " + target->name);
  return target;
}

}  // namespace game
