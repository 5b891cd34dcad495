#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "game/logic/Mechanism.h"

namespace game {

class Bearing;

// Stand-ins for the propulsion and functional parts the wire rules drive, with the members the
// rules read and call. Each part's own class replaces its stand-in.

// The base of every powered part: its speed, and whether an input or a seat drives it.
class EngineMechanismStandIn : public Mechanism {
  TINKER_COMPONENT(EngineMechanismStandIn)
 public:
  float currentSpeed = 0.f;
  float maxSpeed = 100.f;
};

class TankTrackStandIn;

// The engine: turns the bearings and tank tracks wired to it.
class EngineStandIn : public EngineMechanismStandIn {
  TINKER_COMPONENT(EngineStandIn)
 public:
  std::vector<engine::Ref<Bearing>> Bearings;
  std::vector<engine::Ref<TankTrackStandIn>> tankTracks;
};

// The thruster.
class JetEngineStandIn : public EngineMechanismStandIn {
  TINKER_COMPONENT(JetEngineStandIn)
};

class HoverEngineStandIn : public EngineMechanismStandIn {
  TINKER_COMPONENT(HoverEngineStandIn)
};

// A tank track: neutral until an engine drives it; its arrow shows the turning direction.
class TankTrackStandIn : public engine::Behaviour {
  TINKER_COMPONENT(TankTrackStandIn)
 public:
  bool IsNeutral = true;
  bool IsControlledByEngine = false;
  engine::Ref<engine::GameObject> RotationIcon;
  engine::Ref<engine::GameObject> rotationArrowImage;
  float speed = 0.f;
  int direction = 1;

  void SetSpeed(float value) { speed = value; }
  void Inverse() { direction = -direction; }
};

}  // namespace game
