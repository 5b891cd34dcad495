#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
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

}  // namespace game
