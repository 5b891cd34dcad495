/*
 * Supplies the replaceable calls of the game scene: the two map links start out on the maps
 * manager, while the other three start empty and callers test them first. Reset puts this same
 * starting state back, so the two must be kept in step.
 */
#include "game/shell/GameSceneLinks.h"

#include "game/world/MapsManager.h"

namespace game {

namespace {
void SelectMap(const std::string& id) {
  if (MapsManager* maps = MapsManager::Instance.get()) maps->SelectMap(id);
}
std::string CurrentMapId() {
  MapsManager* maps = MapsManager::Instance.get();
  // With no manager or no current map, the id is an empty string.
  return maps && maps->currentMap ? maps->currentMap->id : std::string();
}
}  // namespace

std::function<void(const std::string&)> GameSceneLinks::selectMap = SelectMap;
std::function<std::string()> GameSceneLinks::currentMapId = CurrentMapId;
std::function<void()> GameSceneLinks::releaseWaitingPlayer;
std::function<engine::Transform*()> GameSceneLinks::controllerToolHeld;
std::function<void(const engine::Color&)> GameSceneLinks::setPaintToolColor;

void GameSceneLinks::Reset() {
  selectMap = SelectMap;
  currentMapId = CurrentMapId;
  releaseWaitingPlayer = {};
  controllerToolHeld = {};
  setPaintToolColor = {};
}

}  // namespace game
