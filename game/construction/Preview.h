#pragma once

#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class MeshRenderer;
class Transform;
}  // namespace engine

namespace game {

// The placement ghost: the translucent copy of the item about to be placed. It sits on an object
// inside the ghost; every transform operation goes to the ghost's top object, the root. While
// shown it tests every frame whether its spot is free and tints itself white or red.
class Preview : public engine::Behaviour {
  TINKER_COMPONENT(Preview)
 public:
  std::vector<engine::Ref<engine::MeshRenderer>> Renderers;
  engine::Color DefaultColor{1.f, 1.f, 1.f, 0.5f};
  engine::Color CollidedColor{1.f, 0.f, 0.f, 0.5f};
  engine::Vector3 basePosition;
  bool IsCollided = false;
  bool blocked = false;
  engine::Vector3 colliderSize;
  engine::Vector3 lossyScale;
  engine::Ref<engine::Transform> Root;
  engine::Ref<engine::Transform> addonTranform;
  float radius = 0.4f;
  engine::Vector3 pillar;
  int layerMask = 0;
  bool needUpPillar = false, needDownPillar = false, needForwardPillar = false, needBackwardPillar = false,
       needRightPillar = false, needLeftPillar = false;
  bool debug = false;
  // The layer whose colliders never count as an overlap.
  static constexpr int kIgnoredLayer = 14;

  engine::Transform* root();
  void SetRoot(engine::Transform* r) { Root = r; }
  engine::Vector3 position();
  void SetPosition(const engine::Vector3& p);
  engine::Quaternion rotation();
  void SetRotation(const engine::Quaternion& q);
  engine::Vector3 eulerAngles();
  void SetEulerAngles(const engine::Vector3& e);
  engine::Quaternion localRotation();
  void SetLocalRotation(const engine::Quaternion& q);
  engine::Vector3 localEulerAngles();
  void SetLocalEulerAngles(const engine::Vector3& e);
  engine::Vector3 localScale();
  void SetLocalScale(const engine::Vector3& s);
  // Read: the root's world scale. Written as a world scale: the root leaves its parent, takes the
  // local scale and goes back under the same parent keeping its world placement.
  engine::Vector3 scale();
  void SetScale(const engine::Vector3& s);
  engine::Transform* parent();
  // Keeps the world pose; null detaches the ghost.
  void SetParent(engine::Transform* p);
  std::string name();
  void SetName(const std::string& n);
  bool activeSelf();
  bool activeInHierarchy();
  void SetActive(bool active);
  engine::Transform* GetChild(int index);
  engine::Vector3 InverseTransformPoint(const engine::Vector3& p);
  engine::Vector3 forward();
  bool isCube();

  // Back to rest: scale one, detached, zero angles, and the add-on child of a block or screen back
  // at its rest offset.
  void Reset();
  void LoadRenderers();
  void Tint(const engine::Color& c);
  // One pass of the per-frame check (the routine runs it while the ghost is enabled).
  void CheckOnce();

  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  engine::Routine Check();
  bool FirstRendererHas(const engine::Color& c);
  void TestSupport();
};

}  // namespace game
