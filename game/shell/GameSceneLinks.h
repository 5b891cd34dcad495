#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Transform.h"

namespace game {

class QuickAccessSlots;

// The game scene's calls into the level-save service and the scene's save and rebuild, the maps
// list and chat, which the game's content registers when it starts; the held machine and the room's
// release are test seams whose unset form is the real call.
struct GameSceneLinks {
  // LevelSaveService: loadRequested, isLoading, levelSave = none, mapName, quickAccessSlots.
  static std::function<bool()> loadRequested;
  static std::function<void(bool)> setLoadRequested;
  static std::function<void(bool)> setLoading;
  static std::function<void()> forgetPendingWorld;
  static std::function<void(const std::string&)> setMapName;
  static std::function<void(std::shared_ptr<QuickAccessSlots>)> setSaveQuickAccess;
  static std::function<void(const std::string& resourcePath)> loadFromResources;
  // SaveLoadManager: Load, SaveGame.
  static std::function<void()> rebuildSavedWorld;
  static std::function<void()> saveGame;
  // MapsManager.SelectMap and the current map's id; the maps manager's unless a test replaces them.
  static std::function<void(const std::string&)> selectMap;
  static std::function<std::string()> currentMapId;
  // Replaces clearing MultiplayerGameManager.waiting (tests); unset, the room's manager is told.
  static std::function<void()> releaseWaitingPlayer;
  // ChatInterface: exists and open, Open, Toggle.
  static std::function<bool()> chatExists;
  static std::function<bool()> chatOpen;
  static std::function<void()> openChat;
  static std::function<void()> toggleChat;
  // The transform held for a blueprint save in place of the local controller tool's (tests).
  static std::function<engine::Transform*()> controllerToolHeld;
  // The colour changer takes a colour.
  static std::function<void(const engine::Color&)> setPaintToolColor;

  static bool LoadRequested() { return loadRequested && loadRequested(); }
  // Drops every link (tests).
  static void Reset();
};

}  // namespace game
