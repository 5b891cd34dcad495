#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class Space { World, Self };

class Transform final : public Component {
 public:
  const char* TypeName() const override { return "Transform"; }

  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(const Vector3& p);
  Quaternion localRotation() const { return localRotation_; }
  void SetLocalRotation(const Quaternion& q);
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(const Vector3& s);
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e)); }

  Vector3 position() const;
  void SetPosition(const Vector3& p);
  Quaternion rotation() const;
  void SetRotation(const Quaternion& q);
  void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
  // World scale from the parents' scales (exact without rotated non-uniform parents).
  Vector3 lossyScale() const;

  Vector3 forward() const { return rotation() * Vector3::forward; }
  Vector3 right() const { return rotation() * Vector3::right; }
  Vector3 up() const { return rotation() * Vector3::up; }
  void SetForward(const Vector3& f) { SetRotation(Quaternion::LookRotation(f)); }
  void SetUp(const Vector3& u) { SetRotation(Quaternion::FromToRotation(Vector3::up, u)); }
  void SetRight(const Vector3& r) { SetRotation(Quaternion::FromToRotation(Vector3::right, r)); }

  const Matrix4x4& localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const;

  Vector3 TransformPoint(const Vector3& p) const;
  Vector3 InverseTransformPoint(const Vector3& p) const;
  // Rotation only.
  Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(const Vector3& d) const;
  // Rotation and scale, no translation.
  Vector3 TransformVector(const Vector3& v) const;
  Vector3 InverseTransformVector(const Vector3& v) const;

  void Translate(const Vector3& delta, Space space = Space::Self);
  void Rotate(const Vector3& euler, Space space = Space::Self);
  void Rotate(const Vector3& axis, float angle, Space space = Space::Self);
  void RotateAround(const Vector3& point, const Vector3& axis, float angle);
  void LookAt(const Vector3& worldPoint, const Vector3& worldUp = Vector3::up);
  void LookAt(const Transform* target, const Vector3& worldUp = Vector3::up);

  Transform* parent() const { return parent_; }
  // Keeps the world pose unless `worldPositionStays` is false.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform* root();
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  bool IsChildOf(const Transform* other) const;
  // A direct child by name, or a path of names such as "Arm/Hand".
  Transform* Find(std::string_view path) const;
  void DetachChildren();

  // Incremented whenever this transform's world pose changes (its own or a parent's move).
  uint64_t poseVersion() const { return poseVersion_; }
  // Incremented when this transform's own local pose or parent is set; a parent's move leaves it.
  uint64_t localVersion() const { return localVersion_; }
  // Incremented when a transform anywhere below this one has its local pose or parent set; this
  // transform's own moves leave it, so a moving machine can tell that none of its parts moved.
  uint64_t descendantsVersion() const { return descendantsVersion_; }
  // The transforms below this one whose own local pose or parent was set since `version` (an earlier
  // descendantsVersion()), when at most kChangesKept did; false when more did or it is no longer known.
  // A body can then look at those parts alone. Pointers to compare only: they may be gone since.
  static constexpr int kChangesKept = 4;
  bool ChangedBelowSince(uint64_t version, const Transform* (&out)[kChangesKept], int& count) const;

 private:
  friend class GameObject;
  friend class Engine;
  void MarkDirty();
  void MarkMoved();
  // Counts a change of `source` (a transform below) in descendantsVersion_ and keeps it among the
  // latest sources.
  void NoteChangeBelow(const Transform* source);
  // Out of the parent's list of children whose world pose is worked out, when in it.
  void LeaveCleanList();

  mutable bool dirty_ = true;
  Vector3 localPosition_ = Vector3::zero;
  Quaternion localRotation_ = Quaternion::identity;
  Vector3 localScale_ = Vector3::one;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  mutable Matrix4x4 localToWorld_;
  mutable Quaternion worldRotation_;
  // The children whose world pose was worked out since this transform last moved, and this one's
  // place in its parent's list (-1 when not in it). A dirty transform's children are all dirty, so
  // a move marks only these: a machine moved step after step while nothing reads its parts' poses
  // (no frame drawn between two steps, or headless) no longer walks all of its parts each step.
  mutable std::vector<Transform*> cleanChildren_;
  mutable int cleanIndex_ = -1;
  uint64_t poseVersion_ = 0;
  uint64_t localVersion_ = 0;
  uint64_t descendantsVersion_ = 0;
  // The latest sources of changes below, each with the number of its last change (descendantsVersion_
  // before it); every change from changesKnownFrom_ on came from one of them.
  struct ChangeBelow {
    const Transform* source;
    uint64_t last;
  };
  ChangeBelow changesBelow_[kChangesKept] = {};
  int changesBelowCount_ = 0;
  uint64_t changesKnownFrom_ = 0;
};

}  // namespace engine
