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
namespace engine {
class ConfigurableJoint;
}

namespace game {

class Root;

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
  // What placement reads and calls; the suspension's own class gives them their work.
  engine::Ref<engine::ConfigurableJoint> joint;
  engine::Ref<game::Root> jointRoot;
  engine::Vector3 eulerAngles;
  void ConnectUpside() {}
  void Sync() {}
  // Called when a carried machine is let go; the suspension's own class aligns its anchor.
  void RecalculateConnectedAnchor(bool) {}
};

class TV : public Mechanism {
  TINKER_COMPONENT(TV)
 public:
  bool canSeperate = false;
  // Stretches the screen over an area; the screen's own class sizes it.
  void SetSize(const engine::Vector3&) {}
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
