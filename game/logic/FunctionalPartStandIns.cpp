/*
 * Switching on destroys the MultiBlock, or the bare object without one; a copy whose network view
 * is not its own does nothing.
 */
#include "game/logic/FunctionalPartStandIns.h"

#include "engine/core/GameObject.h"
#include "engine/net/NetworkView.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/Root.h"

namespace game {

void TNTStandIn::OnOnAction() {
  engine::NetworkView* view = networkView();
  if (view && !view->IsMine()) return;
  if (MultiBlock* part = multiblock())
    part->Destroy();
  else
    engine::Object::Destroy(gameObject());
}

}  // namespace game
