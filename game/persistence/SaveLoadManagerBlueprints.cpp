/*
 * Turns a machine in the world into a blueprint file, and a blueprint back into a machine. Saving
 * gathers the records and the picture as plain data, hands them to the pool and leaves a routine
 * to wait for the outcome. Placing is a coroutine that makes one body per frame, relinks once all
 * of them exist and lets the suspensions join near the end. It shares the service's loading flag
 * with world loads, so each way out of a placement has to pass EndPlacement exactly once.
 */
#include <algorithm>
#include <exception>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "game/construction/Block.h"
#include "game/construction/BuildController.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/Root.h"
#include "game/functional/TV.h"
#include "game/persistence/Base64.h"
#include "game/persistence/LevelSaveService.h"
#include "game/persistence/SaveFileStore.h"
#include "game/persistence/SaveJson.h"
#include "game/persistence/SaveLoadManager.h"
#include "game/player/PlayerController.h"
#include "game/propulsion/Suspension.h"
#include "game/shell/BlueprintNames.h"
#include "game/shell/DialogWindow.h"
#include "game/tools/ControllerTool.h"

namespace game {

using engine::GameObject;
using engine::Ref;

namespace {

constexpr const char* kPrefix = "[SaveManager]: ";

// The log line is written even when no dialog exists to show the text.
void TellPlayer(const std::string& text) {
  engine::Debug::LogError(kPrefix + text);
  if (DialogWindow* dialog = DialogWindow::Instance.get()) dialog->Open(text, "Warning", {});
}

// A plain grey square, for a blueprint saved where nothing can render (no player, no renderer).
std::vector<uint8_t> PlaceholderPicture() {
  engine::Texture2D picture(SaveLoadManager::kPictureSize, SaveLoadManager::kPictureSize,
                            engine::Color32(96, 104, 116, 255));
  return picture.EncodeToJPG();
}

// What is still alive of a list made some frames ago.
template <class T>
std::vector<T*> Live(const std::vector<Ref<T>>& refs) {
  // Order is kept and dead references drop out. The raw pointers hold only until the next
  // co_await, so callers build the list again after each wait.
  std::vector<T*> out;
  for (auto& r : refs)
    if (r) out.push_back(r.get());
  return out;
}

}  // namespace

std::vector<uint8_t> SaveLoadManager::TakeScreenshoot() {
  PlayerController* player = PlayerController::Instance.get();
  engine::Camera* camera = player ? player->screenshootCamera.get() : nullptr;
  if (!camera || !engine::Engine::HasCurrent()) {
    engine::Debug::LogWarning(std::string(kPrefix) +
                              "no camera to take the blueprint's picture; a plain one is stored");
    return PlaceholderPicture();
  }
  // Takes over the player's background colour, so the picture's backdrop matches what the player
  // sees.
  if (engine::Camera* view = player->camera.get()) camera->backgroundColor = view->backgroundColor;
  camera->SetEnabled(true);
  auto target = std::make_shared<engine::RenderTexture>(kPictureSize, kPictureSize, 24);
  camera->SetTargetTexture(target);
  camera->Render();
  engine::Texture2D picture(kPictureSize, kPictureSize);
  picture.SetPixels32(target->ReadPixels());
  // The camera lets go of the texture before Release, and the active pointer is cleared below if
  // it still names this texture, which dies with this function.
  camera->SetTargetTexture(nullptr);
  camera->SetEnabled(false);
  if (engine::RenderTexture::active == target.get()) engine::RenderTexture::active = nullptr;
  target->Release();
  return picture.EncodeToJPG();
}

// True means the write has been started, not that it succeeded; a later failure is reported by
// WatchBlueprintWrite.
bool SaveLoadManager::SaveItem(engine::Transform* target, const std::string& name) {
  if (!target) {
    engine::Debug::LogWarning(std::string(kPrefix) + "nothing held to save as a blueprint");
    return false;
  }
  const std::string folder = BlueprintNames::Folder();
  if (folder.empty()) {
    TellPlayer("The blueprint could not be saved: there is no data folder.");
    return false;
  }
  // Base64 text has no "|" in it, so the last "|" of the file is the separator even if a sign's
  // text inside the JSON contains one.
  const std::string picture = Base64::Encode(TakeScreenshoot());
  const std::string path = (std::filesystem::path(folder) / (BlueprintNames::Sanitise(name) + ".txt")).string();

  std::vector<Root*> roots;
  // Inactive objects are left out by the false argument, and bodies already marked for destruction
  // would otherwise be recorded as part of the machine.
  for (Root* root : target->gameObject()->GetComponentsInChildren<Root>(false))
    if (!root->IsPendingDestroy()) roots.push_back(root);
  ObjectSave save;
  try {
    // Runs before RegenerateGUIDs, because the records must hold the old identifiers; a throw
    // returns before the machine's are changed.
    for (Root* root : roots) save.roots.push_back(LevelSaveService::Instance().BuildRootSave(*root, true));
  } catch (const std::exception& e) {
    TellPlayer(std::string("The blueprint could not be saved: ") + e.what());
    return false;
  }
  // The file keeps the identifiers it was recorded with; the machine in the world moves on to
  // fresh ones, so every copy placed later differs from it.
  RegenerateGUIDs(roots);
  lastBlueprintWrite = SaveItem(std::move(save), path, picture);
  StartRoutine(WatchBlueprintWrite(lastBlueprintWrite, BlueprintNames::Sanitise(name)));
  return true;
}

engine::Future<void> SaveLoadManager::SaveItem(ObjectSave save, std::string path, std::string picture) {
  // The task owns its records, path and picture, so it needs nothing from the scene and outlives
  // the caller's variables.
  return SaveFileStore::Pool().Run([save = std::move(save), path = std::move(path), picture = std::move(picture)] {
    SaveFileStore::WriteFile(path, SaveJson::Write(save) + "|" + picture);
  });
}

// The parameters are taken by value because the routine is suspended long after SaveItem has
// returned.
engine::Routine SaveLoadManager::WatchBlueprintWrite(engine::Future<void> write, std::string name) {
  co_await write.Wait();
  if (write.failed()) TellPlayer("The blueprint \"" + name + "\" could not be saved: " + write.error());
}

void SaveLoadManager::EndPlacement() {
  // A world load still under way keeps holding the parts back.
  if (--placing_ <= 0 && !loading_) LevelSaveService::Instance().isLoading = false;
  placing_ = std::max(placing_, 0);
}

void SaveLoadManager::Create(const ObjectSave& save) { StartRoutine(CreateCoroutine(save)); }

// Takes its own copy of the records, since the caller's may be gone after the first wait.
engine::Routine SaveLoadManager::CreateCoroutine(ObjectSave save) {
  RestoreLists lists;
  // Only what this run made is searched for links and joints, so two copies never join.
  std::vector<Ref<Root>> createdRoots;
  std::vector<Ref<MultiBlock>> createdMultiblocks;
  std::vector<Ref<Block>> createdBlocks;
  lastPlaced_.clear();
  LevelSaveService& service = LevelSaveService::Instance();
  service.isLoading = true;
  ++placing_;

  PlayerController* player = PlayerController::Instance.get();
  engine::Camera* camera = player ? player->camera.get() : nullptr;
  if (!camera) {
    EndPlacement();
    TellPlayer("The blueprint could not be placed: there is no player camera to place it by.");
    co_return;
  }
  std::string failure;
  for (const RootSave& record : save.roots) {
    // A body without parts is passed over entirely, its bearings and joint included.
    if (record.Multiblocks.empty()) continue;
    try {
      engine::Transform* view = camera->transform();
      // Recorded positions are read as relative to the camera: (0, 0, 0) would land on the camera
      // itself.
      const engine::Vector3 at = view->TransformPoint(record.Position);
      const engine::Quaternion rotation = view->rotation() * record.Rotation;
      Root* root = Root::Create(at, rotation);
      if (!root) {
        Problem("a body of the blueprint could not be made; it is left out");
        continue;
      }
      createdRoots.emplace_back(root);
      if (engine::Rigidbody* body = root->rigidbody()) {
        // Kinematic, so gravity and contacts do not move this body while later frames add the
        // others.
        body->SetIsKinematic(true);
        body->SetDrag(0.1f);
        body->SetAngularDrag(1.f);
      }
      root->transform()->SetPositionAndRotation(at, rotation);
      std::vector<MultiBlock*> parts;
      // The same lists collect the wires, joints and bearings of every body, so Relink can connect
      // one body to another.
      SetupRootFromSave(*root, record, lists, &parts);
      for (MultiBlock* part : parts) createdMultiblocks.emplace_back(part);
      for (auto& block : root->_matrix.Values())
        if (block) createdBlocks.push_back(block);
      root->SetMass(record.Mass);
    } catch (const std::exception& e) {
      failure = e.what();
    }
    if (!failure.empty()) break;
    co_await engine::NextFrame();
    // The camera belongs to the player, who may have left the scene meanwhile.
    player = PlayerController::Instance.get();
    camera = player ? player->camera.get() : nullptr;
    if (!camera) {
      failure = "the player left";
      break;
    }
  }
  if (failure.empty()) {
    try {
      // Has to wait for the last body, because wires and joints name their far ends by identifier
      // and may point to a body made later.
      Relink(lists);
    } catch (const std::exception& e) {
      failure = e.what();
    }
  }
  if (!failure.empty()) {
    // What was made stays for the player to pick up or delete; nothing stays held back.
    EndPlacement();
    TellPlayer("The blueprint was placed only in part: " + failure);
    co_return;
  }
  co_await engine::EndOfFrame();
  // Only the placed parts' suspensions and screens: the world around is never joined to the copy.
  std::vector<Ref<Suspension>> createdSuspensions;
  std::vector<Ref<TV>> createdTVs;
  for (MultiBlock* part : Live(createdMultiblocks)) {
    for (Suspension* s : part->gameObject()->GetComponentsInChildren<Suspension>(false))
      createdSuspensions.emplace_back(s);
    for (TV* tv : part->gameObject()->GetComponentsInChildren<TV>(false)) createdTVs.emplace_back(tv);
  }
  // Used by the two calls below without a wait between, so its pointers stay valid for both.
  const std::vector<MultiBlock*> placedParts = Live(createdMultiblocks);
  LinkRoots(Live(createdRoots), placedParts);
  // The loading flag is still set here, so the suspensions only queue; they join in
  // WorkOffSuspensionQueue, after EndPlacement.
  UpdateSuspensions(Live(createdSuspensions), &placedParts);
  JointBodies(Live(createdBlocks));
  co_await engine::EndOfFrame();
  TV::UpdateTVs(Live(createdTVs));
  EndPlacement();
  {
    const std::vector<MultiBlock*> parts = Live(createdMultiblocks);
    WorkOffSuspensionQueue(&parts);
  }
  Recalculate(Live(createdRoots));
  // Comes after all linking, which looks things up by the saved identifiers; fresh ones keep a
  // second copy of the same blueprint distinct.
  RegenerateGUIDs(Live(createdRoots));
  co_await engine::EndOfFrame();
  const std::vector<Root*> placed = Live(createdRoots);
  for (Root* root : placed) lastPlaced_.emplace_back(root);
  if (placed.empty()) co_return;
  // The player holds the copy with the controller tool, to move it into place.
  BuildController* builder = BuildController::Local();
  // Without a builder, or with another kind of tool there, the cast gives null and the copy simply
  // stays where it was placed.
  auto* tool = builder ? dynamic_cast<ControllerTool*>(builder->controllerToolControl.get()) : nullptr;
  if (tool) tool->UpdateTarget(placed.front());
}

}  // namespace game
