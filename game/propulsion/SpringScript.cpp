/*
 * Fits a spring model between its own position and a target point by scaling its y axis to the
 * distance, with a child helper supplying the rotation. Without a target it points one unit along
 * the parent's up axis, or world up.
 */
#include "game/propulsion/SpringScript.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace game {

using engine::Quaternion;
using engine::Vector3;

void SpringScript::Start() {
  collider_ = GetComponent<engine::Collider>();
  engine::GameObject* helper = engine::GameObject::Create("spring_helper");
  helper->transform()->SetParent(transform(), false);
  helper->transform()->SetLocalPosition(Vector3::zero);
  helper_ = helper->transform();
}

void SpringScript::FixedUpdate() {
  engine::Transform* t = transform();
  engine::Transform* parent = t->parent();
  Vector3 aim = t->position() + (parent ? parent->up() : Vector3::up);
  float length = 1.f;
  if (target) {
    aim = target->TransformPoint(position);
    length = Vector3::Distance(t->position(), aim);
  }
  distance = length;
  t->SetLocalScale(Vector3(1.f, length, 1.f));
  if (!helper_) return;
  helper_->LookAt(aim + Vector3(0.01f, 0.01f, 0.01f));
  const Vector3 e = helper_->eulerAngles();
  // LookAt aims the helper's z axis, while the model is stretched along y; the extra 90 degrees
  // about x bring y onto the aim.
  const Quaternion wanted = Quaternion::Euler(e.x + 90.f, e.y, e.z);
  t->SetRotation(Quaternion::RotateTowards(t->rotation(), wanted, 90.f));
}

}  // namespace game
