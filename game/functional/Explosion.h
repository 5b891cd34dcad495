#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/physics/Physics.h"

namespace engine {
class AudioClip;
}

namespace game {

class MultiBlock;

// What one blast does, whoever sets it off.
struct BlastSettings {
  float radius = 2.5f;
  float force = 20.f;  // impulse at the centre, falling off to nothing at the radius
  int layerMask = engine::Physics::DefaultRaycastLayers;
  std::shared_ptr<engine::AudioClip> clip;
  std::string effect;  // template path of the flash and smoke
};

// The blast itself: every part within the radius goes (the part that went off included), every
// body within it is pushed away through whoever owns it, and the bang is heard by the room.
// Parts are destroyed, never set off: a caught explosive does not chain.
struct Explosion {
  // Returns how many parts it destroyed.
  static int Blast(const engine::Vector3& centre, const BlastSettings& settings, MultiBlock* source = nullptr);
  // Deletes a part as the player's delete does; without a local player, straight from its Root.
  static void DestroyPart(MultiBlock* part);
  // The push at `distance` from the centre: `force` there, none at the radius or beyond.
  static float Falloff(float force, float radius, float distance);
  static constexpr float kMinDistance = 10.f;
  static constexpr float kMaxDistance = 500.f;
  static constexpr float kFlashSeconds = 0.15f;
  static constexpr float kEffectSeconds = 2.5f;
};

}  // namespace game
