/*
 * Rebuilds a world from the save held by LevelSaveService, in coroutines spread over several
 * frames. LoadRoutine waits for the scene, restores the ground and then one dynamic body per
 * frame; whatever refers to another object is parked in RestoreLists until Relink resolves it by
 * GUID. FinishLoadRoutine then links the scene's bodies, drops the loading flags and lets the
 * machines move. run_ tells a finishing routine that a newer load has replaced it. Notes on what
 * was left out gather in problems_ for one closing dialog, while an exception ends in Fail.
 */
#include "game/persistence/SaveLoadManager.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <map>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/net/Network.h"
#include "engine/net/NetworkClient.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "game/construction/Bearing.h"
#include "game/construction/Block.h"
#include "game/construction/Colorful.h"
#include "game/construction/Connection.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/Root.h"
#include "game/functional/TV.h"
#include "game/items/InventoryItem.h"
#include "game/items/InventoryPopup.h"
#include "game/items/ProductsManager.h"
#include "game/items/QuickAccessInventoryPanel.h"
#include "game/items/QuickAccessPanel.h"
#include "game/items/QuickAccessSlots.h"
#include "game/logic/ItemsConnector.h"
#include "game/persistence/LevelSaveService.h"
#include "game/persistence/PartSaveRegistry.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerLook.h"
#include "game/propulsion/Suspension.h"
#include "game/shell/DependencyInjector.h"
#include "game/shell/DialogWindow.h"
#include "game/shell/Loading.h"
#include "game/world/DayNightManager.h"

