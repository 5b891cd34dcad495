#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace game {

// Stands for the vehicle camera manager until vehicles exist: which panel shows while walking and
// while driving.
struct CamerasManagerStandIn {
  engine::Ref<engine::GameObject> characterUI;
  engine::Ref<engine::Transform> carCameraTarget;
  engine::Ref<engine::GameObject> carCamera;
  engine::Ref<engine::GameObject> carUI;
  engine::Ref<engine::GameObject> carControllerObject;
};

}  // namespace game
