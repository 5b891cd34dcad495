#pragma once

#include "engine/core/Transform.h"
#include "engine/net/RemoteCalls.h"
#include "game/functional/TVCamera.h"

namespace game {

// The action camera: a camera part whose picture can be taken over by a player, after which its
// screens show what that player sees.
class GoPro : public TVCamera {
  TINKER_COMPONENT(GoPro)
 public:
  // The player's view the picture follows; none while the camera shows its own view.
  engine::Ref<engine::Transform> followed;

  // The local player owns the part's item and does not already hold this camera.
  bool canTransfer() const;
  // The local player takes the camera over; the other players follow.
  void SetOwner();

  void LateUpdate() override;

  void RPCSetOwner(int viewId, const engine::NetMessageInfo& info);
  static const bool goProRegistered;

 private:
  void Follow(engine::Transform* view);
};

}  // namespace game
