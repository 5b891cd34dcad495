#pragma once

#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "game/propulsion/EngineMechanism.h"

namespace engine {
class ConfigurableJoint;
class Material;
class MeshRenderer;
class Rigidbody;
}  // namespace engine

namespace game {

// Holds a machine above the ground: every physics step a sphere cast along its forward axis finds
// the ground within height + 1, and the body it hangs on is pushed away the harder the closer it is.
// The force setting is the base's maximum speed; the current speed only says whether it runs.
class HoverEngine : public EngineMechanism {
  TINKER_COMPONENT(HoverEngine)
 public:
  static constexpr int kMaxHeight = 15;  // the top of the popup's height slider
  static constexpr float kProbeRadius = 0.5f;

  int height = 0;
  float riseSpeedFactor = 2.f;
  engine::Ref<engine::Rigidbody> rigidbody;
  engine::Ref<engine::ConfigurableJoint> configurableJoint;
  engine::Ref<engine::MeshRenderer> emissionRenderer;
  float proximityFactor = 0.f;
  engine::Color currentEmission;
  engine::Color baseEmission;
  int layers = 0;
  engine::Vector3 lastForce;

  game::MultiBlock* multiBlock();
  void Init();
  void RPCInit();
  // Lets the body go when the part it hangs on is deleted.
  void SetFree();
  void SetCurrentSpeed(float value) override;
  void SetCurrentHeight(float value);
  void Sync() override;
  void SetupFromSave(const MultiblockSave& save) override;

  void RPCSyncHover(bool inputConnected, int newHeight, float force, bool on);
  void RPCSetHeight(int value);
  void RPCSetForce(int value);

  // Switched on through its input, or forced on when none is wired.
  bool Active() const;
  static bool ValidHeight(int value) { return value >= 0 && value <= kMaxHeight; }

  static const bool rpcRegistered;

 protected:
  void OnFixedUpdate() override;
  void OnUpdate() override;
  void OnStart() override;

 private:
  void FindBodies();
  engine::Ref<game::MultiBlock> multiBlock_;
  std::shared_ptr<engine::Material> emissionMaterial_;
};

}  // namespace game
