#pragma once

#include "engine/core/Component.h"
#include "game/player/FootstepSFXManager.h"

namespace engine {
class Transform;
}

namespace game::BriskFPController {

// A climbable trigger volume; its up axis is the climbing direction.
class Ladder : public engine::Behaviour {
  TINKER_COMPONENT(Ladder)
 public:
  ClipList footstepSounds;
  engine::Ref<engine::Transform> m_Transform;

  void Awake() override;
  void AssignAudioSource(engine::AudioSource* source);
  void PlayLadderFootstepSound();
  const std::shared_ptr<engine::AudioClip>& lastClip() const { return last_; }

 private:
  engine::Ref<engine::AudioSource> source_;
  std::shared_ptr<engine::AudioClip> last_;
};

}  // namespace game::BriskFPController
