#pragma once

#include <algorithm>
#include <string>
#include <vector>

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

class TV;

// A camera whose picture the screens wired to it show.
class TVCamera : public Mechanism {
  TINKER_COMPONENT(TVCamera)
 public:
  bool custom = false;
  std::vector<engine::Ref<TV>> screens;
  void SetTV(TV* screen);
  void DisconnectTV(TV* screen);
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

class TV : public Mechanism {
  TINKER_COMPONENT(TV)
 public:
  bool canSeperate = false;
  bool connectedToCamera = false;
};

inline void TVCamera::SetTV(TV* screen) {
  if (screen && std::none_of(screens.begin(), screens.end(), [screen](const auto& s) { return s.get() == screen; }))
    screens.emplace_back(screen);
}

inline void TVCamera::DisconnectTV(TV* screen) {
  std::erase_if(screens, [screen](const auto& s) { return !s || s.get() == screen; });
}

}  // namespace game
