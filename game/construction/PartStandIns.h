#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

// Stand-ins for the logic, propulsion and functional parts, with the members the build controller
// and the placement aimer read. Each part's own class replaces its stand-in.
namespace game {

class Switcher : public engine::Behaviour {
  TINKER_COMPONENT(Switcher)
 public:
  bool configurable = true;
  bool isOn = false;
};

class PushButton : public engine::Behaviour {
  TINKER_COMPONENT(PushButton)
 public:
  bool isOn = false;
  // Sends the state to the other players in a room; nothing to send yet.
  void Sync() {}
};

class GravitySwitch : public engine::Behaviour {
  TINKER_COMPONENT(GravitySwitch)
 public:
  bool isOn = false;
  void Toggle() { isOn = !isOn; }
};

class Mechanism : public engine::Behaviour {
  TINKER_COMPONENT(Mechanism)
 public:
  bool configurable = false;
};

class InputActivator : public engine::Behaviour {
  TINKER_COMPONENT(InputActivator)
 public:
  bool configurable = false;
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

class Suspension : public engine::Behaviour {
  TINKER_COMPONENT(Suspension)
 public:
  engine::Ref<engine::Transform> spring;
};

class TV : public engine::Behaviour {
  TINKER_COMPONENT(TV)
 public:
  bool canSeperate = false;
};

}  // namespace game
