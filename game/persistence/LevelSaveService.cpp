/*
 * Saves the running world to a file and loads worlds back. Saving walks the scene into a
 * LevelSave, the ground first and then the free-standing constructions, turns it into text and
 * writes that out. The LoadGame and LoadFromResources calls end in one of two places: HandOver
 * stores the record, sets loadRequested and starts the map, while FailLoad clears that state and
 * tells the player. The asynchronous load reads and parses on the pool; the scene is read outside
 * it, by the Build methods.
 */
#include "game/persistence/LevelSaveService.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/net/Network.h"
#include "engine/net/NetworkClient.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/DataFolder.h"
#include "engine/render/Camera.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "game/construction/Bearing.h"
#include "game/construction/Block.h"
#include "game/construction/Colorful.h"
#include "game/construction/Connection.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/Root.h"
#include "game/items/QuickAccessSlots.h"
#include "game/persistence/PartSaveRegistry.h"
#include "game/persistence/SaveFileStore.h"
#include "game/persistence/SaveLinks.h"
#include "game/persistence/WorldFileFormat.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerLook.h"
#include "game/propulsion/TankTrackScript.h"
#include "game/services/AdsManager.h"
#include "game/shell/DialogWindow.h"
#include "game/shell/Loading.h"
#include "game/shell/ShellLinks.h"
#include "game/world/DayNightManager.h"
#include "game/world/MapsManager.h"

