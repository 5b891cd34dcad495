#pragma once

#include "engine/core/Component.h"

namespace game {

class Block;

// On a collider that stands for one block of a part.
class BlockProxy : public engine::Behaviour {
  TINKER_COMPONENT(BlockProxy)
 public:
  engine::Ref<game::Block> Block;
};

}  // namespace game
