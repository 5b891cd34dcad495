#include "game/functional/TNT.h"

#include "engine/core/GameObject.h"
#include "engine/net/NetworkView.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/Root.h"
#include "game/functional/Explosion.h"
#include "game/functional/Explosive.h"

namespace game {

void TNT::OnOnAction() {
  engine::NetworkView* view = networkView();
  if (view && !view->IsMine()) return;
  if (auto* charge = GetComponent<Explosive>()) return charge->Explode();
  // A charge-less explosive still goes, alone, and out of its machine's grid.
  if (MultiBlock* part = multiblock())
    Explosion::DestroyPart(part);
  else
    engine::Object::Destroy(gameObject());
}

}  // namespace game
