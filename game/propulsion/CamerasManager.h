#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace game {

class DriverSeat;
class RyCameraController;

// Switches the local player between walking and driving: the panels, the vehicle camera, the
// driving input, the player's place in the seat and the seat's occupant.
class CamerasManager {
 public:
  engine::Ref<engine::GameObject> characterUI;
  engine::Ref<engine::Transform> carCameraTarget;
  engine::Ref<engine::GameObject> carCamera;
  engine::Ref<engine::GameObject> carUI;
  engine::Ref<engine::GameObject> carControllerObject;
  engine::Ref<RyCameraController> cameraController;
  engine::Ref<DriverSeat> driverSeat;

  void EnterVehicle(engine::Transform* seatTransform);
  void ExitVehicle();
};

}  // namespace game
