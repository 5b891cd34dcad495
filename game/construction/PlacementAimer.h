#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"

namespace game {

class BuildController;
class ItemPlacementTool;
class MultiBlock;
class Preview;

// Turns the player's view into the pose of the placement ghost: the grid cell in front of the
// aimed face, turned to it, blocked where the item may not be built, stretched over an area
// while the player drags one out. A plain object owned by its placement tool.
class PlacementAimer {
 public:
  PlacementAimer(engine::Transform* aimTransform, Preview* preview, int layerMask, BuildController* buildController);

  engine::Ref<engine::Transform> aimTransform;
  engine::Ref<game::BuildController> buildController;
  bool massive = false;
  ItemPlacementTool* tool = nullptr;
  engine::RaycastHit hit;
  engine::Vector3 lastNormal;
  engine::Ref<engine::Transform> target;
  engine::Ref<MultiBlock> aimedMultiBlock;
  engine::Ref<engine::Transform> parent;
  engine::Ref<engine::Transform> previousTarget;
  engine::Vector3 targetPosition;
  engine::Ref<game::Preview> preview;
  int layerMask = 0;
  engine::Ref<engine::Behaviour> routineHost;
  engine::Vector3 targetEulerAngles;
  engine::RoutineHandle rotationRoutine;
  engine::Ref<engine::Transform> lastAligned;

  void UpdatePreview(bool massive);
  void RotateAroundX() { Rotate(engine::Vector3(90.f, 0.f, 0.f)); }
  void RotateAroundY() { Rotate(engine::Vector3(0.f, 90.f, 0.f)); }
  void RotateAroundZ() { Rotate(engine::Vector3(0.f, 0.f, 90.f)); }

  // The candidate axis of t nearest to v: forward, -forward, up, -up, -right, right; ties keep
  // the earlier one.
  static engine::Vector3 NearestAxis(const engine::Transform& t, const engine::Vector3& v);

 private:
  void Aim();
  void ComputeAimPoint();
  void SnapAimPoint();
  void TrackTarget();
  void UpdateRotation();
  void AlignToSurface();
  void StretchArea();
  void Rotate(const engine::Vector3& degrees);
  engine::Routine AnimateRotation();
  bool debug() const;
};

}  // namespace game
