#pragma once

#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/net/RemoteCalls.h"
#include "game/multiplayer/MonoBehaviourWithSetParent.h"

namespace game {

// Gives any template the debris ending: a start sound at a random pitch, wait, shrink, then real
// destruction (for everyone when this player owns the object in a room). Debris is parented
// across the room like any other networked object.
class BrickAutoDestroy : public MonoBehaviourWithSetParent {
  TINKER_COMPONENT(BrickAutoDestroy)
 public:
  float delay = 1.f;
  float destroingTime = 0.5f;
  bool lossyScale = false;
  engine::Vector3 shrinkVelocity;

  engine::Vector3 scale() const;
  void SetScale(const engine::Vector3& s);
  void RPCStart(float pitch);
  void Start() override;

  static inline const bool rpcRegistered =
      engine::RemoteCalls::Register<BrickAutoDestroy, void(float)>("RPCStart", &BrickAutoDestroy::RPCStart);

 private:
  engine::Routine ShrinkAway();
};

}  // namespace game
