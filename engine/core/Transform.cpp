#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void Transform::MarkDirty() {
  hasChanged = true;
  if (dirty_) return;  // a dirty transform's children are dirty already
  dirty_ = true;
  ++poseVersion_;
  for (Transform* c : children_) c->MarkDirty();
}

void Transform::SetLocalPosition(const Vector3& p) {
  localPosition_ = p;
  MarkDirty();
}

void Transform::SetLocalRotation(const Quaternion& q) {
  localRotation_ = Quaternion::Normalize(q);
  MarkDirty();
}

void Transform::SetLocalScale(const Vector3& s) {
  localScale_ = s;
  MarkDirty();
}

const Matrix4x4& Transform::localToWorldMatrix() const {
  if (dirty_) {
    const Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    if (parent_) {
      localToWorld_ = Matrix4x4(parent_->localToWorldMatrix() * local);
      worldRotation_ = parent_->rotation() * localRotation_;
    } else {
      localToWorld_ = local;
      worldRotation_ = localRotation_;
    }
    dirty_ = false;
  }
  return localToWorld_;
}

Matrix4x4 Transform::worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

Vector3 Transform::position() const {
  const Matrix4x4& m = localToWorldMatrix();
  return Vector3(m[3][0], m[3][1], m[3][2]);
}

void Transform::SetPosition(const Vector3& p) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  MarkDirty();
}

Quaternion Transform::rotation() const {
  localToWorldMatrix();
  return worldRotation_;
}

void Transform::SetRotation(const Quaternion& q) {
  localRotation_ = Quaternion::Normalize(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
  MarkDirty();
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
  SetPosition(p);
  SetRotation(q);
}

Vector3 Transform::lossyScale() const {
  Vector3 s = localScale_;
  for (Transform* p = parent_; p; p = p->parent_) s = Vector3::Scale(s, p->localScale_);
  return s;
}

Vector3 Transform::TransformPoint(const Vector3& p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
  // Undo translation, rotation, then scale, so a zero scale axis gives 0 rather than NaN.
  Vector3 local = InverseTransformDirection(p - position());
  const Vector3 s = lossyScale();
  return Vector3(s.x != 0 ? local.x / s.x : 0.0f, s.y != 0 ? local.y / s.y : 0.0f, s.z != 0 ? local.z / s.z : 0.0f);
}

Vector3 Transform::InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(rotation()) * d; }

Vector3 Transform::TransformVector(const Vector3& v) const { return localToWorldMatrix().MultiplyVector(v); }

Vector3 Transform::InverseTransformVector(const Vector3& v) const {
  Vector3 local = InverseTransformDirection(v);
  const Vector3 s = lossyScale();
  return Vector3(s.x != 0 ? local.x / s.x : 0.0f, s.y != 0 ? local.y / s.y : 0.0f, s.z != 0 ? local.z / s.z : 0.0f);
}

void Transform::Translate(const Vector3& delta, Space space) {
  SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vector3& euler, Space space) {
  const Quaternion q = Quaternion::Euler(euler);
  if (space == Space::Self)
    SetLocalRotation(localRotation_ * q);
  else
    SetRotation(q * rotation());
}

void Transform::Rotate(const Vector3& axis, float angle, Space space) {
  if (space == Space::Self)
    SetLocalRotation(localRotation_ * Quaternion::AngleAxis(angle, axis));
  else
    SetRotation(Quaternion::AngleAxis(angle, axis) * rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle) {
  const Quaternion q = Quaternion::AngleAxis(angle, axis);
  SetPosition(point + q * (position() - point));
  SetRotation(q * rotation());
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
  const Vector3 dir = worldPoint - position();
  if (dir.sqrMagnitude() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(dir, worldUp));
}

void Transform::LookAt(const Transform* target, const Vector3& worldUp) {
  if (target) LookAt(target->position(), worldUp);
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) {
    Debug::LogError(Str("Transform child out of bounds: ", index, " of ", childCount()));
    return nullptr;
  }
  return children_[static_cast<size_t>(index)];
}

bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  if (newParent && newParent->IsChildOf(this)) {
    Debug::LogError(Str("Cannot make \"", name(), "\" a child of its own descendant \"", newParent->name(), "\""));
    return;
  }
  const Vector3 worldPos = position();
  const Quaternion worldRot = rotation();
  const Vector3 worldScale = lossyScale();
  Engine& engine = Engine::Current();

  if (parent_)
    std::erase(parent_->children_, this);
  else
    engine.RemoveRoot(gameObject());
  parent_ = newParent;
  if (parent_) {
    parent_->children_.push_back(this);
    const int sceneId = parent_->gameObject()->sceneId_;
    gameObject()->VisitHierarchy(true, [sceneId](const GameObject* g) {
      const_cast<GameObject*>(g)->sceneId_ = sceneId;
      return true;
    });
  } else {
    engine.AddRoot(gameObject());
  }
  dirty_ = false;  // force MarkDirty to reach the children
  MarkDirty();
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    const Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one;
    localScale_ = Vector3(ps.x != 0 ? worldScale.x / ps.x : worldScale.x, ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                          ps.z != 0 ? worldScale.z / ps.z : worldScale.z);
    MarkDirty();
  }
  gameObject()->UpdateActiveInHierarchy(parent_ ? parent_->gameObject()->activeInHierarchy() : true);
  gameObject()->VisitHierarchy(true, [](const GameObject* g) {
    for (size_t i = 0; i < g->components().size(); ++i) g->components()[i]->OnTransformParentChanged();
    return true;
  });
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return Engine::Current().RootIndex(gameObject());
  auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
  return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) {
    Engine::Current().MoveRoot(gameObject(), index);
    return;
  }
  auto& list = parent_->children_;
  std::erase(list, this);
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

Transform* Transform::Find(std::string_view path) const {
  const Transform* t = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : t->children_)
      if (c->name() == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    t = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<Transform*>(t);
}

void Transform::DetachChildren() {
  while (!children_.empty()) children_.back()->SetParent(nullptr);
}

}  // namespace engine
