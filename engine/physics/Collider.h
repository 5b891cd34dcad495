#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RuntimeSlot.h"

class btCollisionShape;

namespace engine {

class Rigidbody;
class PhysicsWorld;
struct ColliderRuntime;

// A shape on an object. Colliders under a Rigidbody (and not under a nested one) make up that body's
// compound; colliders with no body above them are static and follow their transforms.
class Collider : public Behaviour {
  TINKER_ABSTRACT_COMPONENT(Collider)
 public:
  Collider() = default;
  Collider(const Collider& other) = default;
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  const PhysicMaterial& material() const { return material_; }
  void SetMaterial(const PhysicMaterial& m);
  // The body this collider moves with, or null for a static collider.
  Rigidbody* attachedRigidbody() const;
  // Whether the collider takes part in the world now (enabled, active, registered).
  bool inWorld() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnTransformParentChanged() override;

  // Builds a Bullet shape for the given world scale; null when the collider has no shape (wheels).
  virtual std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) const = 0;
  // Shape origin in the collider's local space.
  virtual Vector3 ShapeCenter() const { return Vector3::zero; }
  // Volume at the given scale, for splitting a body's mass between its colliders.
  virtual float ShapeVolume(const Vector3& scale) const = 0;
  // First triangle of a sub-mesh in the whole mesh; -1 for shapes that report no triangles.
  virtual int TriangleOffset(int /*part*/) const { return -1; }
  // Colliders that own a collision object of their own even under a body (character controller).
  virtual bool StandsAlone() const { return false; }
  // Colliders that make no Bullet object at all (wheels are rays cast by their body).
  virtual bool HasBulletObject() const { return true; }

 protected:
  // Call after a change of size or centre: the shape is rebuilt before the next step or query.
  void ShapeChanged();
  ColliderRuntime* runtime() const { return rt_.get(); }

 private:
  friend class PhysicsWorld;
  bool isTrigger_ = false;
  PhysicMaterial material_;
  RuntimeSlot<ColliderRuntime> rt_;
};

class BoxCollider : public Collider {
  TINKER_COMPONENT(BoxCollider)
 public:
  Vector3 center() const { return center_; }
  void SetCenter(const Vector3& c);
  Vector3 size() const { return size_; }
  void SetSize(const Vector3& s);

  std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) const override;
  Vector3 ShapeCenter() const override { return center_; }
  float ShapeVolume(const Vector3& scale) const override;

 private:
  Vector3 center_ = Vector3::zero;
  Vector3 size_ = Vector3::one;
};

class SphereCollider : public Collider {
  TINKER_COMPONENT(SphereCollider)
 public:
  Vector3 center() const { return center_; }
  void SetCenter(const Vector3& c);
  float radius() const { return radius_; }
  void SetRadius(float r);

  std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) const override;
  Vector3 ShapeCenter() const override { return center_; }
  float ShapeVolume(const Vector3& scale) const override;

 private:
  Vector3 center_ = Vector3::zero;
  float radius_ = 0.5f;
};

class CapsuleCollider : public Collider {
  TINKER_COMPONENT(CapsuleCollider)
 public:
  Vector3 center() const { return center_; }
  void SetCenter(const Vector3& c);
  float radius() const { return radius_; }
  void SetRadius(float r);
  // Total height, caps included.
  float height() const { return height_; }
  void SetHeight(float h);
  // 0 = X, 1 = Y, 2 = Z.
  int direction() const { return direction_; }
  void SetDirection(int d);

  std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) const override;
  Vector3 ShapeCenter() const override { return center_; }
  float ShapeVolume(const Vector3& scale) const override;

 private:
  Vector3 center_ = Vector3::zero;
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace engine
