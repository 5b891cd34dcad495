#pragma once

#include <functional>
#include <string>

#include "engine/core/Object.h"

namespace engine {
class Collider;
class Component;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

class Fade;
class MultiBlock;

// The HUD pieces the build controller and the tools drive; the HUD fills them when it is built
// and each reads as empty once its object is gone.
struct BuildHud {
  engine::Ref<engine::GameObject> setupButton;
  engine::Ref<engine::Image> setupIcon;
  engine::Ref<engine::Text> setupText;
  engine::Ref<Fade> rotationFade;
  engine::Ref<engine::Image> massiveButton;
  engine::Ref<engine::Image> forceSlider;
};

// The build controller's calls into the scene bootstrap, the HUD, the wiring and the parts that
// arrive later. Each is empty until its owner registers, and an empty link is skipped the way a
// call to an absent object is. Delete a link in the change that builds its owner.
struct BuildLinks {
  static BuildHud hud;
  // DependencyInjector.Instance exists, and its `injected`.
  static std::function<bool()> injectorExists;
  static std::function<bool()> injectorInjected;
  // Opens the HUD setup popup named like its InterfaceManager field for a part's component.
  static std::function<void(const std::string& popup, engine::Component* target)> openPopup;
  // Replaces Tutorial.SetMassive (tests); unset, the running tutorial is told.
  static std::function<void(bool)> tutorialSetMassive;

  static bool InjectorExists() { return injectorExists && injectorExists(); }
  // Drops every link (tests).
  static void Reset();
};

}  // namespace game
