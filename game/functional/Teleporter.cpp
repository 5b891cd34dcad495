/*
 * Records a pad's partner and switches the effects to match; a pad offered as its own partner
 * counts as none.
 */
#include "game/functional/Teleporter.h"

namespace game {

void Teleporter::Awake() {
  if (engine::GameObject* e = effects.get()) e->SetActive(bool(targetTeleporter));
}

void Teleporter::SetPorter(Teleporter* partner) {
  targetTeleporter = partner == this ? nullptr : partner;
  if (engine::GameObject* e = effects.get()) e->SetActive(bool(targetTeleporter));
}

}  // namespace game
