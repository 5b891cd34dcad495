#include "game/functional/Explosive.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/Root.h"

namespace game {

void Explosive::Explode() {
  // A second switch-on in the frame the part is going would blow the same charge twice.
  if (exploded_ || gameObject()->IsPendingDestroy()) return;
  exploded_ = true;
  MultiBlock* part = GetComponentInParent<MultiBlock>();
  Explosion::Blast(transform()->position(), blast, part);
  if (!part) engine::Object::Destroy(gameObject());
}

}  // namespace game
