/*
 * Checks how maps are found, owned and loaded, and which ground of a loaded scene stays. The first
 * fixture builds a manager over a small list of maps; tests then select or load through it, step
 * some frames and read back the current map, the scene builder that ran and the log. A second
 * fixture adds ground objects, which stay or go by the manager's current map. Scenes, hooks and
 * the save service are shared between tests, so tear-down has to reset them.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/scene/TemplateRegistry.h"
#include "game/construction/Root.h"
#include "game/content/WorldContent.h"
#include "game/persistence/LevelSaveService.h"
#include "game/services/Analytics.h"
#include "game/world/AssignGroundRoot.h"
#include "game/world/Map.h"
#include "game/world/MapsManager.h"
#include "game/world/WorldLinks.h"
#include "tests/game/shell/ShellTestSupport.h"
#include "tests/support/TestWorld.h"

using engine::GameObject;
using namespace game;

namespace {

class Maps : public testing_support::TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    prefs = std::make_unique<shell_test::ScopedPrefs>();
    LevelSaveService::ResetForTesting();
    MapsManager::Instance.Reset();
  }
  void TearDown() override {
    // Lists the scene names the tests register; some builders refer to locals of a test, so a name
    // missing here would leave a stale callback behind.
    for (const char* scene : {"sceneA", "sceneB", "sceneC", "level1", "Menu"}) engine::SceneRegistry::Unregister(scene);
    WorldLinks::Reset();
    UnregisterWorldContent();
    LevelSaveService::ResetForTesting();
    TestWorld::TearDown();
    MapsManager::Instance.Reset();
    prefs.reset();
  }
  // A manager whose children are the maps, in order; each entry is id, scene, currency, price.
  MapsManager* Manager(std::vector<std::tuple<const char*, const char*, Currency, int>> list) {
    GameObject* go = GameObject::Create("MapsManager");
    // The manager wakes only after the children below are complete, because it picks its first
    // current map on waking.
    go->SetActive(false);
    for (auto& [id, scene, currency, price] : list) {
      GameObject* child = GameObject::Create(id);
      child->transform()->SetParent(go->transform(), false);
      Map* m = child->AddComponent<Map>();
      m->id = id;
      m->name = std::string("Map ") + id;
      m->sceneName = scene;
      m->currency = currency;
      m->price = price;
    }
    auto* manager = go->AddComponent<MapsManager>();
    go->SetActive(true);
    return manager;
  }
  // island, then A -> B -> C, with C bought for gears.
  MapsManager* Chain() {
    MapsManager* m = Manager({{"island", "level1", Currency::Pay, 0},
                              {"A", "sceneA", Currency::Gears, 300},
                              {"B", "sceneB", Currency::Pay, 0},
                              {"C", "sceneC", Currency::Gears, 300}});
    // With true the lookup returns the entry itself; without it a linked map yields its redirect
    // target.
    Map* a = m->GetMapByID("A", true);
    Map* b = m->GetMapByID("B", true);
    a->redirectTo = b;
    b->redirectTo = m->GetMapByID("C", true);
    return m;
  }
  std::unique_ptr<shell_test::ScopedPrefs> prefs;
};

TEST_F(Maps, TheRedirectChainIsFollowedAsFarAsEachCallGoes) {
  MapsManager* m = Chain();
  Map *a = m->GetMapByID("A", true), *b = m->GetMapByID("B", true), *c = m->GetMapByID("C", true);
  EXPECT_EQ(m->currentMap.get(), m->GetMapByID("island"));
  EXPECT_EQ(m->GetMapByID("A"), b) << "one step";
  EXPECT_TRUE(Logged("[Map] Redirect from Map A to Map B"));
  // The lookup goes from A to B and the selection from B to C, which makes the two steps.
  m->SelectMap(std::string("A"));
  EXPECT_EQ(m->currentMap.get(), c) << "selection by id takes two steps";
  m->SelectMap(a);
  EXPECT_EQ(m->currentMap.get(), b) << "selection of the map takes one";
  // Null falls back to the island rather than clearing the selection.
  m->SelectMap(static_cast<Map*>(nullptr));
  EXPECT_EQ(m->currentMap->id, "island");

  // Ownership is the end of the chain's.
  EXPECT_FALSE(a->isBought());
  // B alone is priced in Pay and would count as owned, so the refusal just before shows that the
  // question reaches C.
  engine::PlayerPrefs::SetInt("map_C", 1);
  EXPECT_TRUE(a->isBought());
  EXPECT_TRUE(b->isBought());
  engine::PlayerPrefs::SetInt("map_C", 2);
  EXPECT_FALSE(a->isBought()) << "only exactly 1 counts";
  // A loop in the list ends instead of spinning.
  c->redirectTo = a;
  // A, B, C and back to A: the call only has to return, so its answer is not checked.
  c->isBought();
}

// Only gears maps with a price need a purchase: a price of 0 is owned without one, a Pay map is
// owned even at 999, and a gears map at 300 needs its preference to be exactly 1.
TEST_F(Maps, OwnershipByCurrencyAndPrice) {
  MapsManager* m = Manager({{"island", "level1", Currency::Pay, 0},
                            {"free", "level1", Currency::Gears, 0},
                            {"dear", "level1", Currency::Gears, 300},
                            {"paid", "level1", Currency::Pay, 999}});
  struct Case {
    const char* id;
    int preference;  // -1: none
    bool owned;
  } cases[] = {{"free", -1, true}, {"dear", -1, false}, {"dear", 1, true},
               {"dear", 2, false}, {"dear", 0, false},  {"paid", -1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.id) + " " + std::to_string(c.preference));
    // Several cases share the id dear, so each starts from a deleted key and not from the previous
    // case's value.
    engine::PlayerPrefs::DeleteKey(std::string("map_") + c.id);
    if (c.preference >= 0) engine::PlayerPrefs::SetInt(std::string("map_") + c.id, c.preference);
    EXPECT_EQ(m->GetMapByID(c.id)->isBought(), c.owned);
  }
}

TEST_F(Maps, LookupsThatMissLogAndLoadsFallBackToTheIsland) {
  MapsManager* m = Chain();
  int loads = 0;
  std::string loaded;
  // Gives the scenes the numbers 10 to 13 and captures the name by value, so a builder can still
  // record its own scene after the loop has ended.
  for (const char* scene : {"sceneA", "sceneB", "sceneC", "level1"})
    engine::SceneRegistry::Register(scene, 10 + loads++, [&loaded, scene] { loaded = scene; });
  EXPECT_EQ(m->GetMapByID("nowhere"), nullptr);
  EXPECT_TRUE(Logged("[MapsManager] Map with id nowhere not found!"));
  EXPECT_EQ(m->GetMapByName("Map B"), m->GetMapByID("C", true));
  m->SelectMap(std::string("nowhere"));
  // A missed id clears the selection instead of keeping the old map; the load that follows then
  // has to choose the island.
  EXPECT_FALSE(m->currentMap);
  m->LoadMap();
  // Several frames pass so the load can finish before the next begins, since a load requested
  // while one runs starts no scene.
  Step(3);
  EXPECT_EQ(loaded, "level1");
  EXPECT_EQ(m->currentMap->id, "island");

  // A redirected map given as such loads its own scene; by its id the chain's end.
  m->LoadMap(m->GetMapByID("A", true));
  Step(3);
  EXPECT_EQ(loaded, "sceneA");
  m->LoadMap(std::string("A"));
  Step(3);
  EXPECT_EQ(loaded, "sceneC");
  EXPECT_EQ(m->levelCount, 3);
}

TEST_F(Maps, ASecondLoadWhileOneRunsCountsButStartsNoSecondScene) {
  MapsManager* m = Chain();
  int builds = 0;
  engine::SceneRegistry::Register("level1", 10, [&builds] { ++builds; });
  auto* analytics = GameObject::Create("Analytics")->AddComponent<Analytics>();
  // Debug output puts the events into the log that the checks below search.
  analytics->debug = true;
  m->LoadMap();
  // Comes before any frame has passed, so the first load is still running.
  m->LoadMap();
  Step(4);
  EXPECT_EQ(builds, 1);
  EXPECT_EQ(m->levelCount, 2);
  // Each load is counted by the game's analytics with its map, count and mode.
  for (const char* count : {"1", "2"})
    EXPECT_TRUE(Logged(std::string("level_start\nlevel_number 0\nlevel_name island\nlevel_count ") + count +
                       "\nlevel_diff offline\n"))
        << count;
  EXPECT_FALSE(Logged("level_count 3"));
}

TEST_F(Maps, TheFirstManagerOutlivesTitleReloadsAndCopiesRemoveThemselves) {
  RegisterWorldContent();
  // Every load of Menu creates another manager, so the return to the title brings the copy that
  // has to remove itself.
  engine::SceneRegistry::Register("Menu", 0, [] { engine::Instantiate("world/MapsManager"); });
  engine::SceneRegistry::Register("level1", 1, [] {});
  engine::SceneManager::LoadScene("Menu");
  MapsManager* first = MapsManager::Instance.get();
  ASSERT_NE(first, nullptr);
  // The shipped list: the maps the game relies on, and the former ids of two of them.
  EXPECT_EQ(first->currentMap->id, "island");
  ASSERT_NE(first->GetMapByID("superflat"), nullptr);
  EXPECT_TRUE(first->GetMapByID("forest")->downloadable);
  EXPECT_EQ(first->GetMapByID("BigWorld")->id, "forest");
  EXPECT_EQ(first->GetMapByID("snow_map")->id, "superflat");

  first->SelectMap(std::string("forest"));
  first->LoadMap();
  Step(4);
  first->ToTitle();
  Step(4);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Menu");
  EXPECT_EQ(MapsManager::Instance.get(), first);
  EXPECT_EQ(engine::FindObjectsOfType<MapsManager>(true).size(), 1u);
  EXPECT_EQ(first->currentMap->id, "forest");
  EXPECT_EQ(first->levelCount, 1);
}

// Grounds of one scene: offline, the current map's stays and registers its body.
class Grounds : public Maps {
 protected:
  // Builds a ground with its light and atmosphere switched off, so a test can see them being
  // switched on. AssignGroundRoot is added last, when the body, the Root and both children are
  // there for it to find.
  GameObject* Ground(const std::string& name) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    go->AddComponent<Root>();
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetParent(go->transform(), false);
    sun->AddComponent<engine::Light>();
    sun->SetActive(false);
    GameObject* air = GameObject::Create("Atmosphere");
    air->transform()->SetParent(go->transform(), false);
    air->SetActive(false);
    go->AddComponent<AssignGroundRoot>();
    return go;
  }
};

TEST_F(Grounds, OnlyTheCurrentMapsGroundStaysAndLightsTheScene) {
  MapsManager* m = Manager({{"island", "level1", Currency::Pay, 0},
                            {"superflat", "level1", Currency::Pay, 0},
                            {"forest", "level1", Currency::Pay, 0}});
  m->SelectMap(std::string("superflat"));
  WorldLinks::isAtmosphere = [](GameObject& go) { return go.name() == "Atmosphere"; };
  WorldLinks::gameScene = [] { return true; };
  engine::Transform* dayNightSun = nullptr;
  WorldLinks::initDayNight = [&](engine::Transform* sun) { dayNightSun = sun; };
  auto sky = std::make_shared<engine::Material>();
  GameObject* island = Ground("island");
  // Carries the suffix of an instantiated copy, which has to be ignored when the name is matched
  // with the id superflat.
  GameObject* flat = Ground("superflat(Clone)");
  flat->GetComponent<AssignGroundRoot>()->skyboxMaterial = sky;
  GameObject* forest = Ground("forest");
  Step(1);
  EXPECT_FALSE(island->activeSelf());
  EXPECT_FALSE(forest->activeSelf());
  ASSERT_TRUE(flat->activeSelf());
  EXPECT_EQ(flat->name(), "superflat") << "the copy's suffix is dropped for good";
  EXPECT_EQ(LevelSaveService::Instance().groundRoot.get(), flat->GetComponent<Root>());
  GameObject* sun = flat->GetComponent<AssignGroundRoot>()->sun();
  ASSERT_NE(sun, nullptr);
  EXPECT_TRUE(sun->activeSelf());
  EXPECT_EQ(dayNightSun, sun->transform());
  EXPECT_TRUE(flat->GetComponent<AssignGroundRoot>()->atmosphere()->activeSelf());
  EXPECT_EQ(engine::RenderSettings::skybox, sky);
  // The skybox is a global render setting and would otherwise carry over into later tests.
  engine::RenderSettings::skybox = nullptr;
}

TEST_F(Grounds, WithoutAMatchingGroundNoneStaysAndNoneRegisters) {
  MapsManager* m = Manager({{"island", "level1", Currency::Pay, 0}, {"moon", "level1", Currency::Pay, 0}});
  // No ground is called moon; the island's must go as well rather than serve as a substitute.
  m->SelectMap(std::string("moon"));
  GameObject* island = Ground("island");
  Step(1);
  EXPECT_FALSE(island->activeSelf());
  EXPECT_FALSE(LevelSaveService::Instance().groundRoot);
}

TEST_F(Grounds, InTheTitleSceneEveryGroundStaysAndTheDayIsLeftAlone) {
  MapsManager* m = Manager({{"island", "level1", Currency::Pay, 0}});
  // Loading Menu would otherwise destroy the manager along with its scene.
  engine::Object::DontDestroyOnLoad(m->gameObject());
  bool dayTouched = false;
  WorldLinks::initDayNight = [&](engine::Transform*) { dayTouched = true; };
  std::vector<GameObject*> grounds;
  // Neither ground matches the current map island, yet both stay in the title scene; the second
  // registers over the first.
  engine::SceneRegistry::Register("Menu", 0, [&] {
    grounds.push_back(Ground("forest"));
    grounds.push_back(Ground("superflat"));
  });
  engine::SceneManager::LoadScene("Menu");
  Step(1);
  ASSERT_EQ(grounds.size(), 2u);
  for (GameObject* g : grounds) EXPECT_TRUE(g->activeSelf()) << g->name();
  EXPECT_EQ(LevelSaveService::Instance().groundRoot.get(), grounds[1]->GetComponent<Root>()) << "the last one kept";
  EXPECT_FALSE(dayTouched);
}

}  // namespace
