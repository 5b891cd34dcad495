#pragma once

#include <string>

#include "engine/core/Math.h"

namespace engine {
class Component;
class GameObject;
class NetworkView;
class Transform;
}  // namespace engine

namespace game {

class GameManager;

// Static helpers of the game scene: layers over a hierarchy, removal and parenting of networked
// objects for every player, and the trusted-clock object.
struct GameObjectHelper {
  static inline bool debugLog = false;
  // How long a child waits for a parent that has not arrived yet (its creation still on the wire).
  static constexpr float kParentWaitSeconds = 10.f;

  static void SetLayerRecursively(engine::GameObject* target, int layer);
  static void SetLayerRecursively(engine::Transform* target, int layer);
  static void SetLayerRecursively(engine::GameObject* target, const std::string& layerName);
  static void SetLayerRecursively(engine::Transform* target, const std::string& layerName);

  static void Delete(engine::NetworkView* view);
  static void Delete(engine::GameObject* object);
  static void Delete(engine::Component* component);

  static void SetParentByIds(int childId, int parentId);
  static void SetParentByIds(int childId, int parentId, const engine::Vector3& localPosition);

  // A new object "time_manager" for the trusted clock; null until the clock's component exists.
  static engine::Component* CreateTimeManager();

  // What any player may remove or move for everyone: objects made in play (placed parts,
  // machines, thrown objects, debris), never a player's avatar or what it holds, and never an
  // object of the scene itself.
  static bool IsPlayObject(const engine::GameObject* object);
  // The view with that id: the room's when `near` is in one, else any live view in the scene.
  static engine::NetworkView* FindView(int viewId, const engine::NetworkView* near = nullptr);

 private:
  static void ParentByIds(int childId, int parentId, const engine::Vector3* localPosition);
};

}  // namespace game
