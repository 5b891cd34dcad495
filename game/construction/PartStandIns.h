#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "game/logic/InputActivator.h"
#include "game/logic/Mechanism.h"
#include "game/logic/PushButton.h"
#include "game/logic/Switcher.h"

// Stand-ins for the propulsion and functional parts not built yet, with the members the build
// controller and the placement aimer read. Each part's own class replaces its stand-in.
namespace game {

class GravitySwitch : public engine::Behaviour {
  TINKER_COMPONENT(GravitySwitch)
 public:
  bool isOn = false;
  void Toggle() { isOn = !isOn; }
};

class TimerController : public engine::Behaviour {
  TINKER_COMPONENT(TimerController)
 public:
  std::string usingBy;
};

class Suspension : public engine::Behaviour {
  TINKER_COMPONENT(Suspension)
 public:
  engine::Ref<engine::Transform> spring;
};

}  // namespace game
