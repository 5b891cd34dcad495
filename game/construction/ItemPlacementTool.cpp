#include "game/construction/ItemPlacementTool.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/net/Network.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/TemplateRegistry.h"
#include "game/constants/GameConstants.h"
#include "game/construction/Bearing.h"
#include "game/construction/Block.h"
#include "game/construction/BuildController.h"
#include "game/construction/ConstructionNet.h"
#include "game/construction/GridMath.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/PlacementAimer.h"
#include "game/construction/Preview.h"
#include "game/construction/Root.h"
#include "game/construction/TerrainRootProxy.h"
#include "game/items/InventoryItem.h"
#include "game/propulsion/HoverEngine.h"
#include "game/propulsion/TankTrack.h"

namespace game {

using namespace engine;

namespace {

NetworkClient* RoomClient() {
  NetworkClient* client = Network::Current();
  return client && client->InRoom() ? client : nullptr;
}

void LockLinear(ConfigurableJoint* joint) {
  joint->SetXMotion(ConfigurableJointMotion::Locked);
  joint->SetYMotion(ConfigurableJointMotion::Locked);
  joint->SetZMotion(ConfigurableJointMotion::Locked);
}

void SetDrives(ConfigurableJoint* joint, const JointDrive& drive) {
  joint->SetAngularXDrive(drive);
  joint->SetAngularYZDrive(drive);
}

}  // namespace

ItemPlacementTool::ItemPlacementTool() = default;
ItemPlacementTool::~ItemPlacementTool() = default;

std::string ItemPlacementTool::PartIndificator() const {
  if (!indificator.empty()) return indificator;
  return item ? item->indificator() : std::string();
}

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
  // Neither a part nor the ground: no Root to join, so the press is refused.
  return nullptr;
}

GameObject* ItemPlacementTool::InstantiateItem(const Vector3& position, Transform* parent) {
  if (prefabPath.empty()) return nullptr;
  const Quaternion rotation = preview->addonTranform ? preview->addonTranform->rotation() : preview->rotation();
  GameObject* object = nullptr;
  if (NetworkClient* client = RoomClient())
    object = client->Instantiate(prefabPath, position, rotation);
  else
    object = Instantiate(prefabPath, position, rotation);
  if (!object) return nullptr;
  if (parent && !RoomClient()) object->transform()->SetParent(parent, true);
  object->transform()->SetEulerAngles(preview->eulerAngles());
  return object;
}

bool ItemPlacementTool::PlaceSingle() {
  if (!item || item->count() < 1 || preview->IsCollided) return false;
  Transform* parent = GetTargetParent();
  if (!parent) return false;
  Block* nearestBlock = nullptr;
  if (MultiBlock* aimed = logic->aimedMultiBlock.get()) nearestBlock = aimed->GetNearestBlock(logic->hit.point);

  GameObject* object = InstantiateItem(preview->position(), parent);
  MultiBlock* part = object ? object->GetComponent<MultiBlock>() : nullptr;
  if (!part) {
    if (object) ConstructionNet::DestroyForEveryone(object);
    return false;
  }
  if (Block* b = part->GetNearestBlock()) b->SetPillar(preview->pillar);
  part->SetIndificator(PartIndificator());

  if (!Join(part, object, nearestBlock)) {
    // Its cell is taken or there is nothing to hang it on: nothing stays and nothing is taken.
    ConstructionNet::DestroyForEveryone(object);
    return false;
  }
  preview->pillar = Vector3::zero;
  item->SetCount(item->count() - 1);

  if (NetworkView* view = part->networkView(); view && ConstructionNet::InRoom(view)) {
    view->RPC("RPCPlaySound", RpcTarget::All, std::string("place"));
  } else if (part->PlaceSound && audioSource) {
    audioSource->PlayOneShot(part->PlaceSound);
  }

  if (game::Root* own = part->Root(); own && ConstructionNet::InRoom(part->networkView())) {
    game::Root* top = own->GetRoot();
    if (top && top->controlledByUser.empty()) own->SetMaster();
  }
  // The gravity switch and the camera part take their Root and owner here once they exist.
  return true;
}

bool ItemPlacementTool::Join(MultiBlock* part, GameObject* object, Block* nearestBlock) {
  if (nearestBlock) {
    if (nearestBlock->IsThereBearing(*object)) return AttachToBearing(part, object, nearestBlock) != nullptr;
    // Suspensions hang what stands on them once they exist; until then the part joins the block.
    if (itemType == ItemKind::tank_track) return AttachTankTrack(part, object, nearestBlock) != nullptr;
    if (itemType == ItemKind::hoverengine) return AttachHoverEngine(part, object, nearestBlock) != nullptr;
    return nearestBlock->Root && part->SetRoot(nearestBlock->Root.get(), true);
  }
  Transform* p = logic->parent.get();
  if (p && p->gameObject()->tag() == "Terrain") {
    auto* proxy = p->GetComponent<TerrainRootProxy>();
    game::Root* ground = proxy && proxy->Root ? proxy->Root->GetComponent<game::Root>() : nullptr;
    // A hover engine on bare ground joins the ground like any other part.
    return ground && part->SetRoot(ground, true);
  }
  return false;
}

