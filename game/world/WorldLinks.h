#pragma once

#include <functional>
#include <string>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

// Test seams of the world's calls into the scene bootstrap, the day/night cycle and the atmosphere:
// each makes the real call unless a test replaces it.
struct WorldLinks {
  // DependencyInjector.Instance exists: this is a game scene. Reset puts the real call back.
  static std::function<bool()> gameScene;
  // Unset, the day/night manager's sunTransform becomes `sun`, then DayNightManager.Init (tests replace it).
  static std::function<void(engine::Transform* sun)> initDayNight;
  // Unset, the object carries an AtmosphereController (tests replace it).
  static std::function<bool(engine::GameObject& object)> isAtmosphere;

  // Drops every link (tests).
  static void Reset();
};

}  // namespace game
