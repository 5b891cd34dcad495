#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/net/RemoteCalls.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/TemplateRegistry.h"

namespace engine {
class Collider;
class NetworkView;
class Rigidbody;
}  // namespace engine

namespace game {

// A thrown snowball. It ignores its thrower for a moment, and on its first real contact leaves a
// hit effect stuck to what it hit, flashes the screen of a player it hit and disappears. In a room
// only the thrower's copy decides; the other copies are triggers that pass through everything.
class SnowballScript : public engine::Behaviour {
  TINKER_COMPONENT(SnowballScript)
 public:
  static constexpr float kArmingSeconds = 0.1f;
  // A ball that fell off the world is removed by its thrower.
  static constexpr float kLowestHeight = -200.f;

  engine::Template onDestroyGO;
  engine::Ref<engine::Rigidbody> rigidbody;
  int layerMask = ~0;
  engine::Ref<engine::Collider> collider;
  bool hasHit = false;
  bool debugLog = false;
  bool armed = true;

  engine::NetworkView* networkView();
  // The thrower's copy, or any copy offline.
  bool IsThrowersCopy();
  void RPCStart(float pitch);
  // The thrower's copy tells the master that it hit the player of view `playerViewId`.
  void RPCHitPlayer(int playerViewId, const engine::NetMessageInfo& info);

  void Start() override;
  void Update() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

  static inline const bool rpcs_ = [] {
    using S = SnowballScript;
    engine::RemoteCalls::Register<S, void(float)>("RPCStart", &S::RPCStart);
    engine::RemoteCalls::Register<S, void(int, const engine::NetMessageInfo&)>("RPCHitPlayer", &S::RPCHitPlayer);
    return true;
  }();

 private:
  engine::Routine Arm();
  void Remove();
  void ReportHit(int playerViewId);
  // On the master: one point to `thrower` for this ball's hit on another player, once per ball.
  void ScoreHit(int playerViewId, int thrower);

  engine::Ref<engine::NetworkView> view_;
  bool viewLooked_ = false;
  bool removed_ = false;
  bool scored_ = false;
};

}  // namespace game
