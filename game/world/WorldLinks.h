#pragma once

#include <functional>
#include <string>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

// The world's calls into the scene bootstrap, the day/night cycle and the atmosphere. The bootstrap
// registers the first; the other two are test seams whose unset form is the real call.
struct WorldLinks {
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
