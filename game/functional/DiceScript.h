#pragma once

#include "engine/core/Component.h"
#include "engine/physics/Rigidbody.h"
#include "game/construction/BrickAutoDestroy.h"

namespace game {

// A thrown die: once it has come to rest, the copy that owns it lets it fade away.
class DiceScript : public engine::Behaviour {
  TINKER_COMPONENT(DiceScript)
 public:
  engine::Ref<engine::Rigidbody> body;
  engine::Ref<BrickAutoDestroy> autoDestroy;  // left disabled by the template

  void Update() override;
};

}  // namespace game