namespace game {

namespace {

// Holds the one service, which Instance creates on first use and ResetForTesting destroys. A
// reference taken from Instance does not survive that reset, so code that waits should fetch it
// again.
std::unique_ptr<LevelSaveService>& Slot() {
  static std::unique_ptr<LevelSaveService> service;
  return service;
}

// An empty GUID is saved as no value at all, so a missing link can be told from a real one.
SaveText GuidText(const engine::Guid& g) {
  if (g.IsEmpty()) return std::nullopt;
  return g.ToString();
}

// Looks only on the component's own object, not on its parents, and accepts null.
Root* RootOf(engine::Component* c) { return c ? c->gameObject()->GetComponent<Root>() : nullptr; }

// A part's own wire end: the ends of bearings sitting on its blocks are theirs, not the part's.
Connection* PartWireEnd(engine::GameObject& part) {
  for (Connection* end : part.GetComponentsInChildren<Connection>(true))
    if (!end->IsPendingDestroy() && !end->GetComponentInParent<Bearing>(true)) return end;
  return nullptr;
}

// The ends under RootObject come first; the connection field is used when that object is gone or
// holds no live end. An end about to be destroyed counts as absent in both places.
Connection* BearingWireEnd(Bearing& bearing) {
  if (engine::GameObject* object = bearing.RootObject.get())
    for (Connection* end : object->GetComponentsInChildren<Connection>(true))
      if (!end->IsPendingDestroy()) return end;
  Connection* end = bearing.connection.get();
  return end && !end->IsPendingDestroy() ? end : nullptr;
}

// Partners destroyed this frame are already gone for the save: a wire to nothing is not written.
ConnectionSave WireEndSave(const Connection& end) {
  ConnectionSave save;
  save.ItemType = end.Type;
  save.GUID = GuidText(end.GUID);
  for (const auto& wire : end.OutgoingConnections)
    if (Connection* far = wire.Connection.get(); far && !far->IsPendingDestroy())
      save.OutgoingConnections.push_back(far->GUID.ToString());
  // This count is separate from the outgoing list above: with three partners, one of them pending
  // destruction, it is 2, however many wires start at this end.
  for (const auto& partner : end.OtherConnections)
    if (partner && !partner->IsPendingDestroy()) ++save.ConnectionsCount;
  return save;
}

// A wheel-collider track's record, with the wire end under its part.
TankTrackScriptSave TankTrackRecord(const TankTrackScript& track) {
  TankTrackScriptSave save;
  save.IsNeutral = track.IsNeutral;
  save.IsControlledByEngine = track.IsControlledByEngine;
  save.rotationDirection = track.rotationDirection;
  save.parentMuliblock = track.parentMuliblockGUID;
  if (engine::GameObject* owner = track.RootObject.get())
    for (Connection* end : owner->GetComponentsInChildren<Connection>(true))
      if (!end->IsPendingDestroy()) {
        save.Connection = WireEndSave(*end);
        break;
      }
  return save;
}

// The full name of an error's type, for the error dialog's header.
std::string TypeNameOf(const std::exception& e) {
  const char* mangled = typeid(e).name();
  int status = 0;
  // The demangler allocates its result with malloc, hence the free below. When it fails it returns
  // null, the mangled name is used instead, and freeing null does nothing.
  char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = status == 0 && plain ? plain : mangled;
  std::free(plain);
  return name;
}

void OpenDialog(const std::string& text, const std::string& header, std::function<void()> action = {}) {
  if (DialogWindow::Instance) DialogWindow::Instance->Open(text, header, std::move(action));
}

// An empty result means there is no room, and SaveGame relies on that to choose between the room's
// name and saveName.
std::string RoomName() {
  engine::NetworkClient* client = engine::Network::Current();
  if (!client || !client->InRoom() || !client->room()) return {};
  return client->room()->name;
}

}  // namespace

LevelSaveService& LevelSaveService::Instance() {
  auto& s = Slot();
  if (!s) s = std::make_unique<LevelSaveService>();
  return *s;
}

void LevelSaveService::ResetForTesting() { Slot().reset(); }

void LevelSaveService::DebugLog(const std::string& message) const {
  if (debug) engine::Debug::Log("[SaveManager]: " + message);
}

void LevelSaveService::Warn(const std::string& message) const {
  engine::Debug::LogWarning("[SaveManager]: " + message);
}

// Both WorldFilePath and GetSavePath pass names through here, so a world is looked up under the
// same cleaned name it was written with.
std::string LevelSaveService::SaveFileName(std::string_view name) {
  return engine::Files::SafeFileName(name, "unnamed", 100);
}

std::string LevelSaveService::WorldFilePath(std::string_view name) {
  return engine::DataFolder::Path() + "/" + SaveFileName(name) + WorldFileFormat::kWorldSuffix;
}

// Looks for a world under both file forms. For the slot "farm" and version 2 the older form is
// "farm_2_bmt.txt"; the version plays no part in the current form. No value means that neither
// file exists.
std::optional<std::string> LevelSaveService::GetSavePath(const std::string& name, int version) {
  const std::string folder = engine::DataFolder::Path();
  const std::string safe = SaveFileName(name);
  const std::string legacy = folder + "/" + safe + "_" + std::to_string(version) + "_bmt.txt";
  const std::string current = folder + "/" + safe + WorldFileFormat::kWorldSuffix;
  const bool hasLegacy = engine::Files::Exists(legacy), hasCurrent = engine::Files::Exists(current);
  if (hasLegacy && hasCurrent) {
    // The file written last holds the player's latest save.
    const auto legacyEntry = engine::Files::List(folder, safe + "_" + std::to_string(version) + "_bmt.txt");
    const auto currentEntry = engine::Files::List(folder, safe + WorldFileFormat::kWorldSuffix);
    // The current file wins only when it is strictly newer. Equal times, or a listing that finds
    // nothing, fall to the older form.
    if (!legacyEntry.empty() && !currentEntry.empty() && currentEntry[0].modified > legacyEntry[0].modified)
      return current;
    return legacy;
  }
  if (hasLegacy) return legacy;
  if (hasCurrent) return current;
  return std::nullopt;
}

bool LevelSaveService::SaveNameTaken(const std::string& name) { return GetSavePath(name).has_value(); }

std::vector<std::string> LevelSaveService::GetSaveNames() {
  std::vector<std::string> names;
  // A folder that cannot be listed costs a warning and gives an empty list, so callers need not
  // expect an exception from the listing.
  try {
    const auto files = SaveFileStore::ListWorldFiles(engine::DataFolder::Path());
    for (auto& e : files.legacy) names.push_back(StripSaveSuffix(e.name));
    for (auto& e : files.current) names.push_back(StripSaveSuffix(e.name));
  } catch (const std::exception& e) {
    engine::Debug::LogWarning(std::string("[SaveManager]: ") + e.what());
  }
  return names;
}

std::string LevelSaveService::StripSaveSuffix(const std::string& fileName) {
  const std::string legacy = WorldFileFormat::kLegacyWorldSuffix, current = WorldFileFormat::kWorldSuffix;
  if (fileName.size() <= 9) return fileName;
  // The length is tested before the comparison, because subtracting a longer suffix would wrap
  // around and make compare throw. A name that matches neither suffix comes back whole.
  if (fileName.size() >= legacy.size() && fileName.compare(fileName.size() - legacy.size(), legacy.size(), legacy) == 0)
    return fileName.substr(0, fileName.size() - legacy.size());
  if (fileName.size() > 13 && fileName.compare(fileName.size() - current.size(), current.size(), current) == 0)
    return fileName.substr(0, fileName.size() - current.size());
  return fileName;
}

// Only '/' separates folders here. A bare file name has none and goes straight to the suffix
// check.
std::string LevelSaveService::GetSaveNameFromPath(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return StripSaveSuffix(slash == std::string::npos ? path : path.substr(slash + 1));
}

std::optional<std::string> LevelSaveService::GetSaveMapName(const std::string& slot, int version) {
  const auto path = GetSavePath(slot, version);
  if (!path) return std::nullopt;
  return WorldFileFormat::ReadMapName(*path);
}

// The job may run after this call has returned, so it owns its copy of the folder name.
engine::Future<std::vector<std::string>> LevelSaveService::GetSaveFilesAsync(std::string folder) {
  return SaveFileStore::Pool().Run([folder = std::move(folder)] {
    const auto files = SaveFileStore::ListWorldFiles(folder);
    std::vector<std::string> paths;
    // The current file names first, then the older ones; each group newest first.
    for (auto& e : files.current) paths.push_back(e.path);
    for (auto& e : files.legacy) paths.push_back(e.path);
    return paths;
  });
}

// When the link is set, its answer also replaces mapName; otherwise the last known name stands.
// BuildLevelSave calls this for that side effect and then reads mapName.
const std::string& LevelSaveService::CurrentMapId() {
  if (SaveLinks::currentMap) mapName = SaveLinks::currentMap();
  return mapName;
}

// Throws SaveError when the day/night cycle, the player or the ground body is missing, so no
// partial world is returned. With takeLocalPlayer the current player's transform replaces the
// stored one; without it, a transform already held is kept and the current player only fills a
// gap.
LevelSave LevelSaveService::BuildLevelSave(bool takeLocalPlayer) {
  LevelSave save;
  CurrentMapId();
  save.Version = LevelSave::kVersion;
  save.MapName = mapName;
  DayNightManager* dayNight = DayNightManager::Instance.get();
  if (!dayNight) throw SaveError("The scene has no day/night cycle to save");
  save.time = dayNight->time;
  // There is no separate flag to read: a cycle whose speed is exactly zero is recorded as locked.
  save.daylock = dayNight->rotationSpeed == 0.f;
  PlayerController* player = PlayerController::Instance.get();
  if (player && (takeLocalPlayer || !playerTransform)) playerTransform = player->transform();
  engine::Transform* at = playerTransform.get();
  if (!at) throw SaveError("There is no local player to save");
  save.PlayerPosition = at->position();
  PlayerLook* look = at->gameObject()->GetComponent<PlayerLook>();
  // The look may not sit on the player's own object, so the controller is asked next, but only if
  // it is the player being saved. If neither has one, the transform's own rotation is written.
  if (!look && player && player->transform() == at) look = player->playerLook();
  save.PlayerRotation = engine::Quaternion::Euler(look ? look->angleOfSight : at->rotation().eulerAngles());
  if (quickAccessSlots) save.QuickAccess = quickAccessSlots->slots;
  Root* ground = groundRoot.get();
  if (!ground) throw SaveError("The map has no ground body to save");
  save.GroundRoot = BuildRootContent(*ground, false);

  int count = 0;
  for (engine::GameObject* go : engine::SceneManager::GetActiveScene().GetRootGameObjects()) {
    // Free-standing constructions are the scene roots named "object...", case as written.
    if (!go || go->name().compare(0, 6, "object") != 0) continue;
    Root* root = go->GetComponent<Root>();
    // The name alone is not enough: an object without a Root is neither saved nor counted.
    if (!root) continue;
    save.DynamicRoots.push_back(BuildRootSave(*root, false));
    ++count;
  }
  // Kept for the debug message in WriteWorld. The ground is not part of this number.
  lastSavedRoots_ = count;
  return save;
}

// Builds what the ground, constructions and blueprints have in common. Parts are found by walking
// the root's block matrix, which also collects bearings and tank tracks on the way; the part
// records follow in a second pass over the parts found.
RootSave LevelSaveService::BuildRootContent(Root& root, bool forBlueprint) {
  RootSave save;
  save.GUID = root.GUID.ToString();
  save.rigidbodiesGUID.reserve(root.rigidbodies.size());
  for (auto& body : root.rigidbodies) {
    // A body that is gone still takes a place in the list, so the others keep their positions: A,
    // a lost body and B are saved as A, empty, B.
    if (!body) {
      save.rigidbodiesGUID.emplace_back(std::nullopt);
      continue;
    }
    Root* owner = RootOf(body.get());
    if (!owner) Warn("a body of " + root.gameObject()->name() + " has no Root; it is left out of the save");
    save.rigidbodiesGUID.push_back(owner ? SaveText(owner->GUID.ToString()) : std::nullopt);
  }

  std::vector<MultiBlock*> parts;
  root._matrix.ForEach([&](const Point&, Block* block) {
    if (!block) return;
    MultiBlock* part = block->MultiBlock.get();
    // A part made of several blocks is met once for each of them. The search keeps it, and its
    // track, from being recorded twice, and leaves the parts in the order they were first met.
    if (part && std::find(parts.begin(), parts.end(), part) == parts.end()) {
      parts.push_back(part);
      if (auto* track = part->gameObject()->GetComponentInChildren<TankTrackScript>(true))
        save.tankTracks.push_back(TankTrackRecord(*track));
    }
    // Bearings belong to a block's faces and not to a part, so every block is asked, including one
    // that has no part.
    for (Side face : {Side::Back, Side::Forward, Side::Left, Side::Right, Side::Up, Side::Bottom})
      if (engine::GameObject* bearing = block->GetBearingObject(face)) BuildBearingSave(*bearing, face, *block, save);
  });

  save.Multiblocks.reserve(parts.size());
  bool warnedTnt = false;
  for (MultiBlock* part : parts) {
    // A blueprint leaves these parts out and tells the player once, however many there are; a
    // world save keeps them.
    if (forBlueprint && part->indificator() == "tnt") {
      if (!warnedTnt) OpenDialog(ShellLinks::Localize("Blueprint.TNT"), "Warning");
      warnedTnt = true;
      continue;
    }
    // The record is finished in place inside save.Multiblocks, so its reference must not be used
    // after the next part is added.
    MultiblockSave& record = BuildMultiblockSave(*part, save);
    BuildConnectionSave(*part, record);
    PartSaveRegistry::GatherPart(*part, record);
  }
  return save;
}

RootSave LevelSaveService::BuildRootSave(Root& root, bool forBlueprint) {
  RootSave save = BuildRootContent(root, forBlueprint);
  engine::Transform* t = root.transform();
  // A blueprint's pose is stored relative to the player's camera, so it does not depend on where
  // in the world the construction stood. With an unscaled camera, a construction 5 units straight
  // ahead is stored 5 units along the camera's forward axis. A world save keeps the local pose.
  if (forBlueprint) {
    PlayerController* player = PlayerController::Instance.get();
    engine::Camera* camera = player ? player->camera.get() : nullptr;
    if (!camera) throw SaveError("There is no player camera to place the blueprint by");
    engine::Transform* view = camera->transform();
    save.Position = view->InverseTransformPoint(t->position());
    save.Rotation = engine::Quaternion::Inverse(view->rotation()) * t->rotation();
  } else {
    save.Position = t->localPosition();
    save.Rotation = t->localRotation();
  }
  save.side = SideName(root.connectionSide);
  // The live link is preferred. While it is not resolved, the remembered GUID is written again, so
  // saving at that moment does not lose the link. The part it is connected to follows the same
  // rule.
  if (Root* hangsOn = root.connectedToRoot())
    save.connectedToRootGUID = hangsOn->GUID.ToString();
  else
    save.connectedToRootGUID = GuidText(root.connectedToRootGUID);
  if (MultiBlock* on = root.multiBlockConnectedTo.get())
    save.multiBlockConnectedToGUID = on->GUID.ToString();
  else
    save.multiBlockConnectedToGUID = GuidText(root.multiBlockConnectedToGUID);
  if (engine::Rigidbody* body = root.rigidbody()) save.Mass = body->mass();

  // A root without a joint gets no Joint record, and the part of its bearing is written only
  // together with a joint.
  if (engine::ConfigurableJoint* joint = root.configurableJoint()) {
    if (MultiBlock* bearingPart = root.MultiblockAttachedToBearing.get())
      save.MultiblockAttachedToBearingGUID = bearingPart->GUID.ToString();
    JointSave j;
    j.Anchor = joint->anchor();
    j.ConnectedAnchor = joint->connectedAnchor();
    j.AngularXDrive = joint->angularXDrive();
    j.AngularYZDrive = joint->angularYZDrive();
    j.xMotion = joint->xMotion();
    j.yMotion = joint->yMotion();
    j.zMotion = joint->zMotion();
    j.AngularXMotion = joint->angularXMotion();
    j.AngularYMotion = joint->angularYMotion();
    j.AngularZMotion = joint->angularZMotion();
    // The other body is named by the GUID of the Root on its object. A joint with no connected
    // body, or with one that has no Root, leaves this GUID unset.
    if (Root* other = RootOf(joint->connectedBody())) j.ConnectedBodyGUID = other->GUID.ToString();
    save.Joint = std::move(j);
  }
  return save;
}

// Appends the part's record and returns the stored one, so that BuildConnectionSave and the part
// registry add to what is saved and not to a copy. The reference holds only until Multiblocks
// grows again.
MultiblockSave& LevelSaveService::BuildMultiblockSave(MultiBlock& multiBlock, RootSave& rootSave) {
  engine::Transform* t = multiBlock.transform();
  // The message is put together only in debug mode, since this runs for each saved part.
  if (debug) {
    const engine::Vector3 p = t->localPosition();
    DebugLog(multiBlock.gameObject()->name() + " saved at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " +
             std::to_string(p.z) + ") " + multiBlock.indificator());
  }
  MultiblockSave record;
  record.IsGrounded = multiBlock.IsGrounded;
  record.ItemType = multiBlock.ItemType;
  record.indificator = multiBlock.indificator();
  record.Position = t->localPosition();
  if (Block* nearest = multiBlock.GetNearestBlock()) record.pillar = nearest->pillar();
  record.Rotation = t->localRotation();
  record.GUID = multiBlock.GUID.ToString();
  if (Colorful* colorful = multiBlock.colorful()) record.colorful = ColorfulSave{colorful->color()};
  rootSave.Multiblocks.push_back(std::move(record));
  return rootSave.Multiblocks.back();
}

void LevelSaveService::BuildConnectionSave(MultiBlock& multiBlock, MultiblockSave& record) {
  if (Connection* end = PartWireEnd(*multiBlock.gameObject())) {
    record.Connection = WireEndSave(*end);
  } else if (PartSaveRegistry::AlwaysWired(multiBlock.ItemType)) {
    Warn(multiBlock.gameObject()->name() + " has lost its wire end; it is saved without its wires");
  }
}

// The block and face give the bearing its place, and the Bearing component under the object gives
// its identity and control flags. If there is no such component, the record is still added without
// them.
void LevelSaveService::BuildBearingSave(engine::GameObject& bearing, Side face, Block& block, RootSave& rootSave) {
  BearingSave record;
  engine::Transform* t = bearing.transform();
  record.BlockPoint = block.PointInRoot();
  record.Position = t->localPosition();
  record.Rotation = t->localRotation();
  record.Scale = t->localScale();
  record.Side = face;
  record.Multiplier = block.GetMultiplierBySide(face);
  if (Colorful* colorful = bearing.GetComponent<Colorful>()) record.colorful = ColorfulSave{colorful->color()};
  if (Bearing* component = bearing.GetComponentInChildren<Bearing>(true)) {
    record.GUID = component->GUID();
    record.index = component->index();
    record.indificator = component->indificator();
    record.IsNeutral = component->IsNeutral;
    record.IsControlledBySeat = component->IsControlledBySeat;
    record.IsControlledByEngine = component->IsControlledByEngine;
    if (Connection* end = BearingWireEnd(*component)) record.Connection = WireEndSave(*end);
  }
  if (engine::ConfigurableJoint* joint = block.GetJointBySide(face))
    if (Root* owner = RootOf(joint)) SetSideJointGuid(owner->GUID.ToString(), face, record);
  record.jointsGUID.clear();
  rootSave.Bearings.push_back(std::move(record));
}

// Bottom is stored in the field called Down; the other sides match their fields by name. A bearing
// sits on one face, so BuildBearingSave fills at most one of the six.
void LevelSaveService::SetSideJointGuid(const SaveText& guid, Side side, BearingSave& save) {
  switch (side) {
    case Side::Up:
      save.UpJointGUID = guid;
      break;
    case Side::Bottom:
      save.DownJointGUID = guid;
      break;
    case Side::Left:
      save.LeftJointGUID = guid;
      break;
    case Side::Right:
      save.RightJointGUID = guid;
      break;
    case Side::Back:
      save.BackJointGUID = guid;
      break;
    case Side::Forward:
      save.ForwardJointGUID = guid;
      break;
    default:
      break;
  }
}

std::string LevelSaveService::WorldText(bool takeLocalPlayer) {
  return WorldFileFormat::WriteWorld(BuildLevelSave(takeLocalPlayer));
}

engine::FileResult LevelSaveService::WriteWorld(const std::string& path, const std::string& text) const {
  if (debug)
    engine::Debug::Log("[Save Manager]: Game Saved\nMap Name: " + mapName +
                       "\nObjects Saved: " + std::to_string(lastSavedRoots_) + "\nSave Path: " + path + "\n");
  return engine::Files::WriteAtomic(path, text);
}

// Picks the file from the room's name in a room and from saveName otherwise. Only a room save can
// stop to ask: AwaitingConfirmation means nothing has been written yet, and the dialog's action
// calls this method again once the path is confirmed.
LevelSaveService::SaveOutcome LevelSaveService::SaveGame() {
  const std::string room = RoomName();
  const bool inRoom = !room.empty();
  const std::string path = WorldFilePath(inRoom ? room : saveName);
  if (inRoom && engine::Files::Exists(path) && !confirmedOverwrites_.count(path)) {
    // A room save under a name an offline world already has: the player decides.
    if (!DialogWindow::Instance) {
      Warn("a world named " + SaveFileName(room) + " exists; the room was not saved over it");
      return SaveOutcome::Failed;
    }
    OpenDialog("A world named \"" + SaveFileName(room) + "\" already exists. Save the room over it?",
               ShellLinks::Localize("Settings.Save"), [path] {
                 // This runs later, so it fetches the service anew. SaveGame works out the path
                 // again too, so the consent counts only for the path it was given for; in another
                 // room whose file exists, the question comes up again.
                 LevelSaveService& s = Instance();
                 s.confirmedOverwrites_.insert(path);
                 s.SaveGame();
               });
    return SaveOutcome::AwaitingConfirmation;
  }
  return SaveNow(path, inRoom);
}

LevelSaveService::SaveOutcome LevelSaveService::SaveNow(const std::string& path, bool inRoom) {
  // Held tools are let go before the scene is read, so that they are not in hand while it is
  // recorded. The function returned here takes them up again at the end.
  std::function<void()> takeAgain = SaveLinks::releaseHeldTools ? SaveLinks::releaseHeldTools() : nullptr;
  SaveOutcome outcome = SaveOutcome::Failed;
  try {
    const std::string text = WorldText(true);
    // Asked for only once the text is complete: a world that cannot be recorded throws above and
    // never gets this far.
    if (SaveLinks::requestInterstitial) SaveLinks::requestInterstitial(inRoom ? "savegame_online" : "savegame_single");
    const engine::FileResult written = WriteWorld(path, text);
    // Throwing sends a failed write down the same path as a failed build: it is logged, shown to
    // the player and returned as Failed.
    if (!written) throw SaveError("The world could not be written to " + path + ": " + written.error);
    ++savedCount_;
    // The room's own file from now on: later saves of the room write at once.
    if (inRoom) confirmedOverwrites_.insert(path);
    outcome = SaveOutcome::Saved;
    OpenDialog(ShellLinks::Localize("Settings.SaveSuccess") + "\n" + ShellLinks::Localize("Settings.SaveAds"),
               ShellLinks::Localize("Settings.Save"));
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("[SaveManager]: ") + e.what());
    OpenDialog(e.what(), TypeNameOf(e));
  }
  // Taken again after a failure too: the player keeps holding what they held.
  if (takeAgain) takeAgain();
  return outcome;
}

