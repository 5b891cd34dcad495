#pragma once

#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "game/items/ItemKind.h"
#include "game/tools/IToolControl.h"

namespace engine {
class AudioSource;
class Transform;
}  // namespace engine

namespace game {

class BuildController;
class InventoryItem;
class PlacementAimer;
class Preview;

// The placement control of one placeable item: it moves the ghost through its aimer every frame
// and, on Use, places one part from the ghost's pose. A small version: area fill and the hanging
// Roots of bearings, suspensions, hover engines and tracks come with the placement tools' own work.
class ItemPlacementTool : public IToolControl {
 public:
  engine::Ref<game::Preview> preview;
  std::unique_ptr<PlacementAimer> logic;
  ItemKind itemType = ItemKind::block;
  // The template path of the item ("blocks/" + name), and what its template carries: a part and
  // its kind (the rotation panel), and a screen that can stretch over an area.
  std::string prefabPath;
  bool templateHasMultiBlock = true;
  ItemKind templateItemType = ItemKind::block;
  bool templateCanSeperate = false;
  engine::Ref<game::InventoryItem> item;
  engine::Ref<engine::AudioSource> audioSource;
  engine::Ref<game::BuildController> buildController;
  bool areaStarted = false;
  double selectTime = 0.0;

  ItemPlacementTool();
  ~ItemPlacementTool() override;

  void Select() override;
  void UpdateControl() override;
  void Use() override;
  void Deselect() override;
  // "x", "y" or "z" turns the ghost by 90 degrees about that axis.
  void RotatePreview(const std::string& axis);
  // The transform of the Root a new part joins: the aimed part's Root, else the aimer's parent.
  engine::Transform* GetTargetParent();

 private:
  void PlaceSingle();
};

}  // namespace game
