#pragma once

#include <algorithm>

#include "engine/core/Event.h"
#include "engine/physics/Collider.h"

namespace engine {

class CharacterController;

struct ControllerColliderHit {
  Ref<CharacterController> controller;
  Ref<Collider> collider;
  Ref<Rigidbody> rigidbody;
  Vector3 point;
  Vector3 normal;
  Vector3 moveDirection;
  float moveLength = 0.0f;
};

// An upright capsule moved by collide-and-slide: it climbs steps up to stepOffset, walks slopes up to
// slopeLimit, and is pushed by nothing. It pushes nothing either: callers push loose bodies from
// onControllerColliderHit. The capsule scales with the object (radius by x/z, height by y).
class CharacterController : public Collider {
  TINKER_COMPONENT(CharacterController)
 public:
  float height() const { return height_; }
  void SetHeight(float h);
  float radius() const { return radius_; }
  void SetRadius(float r);
  Vector3 center() const { return center_; }
  void SetCenter(const Vector3& c);
  // Degrees.
  float slopeLimit() const { return slopeLimit_; }
  void SetSlopeLimit(float d) { slopeLimit_ = std::clamp(d, 0.0f, 180.0f); }
  float stepOffset() const { return stepOffset_; }
  void SetStepOffset(float s) { stepOffset_ = std::max(s, 0.0f); }
  float skinWidth() const { return skinWidth_; }
  void SetSkinWidth(float s) { skinWidth_ = std::max(s, 0.0001f); }
  float minMoveDistance() const { return minMoveDistance_; }
  void SetMinMoveDistance(float d) { minMoveDistance_ = std::max(d, 0.0f); }

  // Moves by `motion` (world space) and returns CollisionFlags bits.
  int Move(const Vector3& motion);
  // Move with gravity and per-second speed, as simple walkers use it.
  bool SimpleMove(const Vector3& speed);
  bool isGrounded() const { return (flags_ & CollisionBelow) != 0; }
  int collisionFlags() const { return flags_; }
  Vector3 velocity() const { return velocity_; }

  // Raised for each surface the capsule touches during Move.
  Event<const ControllerColliderHit&>& onControllerColliderHit() { return onHit_; }

  std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) const override;
  Vector3 ShapeCenter() const override { return center_; }
  float ShapeVolume(const Vector3& scale) const override;
  bool StandsAlone() const override { return true; }

 private:
  struct Attempt;
  Attempt Run(const Vector3& start, const Vector3& motion, float stepUp, bool wasGrounded);

  float height_ = 2.0f;
  float radius_ = 0.5f;
  Vector3 center_ = Vector3::zero;
  float slopeLimit_ = 45.0f;
  float stepOffset_ = 0.3f;
  float skinWidth_ = 0.08f;
  float minMoveDistance_ = 0.001f;
  int flags_ = CollisionNone;
  Vector3 velocity_ = Vector3::zero;
  Event<const ControllerColliderHit&> onHit_;
};

}  // namespace engine
