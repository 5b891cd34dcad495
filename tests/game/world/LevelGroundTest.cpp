/*
 * Plays a round trip through the real scenes: pick a map at the title, enter level1, build a
 * one-block machine, save it, go back and open the world from its row in the slots menu. On the
 * way it checks that one ground is active, that it is the registered ground root and that its sun
 * drives the day cycle. MapsManager and LevelSaveService carry state from scene to scene, so the
 * fixture clears both before and after.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateRegistry.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/Root.h"
#include "game/items/InventoryItem.h"
#include "game/items/ProductsManager.h"
#include "game/persistence/LevelSaveService.h"
#include "game/persistence/SaveFileStore.h"
#include "game/persistence/SaveLoadManager.h"
#include "game/persistence/SlotUI.h"
#include "game/persistence/SlotsMenu.h"
#include "game/player/PlayerController.h"
#include "game/shell/DependencyInjector.h"
#include "game/shell/Fade.h"
#include "game/world/AssignGroundRoot.h"
#include "game/world/DayNightManager.h"
#include "game/world/MapsManager.h"
#include "tests/game/persistence/RestoreFixture.h"
#include "tests/game/shell/GameSceneFixture.h"

using namespace engine;
using namespace game;

namespace {

class LevelGround : public shell_test::GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    LevelSaveService::ResetForTesting();
    MapsManager::Instance.Reset();
    // The catalogue's block has no template of its own yet; a one-block part stands in.
    if (!TemplateRegistry::Has("blocks/YellowBlockPrefab")) {
      TemplateRegistry::Register("blocks/YellowBlockPrefab",
                                 [](GameObject& r) { restore_testing::BuildTestPart(r, ItemKind::block); });
      // Remembers that the template is this fixture's own, so TearDown never removes one
      // registered elsewhere.
      ownBlock = true;
    }
  }
  void TearDown() override {
    if (ownBlock) TemplateRegistry::Unregister("blocks/YellowBlockPrefab");
    // The map list outlives its scene, so it is destroyed by hand, and at once, since no further
    // step would do it here. The reference is reset only afterwards because it is needed to reach
    // the object.
    if (MapsManager::Instance) Object::DestroyImmediate(MapsManager::Instance->gameObject());
    MapsManager::Instance.Reset();
    LevelSaveService::ResetForTesting();
    GameSceneTest::TearDown();
  }
  // Steps until the scene's bootstrap has finished and no world is being rebuilt.
  void UntilPlaying() {
    for (int i = 0; i < 600; ++i) {
      // File work runs on a pool; waiting for it before each step lets that step pick up the
      // results, whatever the speed of the disk.
      SaveFileStore::Pool().WaitIdle();
      Step(1);
      // The i > 30 part makes at least 32 steps run, so flags that look settled before a load has
      // begun do not end the wait. After 600 steps it simply returns, and the asserts that follow
      // tell whether the level was reached.
      if (SceneManager::GetActiveScene().name == "level1" && DependencyInjector::Instance &&
          DependencyInjector::Instance->injected && !LevelSaveService::Instance().isLoading &&
          !LevelSaveService::Instance().loadRequested && i > 30)
        return;
    }
  }
  bool ownBlock = false;
  // Inactive grounds are left out, so a count of one means that the other maps' grounds are
  // switched off or absent.
  static std::vector<AssignGroundRoot*> ActiveGrounds() { return FindObjectsOfType<AssignGroundRoot>(false); }
};

TEST_F(LevelGround, TheChosenMapsGroundLightsTheSceneAndAWorldComesBackThroughTheSavedWorlds) {
  SceneManager::LoadScene(0);
  Step(3);
  ASSERT_TRUE(MapsManager::Instance) << "the title brings the map list";
  MapsManager::Instance->SelectMap("superflat");
  SceneManager::LoadScene("level1");
  UntilPlaying();
  ASSERT_EQ(ActiveGrounds().size(), 1u);
  GameObject* ground = ActiveGrounds()[0]->gameObject();
  EXPECT_EQ(ground->name(), "superflat");
  // The service must hold the Root of this very ground, as saving and restoring go through it.
  EXPECT_EQ(LevelSaveService::Instance().groundRoot.get(), ground->GetComponent<Root>());
  DayNightManager* cycle = DayNightManager::Instance.get();
  ASSERT_NE(cycle, nullptr);
  EXPECT_TRUE(cycle->inited);
  ASSERT_TRUE(cycle->sunTransform);
  EXPECT_EQ(cycle->sunTransform->parent(), ground->transform()) << "the cycle runs on the ground's own sun";

  // A machine, saved from the pause menu's save.
  Root* machine = Root::Create(Vector3(3, 1, 5), Quaternion::identity);
  ASSERT_TRUE(ProductsManager::instance);
  InventoryItem* block = ProductsManager::instance->GetInventoryItem("block.yellow");
  ASSERT_TRUE(block && block->prefab);
  GameObject* part = Instantiate(block->prefab.path, Vector3(3, 1, 5), Quaternion::identity);
  ASSERT_TRUE(part && part->GetComponent<MultiBlock>());
  // Tags the part with the same id its item was looked up by.
  part->GetComponent<MultiBlock>()->SetIndificator("block.yellow");
  // Joins the block to the machine's root; the count at the end finds blocks through their roots.
  ASSERT_TRUE(part->GetComponent<MultiBlock>()->SetRoot(machine, false));
  // The row in the slots menu is found by this name later on.
  LevelSaveService::Instance().saveName = "Flatworks";
  ASSERT_EQ(LevelSaveService::Instance().SaveGame(), LevelSaveService::SaveOutcome::Saved);

  SceneManager::LoadScene(0);
  Step(3);
  SlotsMenu* slots = FindObjectOfType<SlotsMenu>(true);
  ASSERT_NE(slots, nullptr);
  slots->GetComponent<Fade>()->Open();
  // The list is filled from files in the background, so rows are searched only when listing()
  // turns false, or after 100 steps.
  for (int i = 0; i < 100 && slots->listing(); ++i) {
    SaveFileStore::Pool().WaitIdle();
    Step(1);
  }
  SlotUI* row = nullptr;
  for (SlotUI* r : FindObjectsOfType<SlotUI>(true))
    if (r->SaveName == "Flatworks") row = r;
  ASSERT_NE(row, nullptr);
  EXPECT_FALSE(row->block->activeSelf());
  row->OnSlotClicked();
  UntilPlaying();
  ASSERT_EQ(SceneManager::GetActiveScene().name, "level1");
  ASSERT_EQ(ActiveGrounds().size(), 1u);
  EXPECT_EQ(ActiveGrounds()[0]->gameObject()->name(), "superflat") << "the world's own map";
  int parts = 0;
  // The ground has a Root as well and is skipped by its Terrain tag. What remains are machines,
  // and a total of exactly one block shows that it was neither lost nor restored twice.
  for (Root* r : FindObjectsOfType<Root>(false))
    if (!r->gameObject()->CompareTag("Terrain"))
      parts += int(r->gameObject()->GetComponentsInChildren<MultiBlock>().size());
  EXPECT_EQ(parts, 1) << "the machine came back";
}

}  // namespace
