#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/net/NetworkView.h"
#include "engine/net/RemoteCalls.h"

namespace engine {
class Animator;
}

namespace game {

// A body's animation alike on every client: the owner sets the parameters here; bools reach the
// others at once (kept by the room for late joiners), floats travel a few times a second as one
// list and the other copies ease toward it.
class MultiplayerAnimator : public engine::Behaviour {
  TINKER_COMPONENT(MultiplayerAnimator)
 public:
  bool debug = false;
  float syncPerSec = 10.f;
  float smoothTime = 10.f;
  // The animator's float and bool parameters in its order; position k of a float list is the k-th
  // name here on every client. A name that arrives outside these lists is dropped.
  std::vector<std::string> floatParameters{"Jump", "Strafe", "Forward", "Speed"};
  std::vector<std::string> boolParameters{"OnGround", "Crouch", "OnDriverSeat"};
  std::vector<float> values;
  bool hasValues = false;

  engine::Animator* animator();
  engine::NetworkView* networkView();
  // Takes the animator and gives it the parameters it lacks.
  void SetAnimator(engine::Animator* a);

  float GetFloat(const std::string& name);
  void SetFloat(const std::string& name, float value);
  bool GetBool(const std::string& name);
  void SetBool(const std::string& name, bool value);

  void RPCSetBool(std::string name, bool value, const engine::NetMessageInfo& info);
  void GetFloats(std::vector<float> list, const engine::NetMessageInfo& info);
  static inline const bool rpcRegistered =
      engine::RemoteCalls::Register<MultiplayerAnimator, void(std::string, bool, const engine::NetMessageInfo&)>(
          "RPCSetBool", &MultiplayerAnimator::RPCSetBool) &&
      engine::RemoteCalls::Register<MultiplayerAnimator, void(std::vector<float>, const engine::NetMessageInfo&)>(
          "GetFloats", &MultiplayerAnimator::GetFloats);

  void OnEnable() override;
  void OnDisable() override { StopAllRoutines(); }

 private:
  engine::Routine MirrorFloats();
  bool FromController(const engine::NetMessageInfo& info, const char* call);
  bool IsBool(const std::string& name) const;

  engine::Ref<engine::Animator> animator_;
  engine::Ref<engine::NetworkView> view_;
};

}  // namespace game
