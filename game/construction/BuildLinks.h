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

// The build controller's calls into the scene bootstrap, the HUD and the tutorial. Each makes the
// real call unless a test replaces it, and Reset puts the real call back.
struct BuildLinks {
  static BuildHud hud;
  // DependencyInjector.Instance exists, and its `injected`.
  static std::function<bool()> injectorExists;
  static std::function<bool()> injectorInjected;
  // Opens the HUD setup popup named like its InterfaceManager field for a part's component.
  static std::function<void(const std::string& popup, engine::Component* target)> openPopup;
  // Replaces Tutorial.SetMassive (tests); unset, the running tutorial is told.
  static std::function<void(bool)> tutorialSetMassive;

  static bool InjectorExists() { return injectorExists(); }
  // Drops every link (tests).
  static void Reset();
};

}  // namespace game
