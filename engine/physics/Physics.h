/*
 * Answers rays, swept shapes and overlap tests against the physics world that is current at the
 * time of the call, and passes gravity, trigger and layer settings on to it. Nothing is stored
 * here. Queries first apply pending transform and collider changes, so they see the scene as it
 * stands. The ray and line forms that return one hit share a single nearest-hit search, while
 * SphereCast and BoxCast build the full sorted list and take its front. The Check functions run
 * the matching overlap and ask whether its list is empty.
 */
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ray.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

// Scene queries and world settings of the current engine's physics world.
struct Physics {
  // A mask with bit 2 set (value 4), not the layer number 2.
  static constexpr int IgnoreRaycastLayer = 1 << 2;
  // Every bit but bit 2 (~4 is -5), so a query left at its default mask leaves that layer out.
  static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
  // All bits set (-1), including the one the default mask clears.
  static constexpr int AllLayers = ~0;

  static Vector3 gravity();
  static void SetGravity(const Vector3& g);
  // What UseGlobal means for triggers in queries (true at start).
  static bool queriesHitTriggers();
  // Writes to the current world, so the setting belongs to that world and not to this struct.
  static void SetQueriesHitTriggers(bool hit);
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);
  // Applies pending collider and transform changes now (queries do this on their own).
  static void SyncTransforms();

  // Closest hit.
  static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Mathf::Infinity,
                      int layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  // The direction is normalized, so its length does not matter. The distance is clamped to
  // 0..100000, which makes Infinity 100000. A zero direction, or a distance of zero or less,
  // returns false. `hit` is written only when the result is true. Its distance is the hit fraction
  // times the clamped length: 0.2 along a ray of 50 gives 10.
  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  // The same along a ray, such as a camera's ScreenPointToRay.
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                      int layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, q);
  }
  // Runs the full nearest-hit search and drops the hit, so it costs as much as the form that
  // returns one.
  static bool Raycast(const Ray& ray, float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal) {
    return Raycast(ray.origin, ray.direction, maxDistance, layerMask, q);
  }
  // Every hit, nearest first.
  static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                                            QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  // Casts from start along end - start for exactly that length, so a wall beyond `end` is not hit.
  // Equal points give length 0 and return false.
  static bool Linecast(const Vector3& start, const Vector3& end, int layerMask = DefaultRaycastLayers,
                       QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  static bool Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit, int layerMask = DefaultRaycastLayers,
                       QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);

  // Sweeps; colliders the shape overlaps at its start are not reported.
  static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  // Each collider appears once, at its earliest contact, nearest first. The distance is how far
  // the centre has travelled, not how far the contact point lies from the origin. A radius below
  // 0.0001 is raised to that.
  static std::vector<RaycastHit> SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                               float maxDistance = Mathf::Infinity,
                                               int layerMask = DefaultRaycastLayers,
                                               QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  // The orientation comes after `hit` here, but straight after the direction in BoxCastAll.
  static bool BoxCast(const Vector3& center, const Vector3& halfExtents, const Vector3& direction, RaycastHit& hit,
                      const Quaternion& orientation = Quaternion::identity, float maxDistance = Mathf::Infinity,
                      int layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  // Extents are measured from the centre and their signs dropped: (-1, 2, 3) is a box of 2 by 4 by
  // 6. The box keeps its orientation for the whole sweep.
  static std::vector<RaycastHit> BoxCastAll(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                                            const Quaternion& orientation = Quaternion::identity,
                                            float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                                            QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);

  // Colliders touching or inside the shape, each once.
  static std::vector<Collider*> OverlapSphere(const Vector3& position, float radius,
                                              int layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  // The list follows the order in which contacts are found, not distance. A gap of up to 0.0001
  // still counts as touching.
  static std::vector<Collider*> OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                           const Quaternion& orientation = Quaternion::identity,
                                           int layerMask = DefaultRaycastLayers,
                                           QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  // Gathers the whole list before answering, with no early way out at the first collider.
  static bool CheckSphere(const Vector3& position, float radius, int layerMask = DefaultRaycastLayers,
                          QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  // A capsule whose sphere centres are `start` and `end`.
  static std::vector<Collider*> OverlapCapsule(const Vector3& start, const Vector3& end, float radius,
                                               int layerMask = DefaultRaycastLayers,
                                               QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  // With centres at y 0 and 2 and radius 0.5 the capsule spans y -0.5 to 2.5. Coincident centres
  // need no turn and test a sphere.
  static bool CheckCapsule(const Vector3& start, const Vector3& end, float radius, int layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  static bool CheckBox(const Vector3& center, const Vector3& halfExtents,
                       const Quaternion& orientation = Quaternion::identity, int layerMask = DefaultRaycastLayers,
                       QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
};

}  // namespace engine
