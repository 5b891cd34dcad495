#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/tools/IToolControl.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class Block;

// Finds, every frame, the block face the player looks at where a bearing may go, and shows the
// bearing's ghost there; a shown ghost means `target` may carry a bearing where it stands.
class BearingPlacementAimer {
 public:
  BearingPlacementAimer(engine::Transform* aim, engine::GameObject* ghost, int layerMask);

  engine::Ref<engine::Transform> target;
  engine::Ref<engine::Transform> aim;
  engine::Ref<engine::GameObject> ghost;
  int layerMask = 0;

  void UpdateAim();
  static bool IsMultiBlock(const engine::GameObject& object);
  static bool IsAxisAligned(const engine::Vector3& point, const engine::Vector3& direction, const engine::Transform& t);
  static engine::Vector3 GetFaceCenter(const engine::RaycastHit& hit, const engine::Transform& t);
  // A unit vector along the largest component of v; every tie goes to z, and zero counts as positive.
  static engine::Vector3 DominantAxis(const engine::Vector3& v);

  // How far the player reaches with a bearing.
  static constexpr float kReach = 8.f;

 private:
  void Hide();
  // Poses the ghost on the face and shows it when the block has room for a bearing there.
  bool Fits(const Block& block, const engine::Vector3& faceCentre, const engine::Vector3& normal);
};

// The placement control of a bearing item: the ghost follows the aim, and a place request puts the
// bearing on the aimed face and fastens it to that block. It takes nothing from the inventory.
class BearingPlacementTool : public IToolControl {
 public:
  engine::Ref<engine::GameObject> ghost;
  // The bearing's template path ("blocks/" + name).
  std::string prefabPath;
  std::unique_ptr<BearingPlacementAimer> logic;
  std::string indificator;

  void Select() override {}
  void UpdateControl() override;
  void Use() override;
  void Deselect() override;
};

}  // namespace game
