/*
 * Loads, unloads and queries scenes whose builders are registered by name and build index and
 * create one or two root objects each. Called between frames, LoadScene finishes before it
 * returns; called from an Update or from within another load, it waits its turn, and
 * LoadSceneAsync takes several Steps. Small components record what happens to them, such as being
 * destroyed by an unload or being kept as the first instance. The registry and some counters are
 * static, so SetUp resets them before each test.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/scene/SceneViews.h"
#include "engine/scene/Singleton.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// Asks isUnloading from within OnDestroy, so it tells an unload from other destruction only if the
// flag is up while the scene's objects are being destroyed. The counters are static because they
// must outlive the instances they count.
struct TeardownProbe : Behaviour {
  TINKER_COMPONENT(TeardownProbe)
  static inline int destroyedByUnload = 0;
  static inline int destroyedOtherwise = 0;
  void OnDestroy() override { (SceneManager::isUnloading() ? destroyedByUnload : destroyedOtherwise)++; }
};

// The first instance to wake takes the static slot and outlives its scene; for a later one
// KeepFirstInstance returns false and its object is destroyed.
struct Service : Behaviour {
  TINKER_COMPONENT(Service)
  static inline Ref<Service> Instance;
  bool kept = false;
  void Awake() override { kept = KeepFirstInstance(Instance, this); }
};

struct LoadsOnUpdate : Behaviour {
  TINKER_COMPONENT(LoadsOnUpdate)
  std::string target;
  bool stillAliveAfterCall = false;
  void Update() override {
    if (target.empty()) return;
    SceneManager::LoadScene(target);
    // The caller's own scene goes only after the frame.
    stillAliveAfterCall = gameObject() != nullptr && !IsPendingDestroy();
    // Cleared so that the load is asked for once and not again in each later frame.
    target.clear();
  }
};

class SceneManagerTest : public testing_support::TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    // The builders registered below capture this fixture, so those of an earlier test must be gone
    // before a scene is loaded.
    SceneRegistry::Clear();
    TeardownProbe::destroyedByUnload = TeardownProbe::destroyedOtherwise = 0;
    SceneRegistry::Register("Menu", 0, [this] {
      ++menuBuilds;
      GameObject::Create("MenuRoot")->AddComponent<TeardownProbe>();
    });
    SceneRegistry::Register("level1", 1, [this] {
      ++levelBuilds;
      GameObject::Create("LevelRoot");
      GameObject::Create("LevelLight");
    });
    SceneRegistry::Register("Overlay", 2, [] { GameObject::Create("OverlayRoot"); });
  }
  int menuBuilds = 0;
  int levelBuilds = 0;
};

TEST_F(SceneManagerTest, SingleLoadReplacesScenesAndKeepsPersistentObjects) {
  Scene menu = SceneManager::LoadScene(0);
  ASSERT_TRUE(menu.IsValid());
  EXPECT_EQ(menu.name, "Menu");
  EXPECT_EQ(SceneManager::GetActiveScene(), menu);
  GameObject* root = GameObject::Find("MenuRoot");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->scene(), menu.handle);

  GameObject* keeper = GameObject::Create("Keeper");
  GameObject* child = GameObject::Create("KeeperChild");
  child->transform()->SetParent(keeper->transform());
  // Only the parent is marked; the child survives the load because it hangs below it.
  Object::DontDestroyOnLoad(keeper);
  Ref<GameObject> keeperRef(keeper);

  int loadedEvents = 0;
  SceneManager::sceneLoaded().Subscribe([&](Scene s, LoadSceneMode mode) {
    EXPECT_EQ(s.name, "level1");
    EXPECT_EQ(mode, LoadSceneMode::Single);
    ++loadedEvents;
  });
  Scene level = SceneManager::LoadScene("level1");
  EXPECT_EQ(loadedEvents, 1);
  EXPECT_EQ(GameObject::Find("MenuRoot"), nullptr);
  // The menu's object was destroyed while the unloading flag was up, and the flag is down again
  // once LoadScene returns.
  EXPECT_EQ(TeardownProbe::destroyedByUnload, 1);
  EXPECT_EQ(TeardownProbe::destroyedOtherwise, 0);
  EXPECT_FALSE(SceneManager::isUnloading());
  ASSERT_TRUE(keeperRef);
  // A scene handle of -1 marks an object that belongs to no loaded scene.
  EXPECT_EQ(keeperRef->scene(), -1);
  EXPECT_NE(GameObject::Find("KeeperChild"), nullptr);
  EXPECT_EQ(SceneManager::GetActiveScene(), level);
  // LevelRoot and LevelLight; the persistent object is not counted as a root of the new scene.
  EXPECT_EQ(level.rootCount(), 2);
  EXPECT_FALSE(menu.isLoaded());
  EXPECT_EQ(SceneManager::sceneCount(), 1);
}

TEST_F(SceneManagerTest, AdditiveLoadKeepsActiveSceneAndUnloadsAlone) {
  Scene level = SceneManager::LoadScene("level1");
  Scene overlay = SceneManager::LoadScene("Overlay", LoadSceneMode::Additive);
  EXPECT_EQ(SceneManager::sceneCount(), 2);
  EXPECT_EQ(SceneManager::GetActiveScene(), level);
  ASSERT_NE(GameObject::Find("OverlayRoot"), nullptr);
  EXPECT_EQ(GameObject::Find("OverlayRoot")->scene(), overlay.handle);
  // New objects join the active scene, which an additive load leaves unchanged.
  EXPECT_EQ(GameObject::Create("New")->scene(), level.handle);

  EXPECT_TRUE(SceneManager::UnloadScene(overlay));
  EXPECT_EQ(GameObject::Find("OverlayRoot"), nullptr);
  EXPECT_NE(GameObject::Find("LevelRoot"), nullptr);
  // The scene is already gone, so a second unload reports false.
  EXPECT_FALSE(SceneManager::UnloadScene(overlay));
}

TEST_F(SceneManagerTest, UnknownSceneIsReportedAndChangesNothing) {
  // A scene is loaded first so that there is something to lose: a load that fails must not unload
  // it.
  SceneManager::LoadScene(0);
  EXPECT_FALSE(SceneManager::LoadScene("nowhere").IsValid());
  EXPECT_FALSE(SceneManager::LoadScene(42).IsValid());
  // An unknown scene gives no operation at all, so callers must test for null before using the
  // result.
  EXPECT_EQ(SceneManager::LoadSceneAsync("nowhere"), nullptr);
  EXPECT_NE(GameObject::Find("MenuRoot"), nullptr);
  EXPECT_TRUE(Logged("nowhere"));
  EXPECT_TRUE(Logged("build index 42"));
}

TEST_F(SceneManagerTest, LoadDuringFrameWaitsForTheFrameEnd) {
  SceneManager::LoadScene(0);
  auto* loader = GameObject::Find("MenuRoot")->AddComponent<LoadsOnUpdate>();
  loader->target = "level1";
  // The loader sits in the scene it asks to replace. The Ref turns false once it is destroyed,
  // whereas the plain pointer may not be used after Step.
  Ref<LoadsOnUpdate> ref(loader);
  Step();
  EXPECT_FALSE(ref);
  EXPECT_EQ(levelBuilds, 1);
  EXPECT_NE(GameObject::Find("LevelRoot"), nullptr);
  EXPECT_EQ(TeardownProbe::destroyedByUnload, 1);
}

TEST_F(SceneManagerTest, LoadAskedForWhileAnotherIsBuildingRunsAfterIt) {
  // A boot scene that goes straight on to the title, and a loaded handler that adds an overlay:
  // neither may cut into the load in progress.
  std::vector<std::string> order;
  SceneRegistry::Register("Boot", 5, [&] {
    order.push_back("build Boot");
    SceneManager::LoadScene("Menu");
    GameObject::Create("BootRoot");
    order.push_back("built Boot");
  });
  SceneManager::sceneLoaded().Subscribe([&](Scene s, LoadSceneMode) {
    order.push_back("loaded " + s.name);
    if (s.name == "Menu") SceneManager::LoadScene("Overlay", LoadSceneMode::Additive);
  });
  SceneManager::activeSceneChanged().Subscribe([&](Scene, Scene now) { order.push_back("active " + now.name); });
  SceneManager::LoadScene("Boot");
  // Boot completes its build and both its events before Menu starts, although Menu was asked for
  // in the middle of that build. Overlay, asked for in Menu's loaded event, waits for Menu's
  // active event as well. Being additive it does not become the active scene, so no "active
  // Overlay" follows.
  const std::vector<std::string> expected = {"build Boot",  "built Boot",  "loaded Boot",   "active Boot",
                                             "loaded Menu", "active Menu", "loaded Overlay"};
  EXPECT_EQ(order, expected);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Menu");
  // Created after the call that asked for Menu, yet still part of Boot, and so removed together
  // with it.
  EXPECT_EQ(GameObject::Find("BootRoot"), nullptr);
  ASSERT_NE(GameObject::Find("MenuRoot"), nullptr);
  EXPECT_EQ(GameObject::Find("MenuRoot")->scene(), SceneManager::GetActiveScene().handle);
  EXPECT_NE(GameObject::Find("OverlayRoot"), nullptr);
  EXPECT_EQ(SceneManager::sceneCount(), 2);
  EXPECT_EQ(menuBuilds, 1);
}

TEST_F(SceneManagerTest, AsyncLoadTakesFramesReportsProgressAndCompletesOnce) {
  SceneManager::LoadScene(0);
  int callbacks = 0, events = 0;
  auto op = SceneManager::LoadSceneAsync("level1", LoadSceneMode::Single, [&](Scene s) {
    EXPECT_EQ(s.name, "level1");
    // The callback runs once the new scene's objects exist, so it can look them up.
    EXPECT_NE(GameObject::Find("LevelRoot"), nullptr);
    ++callbacks;
  });
  ASSERT_NE(op, nullptr);
  op->completed.Subscribe([&](AsyncOperation& o) {
    EXPECT_TRUE(o.isDone());
    ++events;
  });
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(levelBuilds, 0);
  EXPECT_FLOAT_EQ(op->progress(), 0.0f);

  // After one frame the load is under way but the old scene is still whole, so the game can go on
  // running meanwhile.
  Step();
  EXPECT_FALSE(op->isDone());
  EXPECT_GT(op->progress(), 0.0f);
  EXPECT_LT(op->progress(), 1.0f);
  EXPECT_NE(GameObject::Find("MenuRoot"), nullptr);

  Step(5);
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  // Exactly one call each, even though several frames were stepped.
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(events, 1);
  EXPECT_EQ(levelBuilds, 1);
  EXPECT_EQ(GameObject::Find("MenuRoot"), nullptr);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "level1");
}

// While activation is held back, progress stops at 0.9 and the operation stays open however many
// frames pass. Once it is allowed, a single frame finishes the load.
TEST_F(SceneManagerTest, AsyncLoadHeldUntilActivationAllowed) {
  auto op = SceneManager::LoadSceneAsync(1);
  op->allowSceneActivation = false;
  Step(5);
  EXPECT_FALSE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  op->allowSceneActivation = true;
  Step();
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(levelBuilds, 1);
}

TEST_F(SceneManagerTest, FirstServiceInstanceLivesAndLaterCopyDestroysItself) {
  // The slot is static, so it is emptied in case an earlier test left something in it.
  Service::Instance.Reset();
  SceneManager::LoadScene(0);
  auto* first = GameObject::Create("Service")->AddComponent<Service>();
  EXPECT_TRUE(first->kept);
  SceneManager::LoadScene(1);
  ASSERT_TRUE(Service::Instance);
  EXPECT_EQ(Service::Instance.get(), first);

  Ref<GameObject> second(GameObject::Create("Service"));
  // Awake has already run when AddComponent returns, so the verdict can be read at once, while the
  // copy itself goes during the following Step.
  EXPECT_FALSE(second->AddComponent<Service>()->kept);
  Step();
  EXPECT_FALSE(second);
  EXPECT_EQ(Service::Instance.get(), first);
  EXPECT_EQ(first->gameObject()->scene(), -1);
}

TEST_F(SceneManagerTest, SceneViewsRegisterFixedIdsAndEndWithTheirScene) {
  Scene level = SceneManager::LoadScene(1);
  auto* view = GameObject::Find("LevelRoot")->transform();
  int raised = 0;
  // Adds up the ids it is told about, so 7 after the first registration means one event for id 7.
  SceneViews::registered().Subscribe([&](int id, Component*) { raised += id; });
  EXPECT_TRUE(SceneViews::Register(7, view));
  EXPECT_EQ(raised, 7);
  // An id already taken is refused, and so are 0 and 1000. The count of 1 below shows that none of
  // these left an entry behind.
  EXPECT_FALSE(SceneViews::Register(7, GameObject::Find("LevelLight")->transform()));
  EXPECT_FALSE(SceneViews::Register(0, view));
  EXPECT_FALSE(SceneViews::Register(1000, view));
  EXPECT_EQ(SceneViews::Find(7), view);
  ASSERT_EQ(SceneViews::All(level.handle).size(), 1u);
  // Replacing the level drops its views too, so Find gives null and not a pointer to a destroyed
  // transform.
  SceneManager::LoadScene(0);
  EXPECT_EQ(SceneViews::Find(7), nullptr);
  EXPECT_TRUE(SceneViews::All().empty());
}

}  // namespace
