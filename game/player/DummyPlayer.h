#pragma once

#include "engine/core/Component.h"
#include "engine/scene/TemplateRegistry.h"

namespace engine {
class Transform;
}

namespace game {

class Item;

// The avatar of the item showcase: wears the hat of the item being previewed.
class DummyPlayer : public engine::Behaviour {
  TINKER_COMPONENT(DummyPlayer)
 public:
  // Hat anchor on the model's head; every child is a shown hat.
  engine::Ref<engine::Transform> hat;

  void SetActive(bool active);
  void SetActive(Item* item);
  void DestroyHat();
  void SetHat(Item* item);
  void OnSetHat(const engine::Template& prefab);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  int subscription_ = 0;
  // Bumped by every SetHat and DestroyHat: a load that finishes after a later request is dropped,
  // so only the latest preview's hat is shown.
  unsigned request_ = 0;
};

}  // namespace game
