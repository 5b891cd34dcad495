#pragma once

#include <functional>
#include <string>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

// The world's calls into services that arrive later: adverts, analytics, the room-wide level
// load, the scene bootstrap, the day/night cycle and the atmosphere. Each is empty until its owner
// registers, and an empty link is skipped the way a call to an absent service is.
struct WorldLinks {
  // The room's master loads a scene for everyone in the room.
  static std::function<void(const std::string& scene)> roomLoadLevel;
  // DependencyInjector.Instance exists: this is a game scene.
  static std::function<bool()> gameScene;
  // Unset, the day/night manager's sunTransform becomes `sun`, then DayNightManager.Init (tests replace it).
  static std::function<void(engine::Transform* sun)> initDayNight;
  // Unset, the object carries an AtmosphereController (tests replace it).
  static std::function<bool(engine::GameObject& object)> isAtmosphere;

  // Drops every link (tests).
  static void Reset();
};

}  // namespace game
