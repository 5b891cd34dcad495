#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/net/RemoteCalls.h"
#include "engine/scene/TemplateRegistry.h"
#include "game/construction/Root.h"
#include "game/construction/Side.h"

namespace engine {
class ConfigurableJoint;
class NetworkView;
class RenderComponent;
class Rigidbody;
}  // namespace engine

namespace game {

class TankTrackScript;

// The joint-driven tank track: a row of wheel bodies hung on the track's body, all turned by the
// one target angular velocity an engine gives them.
class TankTrack : public engine::Behaviour {
  TINKER_COMPONENT(TankTrack)
 public:
  engine::Template wheelPrefab;
  engine::Ref<engine::GameObject> RotationIcon;
  engine::Ref<engine::GameObject> rotationArrowImage;
  bool IsNeutral = true;
  bool IsControlledByEngine = false;
  std::vector<engine::Ref<engine::ConfigurableJoint>> wheels;
  std::vector<engine::Ref<engine::Transform>> wheelsBearings;
  float rotationDirection = 1.f;
  engine::Ref<engine::Rigidbody> rigidbody;
  engine::Ref<engine::ConfigurableJoint> configurableJoint;
  engine::Ref<engine::RenderComponent> trackMaterial;
  engine::Ref<game::Root> root;
  engine::Vector3 targetAngularVelocity;

  // After placement: the body look-ups, the wheels, and the others' copies told.
  void Init();
  void RPCInit();
  Side GetSideByPosition() const;
  void SetSpeed(float speed);

  engine::NetworkView* networkView();
  // The wheel-collider track among the part's children, when it has one.
  TankTrackScript* script();
  void FixedUpdate() override;
  void OnDestroy() override;

  static const bool rpcRegistered;

 private:
  void FindBodies();
  // Every copy makes its own wheels, once it hangs on a joint of its own.
  void MakeWheels();
  void TextureStep();
  engine::Ref<engine::NetworkView> view_;
  engine::Ref<TankTrackScript> script_;
  bool scriptLooked_ = false;
};

}  // namespace game
