/*
 * Shows the state of a switch by swapping the shared materials of two lamps, and restores state
 * and index from a save.
 */
#include "game/logic/Switcher.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "game/persistence/SaveRecords.h"

namespace game {

namespace {
void Show(const engine::Ref<engine::MeshRenderer>& lamp, const std::shared_ptr<engine::Material>& material) {
  // A lamp or material that is not set leaves the lamp as it looks now.
  if (lamp && material) lamp->SetSharedMaterial(material);
}
}  // namespace

void Switcher::OnOnAction() {
  Show(OffLamp, OffLampOff);
  Show(OnLamp, OnLampOn);
}

void Switcher::OnOffAction() {
  Show(OffLamp, OffLampOn);
  Show(OnLamp, OnLampOff);
}

void Switcher::SetupFromSave(const MultiblockSave& save) {
  if (!save.Switch) {
    engine::Debug::LogError("[Switcher]: " + gameObject()->name() + " has no switch record to restore");
    return;
  }
  SetOn(save.Switch->IsOn);
  SetIndex(save.Switch->Index);
  // Comes last, so that it runs with the restored state and index in place.
  Sync();
}

}  // namespace game
