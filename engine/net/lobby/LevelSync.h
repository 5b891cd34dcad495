#pragma once

#include <functional>
#include <string>

#include "engine/net/NetworkClient.h"

namespace engine {

// Room property holding the level the master loaded; only the master may set it.
inline constexpr const char* kLevelProperty = "scene";

// Scene synchronisation for a room: the master loads a level with LoadLevel, every member with
// automatic sync loads the same one, and a joiner loads the room's current level on joining.
class LevelSync {
 public:
  // Subscribes to the client's room events; the client must outlive this object.
  explicit LevelSync(NetworkClient& client);
  ~LevelSync();
  LevelSync(const LevelSync&) = delete;
  LevelSync& operator=(const LevelSync&) = delete;

  // The game's scene loader.
  std::function<void(const std::string& level)> loadLevel;
  bool automaticallySyncScene() const { return autoSync_; }
  // Switching it on inside a room catches up with the room's level.
  void SetAutomaticallySyncScene(bool on);

  // Loads the level here; as the room's master it also becomes the room's level. A member that
  // is not the master only loads locally.
  void LoadLevel(const std::string& level);
  // The room's level as the room properties say (empty outside a room or before any load).
  std::string roomLevel() const;
  const std::string& loadedLevel() const { return loaded_; }

 private:
  void CatchUp();
  void Load(const std::string& level);

  NetworkClient& client_;
  bool autoSync_ = false;
  std::string loaded_;
  int joinedSub_ = 0, propsSub_ = 0, leftSub_ = 0;
};

}  // namespace engine
