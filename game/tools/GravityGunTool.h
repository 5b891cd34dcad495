#pragma once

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

// Picks a whole machine up from afar, carries it 5 units ahead of the view and throws it with a
// charge of the force slider; a long press of "Delete" destroys it.
class GravityGunTool : public HandTool {
 public:
  GravityGunTool();

  bool debug = false;
  engine::Ref<engine::Transform> heldTransform;
  engine::Ref<Root> targetRoot;
  engine::Ref<engine::Rigidbody> heldBody;
  // Copied at the aimed point on a grab; may be empty.
  engine::Ref<engine::GameObject> hitFX;
  bool charging = false;
  bool deleteCharging = false;
  engine::Ref<engine::CanvasGroup> sliderGroup;
  engine::RoutineHandle fadeInRoutine;
  engine::RoutineHandle fadeOutRoutine;
  engine::Ref<engine::Behaviour> routineHost;
  std::vector<engine::Ref<engine::Rigidbody>> attachedBodies;
  engine::Vector3 grabOffset;
  engine::Ref<engine::Transform> holdPoint;
  // While this runs, the held machine stays where it was grabbed.
  engine::RoutineHandle grabDelayRoutine;
  engine::Vector3 followVelocity;
  bool waitForSeparate = false;

  static constexpr float kHoldDistance = 5.f;
  static constexpr float kReach = 50.f;
  static constexpr float kGrabDelay = 0.5f;

  // Holding a live machine; one destroyed elsewhere counts as nothing held.
  bool holding() const;
  engine::Color glow();

  void Deselect() override;
  void UpdateControl() override;
  void Select() override;
  void Use() override;

  void UpdateTarget();
  void UpdateTarget(Root* root);
  // Lets go and throws with the charge the slider shows.
  void Drop();

 private:
  void Grab(const engine::Vector3* hitPoint);
  void UpdateAttachedObjects();
  void SetAttachedPhysics(bool active);
  void Separate(engine::Transform* t);
  void SpawnHitFX(const engine::Vector3& point);
  void UpdateGlow();
  void FadeInSlider();
  void FadeOutSlider();
  void DeleteHeld();
  void Log(const std::string& message) const;
  engine::Routine GrabDelay();

  PaintGlow glow_;
};

}  // namespace game
