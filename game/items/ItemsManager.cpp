/*
 * Answers each build rule by a linear search of its list, so an empty list gives false for every
 * kind.
 */
#include "game/items/ItemsManager.h"

#include <algorithm>

namespace game {

bool ItemsManager::AllowToBuild(ItemKind kind) const {
  return std::find(canBuildOnToolTypes.begin(), canBuildOnToolTypes.end(), kind) != canBuildOnToolTypes.end();
}

bool ItemsManager::CantBuildOnGround(ItemKind kind) const {
  return std::find(cantBuildOnGround.begin(), cantBuildOnGround.end(), kind) != cantBuildOnGround.end();
}

}  // namespace game
