#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/logic/Mechanism.h"

namespace engine {
class ConfigurableJoint;
class Rigidbody;
class Transform;
}  // namespace engine

namespace game {

class Root;

// A spinning blade that cuts whatever it touches. While it runs, the owning copy tests a box at
// the blade each physics step and deletes every part in it that is not the saw's own.
class Saw : public Mechanism {
  TINKER_COMPONENT(Saw)
 public:
  engine::Ref<engine::Transform> blade;             // carries the blade's body and its joint
  engine::Vector3 boxCentre{0.f, 0.f, 0.f};         // in the blade's space
  engine::Vector3 halfExtents{0.35f, 0.35f, 0.1f};  // in the blade's space
  int layerMask = 1;                                // the layers it cuts
  float spinSpeed = 40.f;                           // radians a second about the blade's axis
  int cuts = 0;                                     // what it has cut since it was placed

  // Hangs the blade on that Root's body (its own part's Root when given none), keeping the
  // blade's rotation on the part.
  void UpdateJoint(Root* root);
  engine::ConfigurableJoint* joint();
  // A saw is saved as a weapon: whether an input drives it; the input's state comes with the wires.
  void SetupFromSave(const MultiblockSave& save) override;

  void Update() override;
  void FixedUpdate() override;

 private:
  bool Decides();
  bool Runs();
  void BoxInWorld(engine::Vector3& centre, engine::Quaternion& rotation);
};

}  // namespace game
