#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;
class GameObject;

// The numbers travel over the network: keep them.
enum class ForceMode : int { Force = 0, Acceleration = 5, Impulse = 1, VelocityChange = 2 };

enum class QueryTriggerInteraction : int { UseGlobal = 0, Ignore = 1, Collide = 2 };

enum class RigidbodyInterpolation : int { None = 0, Interpolate = 1, Extrapolate = 2 };

enum class CollisionDetectionMode : int {
  Discrete = 0,
  Continuous = 1,
  ContinuousDynamic = 2,
  ContinuousSpeculative = 3
};

// Bit flags returned by CharacterController::Move.
enum CollisionFlags : int { CollisionNone = 0, CollisionSides = 1, CollisionAbove = 2, CollisionBelow = 4 };

// Friction and bounciness of a surface; two touching surfaces use the average of each value.
struct PhysicMaterial {
  float dynamicFriction = 0.6f;
  float staticFriction = 0.6f;
  float bounciness = 0.0f;
};

struct RaycastHit {
  Vector3 point;
  Vector3 normal;
  float distance = 0.0f;
  // Index into the whole mesh's triangle list (sub-meshes follow one another); -1 for other shapes.
  int triangleIndex = -1;
  Ref<Collider> collider;
  Ref<Rigidbody> rigidbody;

  // The body's transform, or the collider's own when it has no body.
  Transform* transform() const;
};

struct ContactPoint {
  Vector3 point;
  // Points from the other collider towards this one.
  Vector3 normal;
  float separation = 0.0f;
  Ref<Collider> thisCollider;
  Ref<Collider> otherCollider;
};

// What one side of a touching pair is told: the other side's collider, body and object.
struct Collision {
  Ref<Collider> collider;
  Ref<Rigidbody> rigidbody;
  Ref<GameObject> gameObject;
  // The other side's velocity relative to this side.
  Vector3 relativeVelocity;
  Vector3 impulse;
  std::vector<ContactPoint> contacts;

  int contactCount() const { return static_cast<int>(contacts.size()); }
  const ContactPoint& GetContact(int i) const { return contacts[static_cast<size_t>(i)]; }
  Transform* transform() const;
};

}  // namespace engine
