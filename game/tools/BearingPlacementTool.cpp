#include "game/tools/BearingPlacementTool.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/net/Network.h"
#include "engine/net/NetworkClient.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/TemplateRegistry.h"
#include "game/construction/Bearing.h"
#include "game/construction/Block.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/MultiBlockProxy.h"
#include "game/construction/Preview.h"
#include "game/construction/Root.h"
#include "game/services/Tutorial.h"

namespace game {

using namespace engine;

namespace {

float SignOf(float v) { return v < 0.f ? -1.f : 1.f; }

Vector3 RootUp(const Block& block) { return block.Root ? block.Root->transform()->up() : Vector3::up; }

}  // namespace

BearingPlacementAimer::BearingPlacementAimer(Transform* aimTransform, GameObject* ghostObject, int mask)
    : aim(aimTransform), ghost(ghostObject), layerMask(mask) {
  // The ghost stands on the block that carries it, so the overlap test of an item ghost would
  // always call it refused; here being shown is the verdict, and a shown ghost keeps the free look.
  if (!ghostObject) return;
  for (Preview* check : ghostObject->GetComponentsInChildren<Preview>(true)) {
    check->SetEnabled(false);
    check->LoadRenderers();
    check->Tint(check->DefaultColor);
  }
}

void BearingPlacementAimer::Hide() {
  if (ghost) ghost->SetActive(false);
}

void BearingPlacementAimer::UpdateAim() {
  if (!ghost || !aim) return;
  RaycastHit hit;
  if (!Physics::Raycast(aim->position(), aim->forward(), hit, kReach, layerMask) || !hit.collider) return Hide();
  Transform* hitTransform = hit.collider->transform();
  if (Block* block = hit.collider->GetComponent<Block>()) {
    // On the face itself, where the bearing's own origin belongs (a quarter unit in, it would stand
    // inside the block).
    if (!Fits(*block, hitTransform->position() + hit.normal * 0.5f, hit.normal)) return Hide();
    target = hitTransform;
    return;
  }
  if (!IsMultiBlock(*hit.collider->gameObject())) return Hide();
  MultiBlock* multi = hit.collider->GetComponent<MultiBlock>();
  if (!multi)
    if (auto* proxy = hit.collider->GetComponent<MultiBlockProxy>()) multi = proxy->MultiBlock.get();
  if (!multi || multi->Blocks().empty() || !multi->Blocks()[0]) return Hide();
  Block* first = multi->Blocks()[0].get();
  if (!IsAxisAligned(hit.point, hit.normal, *first->transform())) return Hide();
  if (!Fits(*first, GetFaceCenter(hit, *multi->transform()), hit.normal)) return Hide();
  target = first->transform();
}

bool BearingPlacementAimer::Fits(const Block& block, const Vector3& faceCentre, const Vector3& normal) {
  // A face along the Root's up (a top or bottom face) gives no up to turn by: the Root's forward
  // serves instead, so the ghost still looks out of the face.
  Vector3 up = RootUp(block);
  if (std::fabs(Vector3::Dot(up.normalized(), normal.normalized())) > 0.999f)
    up = block.Root ? block.Root->transform()->forward() : Vector3::forward;
  const Quaternion turn = Quaternion::LookRotation(normal, up);
  // The room check looks back from the ghost for the surface it stands on; from exactly on the
  // surface the ray would miss it, so the ghost is checked a little outside and then set on the face.
  ghost->transform()->SetPositionAndRotation(faceCentre + normal * 0.05f, turn);
  const bool fits = block.IsTherePlaceForNewBearingAndNoBlock(*ghost);
  ghost->transform()->SetPositionAndRotation(faceCentre, turn);
  ghost->SetActive(fits);
  return fits;
}

bool BearingPlacementAimer::IsMultiBlock(const GameObject& object) {
  return object.GetComponent<MultiBlock>() || object.GetComponent<MultiBlockProxy>();
}

bool BearingPlacementAimer::IsAxisAligned(const Vector3&, const Vector3& direction, const Transform& t) {
  for (const Vector3& axis : {t.up(), t.right(), t.forward(), -t.up(), -t.right(), -t.forward()})
    if (direction == axis) return true;
  return false;
}

Vector3 BearingPlacementAimer::GetFaceCenter(const RaycastHit& hit, const Transform& t) {
  const Vector3 local = t.InverseTransformPoint(hit.point + hit.normal * 0.05f);
  return t.TransformPoint(DominantAxis(local) / 2.f);
}

Vector3 BearingPlacementAimer::DominantAxis(const Vector3& v) {
  const float ax = std::fabs(v.x), ay = std::fabs(v.y), az = std::fabs(v.z);
  if (ax > ay && ax > az) return Vector3(SignOf(v.x), 0.f, 0.f);
  if (ay > ax && ay > az) return Vector3(0.f, SignOf(v.y), 0.f);
  return Vector3(0.f, 0.f, SignOf(v.z));
}

void BearingPlacementTool::UpdateControl() {
  if (logic) logic->UpdateAim();
}

void BearingPlacementTool::Use() {
  if (!ghost || !ghost->activeSelf() || !logic || !logic->target) return;
  Block* block = logic->target->GetComponent<Block>();
  if (!block || prefabPath.empty()) return;
  ghost->SetActive(false);
  const Vector3 position = ghost->transform()->position();
  const Quaternion rotation = ghost->transform()->rotation();
  NetworkClient* client = Network::Current();
  GameObject* object = nullptr;
  if (client && client->InRoom())
    object = client->Instantiate(prefabPath, position, rotation);
  else
    object = Instantiate(prefabPath, position, rotation, block->transform());
  if (!object) return;
  if (Bearing* bearing = object->GetComponentInChildren<Bearing>()) bearing->SetIndificator(indificator);
  block->SetBearing(object);
  if (Tutorial* t = Tutorial::Instance.get()) t->Action("Build");
}

void BearingPlacementTool::Deselect() {
  if (ghost) ghost->SetActive(false);
}

}  // namespace game
