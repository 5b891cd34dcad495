#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// Builds a scene's objects; they land in the scene being loaded.
using SceneBuilder = std::function<void()>;

struct SceneInfo {
  std::string name;
  int buildIndex = -1;
  SceneBuilder build;
};

// Scenes known to the game, by name and build index (the title scene is index 0).
class SceneRegistry {
 public:
  // Replaces an earlier scene of the same name or index.
  static void Register(std::string name, int buildIndex, SceneBuilder build);
  static bool Unregister(const std::string& name);
  static const SceneInfo* Find(const std::string& name);
  static const SceneInfo* Find(int buildIndex);
  // Registered scenes in build-index order.
  static std::vector<SceneInfo> All();
  static int Count();
  static void Clear();
};

}  // namespace engine
