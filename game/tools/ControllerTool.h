#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/tools/HandTool.h"
#include "game/tools/PaintAim.h"

namespace engine {
class Rigidbody;
}

namespace game {

class Root;
class VFX_magneticgun_script;

// The grab-and-move tool: picks up the whole aimed machine, holds it kinematic and reserved for
// the local player, moves and turns it with the direction panel, deletes it with a long press of
// "Delete" and drops it again with the action.
class ControllerTool : public HandTool {
 public:
  ControllerTool();

  engine::Ref<engine::GameObject> directionPanel;
  // The HUD's blueprint control, by its on-screen name.
  std::string blueprintButton;
  engine::Ref<engine::Transform> heldTransform;
  engine::Ref<Root> targetRoot;
  engine::Ref<engine::Rigidbody> heldBody;
  engine::Ref<engine::Transform> lookTransform;
  engine::Ref<VFX_magneticgun_script> controllerVFX;
  engine::Vector3 targetEuler;
  float moveSpeed = 2.f;
  float baseSpeed = 0.f;
  bool waitForSeparate = false;
  engine::Ref<engine::Behaviour> routineHost;
  engine::Ref<engine::Behaviour> sliderHost;
  engine::RoutineHandle resetRoutine;
  bool deleteCharging = false;
  engine::RoutineHandle fadeInRoutine;
  engine::RoutineHandle fadeOutRoutine;
  engine::Ref<engine::CanvasGroup> sliderGroup;
  engine::Vector3 targetPosition;
  std::vector<engine::Ref<engine::Rigidbody>> attachedBodies;

  bool holding() const { return static_cast<bool>(heldTransform); }
  // The tool model's glow (its first renderer's own material).
  engine::Color glow();

  void Deselect() override;
  void UpdateControl() override;
  void Select() override;
  void Use() override;

  // Aims and picks up; with a Root, picks that one up directly (no aim, no beam).
  void UpdateTarget();
  void UpdateTarget(Root* root);
  void Drop();

 private:
  void PickUp();
  void UpdateAttachedObjects();
  void SetAttachedPhysics(bool active);
  void Separate(engine::Transform* t);
  void MoveHeld();
  bool IsMoveInput() const;
  void RotateHeld();
  engine::Routine ResetRotation();
  void UpdateGlow();
  void FadeInSlider();
  void FadeOutSlider();
  void DeleteHeld();
  void ShowPanel(bool show);

  PaintGlow glow_;
};

}  // namespace game
