#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace game {

class CamerasManager;
class DriverSeat;
class EngineMechanism;

// The driving input, active only while the local player drives: W/S (or the panel's arrows) ramp
// the seat's engines, A/D steer, Q leaves the seat.
class CarController : public engine::Behaviour {
  TINKER_COMPONENT(CarController)
 public:
  bool _upDown = false;
  bool _downDown = false;
  bool _leftDown = false;
  bool _rightDown = false;
  engine::Ref<game::DriverSeat> DriverSeat;
  std::vector<engine::Ref<EngineMechanism>> engines;
  std::shared_ptr<game::CamerasManager> CamerasManager;

  static constexpr float kRise = 8.f;  // speed per second while a direction is held
  static constexpr float kCoast = 4.f;
  static constexpr float kSteer = 30.f;

  void Init(game::DriverSeat* seat);
  // The build controller's enter action: the scene's driving input takes the seat, the seat
  // records the local player and the cameras switch to the ride. Nothing without a driving input.
  static void Enter(game::DriverSeat* seat);
  void Update() override;
  void OnDisable() override;

 private:
  void TakeMastership();
};

}  // namespace game
