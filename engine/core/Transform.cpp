/*
 * Keeps a tree of local poses and works out world poses only when they are read. Local setters
 * store their value and call MarkMoved, which logs the change with every ancestor and marks the
 * subtree dirty; world setters first convert into the parent's space and then take the same path.
 * localToWorldMatrix rebuilds a dirty pose, parents first, and enters the transform in its
 * parent's clean list, through which the parent's next move reaches it. SetParent relinks the tree
 * and has to keep these lists, the change logs and the scene ids in step.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void Transform::MarkDirty() {
  if (dirty_) return;  // a dirty transform's children are dirty already
  dirty_ = true;
  // Several moves with no pose read between them raise this only once, because the early return
  // skips the later ones.
  ++poseVersion_;
  // The children left out are dirty already: a child's pose is worked out after its parent's.
  for (Transform* c : cleanChildren_) {
    // Reset here and not through LeaveCleanList, which would reorder the list while it is being
    // walked.
    c->cleanIndex_ = -1;
    c->MarkDirty();
  }
  cleanChildren_.clear();
}

void Transform::LeaveCleanList() {
  if (cleanIndex_ < 0 || !parent_) return;
  auto& list = parent_->cleanChildren_;
  Transform* last = list.back();
  // The last entry fills the gap, so leaving takes constant time: in [A, B, C] with this at 0, C
  // moves to slot 0 and takes index 0, then the tail is dropped. If this is itself the last entry,
  // the closing assignment still leaves it at -1.
  list[static_cast<size_t>(cleanIndex_)] = last;
  last->cleanIndex_ = cleanIndex_;
  list.pop_back();
  cleanIndex_ = -1;
}

void Transform::NoteChangeBelow(const Transform* source) {
  // A change is numbered with the counter's value before it, so a caller that noted version 5 has
  // missed the changes numbered 5 and up.
  const uint64_t change = descendantsVersion_++;
  int oldest = 0;
  for (int i = 0; i < changesBelowCount_; ++i) {
    if (changesBelow_[i].source == source) {
      changesBelow_[i].last = change;
      return;
    }
    if (changesBelow_[i].last < changesBelow_[oldest].last) oldest = i;
  }
  if (changesBelowCount_ < kChangesKept) {
    changesBelow_[changesBelowCount_++] = {source, change};
    return;
  }
  // The source changed longest ago is forgotten: changes up to its last are no longer accounted for.
  changesKnownFrom_ = std::max(changesKnownFrom_, changesBelow_[oldest].last + 1);
  // With last changes at 3, 7, 8 and 9, a fifth source replaces the one at 3 and changesKnownFrom_
  // becomes at least 4, so a query from version 3 fails.
  changesBelow_[oldest] = {source, change};
}

bool Transform::ChangedBelowSince(uint64_t version, const Transform* (&out)[kChangesKept], int& count) const {
  count = 0;
  // A version equal to the counter passes and yields a count of 0; one above it cannot have been
  // read from this transform.
  if (version < changesKnownFrom_ || version > descendantsVersion_) return false;
  for (int i = 0; i < changesBelowCount_; ++i)
    if (changesBelow_[i].last >= version) out[count++] = changesBelow_[i].source;
  return true;
}

void Transform::MarkMoved() {
  ++localVersion_;
  // Runs even when this transform is already dirty: the ancestors count local changes, not pose
  // changes.
  for (Transform* t = parent_; t; t = t->parent_) t->NoteChangeBelow(this);
  MarkDirty();
}

void Transform::SetLocalPosition(const Vector3& p) {
  localPosition_ = p;
  MarkMoved();
}

void Transform::SetLocalRotation(const Quaternion& q) {
  localRotation_ = Quaternion::Normalize(q);
  MarkMoved();
}

void Transform::SetLocalScale(const Vector3& s) {
  localScale_ = s;
  MarkMoved();
}

const Matrix4x4& Transform::localToWorldMatrix() const {
  if (dirty_) {
    const Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    if (parent_) {
      // This call cleans the whole chain above first, which keeps the rule that a clean transform
      // has no dirty ancestor.
      localToWorld_ = Matrix4x4(parent_->localToWorldMatrix() * local);
      worldRotation_ = parent_->rotation() * localRotation_;
    } else {
      localToWorld_ = local;
      worldRotation_ = localRotation_;
    }
    dirty_ = false;
    // Without this entry the parent's next move would not reach this transform and the cached
    // matrix would go stale. The index test prevents a second entry.
    if (parent_ && cleanIndex_ < 0) {
      cleanIndex_ = static_cast<int>(parent_->cleanChildren_.size());
      parent_->cleanChildren_.push_back(const_cast<Transform*>(this));
    }
  }
  return localToWorld_;
}

Matrix4x4 Transform::worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

Vector3 Transform::position() const {
  const Matrix4x4& m = localToWorldMatrix();
  // The first index is the column, and the fourth column holds the translation.
  return Vector3(m[3][0], m[3][1], m[3][2]);
}

void Transform::SetPosition(const Vector3& p) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  MarkMoved();
}

Quaternion Transform::rotation() const {
  // Called for its side effect: it refreshes worldRotation_ when the pose is dirty.
  localToWorldMatrix();
  return worldRotation_;
}

void Transform::SetRotation(const Quaternion& q) {
  localRotation_ = Quaternion::Normalize(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
  MarkMoved();
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
  // Each call counts as a move, so localVersion_ goes up by two.
  SetPosition(p);
  SetRotation(q);
}

namespace {
// A world matrix is inverted only when it has volume; a zero scale axis falls back to per-axis division.
bool Invertible(const glm::mat3& m) {
  // The determinant is the product of the scales: a uniform scale of 1e-7 gives about 1e-21 and
  // passes, 1e-9 gives about 1e-27 and does not.
  const float det = glm::determinant(m);
  return std::isfinite(det) && std::fabs(det) > 1e-24f;
}

glm::mat3 Diagonal(const Vector3& s) {
  glm::mat3 m(1.f);
  m[0][0] = s.x;
  m[1][1] = s.y;
  m[2][2] = s.z;
  return m;
}

Vector3 DivideScale(const Vector3& v, const Vector3& s) {
  return Vector3(s.x != 0 ? v.x / s.x : 0.0f, s.y != 0 ? v.y / s.y : 0.0f, s.z != 0 ? v.z / s.z : 0.0f);
}
}  // namespace

Vector3 Transform::lossyScale() const {
  // The scale left once the world rotation is taken out, so rotated non-uniform parents count.
  if (!parent_) return localScale_;
  // Only the diagonal is used, so shear from a rotated non-uniform parent is dropped. Without
  // shear, a parent scale of 2 over a local scale of 3 gives 6.
  const glm::mat3 rs = glm::mat3_cast(glm::inverse(glm::quat(rotation()))) * glm::mat3(glm::mat4(localToWorldMatrix()));
  return Vector3(rs[0][0], rs[1][1], rs[2][2]);
}

Vector3 Transform::TransformPoint(const Vector3& p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }

Vector3 Transform::InverseTransformPoint(const Vector3& p) const { return InverseTransformVector(p - position()); }

Vector3 Transform::InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(rotation()) * d; }

Vector3 Transform::TransformVector(const Vector3& v) const { return localToWorldMatrix().MultiplyVector(v); }

Vector3 Transform::InverseTransformVector(const Vector3& v) const {
  const glm::mat3 m = glm::mat3(glm::mat4(localToWorldMatrix()));
  if (Invertible(m)) return Vector3(glm::inverse(m) * glm::vec3(v));
  // Undo rotation, then scale, so a zero scale axis gives 0 rather than NaN.
  return DivideScale(InverseTransformDirection(v), lossyScale());
}

void Transform::Translate(const Vector3& delta, Space space) {
  // TransformDirection ignores scale, so a Self delta of length 1 covers one world unit even on an
  // object scaled by 5.
  SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vector3& euler, Space space) {
  const Quaternion q = Quaternion::Euler(euler);
  // Multiplying on the right turns about the transform's own axes, on the left about the world's.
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
  // The offset from the pivot is turned: with the pivot at x = 1 and the position at x = 3, half a
  // turn about the y axis ends at x = -1.
  SetPosition(point + q * (position() - point));
  SetRotation(q * rotation());
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
  const Vector3 dir = worldPoint - position();
  // Within a millionth of a unit there is no usable direction, so the rotation is left alone.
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

// A transform counts as its own child here, so SetParent refuses the transform itself as well as
// its descendants.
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
  // The world pose has to be read before the links change, or it would be worked out under the new
  // parent.
  const Vector3 worldPos = position();
  const Quaternion worldRot = rotation();
  const Vector3 worldScale = lossyScale();
  Engine& engine = Engine::Current();

  // The old parents lose a descendant: they count it as a change below them.
  for (Transform* t = parent_; t; t = t->parent_) t->NoteChangeBelow(this);
  // Needs parent_ to be still the old parent, whose list holds the slot.
  LeaveCleanList();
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
  dirty_ = false;  // a new parent counts as a move even when the pose was not worked out since
  MarkMoved();
  if (worldPositionStays) {
    SetPosition(worldPos);
    // Set before the scale is worked out, because that step reads localRotation_.
    SetRotation(worldRot);
    localScale_ = worldScale;
    if (parent_) {
      // The local scale that, under the parent's rotation and scale, gives the old world scale back.
      const glm::mat3 parentRS = glm::mat3(glm::mat4(parent_->localToWorldMatrix()));
      if (Invertible(parentRS)) {
        const glm::mat3 world = glm::mat3_cast(glm::quat(worldRot)) * Diagonal(worldScale);
        const glm::mat3 local =
            glm::mat3_cast(glm::inverse(glm::quat(localRotation_))) * glm::inverse(parentRS) * world;
        localScale_ = Vector3(local[0][0], local[1][1], local[2][2]);
      } else {
        // An axis on which the parent has no scale cannot be divided out, so it takes the old
        // world scale as it is.
        const Vector3 ps = parent_->lossyScale();
        localScale_ =
            Vector3(ps.x != 0 ? worldScale.x / ps.x : worldScale.x, ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                    ps.z != 0 ? worldScale.z / ps.z : worldScale.z);
      }
    }
    MarkMoved();
  }
  gameObject()->UpdateActiveInHierarchy(parent_ ? parent_->gameObject()->activeInHierarchy() : true);
  gameObject()->VisitHierarchy(true, [](const GameObject* g) {
    // Indexed, with the size read again on each pass, so no iterator is held across a handler.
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
  // Clamped after the removal, so the index counts the remaining siblings: in [A, B, C], moving A
  // to 1 gives [B, A, C], and moving it to 9 puts it last.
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
    // "Arm/Hand" looks for Arm, then for Hand below it. An empty path returns this transform, and
    // a trailing slash is ignored.
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<Transform*>(t);
}

// SetParent takes each child out of children_, which is what ends the loop. Children leave last
// first and keep their world poses.
void Transform::DetachChildren() {
  while (!children_.empty()) children_.back()->SetParent(nullptr);
}

}  // namespace engine