// The quiet save: it opens no dialog of its own, does not ask before replacing a file, and turns
// exceptions into a failed result. It passes false, so a player transform already held is kept.
engine::FileResult LevelSaveService::SaveGame(const std::string& name) {
  try {
    const std::string path = WorldFilePath(name);
    return WriteWorld(path, WorldText(false));
  } catch (const std::exception& e) {
    return engine::FileResult::Fail(e.what());
  }
}

namespace {

constexpr const char* kLoadHeader = "Loading";

// The slot's world: read and parsed on the pool while the title waits behind the loading screen.
engine::Routine LoadGameCoroutine(std::string slot, int version) {
  LevelSaveService& s = LevelSaveService::Instance();
  // A flag left from an earlier load must not send the player into a map before this file is read.
  s.loadRequested = false;
  s.levelSave.reset();
  if (AdsManager* ads = AdsManager::instance.get()) ads->HideBanner();
  if (Loading::Instance) {
    Loading::Instance->Open(1.f);
    co_await engine::Seconds(0.5);
  }
  const auto path = LevelSaveService::GetSavePath(slot, version);
  if (!path) {
    LevelSaveService::Instance().FailLoad("There is no saved world named \"" + slot + "\".");
    co_return;
  }
  engine::Future<LevelSave> task = LevelSaveService::LoadGameAsync(*path);
  co_await task.Wait();
  // Fetched again because the service may have been replaced while the routine waited.
  LevelSaveService& service = LevelSaveService::Instance();
  if (task.failed()) {
    service.FailLoad("The world \"" + slot + "\" could not be loaded: " + task.error());
    co_return;
  }
  // The world takes its name from the file that was found, not from the slot as typed, and later
  // offline saves are written under that name.
  service.HandOver(std::move(*task.value()), LevelSaveService::GetSaveNameFromPath(*path));
}

// Reads the resource, parses it a frame later and hands it over a frame after that, so the two
// heavy steps do not share a frame. The initial error text serves the case where the resource does
// not exist.
engine::Routine LoadFromResourcesRoutine(std::string resourcePath) {
  std::optional<std::string> text = engine::Resources::LoadText(resourcePath);
  co_await engine::NextFrame();
  std::string error = "no such world";
  std::optional<LevelSave> save;
  if (text) save = WorldFileFormat::ReadWorld(*text, &error);
  co_await engine::NextFrame();
  LevelSaveService& service = LevelSaveService::Instance();
  if (!save) {
    service.FailLoad("The world \"" + resourcePath + "\" could not be loaded: " + error);
    co_return;
  }
  service.HandOver(std::move(*save), LevelSaveService::GetSaveNameFromPath(resourcePath));
}

}  // namespace

