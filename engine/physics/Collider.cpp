/*
 * Ties collider components to the physics world and turns their sizes into Bullet shapes. Enabling
 * adds a collider to the current world; disabling or destroying takes it out through the world
 * held in its runtime. Setters that alter the shape only store the value and mark the collider,
 * and the world rebuilds later through CreateShape. The runtime or its world may be absent, so
 * both are tested before use.
 */
#include "engine/physics/Collider.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Collider::~Collider() {
  if (rt_ && rt_->world) rt_->world->RemoveCollider(this, false);
}

void Collider::OnEnable() { PhysicsWorld::Current().AddCollider(this); }

void Collider::OnDisable() {
  if (rt_ && rt_->world) rt_->world->RemoveCollider(this);
}

void Collider::OnDestroy() {
  if (rt_ && rt_->world) rt_->world->RemoveCollider(this);
}

// A new parent can mean a different body above, or none.
void Collider::OnTransformParentChanged() {
  if (rt_ && rt_->world) rt_->world->MarkColliderDirty(this);
}

bool Collider::inWorld() const { return rt_ && rt_->registered; }

Rigidbody* Collider::attachedRigidbody() const {
  if (!rt_ || !rt_->registered) return nullptr;
  // After a reparent the stored body may be out of date, so this getter can trigger a sync of the
  // world.
  if (rt_->dirty && rt_->world) rt_->world->Sync();
  return rt_->body;
}

void Collider::SetIsTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  ShapeChanged();
}

void Collider::SetMaterial(const PhysicMaterial& m) {
  material_ = m;
  // Friction and bounce go straight onto the live object, with no shape rebuild.
  if (rt_ && rt_->object) {
    rt_->object->setFriction(m.dynamicFriction);
    rt_->object->setRestitution(m.bounciness);
  }
}

void Collider::ShapeChanged() {
  if (!rt_ || !rt_->world) return;
  // Marks the shape itself as stale, which a mere change of parent does not.
  rt_->shapeDirty = true;
  rt_->world->MarkColliderDirty(this);
}

void BoxCollider::SetCenter(const Vector3& c) {
  center_ = c;
  ShapeChanged();
}
void BoxCollider::SetSize(const Vector3& s) {
  size_ = s;
  ShapeChanged();
}
std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const Vector3& scale) const {
  const Vector3 half = Vector3::Scale(size_, scale) * 0.5f;
  auto shape = std::make_unique<btBoxShape>(btVector3(std::fabs(half.x), std::fabs(half.y), std::fabs(half.z)));
  // A small margin keeps thin boxes from sinking into each other without rounding big ones much.
  shape->setMargin(std::min(0.01f, 0.2f * std::min({std::fabs(half.x), std::fabs(half.y), std::fabs(half.z)}) + 1e-4f));
  return shape;
}
float BoxCollider::ShapeVolume(const Vector3& scale) const {
  const Vector3 s = Vector3::Scale(size_, scale);
  return std::fabs(s.x * s.y * s.z);
}

void SphereCollider::SetCenter(const Vector3& c) {
  center_ = c;
  ShapeChanged();
}
void SphereCollider::SetRadius(float r) {
  radius_ = r;
  ShapeChanged();
}
std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(const Vector3& scale) const {
  // A sphere cannot stretch, so the largest axis wins: radius 0.5 at scale (1, 2, 1) becomes 1.
  const float s = std::max({scale.x, scale.y, scale.z});
  return std::make_unique<btSphereShape>(std::max(radius_ * s, 1e-4f));
}
float SphereCollider::ShapeVolume(const Vector3& scale) const {
  const float r = radius_ * std::max({scale.x, scale.y, scale.z});
  return 4.0f / 3.0f * Mathf::PI * r * r * r;
}

void CapsuleCollider::SetCenter(const Vector3& c) {
  center_ = c;
  ShapeChanged();
}
void CapsuleCollider::SetRadius(float r) {
  radius_ = r;
  ShapeChanged();
}
void CapsuleCollider::SetHeight(float h) {
  height_ = h;
  ShapeChanged();
}
void CapsuleCollider::SetDirection(int d) {
  direction_ = std::clamp(d, 0, 2);
  ShapeChanged();
}

namespace {
// Height scales along the capsule's axis, radius with the larger of the other two. For direction
// 0, scale (3, 1, 2), radius 0.5 and height 2, r is 1 and cyl is 6 - 2 = 4.
void CapsuleDims(const Vector3& scale, int dir, float radius, float height, float& r, float& cyl) {
  const float along = dir == 0 ? scale.x : dir == 1 ? scale.y : scale.z;
  const float across = dir == 0   ? std::max(scale.y, scale.z)
                       : dir == 1 ? std::max(scale.x, scale.z)
                                  : std::max(scale.x, scale.y);
  r = std::max(radius * across, 1e-4f);
  cyl = std::max(height * along - 2.0f * r, 0.0f);
}
}  // namespace

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(const Vector3& scale) const {
  float r, cyl;
  CapsuleDims(scale, direction_, radius_, height_, r, cyl);
  // Bullet has a separate class for each axis; the plain one stands along Y.
  if (direction_ == 0) return std::make_unique<btCapsuleShapeX>(r, cyl);
  if (direction_ == 2) return std::make_unique<btCapsuleShapeZ>(r, cyl);
  return std::make_unique<btCapsuleShape>(r, cyl);
}
float CapsuleCollider::ShapeVolume(const Vector3& scale) const {
  float r, cyl;
  CapsuleDims(scale, direction_, radius_, height_, r, cyl);
  // The two half-sphere caps add up to one full sphere.
  return Mathf::PI * r * r * cyl + 4.0f / 3.0f * Mathf::PI * r * r * r;
}

Transform* RaycastHit::transform() const {
  // The body comes first, so a hit on a child collider reports the object that moves.
  if (Rigidbody* b = rigidbody.get()) return b->transform();
  if (Collider* c = collider.get()) return c->transform();
  return nullptr;
}

Transform* Collision::transform() const {
  if (Rigidbody* b = rigidbody.get()) return b->transform();
  if (Collider* c = collider.get()) return c->transform();
  return nullptr;
}

}  // namespace engine