Root* ItemPlacementTool::AttachToBearing(MultiBlock* part, GameObject* partObject, Block* block) {
  game::Root* carrier = block ? block->Root.get() : nullptr;
  if (!carrier || part->Blocks().empty()) return nullptr;
  GameObject* bearingObject = block->GetBearing(partObject->transform()->position());
  Bearing* bearing = bearingObject ? bearingObject->GetComponentInChildren<Bearing>() : nullptr;
  if (!bearing) return nullptr;
  Block* firstBlock = part->Blocks()[0].get();
  game::Root* root = game::Root::CreateHanging("blocks/objectjoint", partObject->transform()->position(),
                                               block->transform()->rotation(), RoomClient());
  if (!root) return nullptr;
  ConfigurableJoint* joint = root->configurableJoint();
  if (!joint) return nullptr;
  root->SetMultiblockAttachedToBearing(part);
  root->ConfigurableJointSetConnectedBody(carrier);
  carrier->AddRigidbody(root->rigidbody());
  block->AddJoint(joint);
  root->SetConfigurableJointDirection(block->GetSideByPosition(partObject->transform()->position()), block, firstBlock);
  LockLinear(joint);
  SetDrives(joint, GameConstants::FreeDrive);
  root->SetConnectionSide(bearing->Side);
  root->SetMultiBlockConnectedTo(bearing->connectedToMultiBlock.get());
  if (bearing->IsControlledByEngine)
    SetDrives(joint, GameConstants::MotorDrive);
  else if (bearing->IsControlledBySeat)
    SetDrives(joint, GameConstants::SeatDrive);
  joint->SetEnableCollision(true);
  root->transform()->SetPosition(partObject->transform()->position());
  partObject->transform()->SetParent(root->transform(), true);
  SetJointAnchor(block->MultiBlock.get(), root, joint);
  part->SetParent(root);
  if (!part->SetRoot(root, true)) return nullptr;
  root->SyncJoint();
  return root;
}

Root* ItemPlacementTool::MakeFixedHanging(const std::string& path, MultiBlock* part, Block* block,
                                          const Vector3& start) {
  game::Root* carrier = block ? block->Root.get() : nullptr;
  if (!carrier) return nullptr;
  game::Root* root = game::Root::CreateHanging(path, start, block->transform()->rotation(), RoomClient());
  if (!root) return nullptr;
  ConfigurableJoint* joint = root->configurableJoint();
  if (!joint) return nullptr;
  LockLinear(joint);
  joint->SetAngularXMotion(ConfigurableJointMotion::Locked);
  joint->SetAngularYMotion(ConfigurableJointMotion::Locked);
  joint->SetAngularZMotion(ConfigurableJointMotion::Locked);
  root->SetMultiblockAttachedToBearing(part);
  root->ConfigurableJointSetConnectedBody(carrier);
  carrier->AddRigidbody(root->rigidbody());
  block->AddJoint(joint);
  joint->SetEnableCollision(true);
  root->transform()->SetPosition(part->transform()->position());
  root->SetMultiBlockConnectedTo(block->MultiBlock.get());
  return root;
}

Root* ItemPlacementTool::AttachTankTrack(MultiBlock* part, GameObject* partObject, Block* block) {
  if (!block || !block->Root) return nullptr;
  game::Root* root = MakeFixedHanging("blocks/objecttrack", part, block, block->Root->transform()->position());
  if (!root) return nullptr;
  SetJointAnchor(block->MultiBlock.get(), root, root->configurableJoint());
  partObject->transform()->SetParent(root->transform(), true);
  part->SetParent(root);
  if (!part->SetRoot(root, true)) return nullptr;
  if (auto* track = partObject->GetComponent<TankTrack>()) track->Init();
  return root;
}

Root* ItemPlacementTool::AttachHoverEngine(MultiBlock* part, GameObject* partObject, Block* block) {
  game::Root* root = MakeFixedHanging("blocks/objecthover", part, block, partObject->transform()->position());
  if (!root) return nullptr;
  if (MultiBlock* carrier = block->MultiBlock.get())
    root->SetConnectionSide(GridMath::GetSideByDirection(root->transform()->position() - block->transform()->position(),
                                                         *carrier->transform()));
  SetJointAnchor(block->MultiBlock.get(), root, root->configurableJoint());
  partObject->transform()->SetParent(root->transform(), true);
  part->SetParent(root);
  if (!part->SetRoot(root, true)) return nullptr;
  if (auto* hover = partObject->GetComponent<HoverEngine>()) hover->Init();
  return root;
}

void ItemPlacementTool::SetJointAnchor(MultiBlock* multiblock, Root* root, ConfigurableJoint* joint) {
  if (!multiblock || !root || !joint) return;
  const Vector3 local = multiblock->transform()->InverseTransformPoint(root->transform()->position());
  MultiBlock* to = root->multiBlockConnectedTo.get();
  const Vector3 world = to ? to->transform()->TransformPoint(local) : multiblock->transform()->TransformPoint(local);
  if (Rigidbody* body = joint->connectedBody())
    joint->SetConnectedAnchor(body->transform()->InverseTransformPoint(world));
  else
    joint->SetConnectedAnchor(world);
}

}  // namespace game
