/*
 * Turns the aimed preview into real parts, one per press or as a rectangle set by two presses.
 * Both ways spawn a part first and join it second, either to an existing Root or to a new hanging
 * Root with its own body, as on a bearing or a suspension. A part that cannot join is destroyed
 * again, and the item count drops only after a successful join. The hanging Roots depend on the
 * order of their set-up steps, because the anchor is worked out from bodies, links and positions
 * set before it.
 */
#include "game/construction/ItemPlacementTool.h"

#include <cmath>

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
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/TemplateRegistry.h"
#include "game/constants/GameConstants.h"
#include "game/construction/Bearing.h"
#include "game/construction/Block.h"
#include "game/construction/BuildController.h"
#include "game/construction/BuildLinks.h"
#include "game/construction/ConstructionNet.h"
#include "game/construction/GridMath.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/PlacementAimer.h"
#include "game/construction/Preview.h"
#include "game/construction/Root.h"
#include "game/construction/TerrainRootProxy.h"
#include "game/functional/GoPro.h"
#include "game/functional/GravitySwitch.h"
#include "game/functional/TV.h"
#include "game/items/InventoryItem.h"
#include "game/logic/InputActivator.h"
#include "game/logic/Mechanism.h"
#include "game/logic/PushButton.h"
#include "game/logic/Switcher.h"
#include "game/propulsion/HoverEngine.h"
#include "game/propulsion/Suspension.h"
#include "game/propulsion/TankTrack.h"
#include "game/services/Tutorial.h"
#include "game/shell/ColorPanelScript.h"

