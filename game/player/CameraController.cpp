/*
 * Drives a camera rig that follows a vehicle seat. SetTarget picks the seat and snaps the rig to
 * it; Rotate and Update then only change goals (targetRotation and baseZoom), and FixedUpdate
 * eases the real rotation, position and zoom towards them. CheckCollision runs last in that step
 * because it needs the zoom just computed. The rig object carries position and rotation, while its
 * first child, the holder, carries the distance along local depth.
 */
#include "game/player/CameraController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/Root.h"
#include "game/propulsion/DriverSeat.h"
#include "game/shell/ButtonScript.h"
#include "game/world/CamerasCollector.h"

namespace game {

using engine::Mathf;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

void CameraController::Awake() {
  Instance = this;
  // The field arrives as the configured delay and is counted down later, so its starting value is
  // saved for Rotate to restore.
  lerpBackDelay = lerpBackAfter;
  baseZoom = zoom;
  // The player can zoom out to twice the starting distance: a start of 6 allows up to 12.
  maxZoom = zoom + zoom;
  auto cams = gameObject()->GetComponentsInChildren<engine::Camera>(true);
  if (!cams.empty()) camera = cams.front();
  Transform* t = transform();
  // Children are found by position: holder first, then the raw transform, then the collision
  // target. Reordering them in the scene swaps their roles.
  if (t->childCount() > 0) cameraHolder = t->GetChild(0);
  if (t->childCount() > 1) rawTransform = t->GetChild(1);
  if (t->childCount() > 2) collisionTarget = t->GetChild(2);
  if (cameraHolder) cameraHolder->SetLocalPosition({0.f, cameraHeight, -zoom});
  engine::GameObject* corner = engine::GameObject::Create("CornerCamera");
  corner->transform()->SetParent(t, false);
  corner->transform()->SetLocalPosition({0.f, cameraHeight, -2.f * zoom});
  auto* cc = corner->AddComponent<engine::Camera>();
  // Never renders; it only serves to turn screen corners into world points for CheckCollision. It
  // shares the view camera's near plane so that those corners are taken at the same depth.
  cc->SetEnabled(false);
  if (camera) cc->nearClipPlane = camera->nearClipPlane;
  cornerCamera = cc;
  if (Transform* tt = target.get()) {
    t->SetPosition(tt->position());
    targetRigidbody = tt->GetComponent<engine::Rigidbody>();
  }
  // The rig starts switched off, and Rotate ignores input until it is activated.
  gameObject()->SetActive(false);
}

// Read again on each enabling, so a changed setting applies the next time the rig is switched on.
// A stored 5 gives 0.5 degrees per unit of drag.
void CameraController::OnEnable() { sensitivity = engine::PlayerPrefs::GetFloat("Sensivity", 0.f) / 10.f; }

void CameraController::Start() {
  // Keeps a repeated call from adding the same camera to the collector twice.
  if (started_) return;
  started_ = true;
  CamerasCollector* collector = CamerasCollector::Instance.get();
  if (collector && camera) collector->Add(camera.get());
}

// Shifts the follow point a fifth of a second ahead along the ground: 20 units per second gives 4
// units. Vertical speed is left out, so bumps and falls do not move the point.
Vector3 CameraController::AheadOffset() const {
  if (!moveAhead || !targetRigidbody) return Vector3::zero;
  const Vector3 v = targetRigidbody->velocity();
  return {v.x / 5.f, 0.f, v.z / 5.f};
}

// Falls back from the seat's centre to the target's position and then to the rig's own, which
// leaves the rig where it is.
Vector3 CameraController::SeatPoint() const {
  DriverSeat* seat = driverSeat.get();
  if (seat) return seat->transform()->TransformPoint(seat->center);
  return target ? target->position() : transform()->position();
}

// A null seat keeps the current target. The body comes from the root of the seat's block, and
// stays null if there is no block or root, which turns the look-ahead off.
void CameraController::SetTarget(game::DriverSeat* seat) {
  if (!seat) return;
  driverSeat = seat;
  target = seat->transform();
  MultiBlock* part = seat->multiblock();
  Root* root = part ? part->Root() : nullptr;
  targetRigidbody = root ? root->rigidbody() : nullptr;
  // Position and rotation are set outright, so the rig does not sweep across the world from the
  // previous seat.
  transform()->SetPosition(SeatPoint() + AheadOffset());
  const Vector3 e = seat->transform()->eulerAngles();
  targetRotation = Vector3(e.x + kSwingTilt, e.y, 0.f);
  transform()->SetRotation(Quaternion::Euler(targetRotation));
}

void CameraController::Rotate(const engine::Vector2& delta) {
  if (!gameObject()->activeInHierarchy()) return;
  // Every steering input restarts the full delay before the camera swings back.
  lerpBackAfter = lerpBackDelay;
  targetRotation.x -= sensitivity * delta.y;
  targetRotation.y += sensitivity * delta.x;
}

void CameraController::Update() {
  const float dt = engine::Time::deltaTime();
  if (engine::Time::timeScale() > 0.f) {
    if (zoomInButton) {
      if (zoomInButton->hold && baseZoom > kMinZoom) baseZoom -= kZoomRate * dt;
      if (zoomOutButton && zoomOutButton->hold && baseZoom < maxZoom) baseZoom += kZoomRate * dt;
    }
    if (baseZoom < kMinZoom)
      baseZoom = kMinZoom;
    else if (baseZoom > maxZoom)
      baseZoom = maxZoom;
  }
  DriverSeat* seat = driverSeat.get();
  if (!seat) return;
  if (lerpBackAfter > 0.f) lerpBackAfter -= dt;
  if (lerpBackAfter <= 0.f) {
    const Vector3 e = seat->transform()->eulerAngles();
    // Turns the short way round at 90 degrees per second, so a camera 45 degrees off the seat's
    // heading is back in half a second.
    targetRotation = Vector3(Mathf::MoveTowardsAngle(targetRotation.x, e.x + kSwingTilt, kSwingBack * dt),
                             Mathf::MoveTowardsAngle(targetRotation.y, e.y, kSwingBack * dt), 0.f);
  }
}

void CameraController::FixedUpdate() {
  const float step = engine::Time::fixedDeltaTime();
  // Strips pitch and roll each step, so this child keeps only a heading while the rig above it
  // tilts.
  if (Transform* raw = rawTransform.get()) raw->SetEulerAngles({0.f, raw->eulerAngles().y, 0.f});
  if (target) {
    Transform* t = transform();
    t->SetRotation(Quaternion::Slerp(t->rotation(), Quaternion::Euler(targetRotation), smoothRotationLerp * step));
    t->SetPosition(Vector3::SmoothDamp(t->position(), SeatPoint() + AheadOffset(), followVelocity, smoothTime, step));
  }
  // With a step of 0.02 this closes 40 percent of the remaining gap each time, so button zoom
  // looks smooth.
  zoom = Mathf::Lerp(zoom, baseZoom, step * 20.f);
  CheckCollision();
}

// Shortens the camera distance when something stands between the target and the view. Spheres are
// cast from the target towards the four corners and the middle of the near plane, and the nearest
// hit decides; with no hit the distance stays at zoom.
void CameraController::CheckCollision() {
  if (!collisions || !target || !cornerCamera || !collisionTarget || !cameraHolder) return;
  engine::Camera* corner = cornerCamera.get();
  const float w = static_cast<float>(corner->pixelWidth());
  const float h = static_cast<float>(corner->pixelHeight());
  const float near = corner->nearClipPlane;
  const Vector3 points[] = {corner->ScreenToWorldPoint({0.f, 0.f, near}), corner->ScreenToWorldPoint({w, 0.f, near}),
                            corner->ScreenToWorldPoint({w, h, near}), corner->ScreenToWorldPoint({0.f, h, near}),
                            corner->ScreenToWorldPoint({std::floor(w / 2.f), std::floor(h / 2.f), near})};
  float distance = zoom;
  const Vector3 from = target->position();
  for (const Vector3& p : points) {
    engine::RaycastHit hit;
    const Vector3 dir = p - from;
    // A point on top of the target gives no direction to cast in.
    if (dir.sqrMagnitude() < 1e-12f) continue;
    if (engine::Physics::SphereCast(from, 0.2f, dir.normalized(), hit, zoom, collisionsMask)) {
      const float d = Vector3::Distance(transform()->position(), hit.point);
      distance = std::min(distance, d);
    }
  }
  collisionTarget->SetLocalPosition({0.f, cameraHeight, -distance});
  const Vector3 goal = collisionTarget->localPosition();
  // Depths are negative, so a greater z is closer to the target. Going from -6 to -2 happens at
  // once, to keep the obstacle out of view; the way back to -6 is eased over a longer time.
  if (goal.z > cameraHolder->localPosition().z)
    cameraHolder->SetLocalPosition(goal);
  else
    cameraHolder->SetLocalPosition(Vector3::SmoothDamp(cameraHolder->localPosition(), goal, holderVelocity,
                                                       smoothTime * 4.f, engine::Time::fixedDeltaTime()));
}

}  // namespace game
