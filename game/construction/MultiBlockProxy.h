#pragma once

#include "engine/core/Component.h"

namespace game {

class MultiBlock;

// On a collider that stands for a part living on another object (a wheel's collider, say).
class MultiBlockProxy : public engine::Behaviour {
  TINKER_COMPONENT(MultiBlockProxy)
 public:
  engine::Ref<game::MultiBlock> MultiBlock;
};

}  // namespace game