namespace game {

using namespace engine;

namespace {

// Non-null only while in a room, so callers use it both as the client to spawn through and as the
// online test.
NetworkClient* RoomClient() {
  NetworkClient* client = Network::Current();
  return client && client->InRoom() ? client : nullptr;
}

// Stops the two bodies sliding apart but leaves the angular motions alone; a caller that wants a
// rigid hold must lock those too.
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
  // A name set on the tool itself wins over the item's.
  if (!indificator.empty()) return indificator;
  return item ? item->indificator() : std::string();
}

void ItemPlacementTool::Select() {
  selectTime = Time::time();
  // Fills in the add-on only when none is set, using the preview's first child. InstantiateItem
  // later takes its spawn rotation from it.
  if (preview && !preview->addonTranform && preview->root()->childCount() > 0)
    preview->addonTranform = preview->root()->GetChild(0);
}

void ItemPlacementTool::UpdateControl() {
  if (!preview || !logic) return;
  if (!buildController) buildController = BuildController::Local();
  // Leaving area mode between the two presses cancels the area and resets the stretched preview,
  // so the next area begins with a fresh first press.
  if (buildController && !buildController->massiveBuildingMode && areaStarted) {
    areaStarted = false;
    preview->Reset();
  }
  logic->UpdatePreview(areaStarted);
}

void ItemPlacementTool::Use() {
  if (!preview || !preview->activeSelf() || !preview->activeInHierarchy()) return;
  if (preview->blocked || preview->IsCollided) return;
  // With no build controller found yet, the press places a single part.
  if (buildController && buildController->massiveBuildingMode)
    PlaceArea();
  else
    PlaceSingle();
}

void ItemPlacementTool::PlaceArea() {
  if (!logic) return;
  // The first press only records what the area will be attached to. The second takes the box from
  // the preview and starts the fill.
  if (!areaStarted) {
    areaBlock = nullptr;
    Transform* target = logic->target.get();
    Transform* parent = GetTargetParent();
    // Neither a part nor the ground: there is no Root for the area to join.
    if (!target || !parent) return;
    if (Tutorial* t = Tutorial::Instance.get()) t->Action("StartMassive");
    // An aimed part stands in through its first block. On bare ground areaBlock stays null, which
    // later sends JoinAreaPart to its ground case.
    if (auto* aimed = target->GetComponent<MultiBlock>(); aimed && !aimed->Blocks().empty())
      areaBlock = aimed->Blocks()[0].get();
    else if (auto* cell = target->GetComponent<Block>())
      areaBlock = cell;
    // Remembered now because the aim will have moved by the second press.
    areaTarget = target;
    areaParent = parent;
    areaRoot = nullptr;
    if (target->gameObject()->tag() == "Terrain") {
      auto* proxy = target->GetComponent<TerrainRootProxy>();
      if (proxy && proxy->Root) areaRoot = proxy->Root->GetComponent<game::Root>();
    } else if (areaBlock) {
      areaRoot = areaBlock->Root.get();
    }
    // areaStarted is still false here, so without a Root the next press counts as a first press
    // again.
    if (!areaRoot) return;
    areaStarted = true;
    return;
  }
  areaStarted = false;
  Area area;
  // Corner, rotation and size are copied because the fill rescales and later resets the preview
  // while it is still working.
  area.corner = preview->position();
  area.rotation = preview->rotation();
  area.size = preview->scale();
  area.block = areaBlock;
  area.root = areaRoot;
  area.parent = areaParent;
  area.target = areaTarget;
  area.item = item;
  // The fill goes on while the tool is put away: it runs on a scene behaviour, not the tool.
  engine::Behaviour* host = buildController ? static_cast<engine::Behaviour*>(buildController.get())
                                            : engine::FindObjectOfType<engine::Behaviour>();
  if (host) host->StartRoutine(FillArea(std::move(area)));
}

// Holds the tool for its whole run: the tool lives as long as the build controller's registry,
// and the routine runs on the build controller.
engine::Routine ItemPlacementTool::FillArea(Area area) {
  // Area is taken by value, so it lives in the coroutine's own frame and survives the waits below.
  if (Tutorial* t = Tutorial::Instance.get()) t->Action("Build");
  // Only x and z are counted, so an area is a single layer. The signs are dropped for the counts
  // and come back as sx and sz.
  const Vector3 size = area.size;
  // Halves round to the even count: 2.5 gives 2, 1.5 gives 2.
  const int countX = Mathf::RoundToInt(std::fabs(size.x));
  const int countZ = Mathf::RoundToInt(std::fabs(size.z));
  // The stretched ghost goes back to one cell at once, so a fill cut short leaves it unstretched.
  preview->SetScale(Vector3::one);
  // Shared by all parts of the fill: the first part on a bearing or suspension makes the hanging
  // Root, and the later ones join that same Root.
  bool createdJoint = false;
  MultiBlock* created = nullptr;
  // A Ref rather than a plain pointer, since the part may be destroyed during one of the waits.
  Ref<MultiBlock> last;
  if (itemType == ItemKind::tv) {
    // A screen is not repeated: one, stretched over the box, when its template can stretch.
    if (templateCanSeperate && (!area.item || area.item->count() >= 1)) {
      GameObject* object = InstantiateItem(area.corner, area.parent.get());
      MultiBlock* part = object ? object->GetComponent<MultiBlock>() : nullptr;
      if (part) {
        part->SetIndificator(PartIndificator());
        if (TV* screen = object->GetComponentInChildren<TV>()) screen->SetSize(size);
        if (JoinAreaPart(area, createdJoint, part, object)) {
          last = part;
          if (area.item) area.item->SetCount(area.item->count() - 1);
        } else {
          ConstructionNet::DestroyForEveryone(object);
        }
      } else if (object) {
        ConstructionNet::DestroyForEveryone(object);
      }
    }
  } else {
    // An area of size (-3, 1, 2) has counts 3 and 2, with x offsets 0, -1, -2 and z offsets 0, 1,
    // which makes six parts.
    const float sx = size.x < 0.f ? -1.f : 1.f, sz = size.z < 0.f ? -1.f : 1.f;
    Ref<Transform> first;
    int blocks = 0;
    bool outOfItems = false;
    for (int i = 0; i < countX && !outOfItems; ++i) {
      for (int j = 0; j < countZ; ++j) {
        // One taken for every part: a countable item stops the fill once it runs out.
        if (area.item && area.item->count() < 1) {
          // The break leaves only the inner loop; the flag is what ends the outer one.
          outOfItems = true;
          break;
        }
        const Vector3 offset(i * sx, 0.f, j * sz);
        Vector3 at;
        if (Transform* f = first.get()) {
          // TransformPoint multiplies by the scale, so the offset is divided by it first: at scale
          // 2 an offset of 3 becomes 1.5 and comes out as 3 again. A scale of 0 is replaced by 1
          // to avoid dividing by zero.
          const float unit = f->lossyScale().x != 0.f ? f->lossyScale().x : 1.f;
          // Measured from the first part rather than the stored corner, so the grid follows a
          // machine that moves between frames.
          at = f->TransformPoint(offset / unit);
        } else {
          at = area.corner + area.rotation * offset;
        }
        GameObject* object = InstantiateItem(at, area.parent.get());
        MultiBlock* part = object ? object->GetComponent<MultiBlock>() : nullptr;
        if (!part) {
          if (object) ConstructionNet::DestroyForEveryone(object);
          continue;
        }
        // Later parts copy the first one's local angles, so the whole area faces one way.
        if (!first)
          first = object->transform();
        else
          object->transform()->SetLocalEulerAngles(first->localEulerAngles());
        part->SetIndificator(PartIndificator());
        if (!JoinAreaPart(area, createdJoint, part, object)) {
          ConstructionNet::DestroyForEveryone(object);
          continue;
        }
        last = part;
        // Counted only after the join, so a refused part costs nothing.
        if (area.item) area.item->SetCount(area.item->count() - 1);
        ++blocks;
        if (RoomClient()) blocksPerFrame = 3;
        // With a limit of 3 the fourth part triggers the wait, so four parts are placed between
        // waits. A limit of 0 or less never waits.
        if (blocks > blocksPerFrame && blocksPerFrame > 0) {
          blocks = 0;
          co_await EndOfFrame();
        }
      }
    }
  }
  created = last.get();
  // One sound for the whole area, taken from the last part that joined.
  if (created && created->PlaceSound && audioSource) {
    audioSource->clip = created->PlaceSound;
    audioSource->Play();
  }
  if (preview) preview->Reset();
  co_await NextFrame();
}

bool ItemPlacementTool::JoinAreaPart(Area& area, bool& createdJoint, MultiBlock* part, GameObject* object) {
  Block* block = area.block.get();
  // The cases run from special to plain: bearing, suspension, ordinary block, ground. False tells
  // the caller to destroy the part.
  if (block && block->IsThereBearing(*object)) {
    if (createdJoint) return area.root && part->SetRoot(area.root.get(), true);
    game::Root* hanging = AttachToBearing(part, object, block);
    if (!hanging) return false;
    // Replaces the area's Root and parent, so the remaining parts spawn under and join the new
    // moving body instead of the carrier.
    area.root = hanging;
    area.parent = hanging->transform();
    createdJoint = true;
    return true;
  }
  // Once the hanging Root exists this case is skipped, and further parts reach the plain SetRoot
  // below with the replaced area.root.
  if (block && block->ItemType == ItemKind::suspension && !createdJoint)
    if (MultiBlock* carrier = block->MultiBlock.get())
      if (auto* suspension = carrier->gameObject()->GetComponentInChildren<Suspension>(true)) {
        game::Root* hanging = AttachToSuspension(part, object, block, suspension);
        if (!hanging) return false;
        area.root = hanging;
        area.parent = hanging->transform();
        createdJoint = true;
        return true;
      }
  if (block) return area.root && part->SetRoot(area.root.get(), true);
  Transform* target = area.target.get();
  if (target && target->gameObject()->tag() == "Terrain") return area.root && part->SetRoot(area.root.get(), true);
  return false;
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
  // The aimed object is tried as a block, then as a part, then as a Root. The ground is considered
  // only when none of these yields a Root.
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
  // Callers take null as a failed placement, so a tool without a prefab path places nothing.
  if (prefabPath.empty()) return nullptr;
  const Quaternion rotation = preview->addonTranform ? preview->addonTranform->rotation() : preview->rotation();
  GameObject* object = nullptr;
  if (NetworkClient* client = RoomClient())
    object = client->Instantiate(prefabPath, position, rotation);
  else
    object = Instantiate(prefabPath, position, rotation);
  if (!object) return nullptr;
  // Parented here only outside a room; in a room this step leaves the object where it was spawned.
  if (parent && !RoomClient()) object->transform()->SetParent(parent, true);
  object->transform()->SetEulerAngles(preview->eulerAngles());
  // The rainbow block takes the colour panel's colour, on this player's screen only.
  if (buildController && buildController->isRainbow()) {
    if (!buildController->colorPanel) buildController->colorPanel = FindObjectOfType<ColorPanelScript>(true);
    if (ColorPanelScript* panel = buildController->colorPanel.get()) {
      const Color tint = panel->GetColor();
      for (MeshRenderer* r : object->GetComponentsInChildren<MeshRenderer>(true))
        if (auto m = r->material()) m->SetColor("_Color", tint);
    }
  }
  return object;
}

bool ItemPlacementTool::PlaceSingle() {
  // Unlike the area fill, a single placement requires an item and does not treat a missing one as
  // unlimited.
  if (!item || item->count() < 1 || preview->IsCollided) return false;
  Transform* parent = GetTargetParent();
  if (!parent) return false;
  Block* nearestBlock = nullptr;
  // The block nearest to the hit point, not just the first one, decides where a large part is
  // joined. It stays null when no part is aimed at, which sends Join to its ground case.
  if (MultiBlock* aimed = logic->aimedMultiBlock.get()) nearestBlock = aimed->GetNearestBlock(logic->hit.point);

  GameObject* object = InstantiateItem(preview->position(), parent);
  MultiBlock* part = object ? object->GetComponent<MultiBlock>() : nullptr;
  if (!part) {
    if (object) ConstructionNet::DestroyForEveryone(object);
    return false;
  }
  if (Tutorial* t = Tutorial::Instance.get()) t->Action("Build");
  // The pillar is handed over before it is cleared further down, and it is cleared only on
  // success, so a refused press keeps it.
  if (Block* b = part->GetNearestBlock()) b->SetPillar(preview->pillar);
  part->SetIndificator(PartIndificator());
  // Must come before Join: on a bearing, Join connects the suspension's joint to the turning body
  // and sets a new anchor, which aligning afterwards would overwrite.
  if (part->ItemType == ItemKind::suspension) AlignSuspension(part, object, nearestBlock, parent);

  if (!Join(part, object, nearestBlock)) {
    // Its cell is taken or there is nothing to hang it on: nothing stays and nothing is taken.
    ConstructionNet::DestroyForEveryone(object);
    return false;
  }
  preview->pillar = Vector3::zero;
  item->SetCount(item->count() - 1);

  // In a room the sound goes to all players, this one included, so the local play is left to the
  // other branch.
  if (NetworkView* view = part->networkView(); view && ConstructionNet::InRoom(view)) {
    view->RPC("RPCPlaySound", RpcTarget::All, std::string("place"));
  } else if (part->PlaceSound && audioSource) {
    audioSource->PlayOneShot(part->PlaceSound);
  }

  if (game::Root* own = part->Root(); own && ConstructionNet::InRoom(part->networkView())) {
    game::Root* top = own->GetRoot();
    // Only a machine whose topmost Root has no controlling user is claimed; one that somebody
    // already controls is left as it is.
    if (top && top->controlledByUser.empty()) own->SetMaster();
  }
  // Runs after the join, when the part already belongs to its Root.
  if (auto* gravity = object->GetComponentInChildren<GravitySwitch>(true))
    gravity->SetRoot();
  else if (auto* camera = object->GetComponentInChildren<GoPro>(true))
    camera->SetOwner();
  return true;
}

bool ItemPlacementTool::Join(MultiBlock* part, GameObject* object, Block* nearestBlock) {
  if (nearestBlock) {
    // A bearing at the part's place takes priority over everything below, so even a tank track or
    // hover engine put there hangs on the bearing.
    if (nearestBlock->IsThereBearing(*object)) return AttachToBearing(part, object, nearestBlock) != nullptr;
    // Whatever stands on a suspension rides on its spring.
    if (nearestBlock->ItemType == ItemKind::suspension)
      if (MultiBlock* carrier = nearestBlock->MultiBlock.get())
        if (auto* suspension = carrier->gameObject()->GetComponentInChildren<Suspension>(true))
          return AttachToSuspension(part, object, nearestBlock, suspension) != nullptr;
    if (itemType == ItemKind::tank_track) return AttachTankTrack(part, object, nearestBlock) != nullptr;
    if (itemType == ItemKind::hoverengine) return AttachHoverEngine(part, object, nearestBlock) != nullptr;
    // The ordinary case: the part becomes one more member of the neighbour's Root and gets no body
    // of its own.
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

// Creates a Root with its own body at the part's place, joins it to the carrier so that it can
// turn, and moves the part onto it. Null means the part did not join, and both callers then lead
// to its destruction.
Root* ItemPlacementTool::AttachToBearing(MultiBlock* part, GameObject* partObject, Block* block) {
  game::Root* carrier = block ? block->Root.get() : nullptr;
  if (!carrier || part->Blocks().empty()) return nullptr;
  // The part's position selects which bearing of the block is meant, since a block can be
  // approached from several sides.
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
  // The link is recorded on both sides: the joint points at the carrier, the carrier lists the new
  // body, and the block lists the joint.
  root->ConfigurableJointSetConnectedBody(carrier);
  carrier->AddRigidbody(root->rigidbody());
  block->AddJoint(joint);
  root->SetConfigurableJointDirection(block->GetSideByPosition(partObject->transform()->position()), block, firstBlock);
  LockLinear(joint);
  // The free drive is the default; a bearing already wired to an engine or a seat replaces it
  // below, with the engine winning if both are set.
  SetDrives(joint, GameConstants::FreeDrive);
  root->SetConnectionSide(bearing->Side);
  root->SetMultiBlockConnectedTo(bearing->connectedToMultiBlock.get());
  if (bearing->IsControlledByEngine)
    SetDrives(joint, GameConstants::MotorDrive);
  else if (bearing->IsControlledBySeat)
    SetDrives(joint, GameConstants::SeatDrive);
  joint->SetEnableCollision(true);
  // The Root has to stand at its final place before SetJointAnchor, which derives the anchor from
  // the Root's position.
  root->transform()->SetPosition(partObject->transform()->position());
  partObject->transform()->SetParent(root->transform(), true);
  // Also relies on the connected body and the connected part set above; without them the anchor
  // would be worked out in the wrong space.
  SetJointAnchor(block->MultiBlock.get(), root, joint);
  part->SetParent(root);
  if (!part->SetRoot(root, true)) return nullptr;
  // A suspension on a bearing stands on the body that turns, where its plate stands now.
  if (auto* suspension = partObject->GetComponentInChildren<Suspension>(true); suspension && suspension->joint)
    if (Rigidbody* body = root->rigidbody()) {
      ConfigurableJoint* leg = suspension->joint.get();
      leg->SetConnectedBody(body);
      leg->SetConnectedAnchor(body->transform()->InverseTransformPoint(leg->transform()->position()));
    }
  // Comes last, once drives, anchor and membership are all settled.
  root->SyncJoint();
  return root;
}

Root* ItemPlacementTool::AttachToSuspension(MultiBlock* part, GameObject* partObject, Block* block,
                                            Suspension* suspension) {
  // Like the bearing case, this gives the part a Root with its own body, but the carrier must
  // exist and the suspension is passed in by the caller.
  game::Root* carrier = block ? block->Root.get() : nullptr;
  if (!carrier || !suspension) return nullptr;
  const Vector3 at = partObject->transform()->position();
  game::Root* root = nullptr;
  if (NetworkClient* client = RoomClient()) {
    root = game::Root::CreateHanging("blocks/objectsuspension", at, carrier->transform()->rotation(), client);
    if (root) root->transform()->SetPosition(at);
  } else {
    // Offline the suspension's Root has no joint: the suspension's own joint carries it.
    GameObject* object = GameObject::Create(Str("object", FindObjectsOfType<game::Root>(true).size()));
    object->transform()->SetPositionAndRotation(at, carrier->transform()->rotation());
    // The body is added before the Root component, so it is already present when the Root is
    // created.
    object->AddComponent<Rigidbody>();
    root = object->AddComponent<game::Root>();
  }
  if (!root) return nullptr;
  root->transform()->SetEulerAngles(carrier->transform()->eulerAngles());
  // Both the spawned and the locally built Root get the same damping here.
  if (Rigidbody* body = root->rigidbody()) {
    body->SetDrag(0.1f);
    body->SetAngularDrag(1.f);
  }
  root->SetMultiblockAttachedToBearing(part);
  root->ConfigurableJointSetConnectedBody(carrier);
  // The suspension's moving Root carries the new body; without one yet, the block's Root does.
  game::Root* holder = suspension->jointRoot ? suspension->jointRoot.get() : carrier;
  holder->AddRigidbody(root->rigidbody());
  part->SetParent(root);
  if (!part->SetRoot(root, true)) return nullptr;
  // Done only after the part has joined, so a refused part leaves the suspension's upper side
  // unchanged.
  suspension->ConnectUpside();
  suspension->Sync();
  return root;
}

void ItemPlacementTool::AlignSuspension(MultiBlock* part, GameObject* object, Block* nearestBlock, Transform* parent) {
  auto* suspension = object->GetComponentInChildren<Suspension>(true);
  if (!suspension) return;
  ConfigurableJoint* joint = suspension->joint.get();
  const Vector3 from = object->transform()->position();
  // On bare ground the surface is searched straight down for up to 10 units. Next to a block the
  // ray goes towards that block's centre and reaches only 1 unit.
  Vector3 direction = Vector3::down;
  float reach = 10.f;
  if (nearestBlock) {
    direction = (nearestBlock->transform()->position() - from).normalized();
    reach = 1.f;
    // A suspension against a suspension rides on the first one's moving body.
    if (MultiBlock* below = nearestBlock->MultiBlock.get(); below && below->ItemType == ItemKind::suspension)
      if (auto* first = below->gameObject()->GetComponentInChildren<Suspension>(true); first && first->joint && joint)
        joint->SetConnectedBody(first->joint->GetComponent<Rigidbody>());
  }
  // The parent's body is only a fallback; a connection made above, or one the joint already had,
  // is kept.
  if (joint && !joint->connectedBody() && parent)
    if (auto* body = parent->GetComponent<Rigidbody>()) joint->SetConnectedBody(body);
  RaycastHit hit;
  // Without a surface in reach the moving part keeps its rotation, but the body connected above
  // stays.
  if (!Physics::Raycast(from, direction, hit, reach, LayerMask::GetMask({"Default", "Terrain"}))) return;
  // Child 1 is the moving part used below, so at least two children are needed.
  if (object->transform()->childCount() < 2) return;
  // The moving part stands on the surface: its up along the surface's normal.
  Vector3 euler = Quaternion::LookRotation(hit.normal).eulerAngles();
  // LookRotation points the forward axis along the normal, and a further 90 degrees about x brings
  // the up axis there instead. On flat ground the x angle of 270 becomes 360, which is upright.
  euler.x += 90.f;
  Transform* moving = object->transform()->GetChild(1);
  moving->SetRotation(Quaternion::Euler(euler));
  suspension->eulerAngles = moving->localEulerAngles();
  if (joint) {
    // Half a unit above the part along its own up: a part at the origin standing upright gives (0,
    // 0.5, 0). The anchor is then stored in the connected body's space, or in world space when
    // there is no body.
    const Vector3 world = part->transform()->position() + part->transform()->up() / 2.f;
    Rigidbody* body = joint->connectedBody();
    joint->SetConnectedAnchor(body ? body->transform()->InverseTransformPoint(world) : world);
  }
  // The surface was probed on this machine only, so the others receive the resulting local
  // rotation instead of repeating the search.
  if (NetworkView* view = part->networkView(); view && ConstructionNet::InRoom(view))
    view->RPC("RPCCorrectSuspension", RpcTarget::OthersBufferedState, moving->localRotation());
}

// Shared first half for tracks and hover engines: a separate body held rigidly to the carrier. The
// caller still has to set the anchor, move the part under the Root and call SetRoot.
Root* ItemPlacementTool::MakeFixedHanging(const std::string& path, MultiBlock* part, Block* block,
                                          const Vector3& start) {
  game::Root* carrier = block ? block->Root.get() : nullptr;
  if (!carrier) return nullptr;
  game::Root* root = game::Root::CreateHanging(path, start, block->transform()->rotation(), RoomClient());
  if (!root) return nullptr;
  ConfigurableJoint* joint = root->configurableJoint();
  if (!joint) return nullptr;
  LockLinear(joint);
  // With the linear axes locked as well, no free motion is left, so the new body moves with the
  // carrier.
  joint->SetAngularXMotion(ConfigurableJointMotion::Locked);
  joint->SetAngularYMotion(ConfigurableJointMotion::Locked);
  joint->SetAngularZMotion(ConfigurableJointMotion::Locked);
  root->SetMultiblockAttachedToBearing(part);
  root->ConfigurableJointSetConnectedBody(carrier);
  carrier->AddRigidbody(root->rigidbody());
  block->AddJoint(joint);
  joint->SetEnableCollision(true);
  // The start position serves only for spawning; from here on the Root stands at the part.
  root->transform()->SetPosition(part->transform()->position());
  // SetJointAnchor reads this link, so it must be set before the callers reach that step.
  root->SetMultiBlockConnectedTo(block->MultiBlock.get());
  return root;
}

Root* ItemPlacementTool::AttachTankTrack(MultiBlock* part, GameObject* partObject, Block* block) {
  if (!block || !block->Root) return nullptr;
  // Spawned at the carrier's Root and then moved to the part inside MakeFixedHanging.
  game::Root* root = MakeFixedHanging("blocks/objecttrack", part, block, block->Root->transform()->position());
  if (!root) return nullptr;
  SetJointAnchor(block->MultiBlock.get(), root, root->configurableJoint());
  partObject->transform()->SetParent(root->transform(), true);
  part->SetParent(root);
  if (!part->SetRoot(root, true)) return nullptr;
  // Init follows SetRoot, so the track starts up as a member of its own Root.
  if (auto* track = partObject->GetComponent<TankTrack>()) track->Init();
  return root;
}

Root* ItemPlacementTool::AttachHoverEngine(MultiBlock* part, GameObject* partObject, Block* block) {
  game::Root* root = MakeFixedHanging("blocks/objecthover", part, block, partObject->transform()->position());
  if (!root) return nullptr;
  // The block can be used without a test here, because MakeFixedHanging has already returned null
  // for a missing one.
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
  // The Root's position is read relative to the given part and replayed on the part the Root is
  // connected to. When both are the same part, this returns the original point.
  const Vector3 local = multiblock->transform()->InverseTransformPoint(root->transform()->position());
  MultiBlock* to = root->multiBlockConnectedTo.get();
  const Vector3 world = to ? to->transform()->TransformPoint(local) : multiblock->transform()->TransformPoint(local);
  // The anchor is stored in the connected body's space: with an unrotated, unscaled body at (10,
  // 0, 0) and a point at (12, 0, 0) it becomes (2, 0, 0). Without a body the world point is used
  // directly.
  if (Rigidbody* body = joint->connectedBody())
    joint->SetConnectedAnchor(body->transform()->InverseTransformPoint(world));
  else
    joint->SetConnectedAnchor(world);
}

}  // namespace game