void LevelSaveService::LoadGame(const std::string& slot, int version, engine::Behaviour& host) {
  host.StartRoutine(LoadGameCoroutine(slot, version));
}

// Does all its work before returning and opens no loading screen. ReadFile reports trouble by
// throwing and ReadWorld through error; both end in the same message. True means the map has been
// told to load.
bool LevelSaveService::LoadGame(const std::string& path) {
  std::string error;
  std::optional<LevelSave> save;
  try {
    save = WorldFileFormat::ReadWorld(SaveFileStore::ReadFile(path), &error);
  } catch (const std::exception& e) {
    error = e.what();
  }
  if (!save) {
    FailLoad("The world could not be loaded: " + error);
    return false;
  }
  return HandOver(std::move(*save), GetSaveNameFromPath(path));
}

void LevelSaveService::LoadFromResources(const std::string& resourcePath, engine::Behaviour& host) {
  // An earlier request is dropped at once, since the routine lets frames pass before it hands
  // anything over.
  loadRequested = false;
  host.StartRoutine(LoadFromResourcesRoutine(resourcePath));
}

// Reads a world without starting its map: loadRequested stays as it was, and failures are thrown
// to the caller and not shown to the player.
LevelSave LevelSaveService::ReadSave(const std::string& slot, int version) {
  const auto path = GetSavePath(slot, version);
  if (!path) throw SaveFileError("There is no saved world named \"" + slot + "\"");
  std::string error;
  auto save = WorldFileFormat::ReadWorld(SaveFileStore::ReadFile(*path), &error);
  if (!save) throw SaveFileError(error);
  // Copied before the move below, which leaves save without its contents.
  levelSave = *save;
  return std::move(*save);
}

