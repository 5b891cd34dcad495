#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/items/ItemKind.h"
#include "game/tools/IToolControl.h"

namespace engine {
class AudioSource;
class ConfigurableJoint;
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class Block;
class BuildController;
class InventoryItem;
class MultiBlock;
class PlacementAimer;
class Preview;
class Root;
class Suspension;

// The placement control of one placeable item: it moves the ghost through its aimer every frame
// and, on Use, creates the item at the ghost (through the room's template path when in a room, a
// local copy offline) and joins it to the machine it touches, or hangs it on its own jointed Root
// when it stands on a bearing, a suspension, or is a hover engine or a tank track.
class ItemPlacementTool : public IToolControl {
 public:
  int blocksPerFrame = 50;
  engine::Ref<game::Preview> preview;
  std::unique_ptr<PlacementAimer> logic;
  engine::Ref<engine::AudioSource> audioSource;
  engine::Ref<game::InventoryItem> item;
  engine::Ref<game::BuildController> buildController;
  bool areaStarted = false;
  // The area fill's first press: the aimed part's first block, the Root and the transform the
  // area joins, and what was aimed at.
  engine::Ref<Block> areaBlock;
  engine::Ref<Root> areaRoot;
  engine::Ref<engine::Transform> areaParent;
  engine::Ref<engine::Transform> areaTarget;
  // Written into every part placed; empty means the item's own indificator.
  std::string indificator;
  ItemKind itemType = ItemKind::block;
  // The template path of the item ("blocks/" + name), and what its template carries: a part and
  // its kind (the rotation panel), and a screen that can stretch over an area.
  std::string prefabPath;
  bool templateHasMultiBlock = true;
  ItemKind templateItemType = ItemKind::block;
  bool templateCanSeperate = false;
  double selectTime = 0.0;

  ItemPlacementTool();
  ~ItemPlacementTool() override;

  void Select() override;
  void UpdateControl() override;
  void Use() override;
  void Deselect() override;
  // "x", "y" or "z" turns the ghost by 90 degrees about that axis.
  void RotatePreview(const std::string& axis);
  // The transform of the Root a new part joins: the aimed part's Root, else the ground's Root.
  // Null when the aim is on neither a part nor the ground: there is nothing to join.
  engine::Transform* GetTargetParent();

  // Mass building: the first press fixes where the area starts and what it joins, the second
  // fills the stretched ghost's box with parts, a batch a frame.
  void PlaceArea();

  // Creates the item at `position` (turned as the ghost) under `parent`; null when refused.
  engine::GameObject* InstantiateItem(const engine::Vector3& position, engine::Transform* parent);

  // Jointed Roots of their own for parts that hang on the block they stand on.
  Root* AttachToBearing(MultiBlock* part, engine::GameObject* partObject, Block* block);
  Root* AttachToSuspension(MultiBlock* part, engine::GameObject* partObject, Block* block, Suspension* suspension);
  Root* AttachTankTrack(MultiBlock* part, engine::GameObject* partObject, Block* block);
  Root* AttachHoverEngine(MultiBlock* part, engine::GameObject* partObject, Block* block);
  // The joint holds `root` where it stands, relative to what it hangs on.
  static void SetJointAnchor(MultiBlock* multiblock, Root* root, engine::ConfigurableJoint* joint);

  // What the item's placements place under, for the written part.
  std::string PartIndificator() const;

 private:
  bool PlaceSingle();
  // A new suspension turns its moving part to the surface below it (or the block it stands on).
  void AlignSuspension(MultiBlock* part, engine::GameObject* object, Block* nearestBlock, engine::Transform* parent);
  // What a fill copies at its start, so a new first press cannot send its parts elsewhere.
  struct Area {
    engine::Vector3 corner;
    engine::Quaternion rotation;
    engine::Vector3 size;
    engine::Ref<Block> block;
    engine::Ref<Root> root;
    engine::Ref<engine::Transform> parent;
    engine::Ref<engine::Transform> target;
    engine::Ref<game::InventoryItem> item;
  };
  engine::Routine FillArea(Area area);
  // Joins one filled part; false when it could not join.
  bool JoinAreaPart(Area& area, bool& createdJoint, MultiBlock* part, engine::GameObject* object);
  // Joins a new part to the machine by the block it stands on; false when refused.
  bool Join(MultiBlock* part, engine::GameObject* object, Block* nearestBlock);
  Root* MakeFixedHanging(const std::string& path, MultiBlock* part, Block* block, const engine::Vector3& start);
};

}  // namespace game
