#pragma once

#include "engine/core/Component.h"
#include "engine/net/NetworkView.h"

namespace game {

// Game logic that runs only on the client that owns the object: the other copies switch it off
// when they start (routines they already started keep running).
class MultiplayerMonoBehaviour : public engine::Behaviour {
  TINKER_COMPONENT(MultiplayerMonoBehaviour)
 public:
  engine::NetworkView* networkView();
  void SetNetworkView(engine::NetworkView* view) { view_ = view; }
  // Offline (no view) counts as owning.
  bool IsMine();

  virtual void OnStart() {}
  virtual void OnUpdate() {}
  void Update() override;
  void Start() override;

 private:
  engine::Ref<engine::NetworkView> view_;
};

}  // namespace game
