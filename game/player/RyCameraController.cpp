/*
 * Drives a list of cameras around the object this component sits on, each with its own way of
 * moving. Awake parents the cameras, creates their anchors and fills arrays that run parallel to
 * `cameras`; they are sized only there, so the list must not grow afterwards. Update reads keys
 * and mouse and may change `index`, and LateUpdate moves the camera at that index through the step
 * for its rotation type. Angles, distances and starting poses persist between frames, and the
 * steps ease the camera toward a goal computed from them.
 */
#include "game/player/RyCameraController.h"

#include <cstdlib>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/ControlsKit.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/player/CameraController.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerLook.h"
#include "game/propulsion/CamerasManager.h"
#include "game/propulsion/CarController.h"
#include "game/propulsion/DriverSeat.h"

namespace game {

using engine::GameObject;
using engine::Mathf;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

namespace {
constexpr float kMouseScale = 8.f;
constexpr int kIgnoreRaycastLayer = 2;
const int kDefaultLayers = engine::Physics::DefaultRaycastLayers;

// Marks a spot with an empty object parented to the rig. It goes on moving with the rig after the
// camera that stood there has been detached, and so tells the camera where to return.
GameObject* Anchor(const std::string& name, Transform* parent, const Vector3& at) {
  GameObject* a = GameObject::Create(name);
  a->transform()->SetPosition(at);
  a->transform()->SetParent(parent, true);
  return a;
}

void SetLayerRecursively(Transform* t, int layer) {
  t->gameObject()->SetLayer(layer);
  for (int i = 0; i < t->childCount(); ++i) SetLayerRecursively(t->GetChild(i), layer);
}
}  // namespace

// Takes off or adds one turn at most before clamping: 370 becomes 10 and -365 becomes -5, while
// 800 becomes 440 and is then cut to max.
float RyCameraController::ClampAngle(float angle, float min, float max) {
  if (angle < -360.f) angle += 360.f;
  if (angle > 360.f) angle -= 360.f;
  return Mathf::Clamp(angle, min, max);
}

// Names such as "mouse 1" select a mouse button by the number after the six characters of the
// prefix; other names are passed on as keys.
bool RyCameraController::KeyHeld(const std::string& keyName) {
  if (keyName.rfind("mouse ", 0) == 0) return engine::Input::GetMouseButton(std::atoi(keyName.c_str() + 6));
  return engine::Input::GetKey(keyName);
}

float RyCameraController::Axis(const std::string& name) const { return engine::Input::GetAxis(name); }

// The camera collision casts start at the rig's own position, so the whole rig can be put on the
// ignore-raycast layer to keep its colliders from counting as obstacles.
void RyCameraController::AdjustLayers() {
  if (ajustTheLayers) SetLayerRecursively(transform(), kIgnoreRaycastLayer);
}

void RyCameraController::Awake() {
  Instance = this;
  GameObject* cams = GameObject::Create("PlayerCams");
  cams->transform()->SetParent(transform(), false);
  playerCams_ = cams->transform();
  const size_t n = cameras.size();
  // Each camera gets a slot in every array, used or not, so that one index fits them all.
  straightStopAnchors.assign(n, {});
  followAnchors.assign(n, {});
  initialLocalRotations.assign(n, Quaternion::identity);
  initialLocalPositions.assign(n, Vector3::zero);
  xOrbit.assign(n, 0.f);
  yOrbit.assign(n, 0.f);
  orbitDistances.assign(n, 0.f);
  initialFieldsOfView.assign(n, 60.f);
  for (size_t k = 0; k < n; ++k) {
    TipoRotacCameraType& entry = cameras[k];
    engine::Camera* cam = entry._camera.get();
    // An entry without a camera is skipped but keeps its slot with the default values; LateUpdate
    // returns when such an entry is selected.
    if (!cam) {
      engine::Debug::LogWarning("There is no camera associated with the index " + std::to_string(k));
      continue;
    }
    // A volume of 0 counts as not set and becomes full volume.
    if (entry.volume == 0.f) entry.volume = 1.f;
    orbitDistances[k] = CameraSettings.orbital.minDistance;
    initialFieldsOfView[k] = cam->fieldOfView;
    Transform* ct = cam->transform();
    const std::string num = std::to_string(k);
    switch (entry.rotationType) {
      case RotationType::LookAtThePlayer:
        break;
      case RotationType::FirstPerson:
        ct->SetParent(playerCams_.get(), true);
        // Read after the parenting, because StepFirstPerson builds on this rotation in the space
        // of playerCams_.
        initialLocalRotations[k] = ct->localRotation();
        break;
      case RotationType::FollowPlayer:
        ct->SetParent(playerCams_.get(), true);
        // The anchor hangs on the rig itself, not on the camera, because LateUpdate detaches the
        // camera while it is live.
        followAnchors[k] = Anchor("positionFollowPlayerCamera" + num, transform(), ct->position());
        AdjustLayers();
        break;
      case RotationType::Orbital:
        ct->SetParent(playerCams_.get(), true);
        xOrbit[k] = ct->eulerAngles().x;
        yOrbit[k] = ct->eulerAngles().y;
        AdjustLayers();
        break;
      case RotationType::Stop:
        ct->SetParent(playerCams_.get(), true);
        break;
      case RotationType::StraightStop: {
        ct->SetParent(playerCams_.get(), true);
        // The anchor is first placed one unit ahead of the camera in the camera's space and then
        // handed to the rig. From there it moves with the rig, and LateUpdate turns the camera
        // toward it.
        GameObject* a = GameObject::Create("positionStraightStopCamera" + num);
        a->transform()->SetParent(ct, false);
        a->transform()->SetLocalPosition({0.f, 0.f, 1.f});
        a->transform()->SetParent(transform(), true);
        straightStopAnchors[k] = a;
        break;
      }
      case RotationType::OrbitalThatFollows:
        ct->SetParent(playerCams_.get(), true);
        xOrbit[k] = ct->eulerAngles().x;
        yOrbit[k] = ct->eulerAngles().y;
        followAnchors[k] = Anchor("positionCameraFollowPlayer" + num, transform(), ct->position());
        AdjustLayers();
        break;
      case RotationType::ETS_StyleCamera:
        ct->SetParent(playerCams_.get(), true);
        // StepEts shifts the camera sideways as well as turning it, so it needs both the starting
        // rotation and the starting position.
        initialLocalRotations[k] = ct->localRotation();
        initialLocalPositions[k] = ct->localPosition();
        break;
    }
  }
}

// Index 0 belongs to the separate CameraController object, which is active only then; for the
// other indexes the seated player's look camera is switched on. Without a cameraController nothing
// changes, not even `index`. The index is not checked here, which is why LateUpdate tests its
// range.
void RyCameraController::SetCameraTo(int newIndex) {
  CameraController* follow = cameraController.get();
  if (!follow) return;
  index = newIndex;
  DriverSeat* seat = driverSeat.get();
  PlayerController* player = seat ? seat->player.get() : nullptr;
  PlayerLook* look = player ? player->playerLook() : nullptr;
  follow->gameObject()->SetActive(newIndex == 0);
  if (look) look->SetCameraActive(newIndex != 0);
}

// Steps through the list and wraps: with three cameras 0, 1, 2 and then 0 again. The cast to int
// keeps an empty list from wrapping below zero, so it gives 0.
void RyCameraController::ChangeCamera() { SetCameraTo(index < static_cast<int>(cameras.size()) - 1 ? index + 1 : 0); }

void RyCameraController::Update() {
  PlayerController* local = PlayerController::Instance.get();
  // Having a parent is what counts as seated here; PlayerController::Sitdown parents the player to
  // the seat.
  const bool seated = local && local->transform()->parent();
  if (engine::Input::GetKeyDown(engine::KeyCode::E) && seated) {
    CarController* car = engine::FindObjectOfType<CarController>(true);
    if (car && car->CamerasManager) car->CamerasManager->ExitVehicle();
  }
  if (PlayerController::isntMobile()) {
    const float mx = Axis(CameraSettings.inputMouseX), my = Axis(CameraSettings.inputMouseY);
    // Mouse movement goes either to the active CameraController or into the first-person angles,
    // not to both. The angles are not limited here; StepFirstPerson clamps them.
    if (cameraController && cameraController->gameObject()->activeSelf()) {
      // Only a moved mouse steers: steering restarts the swing-back wait, which a still mouse
      // would otherwise keep from ever running.
      if (mx != 0.f || my != 0.f) cameraController->Rotate(engine::Vector2(mx, my) * kMouseScale);
    } else {
      firstPersonYaw += mx * kMouseScale * CameraSettings.firstPerson.sensibilityX;
      firstPersonPitch += my * kMouseScale * CameraSettings.firstPerson.sensibilityY;
    }
  }
  // Asked again because ExitVehicle above may have ended the ride in this frame; the earlier
  // answer could be out of date.
  const bool stillSeated = local && local->transform()->parent();
  if (engine::ControlsKit::Current().GetButtonDown("ChangeCamera") && stillSeated) ChangeCamera();
}

void RyCameraController::LateUpdate() {
  // Stopping at a time scale of 0 also protects the division by timeScale further down.
  if (cameras.empty() || engine::Time::timeScale() <= 0.f) return;
  if (index < 0 || index >= static_cast<int>(cameras.size())) return;
  engine::Camera* cam = cameras[index]._camera.get();
  if (!cam) return;
  // Goes over all follow cameras, not only the selected one. A live one is detached so that the
  // rig's motion does not drag it along and StepFollow alone moves it; an idle one rides on the
  // rig, so it is close by when switched on.
  for (const TipoRotacCameraType& entry : cameras) {
    engine::Camera* c = entry._camera.get();
    if (!c || entry.rotationType != RotationType::FollowPlayer) continue;
    const bool live = c->gameObject()->activeInHierarchy() && c->enabled();
    if (live && c->transform()->parent())
      c->transform()->SetParent(nullptr, true);
    else if (!live && c->transform()->parent() != transform())
      c->transform()->SetParent(transform(), true);
  }
  engine::AudioListener::SetVolume(cameras[index].volume);
  // Cancels a raised time scale in the easing: at 2 the factor is 0.5 while deltaTime doubles.
  // Slow motion is not compensated, since 0.5 would give 2 and is cut to 1.
  timeScaleFactor = Mathf::Clamp(1.f / engine::Time::timeScale(), 0.01f, 1.f);
  Transform* ct = cam->transform();
  const float dt = engine::Time::deltaTime();
  switch (cameras[index].rotationType) {
    case RotationType::LookAtThePlayer:
      ct->LookAt(transform()->position());
      break;
    case RotationType::FirstPerson:
      StepFirstPerson(*cam, index);
      break;
    case RotationType::FollowPlayer:
      StepFollow(*cam, index);
      break;
    case RotationType::Orbital:
      StepOrbital(*cam, index, false);
      break;
    case RotationType::Stop:
      break;
    case RotationType::StraightStop:
      if (GameObject* a = straightStopAnchors[index].get()) {
        const Vector3 dir = a->transform()->position() - ct->position();
        // A vector of almost no length has no direction to look along, so the rotation is then
        // left as it is.
        if (dir.sqrMagnitude() > 1e-12f)
          ct->SetRotation(Quaternion::Slerp(ct->rotation(), Quaternion::LookRotation(dir), dt * 15.f));
      }
      break;
    case RotationType::OrbitalThatFollows:
      StepOrbitalThatFollows(*cam, index);
      break;
    case RotationType::ETS_StyleCamera:
      StepEts(*cam, index);
      break;
  }
}

// Scrolling up narrows the view: an axis value of 0.1 at speed 1 takes off 5 degrees. The field of
// view stays between its starting value less maxZoom and the starting value, so the zoom only goes
// inward from the start.
void RyCameraController::Zoom(engine::Camera& cam, int i, float speed, float maxZoom) {
  cam.fieldOfView += Axis(CameraSettings.inputMouseScrollWheel) * speed * -50.f;
  if (cam.fieldOfView < initialFieldsOfView[i] - maxZoom) cam.fieldOfView = initialFieldsOfView[i] - maxZoom;
  if (cam.fieldOfView > initialFieldsOfView[i]) cam.fieldOfView = initialFieldsOfView[i];
}

// Adds to the same yaw and pitch that Update feeds, then clamps them and eases the camera toward
// the result. With rotateWhenClick the input counts only while the key is held.
void RyCameraController::StepFirstPerson(engine::Camera& cam, int i) {
  const SettingsCameraFirstPerson& s = CameraSettings.firstPerson;
  if (!s.rotateWhenClick) {
    firstPersonYaw += lookDelta.x * s.sensibilityX;
    firstPersonPitch += lookDelta.y * s.sensibilityY;
  } else if (KeyHeld(s.keyToRotate)) {
    firstPersonYaw += Axis(CameraSettings.inputMouseX) * s.sensibilityX;
    firstPersonPitch += Axis(CameraSettings.inputMouseY) * s.sensibilityY;
  }
  firstPersonYaw = ClampAngle(firstPersonYaw, -s.horizontalAngle, s.horizontalAngle);
  firstPersonPitch = ClampAngle(firstPersonPitch, -s.verticalAngle, s.verticalAngle);
  // Built from the starting rotation each time, so no error piles up. Yaw comes before pitch in
  // the product; swapping them would roll the view when both are set.
  const Quaternion desired = initialLocalRotations[i] * Quaternion::AngleAxis(firstPersonYaw, Vector3::up) *
                             Quaternion::AngleAxis(firstPersonPitch, -Vector3::right);
  Transform* ct = cam.transform();
  ct->SetLocalRotation(
      Quaternion::Lerp(ct->localRotation(), desired, engine::Time::deltaTime() * 10.f * timeScaleFactor));
  Zoom(cam, i, s.speedScroolZoom, s.maxScroolZoom);
}

void RyCameraController::StepFollow(engine::Camera& cam, int i) {
  const SettingsCameraFollow& s = CameraSettings.followPlayer;
  GameObject* a = followAnchors[i].get();
  if (!a) return;
  Transform* ct = cam.transform();
  const Vector3 rig = transform()->position();
  Vector3 goal = a->transform()->position();
  if (!s.ignoreCollision) {
    engine::RaycastHit hit;
    const Vector3 to = goal - rig;
    // The ray ends at the anchor, so objects behind it do not count. A hit draws the goal in to
    // the obstacle, which keeps the camera on the rig's side of it.
    if (to.sqrMagnitude() > 1e-12f && engine::Physics::Raycast(rig, to.normalized(), hit, to.magnitude(), layerMask))
      goal = hit.point;
  }
  const float dt = engine::Time::deltaTime();
  ct->SetPosition(Vector3::Lerp(ct->position(), goal, dt * s.displacementSpeed));
  // Measured after the move above, so the camera aims from its new place.
  const Vector3 look = rig - ct->position();
  if (s.customLookAt && look.sqrMagnitude() > 1e-12f)
    ct->SetRotation(Quaternion::Slerp(ct->rotation(), Quaternion::LookRotation(look), dt * s.spinSpeedCustomLookAt));
  else
    ct->LookAt(rig);
}

// Shared by the plain orbit and the manual phase of the following orbit. `following` selects the
// settings, the layer mask and the source of the input; the angles and the distance are kept per
// camera in both cases.
void RyCameraController::StepOrbital(engine::Camera& cam, int i, bool following) {
  const SettingsCameraOrbital plain = CameraSettings.orbital;
  const SettingsCameraOrbitalThatFollows& f = CameraSettings.OrbitalThatFollows;
  const float sensibility = following ? f.sensibility : plain.sensibility;
  const float speedScrool = following ? f.speedScrool : plain.speedScrool;
  const float speedYAxis = following ? f.speedYAxis : plain.speedYAxis;
  const float minDistance = following ? f.minDistance : plain.minDistance;
  const float maxDistance = following ? f.maxDistance : plain.maxDistance;
  const float minAngleY = following ? f.minAngleY : plain.minAngleY;
  const float maxAngleY = following ? f.maxAngleY : plain.maxAngleY;
  const bool ignoreCollision = following ? f.ignoreCollision : plain.ignoreCollision;
  const int mask = following ? kDefaultLayers : layerMask;
  Transform* ct = cam.transform();
  const Vector3 rig = transform()->position();
  // A reference, so the distance changed below is still there in the next frame.
  float& d = orbitDistances[i];
  currentMinDistance = minDistance;
  engine::RaycastHit hit;
  // An obstacle shortens the distance and lowers the minimum with it, but to no less than half.
  // With limits 4 and 10, a hit at 3 gives a minimum of 3 and the camera stays at 3; a hit at 1
  // gives a minimum of 2 and the camera ends at 2.
  if (engine::Physics::Linecast(rig, ct->position(), hit, mask) && !ignoreCollision) {
    d = Vector3::Distance(rig, hit.point);
    currentMinDistance = Mathf::Clamp(d, currentMinDistance * 0.5f, maxDistance);
  }
  float inX = 0.f, inY = 0.f;
  if (following) {
    inX = followOrbitInputX;
    inY = followOrbitInputY;
  } else if (!plain.rotateWhenClick) {
    inX = Axis(CameraSettings.inputMouseX);
    inY = Axis(CameraSettings.inputMouseY);
  } else if (KeyHeld(plain.keyToRotate)) {
    inX = lookDelta.x;
    inY = lookDelta.y;
  }
  // The distance cancels out of the horizontal rate; a zero distance must not make it NaN.
  if (d != 0.f) xOrbit[i] += inX * sensibility * d / (d * 0.5f);
  yOrbit[i] += inY * sensibility * (speedYAxis * -10.f);
  yOrbit[i] = ClampAngle(yOrbit[i], minAngleY, maxAngleY);
  const Quaternion orbit = Quaternion::Euler(yOrbit[i], xOrbit[i], 0.f);
  const float scroll = following ? followOrbitScroll : orbitalScroll;
  // Scrolling up brings the camera nearer: 0.1 at speed 1 takes off 5 units. The clamp uses the
  // minimum that an obstacle may have lowered above.
  d = Mathf::Clamp(d + scroll * speedScrool * -50.f, currentMinDistance, maxDistance);
  // Steps back from the rig by d along the orbit's own forward axis, so a camera with the rotation
  // `orbit` looks straight at the rig.
  const Vector3 desired = orbit * Vector3(0.f, 0.f, -d) + rig;
  const float t = engine::Time::deltaTime() * 5.f * timeScaleFactor;
  ct->SetRotation(Quaternion::Lerp(ct->rotation(), orbit, t));
  ct->SetPosition(Vector3::Lerp(ct->position(), desired, t));
}

// Has two phases: while manualOrbit is set StepOrbital moves the camera with the input gathered
// here, and otherwise the camera returns to its anchor and looks at the rig. The input must be
// read before the hand-over, because StepOrbital takes it from these fields.
void RyCameraController::StepOrbitalThatFollows(engine::Camera& cam, int i) {
  const SettingsCameraOrbitalThatFollows& s = CameraSettings.OrbitalThatFollows;
  if (!s.rotateWhenClick || KeyHeld(s.keyToRotate)) {
    followOrbitInputX = Axis(CameraSettings.inputMouseX);
    followOrbitInputY = Axis(CameraSettings.inputMouseY);
  }
  followOrbitScroll = Axis(CameraSettings.inputMouseScrollWheel);
  const float dt = engine::Time::deltaTime();
  if (followOrbitInputX > 0.f || followOrbitScroll > 0.f || followOrbitInputY > 0.f) {
    idleTime = 0.f;
    manualOrbit = true;
  } else {
    idleTime += dt;
    // Parks the timer just past the limit, so the test below stays true without the value growing
    // on.
    if (idleTime > s.timeToReset) idleTime = s.timeToReset + 0.1f;
  }
  // With reset by input only the key ends the manual phase, however long the idle time; in the
  // other mode the timer ends it.
  if (s.ResetControlType == SettingsCameraOrbitalThatFollows::ResetControl::Input) {
    if (engine::Input::GetKeyDown(s.resetKey)) manualOrbit = false;
  } else if (idleTime > s.timeToReset) {
    manualOrbit = false;
  }
  if (manualOrbit) return StepOrbital(cam, i, true);
  GameObject* a = followAnchors[i].get();
  if (!a) return;
  Transform* ct = cam.transform();
  const Vector3 rig = transform()->position();
  Vector3 goal = a->transform()->position();
  engine::RaycastHit hit;
  // A hit between rig and anchor shortens the way back, as in StepFollow, but with the default
  // layers in place of layerMask.
  if (engine::Physics::Linecast(rig, goal, hit, kDefaultLayers) && !s.ignoreCollision) goal = hit.point;
  ct->SetPosition(Vector3::Lerp(ct->position(), goal, dt * s.displacementSpeed));
  const Vector3 look = rig - ct->position();
  if (s.customLookAt && look.sqrMagnitude() > 1e-12f)
    ct->SetRotation(Quaternion::Slerp(ct->rotation(), Quaternion::LookRotation(look), dt * s.spinSpeedCustomLookAt));
  else
    ct->LookAt(rig);
}

void RyCameraController::StepEts(engine::Camera& cam, int i) {
  const SettingsCameraETS_StyleCamera& s = CameraSettings.ETS_StyleCamera;
  if (!s.rotateWhenClick || KeyHeld(s.keyToRotate)) {
    etsYaw += Axis(CameraSettings.inputMouseX) * s.sensibilityX;
    etsPitch += Axis(CameraSettings.inputMouseY) * s.sensibilityY;
  }
  const float dt = engine::Time::deltaTime();
  Transform* ct = cam.transform();
  // Moves the camera sideways only once it is turned far enough. With a shift setting of 0.6, yaw
  // 0 gives 0.2 and is cut to 0, yaw -25 gives -0.3, and from yaw -40 on the full -0.6 is reached.
  const float shift = Mathf::Clamp(etsYaw / 50.f + s.ETS_CameraShift / 3.f, -s.ETS_CameraShift, 0.f);
  // Counted from the starting position, so the shift does not add up from frame to frame.
  const Vector3 place = initialLocalPositions[i] + Vector3(shift, 0.f, 0.f);
  ct->SetLocalPosition(Vector3::Lerp(ct->localPosition(), place, dt * 10.f));
  // The range is uneven: the view turns up to 180 degrees to the side where the camera shifts, but
  // only 80 to the other.
  etsYaw = ClampAngle(etsYaw, -180.f, 80.f);
  etsPitch = ClampAngle(etsPitch, -60.f, 60.f);
  const Quaternion desired = initialLocalRotations[i] * Quaternion::AngleAxis(etsYaw, Vector3::up) *
                             Quaternion::AngleAxis(etsPitch, -Vector3::right);
  ct->SetLocalRotation(Quaternion::Lerp(ct->localRotation(), desired, dt * 10.f * timeScaleFactor));
  Zoom(cam, i, s.speedScroolZoom, s.maxScroolZoom);
}

}  // namespace game
