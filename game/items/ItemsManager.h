#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/items/ItemKind.h"

namespace game {

// The build rules of a scene: which parts others may be built on, and which may not stand on the ground.
class ItemsManager : public engine::Behaviour {
  TINKER_COMPONENT(ItemsManager)
 public:
  static inline engine::Ref<ItemsManager> instance;

  std::vector<ItemKind> canBuildOnToolTypes;
  std::vector<ItemKind> cantBuildOnGround;

  bool AllowToBuild(ItemKind kind) const;
  bool CantBuildOnGround(ItemKind kind) const;

  void Awake() override { instance = this; }
  void OnDestroy() override {
    if (instance.get() == this) instance.Reset();
  }
};

}  // namespace game
