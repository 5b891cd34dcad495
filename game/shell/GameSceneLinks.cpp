#include "game/shell/GameSceneLinks.h"

namespace game {

std::function<bool()> GameSceneLinks::loadRequested;
std::function<void(bool)> GameSceneLinks::setLoadRequested;
std::function<void(bool)> GameSceneLinks::setLoading;
std::function<void()> GameSceneLinks::forgetPendingWorld;
std::function<void(const std::string&)> GameSceneLinks::setMapName;
std::function<void(std::shared_ptr<QuickAccessSlots>)> GameSceneLinks::setSaveQuickAccess;
std::function<void(const std::string&)> GameSceneLinks::loadFromResources;
std::function<void()> GameSceneLinks::rebuildSavedWorld;
std::function<void()> GameSceneLinks::saveGame;
std::function<bool()> GameSceneLinks::mapsManagerExists;
std::function<void(const std::string&)> GameSceneLinks::selectMap;
std::function<std::string()> GameSceneLinks::currentMapId;
std::function<void()> GameSceneLinks::toTitle;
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
  mapsManagerExists = {};
  selectMap = {};
  currentMapId = {};
  toTitle = {};
  releaseWaitingPlayer = {};
  chatExists = {};
  chatOpen = {};
  openChat = {};
  toggleChat = {};
  controllerToolHeld = {};
  setPaintToolColor = {};
}

}  // namespace game
