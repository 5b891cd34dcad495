/*
 * Turns a floor hit into a sound: the hit gives a surface name, the name selects a set of clips,
 * and the chosen clip goes to the audio source. All three play methods pass through
 * GetSurfaceData, which also refreshes the pitch, so sounds follow slow motion.
 */
#include "game/player/FootstepSFXManager.h"

#include <utility>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/player/SurfaceDetector.h"

namespace game::BriskFPController {

using namespace engine;

void FootstepSFXManager::Awake() {
  source_ = gameObject()->GetComponent<AudioSource>();
  if (!source_) return;
  source_->playOnAwake = false;
  source_->loop = false;
  source_->spatialBlend = 1.f;
  source_->SetPitch(Time::timeScale());
}

std::shared_ptr<AudioClip> FootstepSFXManager::NextStepClip(ClipList& clips) {
  if (clips.empty()) return nullptr;
  if (clips.size() == 1) return clips[0];
  // Starts at 1 to skip the clip last played, and relies on an exclusive upper bound: three clips
  // allow 1 or 2. From A, B, C a draw of 2 leaves C, B, A and plays C.
  const int n = Random::Range(1, static_cast<int>(clips.size()));
  std::swap(clips[static_cast<size_t>(n)], clips[0]);
  return clips[0];
}

SurfaceData& FootstepSFXManager::GetSurfaceData(const RaycastHit& hit) {
  if (source_) source_->SetPitch(Time::timeScale());
  const std::string name = SurfaceDetector::GetSurfaceName(hit);
  // The first entry wins when names repeat. It is returned by reference so that NextStepClip's
  // reordering stays in the stored list.
  for (SurfaceData& s : surfaces)
    if (s.name == name) return s;
  return generic;
}

void FootstepSFXManager::PlayFootStepSound(const RaycastHit& hit) {
  SurfaceData& data = GetSurfaceData(hit);
  auto clip = NextStepClip(data.footstepSounds);
  if (!source_ || !clip) return;
  source_->clip = clip;
  source_->PlayOneShot(clip, 1.f);
}

void FootstepSFXManager::PlayLandingSound(const RaycastHit& hit) {
  SurfaceData& data = GetSurfaceData(hit);
  // A surface with no landing clip stays silent; it does not borrow the generic one.
  if (source_ && data.landingSFX) source_->PlayOneShot(data.landingSFX);
}

void FootstepSFXManager::PlayJumpingSound(const RaycastHit& hit) {
  SurfaceData& data = GetSurfaceData(hit);
  if (source_ && data.jumpingSFX) source_->PlayOneShot(data.jumpingSFX);
}

}  // namespace game::BriskFPController
