/*
 * Shapes the model's particle effect from the charge gauge at the moment of use, gives it a seed
 * and then has it synchronised in a room, before the base tool's own use runs.
 */
#include "game/tools/FlowerGunTool.h"

#include <cstdint>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/net/Network.h"
#include "engine/render/ParticleSystem.h"
#include "game/multiplayer/ParticlesSync.h"
#include "game/player/PlayerAudio.h"

namespace game {

using namespace engine;

void FlowerGunTool::Select() {
  HandTool::Select();
  gauge.OnSelect();
}

void FlowerGunTool::Deselect() {
  HandTool::Deselect();
  gauge.OnDeselect();
}

void FlowerGunTool::Use() {
  const float f = 12.f * ChargeGauge::Fill();
  // Squaring favours long charges: half a charge gives k = 36, an angle of 16.4 and speeds of 36
  // to 46.8, while a full one gives 144, 5.6 and 144 to 187.2.
  const float k = f * f;
  if (ParticleSystem* spray = useEffect()) {
    spray->shape.angle = 20.f - k / 10.f;
    spray->main.startSpeed = MinMax(k, 1.3f * k);
    // A spray that is still playing keeps its seed.
    if (!spray->isPlaying()) {
      // The drawn seed is the one sent, so the local spray must not pick its own.
      spray->useAutoRandomSeed = false;
      spray->randomSeed = static_cast<uint32_t>(
          Random::Range(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    }
    if (Network::InRoom())
      if (auto* sync = spray->GetComponent<ParticlesSync>()) sync->SyncPlay();
  }
  HandTool::Use();
  if (!Network::InRoom() && useClip != -1 && PlayerAudio::Instance) PlayerAudio::Instance->Play(useClip);
}

}  // namespace game
