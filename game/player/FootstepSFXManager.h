#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace game::BriskFPController {

using ClipList = std::vector<std::shared_ptr<engine::AudioClip>>;

struct SurfaceData {
  std::string name;
  std::shared_ptr<engine::AudioClip> jumpingSFX;
  std::shared_ptr<engine::AudioClip> landingSFX;
  ClipList footstepSounds;
};

// Jump, landing and footstep sounds by the surface under the player, through its audio source.
class FootstepSFXManager : public engine::Behaviour {
  TINKER_COMPONENT(FootstepSFXManager)
 public:
  SurfaceData generic;
  std::vector<SurfaceData> surfaces;

  void Awake() override;

  void PlayFootStepSound(const engine::RaycastHit& hit);
  void PlayLandingSound(const engine::RaycastHit& hit);
  void PlayJumpingSound(const engine::RaycastHit& hit);

  // The entry of the surface under the hit, else `generic`; sets the pitch to the time scale.
  SurfaceData& GetSurfaceData(const engine::RaycastHit& hit);

  // Picks a clip other than the one in slot 0 and moves it there, so no clip plays twice running.
  // A list of one clip gives that clip; an empty one gives none.
  static std::shared_ptr<engine::AudioClip> NextStepClip(ClipList& clips);

 private:
  engine::Ref<engine::AudioSource> source_;
};

}  // namespace game::BriskFPController
