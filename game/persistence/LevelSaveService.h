#pragma once

#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/platform/Files.h"
#include "engine/platform/ThreadPool.h"
#include "game/persistence/SaveRecords.h"

namespace engine {
class Behaviour;
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class Block;
class MultiBlock;
class QuickAccessSlots;
class Root;

// A world that cannot be saved: what is missing, or why the file was not written.
struct SaveError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The one object that knows about world saves: it carries the chosen world across the scene load,
// holds what a save needs (ground body, player, quick-access model, map and save names), writes the
// world file from the live scene and answers questions about the saved worlds. A plain object,
// created on first use; everything here runs on the main thread.
class LevelSaveService {
 public:
  static LevelSaveService& Instance();
  // A fresh service (tests).
  static void ResetForTesting();

  std::optional<LevelSave> levelSave;
  bool loadRequested = false;
  // A world or blueprint is being rebuilt; parts hold back their own start-up meanwhile.
  bool isLoading = false;
  engine::Ref<Root> groundRoot;
  std::string saveName;
  std::string mapName = "forest";
  // The id of the map a save made now names: the scene's ground, else mapName (which it updates).
  const std::string& CurrentMapId();
  engine::Ref<engine::Transform> playerTransform;
  std::shared_ptr<QuickAccessSlots> quickAccessSlots;
  bool debug = false;
  void DebugLog(const std::string& message) const;

  enum class SaveOutcome { Saved, Failed, AwaitingConfirmation };
  // The pause menu's save: drops what the tools hold, writes the world (in a room under the room's
  // name) and takes it again. Errors open a dialog with the reason; success opens the success
  // dialog. In a room, an existing world of the room's name is overwritten only once the player
  // agrees in a dialog (AwaitingConfirmation until then).
  SaveOutcome SaveGame();
  // The backup save under `name` (connection lost, kicked): no dialog, no advert; the caller
  // decides what the player sees of a failure.
  engine::FileResult SaveGame(const std::string& name);
  // Saves made by SaveGame() that succeeded (the first-person menu's toast reads it).
  int savedCount() const { return savedCount_; }
  // Names of the scene roots saved by the last world save.
  int lastSavedRoots() const { return lastSavedRoots_; }

  // The one file name a world name becomes: separators, control and reserved characters become
  // "_", no leading dots, at most 100 bytes.
  static std::string SaveFileName(std::string_view name);
  static std::string WorldFilePath(std::string_view name);
  // The world file to read for `name`: the older-suffix file or the current one, whichever was
  // written last when both exist; nothing when neither does.
  static std::optional<std::string> GetSavePath(const std::string& name, int version = LevelSave::kVersion);
  // A world of that name (after the file-name rule) exists under either suffix.
  static bool SaveNameTaken(const std::string& name);
  // The older-suffix worlds, then the current ones; a world with both files listed once.
  static std::vector<std::string> GetSaveNames();
  static std::string StripSaveSuffix(const std::string& fileName);
  static std::string GetSaveNameFromPath(const std::string& path);
  static std::optional<std::string> GetSaveMapName(const std::string& slot, int version = LevelSave::kVersion);
  // Full paths of the folder's world files: current suffix newest first, then older newest first.
  static engine::Future<std::vector<std::string>> GetSaveFilesAsync(std::string folder);

  // The world record of the live scene: throws SaveError when the player or the ground body is
  // missing. The player is the local one, or without `takeLocalPlayer` the one set before if any.
  LevelSave BuildLevelSave(bool takeLocalPlayer = true);
  RootSave BuildRootSave(Root& root, bool forBlueprint);
  // GUID, attached bodies, parts, bearings and tracks only (the ground body as it stands).
  RootSave BuildRootContent(Root& root, bool forBlueprint);
  MultiblockSave& BuildMultiblockSave(MultiBlock& multiBlock, RootSave& rootSave);
  void BuildConnectionSave(MultiBlock& multiBlock, MultiblockSave& record);
  void BuildBearingSave(engine::GameObject& bearing, Side face, Block& block, RootSave& rootSave);
  static void SetSideJointGuid(const SaveText& guid, Side side, BearingSave& save);

  // Loading. Every load ends: either the world's map is loading with loadRequested set, or the
  // loading screen is closed, nothing is requested and a dialog says what failed.
  // Texts for the player once the world is rebuilt (the map it was moved to, for one).
  std::vector<std::string> loadNotices;
  // The slot's file is read and parsed on pool tasks while `host` waits; then its map loads.
  void LoadGame(const std::string& slot, int version, engine::Behaviour& host);
  // At once, on the main thread (a room started from a saved world); false when it failed.
  bool LoadGame(const std::string& path);
  // A world shipped with the game ("Tutorial/tutorial_full").
  void LoadFromResources(const std::string& resourcePath, engine::Behaviour& host);
  // The slot's world, stored as levelSave; no flag is set and no map loads. Throws SaveFileError.
  LevelSave ReadSave(const std::string& slot, int version = LevelSave::kVersion);
  // Reads and parses the file on the pool; nothing else is touched there.
  static engine::Future<LevelSave> LoadGameAsync(std::string path);
  // The main thread's half of every load: stores the world, selects its map, raises loadRequested
  // and loads the map. False, with the failure shown, when no map can be loaded.
  bool HandOver(LevelSave save, const std::string& name);
  // A load that ended before its map: the screen closes, nothing stays requested, a dialog.
  void FailLoad(const std::string& message);

 private:
  // Steps 2 to 5 of both saves: the text of the world and the number of saved roots.
  std::string WorldText(bool takeLocalPlayer);
  void Warn(const std::string& message) const;
  engine::FileResult WriteWorld(const std::string& path, const std::string& text) const;
  SaveOutcome SaveNow(const std::string& path, bool inRoom);

  int savedCount_ = 0;
  int lastSavedRoots_ = 0;
  // Room files this run wrote or the player agreed to overwrite.
  std::set<std::string> confirmedOverwrites_;
};

}  // namespace game
