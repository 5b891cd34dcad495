#include "game/functional/Cannon.h"

#include <algorithm>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/construction/Block.h"
#include "game/construction/BuildController.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/Point.h"
#include "game/construction/Root.h"
#include "game/functional/Explosion.h"
#include "game/persistence/SaveRecords.h"

namespace game {

void Cannon::OnOnAction() {
  if (isMaster()) Fire();
}

engine::Collider* Cannon::Aim(float distance, engine::Vector3* point) {
  engine::Transform* from = muzzle ? muzzle.get() : transform();
  std::vector<engine::RaycastHit> hits = engine::Physics::RaycastAll(from->position(), from->forward(), distance);
  std::sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.distance < b.distance; });
  MultiBlock* own = multiblock();
  for (const engine::RaycastHit& hit : hits) {
    engine::Collider* c = hit.collider.get();
    if (!c || c->isTrigger()) continue;
    if (own && BuildController::PartOf(c) == own) continue;
    if (c->transform()->IsChildOf(transform())) continue;
    if (point) *point = hit.point;
    return c;
  }
  return nullptr;
}

void Cannon::DestroyHit(engine::Collider* collider) {
  if (!collider) return;
  // The build controller knows how each kind of thing goes (a block, a bearing, a track).
  if (BuildController* build = BuildController::Local()) return build->DestroyGameObject(collider);
  if (MultiBlock* part = BuildController::PartOf(collider)) Explosion::DestroyPart(part);
}

void Cannon::Fire() {
  engine::Vector3 point;
  engine::Collider* hit = Aim(range, &point);
  if (!hit) return;
  MultiBlock* own = multiblock();
  MultiBlock* struck = BuildController::PartOf(hit);
  if (!struck) return DestroyHit(hit);

  // The impact: every part near the hit point, grouped by the body it is built into.
  std::map<Root*, std::vector<engine::Ref<MultiBlock>>> byRoot;
  byRoot[struck->Root()].emplace_back(struck);
  for (engine::Collider* c : engine::Physics::OverlapSphere(point, impactRadius)) {
    MultiBlock* part = BuildController::PartOf(c);
    if (!part || part == own || part == struck) continue;
    auto& group = byRoot[part->Root()];
    if (std::none_of(group.begin(), group.end(), [&](const auto& m) { return m.get() == part; }))
      group.emplace_back(part);
  }
  for (auto& [root, parts] : byRoot) {
    MultiBlock* first = parts.front().get();
    if (!root) {
      for (auto& m : parts)
        if (m) m->Destroy();
      continue;
    }
    // One separation check per body, made once every cell the shot took is out of the body and
    // around all of them, so that what hung on the further parts falls away too; the further
    // parts' objects go after it.
    std::vector<Point> cells;
    for (auto& m : parts)
      if (m)
        for (auto& b : m->Blocks())
          if (b) cells.push_back(b->PointInRoot());
    for (size_t i = 1; i < parts.size(); ++i)
      if (MultiBlock* m = parts[i].get()) root->DeleteMultiblockIgnoreSep(m);
    if (first) root->DeleteMultiblock(cells, first);
    for (size_t i = 1; i < parts.size(); ++i)
      if (MultiBlock* m = parts[i].get()) m->Destroy();
  }
}

void Cannon::SetupFromSave(const MultiblockSave& save) {
  if (save.Cannon) SetInputConnected(save.Cannon->isInputConnected);
}

}  // namespace game
