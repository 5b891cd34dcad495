#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/net/NetworkClient.h"

namespace engine {

class Engine;

// Room property holding the level the master loaded; only the master may set it. Its value is the
// level's name and a load number, so a reload of the same level still reaches every member.
inline constexpr const char* kLevelProperty = "scene";

// Scene synchronisation for a room: the master loads a level with LoadLevel, every member with
// automatic sync loads the same one, and a joiner loads the room's current level on joining.
// While a level loads, the client's incoming room traffic is held; once the scene is in place it
// is delivered in order to the new scene's objects.
class LevelSync {
 public:
  // Subscribes to the client's room events; the client must outlive this object.
  explicit LevelSync(NetworkClient& client);
  ~LevelSync();
  LevelSync(const LevelSync&) = delete;
  LevelSync& operator=(const LevelSync&) = delete;

  // The game's scene loader; it must end in SceneManager loading the scene of that name. Unset,
  // the level is loaded with SceneManager::LoadSceneAsync.
  std::function<void(const std::string& level)> loadLevel;
  // Real seconds a load may hold the room's traffic before it is let go with a warning.
  double holdTimeout = 30.0;

  bool automaticallySyncScene() const { return autoSync_; }
  // Switching it on inside a room catches up with the room's level.
  void SetAutomaticallySyncScene(bool on);

  // Loads the level here; as the room's master it also becomes the room's level, and members
  // load it again even when it is the level they have. A member that is not the master only
  // loads locally.
  void LoadLevel(const std::string& level);
  // The room's level as the room properties say (empty outside a room or before any load).
  std::string roomLevel() const;
  // How many times the room's masters have loaded a level (0 before the first).
  int roomLoadNumber() const;
  const std::string& loadedLevel() const { return loaded_; }
  // True while a load holds the client's incoming traffic.
  bool holding() const { return holding_; }

 private:
  void CatchUp();
  void Load(const std::string& level);
  void Hold(const std::string& level);
  void Release();
  void OnSceneLoaded(const std::string& name);
  void DropSceneSubscription();

  NetworkClient& client_;
  bool autoSync_ = false;
  std::string loaded_;
  int loadedNumber_ = -1;
  int joinedSub_ = 0, propsSub_ = 0, leftSub_ = 0, disconnectedSub_ = 0;

  bool holding_ = false;
  std::string awaited_;
  Engine* sceneEngine_ = nullptr;
  int sceneSub_ = 0;
  // Lets a time-out posted for an earlier hold, or after this object is gone, do nothing.
  std::shared_ptr<int> holdGeneration_ = std::make_shared<int>(0);
};

}  // namespace engine