namespace game {

using engine::ConfigurableJoint;
using engine::GameObject;
using engine::Ref;

engine::Ref<SaveLoadManager> SaveLoadManager::Instance;

namespace {

constexpr const char* kPrefix = "[SaveManager]: ";
constexpr const char* kYellowBlock = "block.yellow";

// A part's own wire end: the ends of bearings sitting on its blocks are theirs, not the part's.
Connection* PartWireEnd(GameObject& part) {
  for (Connection* end : part.GetComponentsInChildren<Connection>(true))
    if (!end->IsPendingDestroy() && !end->GetComponentInParent<Bearing>(true)) return end;
  return nullptr;
}

// Looks under the bearing's RootObject first and falls back to its connection field. Null means
// there is no bearing or no end that is still alive.
Connection* BearingWireEnd(GameObject& bearingObject) {
  Bearing* bearing = bearingObject.GetComponentInChildren<Bearing>(true);
  if (!bearing) return nullptr;
  if (GameObject* object = bearing->RootObject.get())
    for (Connection* end : object->GetComponentsInChildren<Connection>(true))
      if (!end->IsPendingDestroy()) return end;
  Connection* end = bearing->connection.get();
  return end && !end->IsPendingDestroy() ? end : nullptr;
}

// Searches from the owner object on each call, because a link keeps the owner and not the end. A
// link with a bearing takes the bearing's path, any other the part's.
Connection* WireEndOf(const PendingConnectionLink& link) {
  if (GameObject* bearing = link.bearing.get()) return BearingWireEnd(*bearing);
  GameObject* owner = link.connection.get();
  return owner ? PartWireEnd(*owner) : nullptr;
}

// Gives a restored wire end its saved GUID; an unreadable or empty one keeps the end's own.
void RestoreWireEnd(Connection& end, const SaveText& guid) {
  engine::Guid parsed;
  if (guid && !guid->empty() && engine::Guid::TryParse(*guid, parsed)) end.GUID = parsed;
}

// A saved wire between two restored ends, made as the wiring tool makes it: the wire rule runs
// and in a room every player, late joiners too, gets the wire. A pair the rules do not allow is
// not made.
void ConnectWires(Connection* first, Connection* second) {
  // An end is null when its owner is gone or carries none; the two are equal when a record lists
  // its own GUID.
  if (!first || !second || first == second) return;
  // When both records list each other the pair arrives twice; the second time stops here.
  if (ItemsConnector::Wired(first, second)) return;
  ItemsConnector* rules = ItemsConnector::Instance.get();
  // A scene without rules is treated as a refusal. This goes to the log only, not to problems_, so
  // the closing dialog does not mention it.
  if (!rules || !rules->CanConnect(first, second)) {
    engine::Debug::Log(std::string(kPrefix) + "a saved wire between " + std::string(ItemKindName(first->Type)) +
                       " and " + std::string(ItemKindName(second->Type)) + " is not allowed; it is left out");
    return;
  }
  rules->ConnectSynced(first, second);
}

std::string Lower(std::string s) {
  // The cast to unsigned char is needed: tolower is undefined for negative values, which plain
  // char can hold for non-ASCII bytes.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool Named(const SaveText& text) { return text && !text->empty(); }

// A record's identifier as a GUID: the empty GUID for null, empty or unreadable text.
engine::Guid GuidOf(const SaveText& text, bool* unreadable = nullptr) {
  engine::Guid g;
  if (!Named(text)) return g;
  if (!engine::Guid::TryParse(*text, g)) {
    // The flag is only ever raised, never lowered, so a caller can pass one flag through several
    // calls and test it once.
    if (unreadable) *unreadable = true;
    return engine::Guid{};
  }
  return g;
}

// Compares text, not parsed values, so the saved string must be spelled exactly as ToString writes
// it. Missing or empty text matches nothing.
bool SameGuid(const SaveText& text, const engine::Guid& g) { return Named(text) && *text == g.ToString(); }

// RestoreJoint puts a joint on the object of the body that owns it, so that body's GUID is what
// identifies the joint in the save.
Root* RootOfJoint(const ConfigurableJoint* joint) {
  return joint ? joint->gameObject()->GetComponent<Root>() : nullptr;
}

bool InRoom() {
  engine::NetworkClient* client = engine::Network::Current();
  return client && client->InRoom();
}

template <class T>
std::vector<T*> SceneObjects() {
  // The pointers are a snapshot of the moment. FinishLoadRoutine therefore asks again after each
  // wait instead of keeping them.
  return engine::FindObjectsOfType<T>(false);
}

}  // namespace

void SaveLoadManager::Awake() { Instance = this; }

void SaveLoadManager::OnDestroy() {
  // Leaving the scene mid-load must not leave the parts of the next scene held back.
  if (loading_ || placing_ > 0) LevelSaveService::Instance().isLoading = false;
  // Another manager may have taken the place already; only the one that still holds it clears it.
  if (Instance.get() == this) Instance.Reset();
}

void SaveLoadManager::Log(const std::string& message) const {
  if (debug) engine::Debug::Log(kPrefix + message);
}

// The prefix goes to the log alone; the stored text is what the player reads in the closing
// dialog.
void SaveLoadManager::Problem(const std::string& message) {
  engine::Debug::LogWarning(kPrefix + message);
  problems_.push_back(message);
}

// Returns false both when no load was requested and when no manager exists. The service's flag is
// raised here, before the routine starts; Load itself sets only loading_.
bool SaveLoadManager::StartRequestedLoad() {
  LevelSaveService& service = LevelSaveService::Instance();
  if (!service.loadRequested || !Instance) return false;
  service.isLoading = true;
  Instance->Load();
  return true;
}

void SaveLoadManager::Load() {
  if (loadRoutine) StopRoutine(loadRoutine);
  loading_ = true;
  // Stopping loadRoutine does not reach a FinishLoadRoutine that an earlier load has already
  // started. That one carries its own number, say 1, finds run_ at 2 after its waits and leaves
  // the flags to the newer load.
  ++run_;
  problems_.clear();
  loadRoutine = StartRoutine(LoadRoutine());
}

void SaveLoadManager::SaveGame() { LevelSaveService::Instance().SaveGame(); }

// Empty without a products manager. Null entries are dropped, so callers use the pointers
// unchecked.
std::vector<InventoryItem*> SaveLoadManager::items() {
  std::vector<InventoryItem*> out;
  if (ProductsManager* products = ProductsManager::instance.get())
    for (auto& item : products->inventoryItems)
      if (item) out.push_back(item.get());
  return out;
}

void SaveLoadManager::RestoreQuickAccess(const std::vector<std::string>& identifiers) {
  ProductsManager* products = ProductsManager::instance.get();
  QuickAccessSlots* slots = LevelSaveService::Instance().quickAccessSlots.get();
  auto* popup = engine::FindObjectOfType<InventoryPopup>(true);
  // The slots of an inventory popup, when there is one, take precedence over those the service
  // holds.
  if (popup && popup->QuickAccess) slots = popup->QuickAccess.get();
  if (!products || !slots) return;
  // Identifiers beyond the last slot are ignored, and a shorter list leaves the remaining slots as
  // they were.
  const size_t n = std::min(identifiers.size(), size_t(QuickAccessSlots::kSlotCount));
  slots->slots.resize(QuickAccessSlots::kSlotCount);
  for (size_t i = 0; i < n; ++i) {
    // Slots hold tools as well as parts: both are looked up by the id the bar stores.
    InventoryItem* item = products->GetSlotItem(identifiers[i]);
    // An unknown identifier leaves its slot untouched, whereas a known item with a count of zero
    // empties it.
    if (!item) continue;
    slots->slots[i] = item->count() >= 1 ? identifiers[i] : std::string();
  }
  if (auto* bar = engine::FindObjectOfType<QuickAccessPanel>(true)) bar->Init();
  if (auto* row = engine::FindObjectOfType<QuickAccessInventoryPanel>(true)) row->Init();
}

// Fills one body from its record. Whatever names another body is only stored here, as a GUID or in
// the lists, since that body may not exist yet; LinkRoots and Relink resolve it later.
void SaveLoadManager::SetupRootFromSave(Root& root, const RootSave& record, RestoreLists& lists,
                                        std::vector<MultiBlock*>* created) {
  bool unreadable = false;
  if (record.GUID) {
    engine::Guid g = GuidOf(record.GUID, &unreadable);
    // An unreadable identifier keeps the body's own: nothing can point at it anyway.
    if (!g.IsEmpty()) root.GUID = g;
  }
  // A missing side and a name that SideFromName does not know both become Side::None.
  const Side side = record.side ? SideFromName(*record.side).value_or(Side::None) : Side::None;
  root.SetConnectionSide(side);
  root.connectedToRootGUID = GuidOf(record.connectedToRootGUID, &unreadable);
  root.multiBlockConnectedToGUID = GuidOf(record.multiBlockConnectedToGUID, &unreadable);
  if (unreadable) Problem("a body of the save has an identifier that is not a GUID; its link is left out");
  root.rigidbodiesGUID.clear();
  // A null entry becomes empty text, which equals no body's GUID in LinkRoots.
  for (auto& g : record.rigidbodiesGUID) root.rigidbodiesGUID.push_back(g.value_or(""));
  // Added even when the record has no joint: RestoreJoint searches this same list for the body at
  // the other end.
  lists.cachedJoints.push_back({record.Joint, Ref<Root>(&root)});
  // Parts go before bearings, because RestoreBearing looks its block up in the body's matrix and
  // gives up on an empty cell.
  for (const MultiblockSave& m : record.Multiblocks) RestoreMultiblock(root, record, m, lists, created);
  for (const BearingSave& b : record.Bearings) RestoreBearing(root, b, lists);
}

// Takes the record by value because the item type may be rewritten below. A part goes through
// template lookup, pose, identifiers and placing in the body; only a part that gets its place
// receives its settings and a wire link.
void SaveLoadManager::RestoreMultiblock(Root& root, const RootSave& rootRecord, MultiblockSave record,
                                        RestoreLists& lists, std::vector<MultiBlock*>* created) {
  // Older worlds saved the plain wooden block as a bearing.
  if (record.ItemType == ItemKind::bearing && record.indificator == "woodblock") record.ItemType = ItemKind::block;
  if (!record.indificator || record.ItemType == ItemKind::bearing) return;

  std::string id = *record.indificator;
  InventoryItem* match = nullptr;
  InventoryItem* yellow = nullptr;
  for (InventoryItem* item : items()) {
    if (!yellow && item->indificator() == kYellowBlock) yellow = item;
    if (match) continue;
    if (id.empty()) {
      id = std::string(ItemKindName(record.ItemType));
      if (ItemKindName(item->itemType) == id) {
        match = item;
        continue;
      }
    }
    // Only the item's old identifier is lowered: a saved "woodblock" finds an item whose oldID is
    // "WoodBlock", but a saved "WoodBlock" needs that same spelling in one of the two fields.
    if (item->indificator() == id || item->oldID == id || Lower(item->oldID) == id) match = item;
  }
  if (!match) {
    engine::Debug::Log("Not found " + id);
    // Noted for the player even though the part usually comes back as a yellow block just below.
    // Only when that is missing too, or has no prefab, is the part left out.
    problems_.push_back("Not found " + id);
    match = yellow;
  }
  if (!match || !match->prefab) {
    Problem(id + ": no template to restore the part from; it is left out");
    return;
  }
  GameObject* object = InstantiateMP(match->prefab, root);
  MultiBlock* part = object ? object->GetComponent<MultiBlock>() : nullptr;
  if (!part) {
    if (object) engine::Object::Destroy(object);
    Problem(id + ": its template makes no part; it is left out");
    return;
  }
  // InstantiateMP has already put the part under the body, so the saved position and rotation are
  // relative to the body.
  object->transform()->SetLocalPosition(record.Position);
  object->transform()->SetLocalRotation(record.Rotation);
  if (Block* nearest = part->GetNearestBlock()) nearest->SetPillar(record.pillar);
  // The part keeps the identifier from the save, even when it was matched by an old one or
  // replaced by the yellow block.
  part->SetIndificator(id);
  // LinkRoots compares bodies' multiBlockConnectedToGUID with this value, so it has to be the
  // saved one; text that cannot be read keeps the part's own.
  if (engine::Guid g = GuidOf(record.GUID); !g.IsEmpty()) part->GUID = g;
  // The Named test is essential: two missing GUIDs compare equal, and without it a part with no
  // GUID would be taken for the attached one in a body that names none.
  if (Named(rootRecord.MultiblockAttachedToBearingGUID) && rootRecord.MultiblockAttachedToBearingGUID == record.GUID) {
    root.SetMultiblockAttachedToBearing(part);
  }
  if (!part->SetRoot(&root, true)) {
    // Two parts of one body in one cell: the file was edited or damaged. The first one stays.
    Problem(id + " overlaps another part of its machine; it is left out");
    engine::Object::Destroy(object);
    return;
  }
  // Reports only parts that got their place. LoadRoutine passes no list, so the pointer may be
  // null.
  if (created) created->push_back(part);
  // A part that also gets a wire link goes through this a second time in Relink, once the wires
  // are made.
  SetupFromSave(*part, record);
  RegisterConnection(lists.cachedConnections, *part, record);
}

// Restores a bearing on a block that must already be in the body's matrix; without that block it
// is dropped silently. Joints are not touched here, as none exist before Relink.
void SaveLoadManager::RestoreBearing(Root& root, const BearingSave& record, RestoreLists& lists) {
  Block* block = root._matrix.Get(record.BlockPoint);
  if (!block) return;
  InventoryItem* match = nullptr;
  for (InventoryItem* item : items())
    if (record.indificator && item->indificator() == *record.indificator) {
      match = item;
      break;
    }
  const std::string id = record.indificator.value_or("");
  if (!match || !match->prefab) {
    engine::Debug::Log(id + " is missing");
    problems_.push_back(id + " is missing");
    return;
  }
  GameObject* bearing = nullptr;
  if (InRoom()) {
    engine::NetworkClient* client = engine::Network::Current();
    // Keeps what follows the last slash: "a/b/Wheel" gives "Wheel" and so "blocks/Wheel". Without
    // a slash npos + 1 wraps to 0 and the whole path is kept.
    const std::string name = match->prefab.path.substr(match->prefab.path.find_last_of('/') + 1);
    const std::string path = "blocks/" + name;
    // A name with no registered template falls back to the general bearing template, so the room
    // still gets an object.
    bearing = client->Instantiate(engine::TemplateRegistry::Has(path) ? path : "blocks/BearingPrefab",
                                  engine::Vector3::zero, engine::Quaternion::identity);
    // Parented through the bearing itself, so every other player sees it on its block.
    if (bearing)
      if (Bearing* component = bearing->GetComponentInChildren<Bearing>(true)) component->SetParent(block);
  } else {
    bearing = engine::Instantiate(match->prefab.path, block->transform(), false);
  }
  if (!bearing) {
    Problem(id + ": the bearing could not be made");
    return;
  }
  // Set after parenting, since these values are relative to the block.
  bearing->transform()->SetLocalPosition(record.Position);
  bearing->transform()->SetLocalRotation(record.Rotation);
  bearing->transform()->SetLocalScale(record.Scale);
  if (Bearing* component = bearing->GetComponentInChildren<Bearing>(true))
    if (!component->SetGUID(record.GUID.value_or("")))
      Problem(id + ": the bearing's identifier is not a GUID; it gets a new one");
  // Attached as the bearing tool does: the bearing learns its block, face and part, which the
  // engines, the seat and the wiring tool all reach the wheel's joint through.
  block->SetBearing(bearing);
  // A bearing with wires waits for its settings until Relink has made them. One without a
  // connection record never reaches that pass, so it must be set up here.
  if (!record.Connection || record.Connection->ConnectionsCount == 0) SetupFromSave(*bearing, record, *block);
  RegisterConnection(lists.cachedConnections, *bearing, record, *block);
  // The record travels with the block because its joint GUIDs can be resolved only after Relink
  // has created the joints.
  AddBearingPair(lists.cachedBearings, *block, record);
}

// Creates a part's object through the network in a room and locally otherwise, then parents it
// through the part itself. An object without a MultiBlock is still returned, and RestoreMultiblock
// destroys it.
engine::GameObject* SaveLoadManager::InstantiateMP(const engine::Template& t, Root& root) {
  GameObject* object = nullptr;
  if (InRoom()) {
    const std::string name = t.path.substr(t.path.find_last_of('/') + 1);
    const std::string path = "blocks/" + name;
    object =
        engine::Network::Current()->Instantiate(engine::TemplateRegistry::Has(path) ? path : "blocks/YellowBlockPrefab",
                                                engine::Vector3::zero, engine::Quaternion::identity);
  } else {
    object = engine::Instantiate(t.path, root.transform(), false);
  }
  if (object)
    if (MultiBlock* part = object->GetComponent<MultiBlock>()) part->SetParent(&root);
  return object;
}

// A record without a color leaves the part's color alone; all other settings are left to
// PartSaveRegistry.
void SaveLoadManager::SetupFromSave(MultiBlock& part, const MultiblockSave& record) {
  if (Colorful* colorful = part.colorful(); colorful && record.colorful)
    colorful->SetColor(record.colorful->color, true);
  PartSaveRegistry::RestorePart(part, record);
}

void SaveLoadManager::SetupFromSave(engine::GameObject& bearing, const BearingSave& record, Block& block) {
  if (Bearing* component = bearing.GetComponentInChildren<Bearing>(true)) {
    component->SetIndex(record.index);
    component->SetIndificator(record.indificator.value_or(""));
    component->IsControlledBySeat = record.IsControlledBySeat;
    component->IsControlledByEngine = record.IsControlledByEngine;
  }
  if (Colorful* colorful = bearing.GetComponent<Colorful>(); colorful && record.colorful)
    colorful->SetColor(record.colorful->color, true);
  // The multiplier belongs to the block's side and not to the bearing, which is why the block is
  // passed along. Sync follows once it is stored.
  block.SetMultiplierBySide(record.Side, record.Multiplier);
  block.Sync();
}

// A link describes either a part or a bearing. If the object has been destroyed since it was
// registered, nothing is applied.
void SaveLoadManager::SetupFromSave(PendingConnectionLink& link) {
  if (MultiBlock* part = link.multiBlock.get(); part && link.multiblockSave)
    SetupFromSave(*part, *link.multiblockSave);
  else if (GameObject* bearing = link.bearing.get(); bearing && link.bearingSave && link.block)
    SetupFromSave(*bearing, *link.bearingSave, *link.block);
}

void SaveLoadManager::RegisterConnection(std::vector<PendingConnectionLink>& links, MultiBlock& part,
                                         const MultiblockSave& record) {
  if (!record.Connection) return;
  Connection* end = PartWireEnd(*part.gameObject());
  // Without a wire end the part gets no link, and saved wires that name it find no partner in
  // Relink. Its settings were already applied in RestoreMultiblock.
  if (!end) return;
  RestoreWireEnd(*end, record.Connection->GUID);
  PendingConnectionLink link;
  link.connectionSave = *record.Connection;
  link.connection = part.gameObject();
  link.multiBlock = &part;
  // The link needs its own copy: RestoreMultiblock's record is a local value that is gone by the
  // time Relink runs.
  link.multiblockSave = record;
  links.push_back(std::move(link));
}

void SaveLoadManager::RegisterConnection(std::vector<PendingConnectionLink>& links, engine::GameObject& bearing,
                                         const BearingSave& record, Block& block) {
  if (!record.Connection) return;
  // The link is added even when no end is found, unlike for a part: a bearing with wires has had
  // no settings yet and gets them from Relink through this link.
  if (Connection* end = BearingWireEnd(bearing)) RestoreWireEnd(*end, record.Connection->GUID);
  PendingConnectionLink link;
  link.connectionSave = *record.Connection;
  link.connection = &bearing;
  link.bearing = &bearing;
  link.bearingSave = record;
  link.block = &block;
  links.push_back(std::move(link));
}

void SaveLoadManager::AddBearingPair(std::vector<BearingBlockPair>& pairs, Block& block, const BearingSave& record) {
  pairs.push_back({record, Ref<Block>(&block)});
}

// The order matters: wires first, then the settings that were held back for them, then all joints,
// and last the bearing blocks, which look their joints up in the finished list. Returns the joints
// that were made.
std::vector<Ref<ConfigurableJoint>> SaveLoadManager::Relink(RestoreLists& lists) {
  auto& links = lists.cachedConnections;
  for (auto& p : links)
    for (const std::string& g : p.connectionSave.OutgoingConnections) {
      // Matches the GUID text of the records and not that of the live ends, so a wire is found
      // even if its end kept its own GUID. An outgoing GUID that no record carries is skipped.
      auto q = std::find_if(links.begin(), links.end(),
                            [&](const PendingConnectionLink& l) { return l.connectionSave.GUID == g; });
      if (q != links.end()) ConnectWires(WireEndOf(p), WireEndOf(*q));
    }
  for (auto& link : links) SetupFromSave(link);

  std::vector<Ref<ConfigurableJoint>> joints;
  for (auto& state : lists.cachedJoints)
    if (state.jointSave && state.root) RestoreJoint(state, lists.cachedJoints, joints);

  for (auto& pair : lists.cachedBearings) {
    Block* block = pair.block.get();
    if (!block) continue;
    const BearingSave& b = pair.bearingSave;
    // Each of these GUIDs names the body that carries the joint on that side; an unset one leaves
    // the side alone.
    SetJointBySideFromGuid(Side::Back, b.BackJointGUID, *block, joints);
    SetJointBySideFromGuid(Side::Forward, b.ForwardJointGUID, *block, joints);
    SetJointBySideFromGuid(Side::Up, b.UpJointGUID, *block, joints);
    SetJointBySideFromGuid(Side::Bottom, b.DownJointGUID, *block, joints);
    SetJointBySideFromGuid(Side::Left, b.LeftJointGUID, *block, joints);
    SetJointBySideFromGuid(Side::Right, b.RightJointGUID, *block, joints);
    AddJointsFromGuids(*block, b, joints);
  }
  return joints;
}

// Adds the saved joint to its body and to the list. If the other body is named but not found, the
// joint is still made, only without a connected body.
void SaveLoadManager::RestoreJoint(JointRestoreState& state, const std::vector<JointRestoreState>& all,
                                   std::vector<Ref<ConfigurableJoint>>& joints) {
  Root& root = *state.root;
  const JointSave& j = *state.jointSave;
  Root* other = nullptr;
  if (Named(j.ConnectedBodyGUID))
    for (auto& s : all)
      if (s.root && SameGuid(j.ConnectedBodyGUID, s.root->GUID)) {
        other = s.root.get();
        break;
      }
  // A body held by its own joint, or by a chain of joints that comes back to it, would be
  // solved against itself: the joint that closes the loop is left out.
  std::set<Root*> seen;
  // Follows joints made so far. With A held by B and B held by A, A's joint is made because B has
  // none yet; for B the walk goes A, then B, and the joint is left out. The seen set ends a walk
  // caught in a loop that does not contain this body.
  for (Root* at = other; at && seen.insert(at).second;) {
    if (at == &root) {
      Problem(root.gameObject()->name() + ": its joint would close a loop of joints; it is left out");
      return;
    }
    auto* held = at->gameObject()->GetComponent<ConfigurableJoint>();
    engine::Rigidbody* body = held ? held->connectedBody() : nullptr;
    at = body ? body->gameObject()->GetComponent<Root>() : nullptr;
  }
  auto* joint = root.gameObject()->AddComponent<ConfigurableJoint>();
  joints.emplace_back(joint);
  joint->SetAnchor(j.Anchor);
  joint->SetAngularXDrive(j.AngularXDrive);
  joint->SetAngularYZDrive(j.AngularYZDrive);
  joint->SetLinearLimit(j.linearLimit);
  // Must be off for the saved connected anchor to stand; otherwise the engine works out its own.
  joint->SetAutoConfigureConnectedAnchor(false);
  joint->SetConnectedAnchor(j.ConnectedAnchor);
  joint->SetAngularXMotion(j.AngularXMotion);
  joint->SetAngularYMotion(j.AngularYMotion);
  joint->SetAngularZMotion(j.AngularZMotion);
  joint->SetXMotion(j.xMotion);
  joint->SetYMotion(j.yMotion);
  joint->SetZMotion(j.zMotion);
  joint->SetEnableCollision(true);
  if (other) joint->SetConnectedBody(other->rigidbody());
  // Comes last, when every setting and the connected body are in place.
  root.SyncJoint();
}

void SaveLoadManager::SetJointBySideFromGuid(Side side, const SaveText& guid, Block& block,
                                             const std::vector<Ref<ConfigurableJoint>>& joints) {
  if (!Named(guid)) return;
  for (auto& ref : joints) {
    ConfigurableJoint* joint = ref.get();
    Root* owner = RootOfJoint(joint);
    // The first joint whose owner has this GUID is used. Destroyed joints have no owner and are
    // passed over.
    if (!owner || !SameGuid(guid, owner->GUID)) continue;
    // Goes through the block's body when it has one, and straight to the block otherwise.
    if (block.Root)
      block.Root->SetJointBySide(&block, side, joint);
    else
      block.SetJointBySide(side, joint);
    return;
  }
}

void SaveLoadManager::AddJointsFromGuids(Block& block, const BearingSave& record,
                                         const std::vector<Ref<ConfigurableJoint>>& joints) {
  for (const std::string& g : record.jointsGUID)
    for (auto& ref : joints) {
      ConfigurableJoint* joint = ref.get();
      if (!joint) return;  // destroyed meanwhile: this block's list ends here
      Root* owner = RootOfJoint(joint);
      if (!owner || owner->GUID.ToString() != g) continue;
      if (block.Root)
        block.Root->AddJoint(&block, joint);
      else
        block.AddJoint(joint);
      break;
    }
}

// Turns the GUIDs stored by SetupRootFromSave into live links. It needs every body and part to
// exist, since a GUID without a counterpart is skipped without a note. Each body is compared with
// each other one, so the cost grows with the square of their number.
bool SaveLoadManager::LinkRoots(const std::vector<Root*>& roots, const std::vector<MultiBlock*>& multiBlocks) {
  for (Root* r : roots) {
    if (!r) continue;
    // An empty GUID means no link; without this test it would match any part whose own GUID is
    // empty.
    if (!r->multiBlockConnectedToGUID.IsEmpty())
      for (MultiBlock* m : multiBlocks)
        if (m && m->GUID == r->multiBlockConnectedToGUID) {
          r->SetMultiBlockConnectedTo(m);
          break;
        }
    for (Root* t : roots) {
      if (!t) continue;
      if (!r->connectedToRootGUID.IsEmpty() && r->connectedToRootGUID == t->GUID) {
        if (t == r)
          Problem(r->gameObject()->name() + " names itself as the body it hangs on; the link is left out");
        else
          r->SetConnectedToRoot(t);
      }
      const std::string tGuid = t->GUID.ToString();
      // These were stored as plain text, so they are compared as text. The body itself is
      // excluded, so it never lists its own rigidbody.
      for (const std::string& g : r->rigidbodiesGUID)
        if (g == tGuid && t != r) r->AddRigidbody(t->rigidbody());
    }
  }
  return true;
}

bool SaveLoadManager::SceneReady() {
  // A set hook replaces the check entirely. Otherwise the injector and the day cycle must exist
  // and the inventory must have finished loading, because items() supplies the templates.
  if (sceneReady) return sceneReady();
  DependencyInjector* injector = DependencyInjector::Instance.get();
  return injector && DayNightManager::Instance && !injector->loadingInventory;
}

bool SaveLoadManager::UpdateSuspensions(const std::vector<Suspension*>& suspensions,
                                        const std::vector<MultiBlock*>* multiBlocks) {
  for (Suspension* s : suspensions) {
    if (!s) continue;
    // The part is searched for before the force is set. A null list is passed on as it is.
    s->FindConnectedMultiblock(multiBlocks);
    s->SetForce();
  }
  return true;
}

void SaveLoadManager::WorkOffSuspensionQueue(const std::vector<MultiBlock*>* multiBlocks) {
  auto& queue = Suspension::updateJointOrder();
  for (int handled = 0; !queue.empty();) {
    Ref<Suspension> s = queue.front();
    // Taken off before it is handled, so an entry added during the call joins a queue that no
    // longer holds this one.
    queue.erase(queue.begin());
    if (s) s->FindConnectedMultiblock(multiBlocks);
    // Caps one call, so a queue that keeps refilling cannot hold the frame forever. Dead
    // references count too, and what remains stays queued.
    if (++handled == kSuspensionQueueLimit) {
      engine::Debug::Log("Force break");
      break;
    }
  }
}

// Adds to each block's body the rigidbody that carries each of the block's joints. The number in
// the log is the block's position in the list, not the joint's.
void SaveLoadManager::JointBodies(const std::vector<Block*>& blocks) {
  for (size_t n = 0; n < blocks.size(); ++n) {
    Block* block = blocks[n];
    if (!block) continue;
    for (auto& joint : block->joints) {
      if (!joint) {
        engine::Debug::Log("Joint №" + std::to_string(n) + " is missing");
        continue;
      }
      if (Root* root = block->Root.get())
        if (auto* body = joint->gameObject()->GetComponent<engine::Rigidbody>()) root->AddRigidbody(body);
    }
  }
}

void SaveLoadManager::Recalculate(const std::vector<Root*>& roots) {
  std::set<Root*> corrected;
  for (Root* root : roots) {
    // The ground is neither released nor re-centred.
    if (!root || root->gameObject()->CompareTag("Terrain")) continue;
    // LoadRoutine made the dynamic bodies kinematic; they are released here, after their joints
    // and links are in place.
    if (engine::Rigidbody* body = root->rigidbody()) body->SetIsKinematic(false);
    // Hanging bodies share one top body: for three bodies under the same top, the set lets the
    // correction run once instead of three times.
    Root* top = root->GetRoot();
    // Re-centred keeping each hanging body's saved rotation. Turned into its base pose instead, a
    // body saved in another pose about a locked axis would be wrenched by the joint made in the
    // file's pose, or swung into the block it hangs on, and the machine thrown.
    if (top && corrected.insert(top).second) top->CorrectIfNeed(true);
  }
}

void SaveLoadManager::RegenerateGUIDs(const std::vector<Root*>& roots) {
  for (Root* root : roots)
    if (root) root->RegenerateGUID();
}

void SaveLoadManager::ApplyPlayer(const LevelSave& save) {
  PlayerController* player = PlayerController::Instance.get();
  if (!player) return;
  player->transform()->SetPosition(save.PlayerPosition);
  // The rotation goes to the look component as Euler angles; the player's transform gets only the
  // position.
  if (PlayerLook* look = player->playerLook()) look->SetEuler(save.PlayerRotation.eulerAngles());
}

void SaveLoadManager::EndLoad() {
  loading_ = false;
  LevelSaveService::Instance().isLoading = false;
  if (Loading::Instance) Loading::Instance->Close();
}

// Clears the flags and closes the loading screen before the dialog opens. Bodies made up to this
// point stay in the scene.
void SaveLoadManager::Fail(const std::string& message) {
  engine::Debug::LogError(kPrefix + message);
  EndLoad();
  if (DialogWindow::Instance) DialogWindow::Instance->Open(message, "Loading", {});
}

// Restores the ground in one step and each dynamic body in a frame of its own, so a large world
// does not stall the game. Linking starts only after the last body, because records may point
// forward in the list.
engine::Routine SaveLoadManager::LoadRoutine() {
  while (!SceneReady()) co_await engine::NextFrame();

  LevelSaveService& service = LevelSaveService::Instance();
  levelSave_ = service.levelSave;
  if (!levelSave_) {
    Fail("There is no saved world to load.");
    co_return;
  }
  RestoreLists lists;
  // Exceptions leave the try blocks as text and are handled after them; empty means no failure.
  std::string failure;
  try {
    if (DayNightManager* dayNight = DayNightManager::Instance.get()) {
      dayNight->SetTime(levelSave_->time);
      // Locking sets the locked state's own time: a locked day comes back as locking makes it.
      if (levelSave_->daylock) dayNight->ToggleDayLock(false);
    }
    ApplyPlayer(*levelSave_);
    RestoreQuickAccess(levelSave_->QuickAccess);
    if (Root* ground = service.groundRoot.get()) {
      if (levelSave_->GroundRoot) SetupRootFromSave(*ground, *levelSave_->GroundRoot, lists);
    } else if (levelSave_->GroundRoot && !levelSave_->GroundRoot->Multiblocks.empty()) {
      // Reported only if parts were saved on the ground; an empty ground record loses nothing.
      Problem("the map has no ground; what was built on the ground is left out");
    }
  } catch (const std::exception& e) {
    failure = e.what();
  }
  if (!failure.empty()) {
    Fail("The world could not be loaded: " + failure);
    co_return;
  }
  co_await engine::NextFrame();

  for (size_t i = 0; i < levelSave_->DynamicRoots.size(); ++i) {
    const RootSave& record = levelSave_->DynamicRoots[i];
    // A body without parts is not created, and its bearings and joint are skipped with it.
    if (record.Multiblocks.empty()) continue;
    try {
      Root* root = Root::Create(record.Position, record.Rotation);
      if (!root) {
        Problem("a machine could not be given a body; it is left out");
        continue;
      }
      if (engine::Rigidbody* body = root->rigidbody()) {
        // Holds the body still while later frames add the others; without this it would fall
        // before its joints exist. Recalculate releases it.
        body->SetIsKinematic(true);
        body->SetDrag(0.1f);
        body->SetAngularDrag(1.f);
      }
      root->transform()->SetLocalPosition(record.Position);
      root->transform()->SetLocalRotation(record.Rotation);
      SetupRootFromSave(*root, record, lists);
      // Set after the parts are attached, so the saved mass overrides any set on the way.
      root->SetMass(record.Mass);
    } catch (const std::exception& e) {
      failure = e.what();
    }
    if (!failure.empty()) {
      Fail("The world could not be loaded: " + failure);
      co_return;
    }
    co_await engine::NextFrame();
  }

  try {
    Relink(lists);
  } catch (const std::exception& e) {
    failure = e.what();
  }
  if (!failure.empty()) {
    Fail("The world could not be loaded: " + failure);
    co_return;
  }
  // Runs as a routine of its own and takes the current run number by value, so it can later tell
  // whether it is outdated.
  StartRoutine(FinishLoadRoutine(run_));
}

// Links everything in the scene at the end of one frame, then drops the flags and releases the
// machines at the end of the next.
engine::Routine SaveLoadManager::FinishLoadRoutine(int run) {
  co_await engine::EndOfFrame();
  std::string failure;
  try {
    std::vector<MultiBlock*> parts = SceneObjects<MultiBlock>();
    LinkRoots(SceneObjects<Root>(), parts);
    UpdateSuspensions(SceneObjects<Suspension>(), nullptr);
    JointBodies(SceneObjects<Block>());
  } catch (const std::exception& e) {
    // Only remembered: the routine must go on to clear the flags, and the failure is shown further
    // down.
    failure = e.what();
  }
  co_await engine::EndOfFrame();
  // Started over meanwhile: the newer run clears the flag when its world is whole.
  if (run != run_) co_return;
  // Dropped before the work below, not in EndLoad alone, because that work has to run with the
  // load counted as over.
  loading_ = false;
  LevelSaveService& service = LevelSaveService::Instance();
  service.isLoading = false;
  try {
    TV::UpdateTVs(SceneObjects<TV>());
    // The suspensions queued while the flag was set search the build controller's parts now.
    WorkOffSuspensionQueue(nullptr);
    Recalculate(SceneObjects<Root>());
  } catch (const std::exception& e) {
    // An earlier failure is kept, so the dialog names the first thing that went wrong.
    if (failure.empty()) failure = e.what();
  }
  if (!failure.empty()) {
    Fail("The world was loaded only in part: " + failure);
    co_return;
  }
  EndLoad();
  std::vector<std::string> notices = std::move(service.loadNotices);
  // A moved-from vector has no guaranteed contents, so it is cleared explicitly and the notices
  // cannot show up again after the next load.
  service.loadNotices.clear();
  if (!problems_.empty()) {
    std::string text = "Some of the world could not be restored:";
    // At most five notes are listed: seven problems show five lines and "(2 more)", while exactly
    // five show no such line.
    const size_t shown = std::min<size_t>(problems_.size(), 5);
    for (size_t i = 0; i < shown; ++i) text += "\n" + problems_[i];
    if (problems_.size() > shown) text += "\n(" + std::to_string(problems_.size() - shown) + " more)";
    notices.push_back(text);
  }
  // Each notice opens its own dialog, the service's first and the problem summary last. Without a
  // dialog window they are dropped, as the service's list is already empty.
  if (DialogWindow::Instance)
    for (auto& n : notices) DialogWindow::Instance->Open(n, "Loading", {});
}

}  // namespace game
