#pragma once

#include "engine/physics/ConfigurableJoint.h"

namespace game {

// Values several subsystems share; fixed at start-up and never changed.
struct GameConstants {
  // Bearing drives (position spring, position damper, maximum force), applied to both angular drives.
  // Driven by an engine: the joint follows the engine's target angular velocity.
  static inline const engine::JointDrive MotorDrive{0.0f, 50000.0f, 50000.0f};
  // Not driven: the joint turns freely.
  static inline const engine::JointDrive FreeDrive{0.0f, 0.0f, 50000.0f};
  // Steered by a driver seat: the spring holds the target rotation.
  static inline const engine::JointDrive SeatDrive{200000.0f, 50000.0f, 50000.0f};
  // Seconds within which a second click on an inventory entry counts as a double click.
  static constexpr float doubleClickInterval = 0.5f;
};

}  // namespace game
