#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/world/Map.h"

namespace engine {
class AsyncOperation;
}

namespace game {

// The map list and the two scene changes of the game: into the chosen map, and back to the
// title. Persistent: the first manager lives for the whole run, later copies remove themselves.
// Main thread only.
class MapsManager : public engine::Behaviour {
  TINKER_COMPONENT(MapsManager)
 public:
  static engine::Ref<MapsManager> Instance;
  static constexpr const char* kFallbackMap = "island";
  static constexpr const char* kOnlineScene = "level1 (multiplayer)";

  engine::Ref<Map> currentMap;
  std::vector<engine::Ref<Map>> maps;
  std::shared_ptr<engine::AsyncOperation> sceneLoad;
  int32_t levelCount = 0;
  float levelStartTime = 0.f;

  // Follows two redirects; an unknown id leaves no current map.
  void SelectMap(const std::string& id);
  // Follows one redirect; no map selects the fallback map.
  void SelectMap(Map* map);
  // The player asked to download `map`'s content from its button: the map becomes the chosen one
  // once the content is there, and stays unchosen when the download fails.
  void SelectOnceDownloaded(Map* map);
  Map* GetMapByID(const std::string& id);
  // With `keepRedirect` the matching map itself, and a miss is a plain message.
  Map* GetMapByID(const std::string& id, bool keepRedirect);
  Map* GetMapByName(const std::string& name);
  void LoadMap();
  void LoadMap(const std::string& id);
  // The map as it is, without its redirect.
  void LoadMap(Map* map);
  void ToTitle();

  void Awake() override;

 private:
  engine::Routine LoadMapRoutine();
  engine::Routine SelectOnceDownloadedRoutine(engine::Ref<Map> map);
  engine::RoutineHandle pendingSelect_;
  engine::Routine ToTitleRoutine();
  bool SceneLoadRunning() const;
};

}  // namespace game
