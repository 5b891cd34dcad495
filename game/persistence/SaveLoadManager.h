#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/platform/ThreadPool.h"
#include "engine/scene/TemplateRegistry.h"
#include "game/persistence/SaveRecords.h"

namespace engine {
class ConfigurableJoint;
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class Block;
class InventoryItem;
class MultiBlock;
class Root;
class Suspension;

// A wire end waiting for the relink pass: a part's, or a bearing's with its block.
struct PendingConnectionLink {
  ConnectionSave connectionSave;
  // The object whose wire end this is: the part's object, or the bearing object.
  engine::Ref<engine::GameObject> connection;
  engine::Ref<MultiBlock> multiBlock;
  std::optional<MultiblockSave> multiblockSave;
  engine::Ref<engine::GameObject> bearing;
  std::optional<BearingSave> bearingSave;
  engine::Ref<Block> block;
};

// A restored body whose joint is made once every body exists.
struct JointRestoreState {
  std::optional<JointSave> jointSave;
  engine::Ref<Root> root;
};

struct BearingBlockPair {
  BearingSave bearingSave;
  engine::Ref<Block> block;
};

// What one rebuild remembers until everything it restores exists.
struct RestoreLists {
  std::vector<PendingConnectionLink> cachedConnections;
  std::vector<JointRestoreState> cachedJoints;
  std::vector<BearingBlockPair> cachedBearings;
};

// The game scene's rebuilder of saved worlds: one per scene. The world comes back over a few
// frames; a record that cannot be applied is skipped and logged, and whatever happens the load
// ends with the loading flag cleared and the loading screen closed.
class SaveLoadManager : public engine::Behaviour {
  TINKER_COMPONENT(SaveLoadManager)
 public:
  static engine::Ref<SaveLoadManager> Instance;

  engine::RoutineHandle loadRoutine;
  bool debug = false;

  // What the scene bootstrap does once the scene is built: when a saved world waits, sets the
  // loading flag and starts the rebuild. False when nothing waits or the scene has no rebuilder.
  static bool StartRequestedLoad();

  // Starts the rebuild of LevelSaveService's world, stopping one under way.
  void Load();
  void SaveGame();
  // Slot i takes identifier i when the catalogue has the item and the player has one.
  void RestoreQuickAccess(const std::vector<std::string>& identifiers);
  // True from Load until the loading flag is cleared (or the load failed).
  bool loading() const { return loading_; }
  // Records skipped or mended by the last rebuild, for the player's notice.
  const std::vector<std::string>& problems() const { return problems_; }

  // The catalogue's placeable items in catalogue order (empty without a catalogue).
  static std::vector<InventoryItem*> items();

