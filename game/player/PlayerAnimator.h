#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/net/NetworkView.h"
#include "engine/net/RemoteCalls.h"

namespace engine {
class Animator;
}

namespace game {

// Stand-in for the multiplayer layer's animator wrapper: the player's parameters on the local
// animator, bools to the other players as buffered calls, floats in the view's stream. The
// multiplayer subsystem's own wrapper replaces it with the same members.
class PlayerAnimator : public engine::Behaviour, public engine::NetworkObserved {
  TINKER_COMPONENT(PlayerAnimator)
 public:
  engine::Ref<engine::Animator> animator;

  // Takes the animator and gives it the player's parameters.
  void SetAnimator(engine::Animator* a);
  float GetFloat(const std::string& name) const;
  void SetFloat(const std::string& name, float value);
  bool GetBool(const std::string& name) const;
  void SetBool(const std::string& name, bool value);

  void RPCSetBool(std::string name, bool value, const engine::NetMessageInfo& info);
  static inline const bool rpcSetBool =
      engine::RemoteCalls::Register<PlayerAnimator, void(std::string, bool, const engine::NetMessageInfo&)>(
          "RPCSetBool", &PlayerAnimator::RPCSetBool);

  void OnSerializeNetworkView(engine::NetStream& stream, const engine::NetMessageInfo& info) override;

  void Awake() override;
  void Update() override;

  // The parameters of the player's animator; a name outside this list is dropped when it arrives.
  static bool IsKnownBool(const std::string& name);

 private:
  engine::Animator* Anim() const;
};

}  // namespace game
