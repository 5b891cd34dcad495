#pragma once

#include "engine/core/Object.h"
#include "engine/scene/TemplateRegistry.h"
#include "game/tools/HandTool.h"

namespace game {

class InventoryItem;

// Throws one copy of its template from the shot point with its up axis along the view, no spin.
class PrefabThrowTool : public HandTool {
 public:
  ChargeGauge gauge;
  engine::Template prefab;

  void Deselect() override;
  void UpdateControl() override { gauge.OnUpdate(); }
  void Select() override;
  void Use() override;
};

// Throws one copy of its template at a random orientation and spin; with an item, each throw
// takes one from its count.
class ItemThrowTool : public HandTool {
 public:
  ChargeGauge gauge;
  engine::Ref<InventoryItem> item;
  engine::Template prefab;

  void Deselect() override;
  void UpdateControl() override { gauge.OnUpdate(); }
  void Select() override;
  void Use() override;
};

// A thrown object: networked for every player in a room, a local copy offline. Null when the
// template makes nothing.
engine::GameObject* CreateThrown(const engine::Template& prefab, const engine::Vector3& position,
                                 const engine::Quaternion& rotation);

}  // namespace game
