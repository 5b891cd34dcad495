#include "game/shell/GameSceneLinks.h"

#include "game/world/MapsManager.h"

namespace game {

namespace {
void SelectMap(const std::string& id) {
  if (MapsManager* maps = MapsManager::Instance.get()) maps->SelectMap(id);
}
std::string CurrentMapId() {
  MapsManager* maps = MapsManager::Instance.get();
  return maps && maps->currentMap ? maps->currentMap->id : std::string();
}
}  // namespace

std::function<bool()> GameSceneLinks::loadRequested;
std::function<void(bool)> GameSceneLinks::setLoadRequested;
std::function<void(bool)> GameSceneLinks::setLoading;
std::function<void()> GameSceneLinks::forgetPendingWorld;
std::function<void(const std::string&)> GameSceneLinks::setMapName;
std::function<void(std::shared_ptr<QuickAccessSlots>)> GameSceneLinks::setSaveQuickAccess;
std::function<void(const std::string&)> GameSceneLinks::loadFromResources;
std::function<void()> GameSceneLinks::rebuildSavedWorld;
std::function<void()> GameSceneLinks::saveGame;
std::function<void(const std::string&)> GameSceneLinks::selectMap = SelectMap;
std::function<std::string()> GameSceneLinks::currentMapId = CurrentMapId;
std::function<void()> GameSceneLinks::releaseWaitingPlayer;
std::function<bool()> GameSceneLinks::chatExists;
std::function<bool()> GameSceneLinks::chatOpen;
std::function<void()> GameSceneLinks::openChat;
std::function<void()> GameSceneLinks::toggleChat;
std::function<engine::Transform*()> GameSceneLinks::controllerToolHeld;
std::function<void(const engine::Color&)> GameSceneLinks::setPaintToolColor;

void GameSceneLinks::Reset() {
  loadRequested = {};
  setLoadRequested = {};
  setLoading = {};
  forgetPendingWorld = {};
  setMapName = {};
  setSaveQuickAccess = {};
  loadFromResources = {};
  rebuildSavedWorld = {};
  saveGame = {};
  selectMap = SelectMap;
  currentMapId = CurrentMapId;
  releaseWaitingPlayer = {};
  chatExists = {};
  chatOpen = {};
  openChat = {};
  toggleChat = {};
  controllerToolHeld = {};
  setPaintToolColor = {};
}

}  // namespace game
