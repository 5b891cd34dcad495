#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/net/RemoteCalls.h"

namespace engine {
class AudioClip;
class AudioSource;
class NetworkView;
}  // namespace engine

namespace game {

class PlayerController;

// The player's sound list, played here and on the other players' copies by index. Clips 0..2 are
// the footsteps; 0 also sounds on landing and 2 on leaving the ground.
class PlayerAudio : public engine::Behaviour {
  TINKER_COMPONENT(PlayerAudio)
 public:
  static engine::Ref<PlayerAudio> Instance;

  bool debug = false;
  engine::Ref<PlayerController> playerController;
  std::vector<std::shared_ptr<engine::AudioClip>> sounds;
  int lastFootstep = -1;
  engine::RoutineHandle footstepBlock;

  engine::AudioSource* audioSource();
  void Play(int index);
  void RPCPlay(int index, const engine::NetMessageInfo& info);
  static inline const bool rpcPlay =
      engine::RemoteCalls::Register<PlayerAudio, void(int, const engine::NetMessageInfo&)>("RPCPlay",
                                                                                           &PlayerAudio::RPCPlay);
  void Footstep();

  void Start() override;

 private:
  void Log(const std::string& message) const;
  bool PlayLocal(int index);
  engine::Routine FootstepPause();
  engine::Ref<engine::AudioSource> audioSource_;
  engine::Ref<engine::NetworkView> networkView_;
};

}  // namespace game
