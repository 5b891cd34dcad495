/*
 * Finds layers by name and claims a free slot for a name that has none, then builds masks from the
 * slots found. Each call looks the name up again, so callers must not assume fixed numbers.
 */
#include "game/player/PlayerLayers.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace game {

using namespace engine;

namespace {
int Named(const char* name) {
  int l = LayerMask::NameToLayer(name);
  if (l >= 0) return l;
  for (int i = 8; i < LayerMask::kLayerCount; ++i) {
    if (LayerMask::LayerToName(i).empty()) {
      LayerMask::SetLayerName(i, name);
      return i;
    }
  }
  Debug::LogError(std::string("[PlayerLayers]: no free layer for ") + name);
  // With no slot free the caller gets 0, the same layer as `Default`.
  return 0;
}
}  // namespace

int PlayerLayers::Player() { return Named("Player"); }
int PlayerLayers::Safe() { return Named("Safe"); }
int PlayerLayers::Customisation() { return Named("Customisation"); }
int PlayerLayers::HiddenForMaster() { return Named("HiddenForMaster"); }
// With the three names in slots 8, 9 and 10 the mask is 256 + 512 + 1024 + 4 = 1796.
int PlayerLayers::OwnMask() { return (1 << Player()) | (1 << Safe()) | (1 << Customisation()) | (1 << 2); }

void SetLayerRecursively(GameObject* go, int layer) {
  if (!go) return;
  go->SetLayer(layer);
  for (Transform* c : go->transform()->children()) SetLayerRecursively(c->gameObject(), layer);
}

}  // namespace game