  // The restoration steps, shared with the blueprint placement.
  void SetupRootFromSave(Root& root, const RootSave& record, RestoreLists& lists,
                         std::vector<MultiBlock*>* created = nullptr);
  engine::GameObject* InstantiateMP(const engine::Template& t, Root& root);
  void SetupFromSave(MultiBlock& part, const MultiblockSave& record);
  void SetupFromSave(engine::GameObject& bearing, const BearingSave& record, Block& block);
  void SetupFromSave(PendingConnectionLink& link);
  void RegisterConnection(std::vector<PendingConnectionLink>& links, MultiBlock& part, const MultiblockSave& record);
  void RegisterConnection(std::vector<PendingConnectionLink>& links, engine::GameObject& bearing,
                          const BearingSave& record, Block& block);
  static void AddBearingPair(std::vector<BearingBlockPair>& pairs, Block& block, const BearingSave& record);
  // Wires, settings again, joints, bearing sides; returns the joints it made.
  std::vector<engine::Ref<engine::ConfigurableJoint>> Relink(RestoreLists& lists);
  void SetJointBySideFromGuid(Side side, const SaveText& guid, Block& block,
                              const std::vector<engine::Ref<engine::ConfigurableJoint>>& joints);
  void AddJointsFromGuids(Block& block, const BearingSave& record,
                          const std::vector<engine::Ref<engine::ConfigurableJoint>>& joints);
  bool LinkRoots(const std::vector<Root*>& roots, const std::vector<MultiBlock*>& multiBlocks);
  // Each suspension searches its carried part (among `multiBlocks`, or the build controller's
  // when null) and sets its springs; while the loading flag is set it only queues itself.
  bool UpdateSuspensions(const std::vector<Suspension*>& suspensions, const std::vector<MultiBlock*>* multiBlocks);
  // The queued suspensions join, first in first out, at most kSuspensionQueueLimit per call.
  static void WorkOffSuspensionQueue(const std::vector<MultiBlock*>* multiBlocks);
  static constexpr int kSuspensionQueueLimit = 301;
  // Whether the scene bootstrap and the day/night manager exist and the inventory is built: the
  // rebuild waits for it. Unset, the real scene is asked; a test scene without a bootstrap sets it.
  static inline std::function<bool()> sceneReady;
  static bool SceneReady();
  void JointBodies(const std::vector<Block*>& blocks);
  void Recalculate(const std::vector<Root*>& roots);
  static void RegenerateGUIDs(const std::vector<Root*>& roots);

  // Blueprints. The picture of a blueprint: 256 by 256 pixels, JPEG.
  static constexpr int kPictureSize = 256;
  // Saves the machine under `target` (its own Root and every Root on an active object below it)
  // as "<name>.txt" in the blueprint folder; the file is written on the pool and the live machine
  // gets fresh identifiers. False, with the player told, when nothing could be recorded.
  bool SaveItem(engine::Transform* target, const std::string& name);
  // The background half: the records' JSON, "|" and the picture, written atomically to `path`.
  static engine::Future<void> SaveItem(ObjectSave save, std::string path, std::string picture);
  // The screenshot camera's view as JPEG bytes; a plain picture when there is nothing to render with.
  std::vector<uint8_t> TakeScreenshoot();
  // The write of the last SaveItem (tests and the failure notice poll it).
  engine::Future<void> lastBlueprintWrite;
  // Places a copy of the blueprint in front of the local player's camera, over a few frames.
  void Create(const ObjectSave& save);
  // The bodies the last placement made, in order (empty while it runs and for an empty blueprint).
  const std::vector<engine::Ref<Root>>& lastPlaced() const { return lastPlaced_; }

  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Routine LoadRoutine();
  engine::Routine FinishLoadRoutine(int run);
  void RestoreMultiblock(Root& root, const RootSave& rootRecord, MultiblockSave record, RestoreLists& lists,
                         std::vector<MultiBlock*>* created);
  void RestoreBearing(Root& root, const BearingSave& record, RestoreLists& lists);
  void RestoreJoint(JointRestoreState& state, const std::vector<JointRestoreState>& all,
                    std::vector<engine::Ref<engine::ConfigurableJoint>>& joints);
  engine::Routine CreateCoroutine(ObjectSave save);
  void EndPlacement();
  engine::Routine WatchBlueprintWrite(engine::Future<void> write, std::string name);
  void ApplyPlayer(const LevelSave& save);
  // A record skipped or mended: logged, and kept for the notice at the end.
  void Problem(const std::string& message);
  // Ends a load that cannot go on: the flag clears, the screen closes, the player is told.
  void Fail(const std::string& message);
  void EndLoad();
  void Log(const std::string& message) const;

  std::optional<LevelSave> levelSave_;
  bool loading_ = false;
  // Counts the runs: a finish left over from a run that was started over leaves the flags alone.
  int run_ = 0;
  std::vector<std::string> problems_;
  std::vector<engine::Ref<Root>> lastPlaced_;
  // Placements under way; each holds the loading flag until it is done.
  int placing_ = 0;
};

}  // namespace game
