/*
 * Turns the object's collider into a trigger on waking and plays step clips through an audio
 * source handed in from outside; until one is assigned, steps are silent.
 */
#include "game/player/Ladder.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

namespace game::BriskFPController {

using namespace engine;

void Ladder::Awake() {
  m_Transform = transform();
  if (auto* collider = gameObject()->GetComponent<Collider>()) {
    collider->SetEnabled(true);
    collider->SetIsTrigger(true);
  }
}

void Ladder::AssignAudioSource(AudioSource* source) { source_ = source; }

void Ladder::PlayLadderFootstepSound() {
  if (!source_) return;
  // The pitch follows the time scale, so slow motion lowers it.
  source_->SetPitch(Time::timeScale());
  auto clip = FootstepSFXManager::NextStepClip(footstepSounds);
  if (!clip) return;
  last_ = clip;
  source_->PlayOneShot(clip);
}

}  // namespace game::BriskFPController
