/*
 * Declares the behaviour that holds the seat's cameras, the movement mode of each, the tuning for
 * the modes and the working state kept between frames. CamerasManager drives it from outside: on
 * entering a vehicle it hands over the seat, places the first-person transform and then selects
 * entry 0, and on leaving it selects entry 0 again. The engine calls Awake, Update and LateUpdate,
 * while the private Step methods take one camera and its index.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"

namespace engine {
class Camera;
}

namespace game {

class CameraController;
class DriverSeat;

// One camera of the seat rig and how it moves.
struct TipoRotacCameraType {
  // The numbers are written out and the type is fixed at 32 bits, so adding or reordering names
  // does not shift the value behind an existing mode.
  enum class RotationType : int32_t {
    LookAtThePlayer = 0,
    FirstPerson = 1,
    FollowPlayer = 2,
    Orbital = 3,
    Stop = 4,
    StraightStop = 5,
    OrbitalThatFollows = 6,
    ETS_StyleCamera = 7,
  };
  engine::Ref<engine::Camera> _camera;
  RotationType rotationType = RotationType::LookAtThePlayer;
  float volume = 1.f;
};

struct SettingsCameraFirstPerson {
  float sensibilityX = 10, sensibilityY = 10, horizontalAngle = 65, verticalAngle = 20, maxScroolZoom = 30,
        speedScroolZoom = 0.5f;
  bool rotateWhenClick = false;
  std::string keyToRotate = "mouse 0";
};
// Followers have no orbit limits here; modes that orbit carry their own distance and angle ranges.
struct SettingsCameraFollow {
  float displacementSpeed = 3;
  bool customLookAt = false;
  float spinSpeedCustomLookAt = 15;
  bool ignoreCollision = false;
};
struct SettingsCameraOrbital {
  // With these defaults the distance range is 5 to 50 and the vertical angle range 0 to 80.
  float sensibility = 0.8f, speedScrool = 1, speedYAxis = 0.5f, minDistance = 5, maxDistance = 50, minAngleY = 0,
        maxAngleY = 80;
  bool ignoreCollision = false, rotateWhenClick = false;
  // Kept as text, the form KeyHeld takes, unlike resetKey below, which is an engine::KeyCode.
  std::string keyToRotate = "mouse 0";
};
struct SettingsCameraOrbitalThatFollows {
  enum class ResetControl : int32_t { Time = 0, Input = 1 };
  float displacementSpeed = 5;
  bool customLookAt = false;
  float spinSpeedCustomLookAt = 15, sensibility = 0.8f, speedScrool = 1, speedYAxis = 0.5f, minDistance = 5,
        maxDistance = 50;
  ResetControl ResetControlType = ResetControl::Time;
  engine::KeyCode resetKey = engine::KeyCode::Z;
  float timeToReset = 8, minAngleY = 0, maxAngleY = 80;
  bool ignoreCollision = false, rotateWhenClick = false;
  std::string keyToRotate = "mouse 0";
};
struct SettingsCameraETS_StyleCamera {
  float sensibilityX = 10, sensibilityY = 10, ETS_CameraShift = 1, maxScroolZoom = 30, speedScroolZoom = 0.5f;
  bool rotateWhenClick = false;
  std::string keyToRotate = "mouse 0";
};
// Tuning belongs to the controller and not to a camera entry, so two entries with the same mode
// share one block. LookAtThePlayer, Stop and StraightStop have no block of their own.
struct CameraSetting {
  std::string inputMouseX = "Mouse X", inputMouseY = "Mouse Y", inputMouseScrollWheel = "Mouse ScrollWheel";
  SettingsCameraFirstPerson firstPerson;
  SettingsCameraFollow followPlayer;
  SettingsCameraOrbital orbital;
  SettingsCameraOrbitalThatFollows OrbitalThatFollows;
  SettingsCameraETS_StyleCamera ETS_StyleCamera;
};

// The driver seat's camera switcher: entry 0 is the vehicle follow camera, every other entry the
// first-person view from the seat. The rig's object is the point the behaviours follow or orbit.
class RyCameraController : public engine::Behaviour {
  TINKER_COMPONENT(RyCameraController)
 public:
  using RotationType = TipoRotacCameraType::RotationType;
  // One slot for the whole program; inline lets every file that includes this header share a
  // single definition.
  static inline engine::Ref<RyCameraController> Instance;

  bool ajustTheLayers = true;
  std::vector<TipoRotacCameraType> cameras;
  CameraSetting CameraSettings;
  // EnterVehicle passes the seat to it through SetTarget, and ExitVehicle deactivates its object.
  engine::Ref<game::CameraController> cameraController;
  // ~0 has every bit set, so the mask starts with all layers in it.
  int layerMask = ~0;
  // EnterVehicle sets this before it calls SetCameraTo(0), so the seat is already known when the
  // camera is chosen.
  engine::Ref<DriverSeat> driverSeat;
  bool manualOrbit = false;
  int index = 0;
  float orbitalScroll = 0.f;
  float firstPersonYaw = 0.f, firstPersonPitch = 0.f;
  float idleTime = 0.f;
  float etsYaw = 0.f, etsPitch = 0.f;
  float timeScaleFactor = 1.f;
  float currentMinDistance = 0.f;
  float followOrbitInputX = 0.f, followOrbitInputY = 0.f, followOrbitScroll = 0.f;
  std::vector<engine::Ref<engine::GameObject>> straightStopAnchors, followAnchors;
  std::vector<engine::Quaternion> initialLocalRotations;
  std::vector<engine::Vector3> initialLocalPositions;
  std::vector<float> xOrbit, yOrbit, orbitDistances, initialFieldsOfView;
  engine::Vector2 lookDelta;
  // EnterVehicle moves it to the seat's FPCAmeraPos as a local position and gives it the seat's
  // world angles; both steps are skipped while it is null.
  engine::Ref<engine::Transform> FPCamera;

  void SetCameraTo(int newIndex);
  void ChangeCamera();
  static float ClampAngle(float angle, float min, float max);

  void Awake() override;
  void Update() override;
  void LateUpdate() override;

 private:
  float Axis(const std::string& name) const;
  static bool KeyHeld(const std::string& keyName);
  void StepFirstPerson(engine::Camera& cam, int i);
  void StepFollow(engine::Camera& cam, int i);
  void StepOrbital(engine::Camera& cam, int i, bool following);
  void StepOrbitalThatFollows(engine::Camera& cam, int i);
  void StepEts(engine::Camera& cam, int i);
  void Zoom(engine::Camera& cam, int i, float speed, float maxZoom);
  void AdjustLayers();
  engine::Ref<engine::Transform> playerCams_;
};

}  // namespace game
