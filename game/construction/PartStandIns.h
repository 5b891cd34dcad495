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

class TVCamera : public engine::Behaviour {
  TINKER_COMPONENT(TVCamera)
 public:
  bool custom = false;
};

class GoPro : public engine::Behaviour {
  TINKER_COMPONENT(GoPro)
 public:
  bool canTransfer = false;
};

class TV : public engine::Behaviour {
  TINKER_COMPONENT(TV)
 public:
  bool canSeperate = false;
};

}  // namespace game
