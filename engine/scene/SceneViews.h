#pragma once

#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {

// Network views placed in a scene carry fixed ids (1..999) so that every client agrees on them
// without asking the server. The scene's builder registers them here; the network layer reads
// them when a scene is loaded and listens for later ones. Entries end with their objects.
class SceneViews {
 public:
  static constexpr int kMaxSceneViewId = 999;

  // False (and a log line) for an id out of range or held by another live view.
  static bool Register(int viewId, Component* view);
  static void Unregister(int viewId);
  static Component* Find(int viewId);
  // Live registrations, by id; those of one scene when `sceneHandle` is not -2.
  static std::vector<std::pair<int, Component*>> All(int sceneHandle = -2);
  // Raised on each registration with the id and the view.
  static Event<int, Component*>& registered();
};

}  // namespace engine
