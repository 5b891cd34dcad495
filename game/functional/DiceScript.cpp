/*
 * Enables the disabled auto-destroy once the body sleeps; where the die has a network view, only
 * its owner does so.
 */
#include "game/functional/DiceScript.h"

#include "engine/net/NetworkView.h"

namespace game {

void DiceScript::Update() {
  BrickAutoDestroy* ending = autoDestroy.get();
  engine::Rigidbody* rb = body.get();
  if (!ending || !rb || ending->enabled()) return;
  auto* view = GetComponent<engine::NetworkView>();
  if (view && !view->IsMine()) return;
  if (rb->IsSleeping()) ending->SetEnabled(true);
}

}  // namespace game
