#include "game/functional/TNT.h"

#include "engine/core/GameObject.h"
#include "engine/net/NetworkView.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/Root.h"
#include "game/functional/Explosive.h"

namespace game {

void TNT::OnOnAction() {
  engine::NetworkView* view = networkView();
  if (view && !view->IsMine()) return;
  if (auto* charge = GetComponent<Explosive>()) return charge->Explode();
  // A charge-less explosive still goes, alone.
  if (MultiBlock* part = multiblock())
    part->Destroy();
  else
    engine::Object::Destroy(gameObject());
}

}  // namespace game
