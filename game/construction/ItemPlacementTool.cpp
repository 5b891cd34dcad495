#include "game/construction/ItemPlacementTool.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/scene/TemplateRegistry.h"
#include "game/construction/Block.h"
#include "game/construction/BuildController.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/PlacementAimer.h"
#include "game/construction/Preview.h"
#include "game/construction/Root.h"
#include "game/construction/TerrainRootProxy.h"
#include "game/items/InventoryItem.h"

namespace game {

using namespace engine;

ItemPlacementTool::ItemPlacementTool() = default;
ItemPlacementTool::~ItemPlacementTool() = default;

void ItemPlacementTool::Select() {
  selectTime = Time::time();
  if (preview && !preview->addonTranform && preview->root()->childCount() > 0)
    preview->addonTranform = preview->root()->GetChild(0);
}

void ItemPlacementTool::UpdateControl() {
  if (!preview || !logic) return;
  if (!buildController) buildController = BuildController::Local();
  if (buildController && !buildController->massiveBuildingMode && areaStarted) {
    areaStarted = false;
    preview->Reset();
  }
  logic->UpdatePreview(areaStarted);
}

void ItemPlacementTool::Use() {
  if (!preview || !preview->activeSelf() || !preview->activeInHierarchy()) return;
  if (preview->blocked || preview->IsCollided) return;
  PlaceSingle();
}

void ItemPlacementTool::Deselect() {
  if (!preview) return;
  preview->Reset();
  preview->SetActive(false);
}

void ItemPlacementTool::RotatePreview(const std::string& axis) {
  if (!logic) return;
  if (axis == "x")
    logic->RotateAroundX();
  else if (axis == "y")
    logic->RotateAroundY();
  else if (axis == "z")
    logic->RotateAroundZ();
  else
    Debug::Log("WRONG AXIS");
}

Transform* ItemPlacementTool::GetTargetParent() {
  if (!logic) return nullptr;
  if (Transform* t = logic->target.get()) {
    if (auto* b = t->GetComponent<Block>(); b && b->Root) return b->Root->transform();
    if (auto* m = t->GetComponent<MultiBlock>(); m && m->Root()) return m->Root()->transform();
    if (auto* r = t->GetComponent<game::Root>()) return r->transform();
  }
  Transform* p = logic->parent.get();
  if (p && p->gameObject()->tag() == "Terrain")
    if (auto* proxy = p->GetComponent<TerrainRootProxy>(); proxy && proxy->Root) return proxy->Root->transform();
  return p;
}

void ItemPlacementTool::PlaceSingle() {
  if (prefabPath.empty()) return;
  GameObject* go = Instantiate(prefabPath, preview->position(), preview->rotation());
  MultiBlock* part = go ? go->GetComponent<MultiBlock>() : nullptr;
  if (!part) {
    if (go) Object::Destroy(go);
    return;
  }
  if (item) part->SetIndificator(item->indificator());
  if (Block* b = part->GetNearestBlock(preview->position())) b->SetPillar(preview->pillar);
  Transform* parentTransform = GetTargetParent();
  game::Root* root = parentTransform ? parentTransform->GetComponent<game::Root>() : nullptr;
  if (!root) root = game::Root::Create(preview->position(), preview->rotation());
  // A refused part (its cell is taken in that Root) must not stay in the world unregistered.
  if (!part->SetRoot(root, true)) Object::Destroy(go);
}

}  // namespace game
