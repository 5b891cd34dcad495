/*
 * Turns a look along the camera into something that can be painted, and holds the helpers the
 * paint tools share. Cast follows the hit collider to a part or, failing that, a bearing, and
 * records its paint for AnyPaint. PaintGlow finds the tool model's material once and then reads or
 * writes its emission through Find.
 */
#include "game/tools/PaintAim.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/ControlsKit.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/construction/Bearing.h"
#include "game/construction/Block.h"
#include "game/construction/Colorful.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/MultiBlockProxy.h"
#include "game/construction/Root.h"
#include "game/player/PlayerController.h"
#include "game/shell/GameManager.h"

namespace game {

using namespace engine;

PaintAim PaintAim::Cast(Transform* camera) {
  PaintAim aim;
  if (!camera) return aim;
  if (!Physics::Raycast(camera->position(), camera->forward(), aim.ray, 10.f)) return aim;
  Collider* collider = aim.ray.collider.get();
  if (!collider) return aim;
  // Set for any collider, even one without paint, so callers must test AnyPaint() separately.
  aim.hit = true;
  GameObject* go = collider->gameObject();
  // Tried in order: the part itself, its proxy, then a cell. A part without paint still ends the
  // search, so no bearing is looked for behind it.
  aim.part = go->GetComponent<MultiBlock>();
  if (!aim.part)
    if (auto* proxy = go->GetComponent<MultiBlockProxy>()) aim.part = proxy->MultiBlock.get();
  // A part's colliders are on its cells, each standing for the part it belongs to.
  if (!aim.part)
    if (auto* cell = go->GetComponent<Block>()) aim.part = cell->MultiBlock.get();
  if (aim.part) {
    aim.partPaint = aim.part->colorful();
    return aim;
  }
  // A bearing's collider sits on its disc, one level below the bearing itself.
  Bearing* bearing = go->GetComponent<Bearing>();
  if (!bearing)
    if (Transform* up = go->transform()->parent()) bearing = up->gameObject()->GetComponent<Bearing>();
  if (bearing) aim.bearingPaint = bearing->colorful();
  return aim;
}

Material* PaintGlow::Find(GameObject* toolObject) {
  if (toolMaterial && toolRenderer) return toolMaterial.get();
  if (!toolRenderer && toolObject) toolRenderer = toolObject->GetComponentInChildren<RenderComponent>(true);
  if (toolRenderer && !toolMaterial) toolMaterial = toolRenderer->material();
  // The shared pointer can keep the material alive after its renderer is gone, so the renderer
  // decides whether it is handed out.
  return toolRenderer ? toolMaterial.get() : nullptr;
}

Color PaintGlow::emissionColor(GameObject* toolObject) {
  Material* m = Find(toolObject);
  // Without a material the glow reads as black with zero alpha, so callers can blend from it
  // without a check.
  return m ? m->GetColor("_EmissionColor") : Color(0, 0, 0, 0);
}

void PaintGlow::SetEmissionColor(GameObject* toolObject, const Color& c) {
  if (Material* m = Find(toolObject)) m->SetColor("_EmissionColor", c);
}

void SpawnPaintParticles(const RaycastHit& hit, const Color& color) {
  GameManager* manager = GameManager::Instance.get();
  if (!manager) return;
  manager->CreateParticles(manager->paintParticles, hit.point, Quaternion::FromToRotation(Vector3::forward, hit.normal),
                           color, true);
}

bool RestoreReleased() {
  // Reacts to the release, so holding the key down does not repeat the restore.
  return ControlsKit::Current().GetButtonUp("Delete") || (PlayerController::isntMobile() && Input::GetMouseButtonUp(1));
}

}  // namespace game