// Works on its own copy of the path and touches no member of the service, so it can run on the
// pool. An exception thrown in the job reaches the waiting routine as a failed future.
engine::Future<LevelSave> LevelSaveService::LoadGameAsync(std::string path) {
  return SaveFileStore::Pool().Run([path = std::move(path)] {
    const std::string text = SaveFileStore::ReadFile(path);
    std::string error;
    auto save = WorldFileFormat::ReadWorld(text, &error);
    if (!save) throw SaveFileError(error.empty() ? "the file holds no world" : error);
    return std::move(*save);
  });
}

// Selects a map for the record before changing anything else. If neither the world's own map nor
// the fallback can be selected, the load fails and saveName keeps its earlier value.
bool LevelSaveService::HandOver(LevelSave save, const std::string& name) {
  MapsManager* maps = MapsManager::Instance.get();
  if (!maps) {
    FailLoad("There is no map to load the world into.");
    return false;
  }
  const std::string map = save.MapName.value_or("");
  maps->SelectMap(map);
  if (!maps->currentMap) {
    // A world of a map this copy of the game does not have opens on the fallback map.
    maps->SelectMap(std::string(MapsManager::kFallbackMap));
    if (!maps->currentMap) {
      FailLoad("The map \"" + map + "\" of this world is not in the game.");
      return false;
    }
    loadNotices.push_back("This world was made on the map \"" + map + "\", which is not in the game; it opens on \"" +
                          maps->currentMap->name + "\".");
  }
  // The name, the record and the flag are set before LoadMap, so that they are in place by the
  // time the map starts.
  saveName = name;
  levelSave = std::move(save);
  loadRequested = true;
  maps->LoadMap();
  return true;
}

// The common end of a failed load. Dropping the record and both flags keeps a later map start from
// picking up a stale world, and the loading screen is closed before the dialog opens so that it
// does not stay up behind the message.
void LevelSaveService::FailLoad(const std::string& message) {
  engine::Debug::LogError("[SaveManager]: " + message);
  loadRequested = false;
  isLoading = false;
  levelSave.reset();
  if (Loading::Instance) Loading::Instance->Close();
  OpenDialog(message, kLoadHeader);
}

}  // namespace game
