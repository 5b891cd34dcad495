/*
 * Takes saved worlds from the title scene into a map and checks where the player ends up.
 * LevelSaveService gets the file, MapsManager opens the map scene, and the bootstrap there asks
 * SaveLoadManager to rebuild the waiting world over several frames. Because reading, scene changes
 * and rebuilding go on across frames, the tests step until a condition holds instead of checking
 * at once. A file that cannot be loaded has to leave the title scene active, with a dialog and no
 * load request pending.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "engine/platform/Files.h"
#include "engine/render/Light.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneRegistry.h"
#include "game/content/WorldContent.h"
#include "game/logic/ItemsConnector.h"
#include "game/world/AssignGroundRoot.h"
#include "game/world/MapsManager.h"
#include "game/world/WorldLinks.h"
#include "tests/game/persistence/RestoreFixture.h"

using engine::GameObject;
using engine::SceneManager;
using engine::Vector3;
using namespace game;

namespace {

// Stands in for the scene bootstrap: once the scene is built, a waiting world is rebuilt.
class BootstrapStandIn : public engine::Behaviour {
  TINKER_COMPONENT(BootstrapStandIn)
 public:
  // The call is made in a map opened without a save too, so the same scene serves new games and
  // loads.
  void Start() override { SaveLoadManager::StartRequestedLoad(); }
};

// The name matters: the tests compare it with the map id to see which of the two grounds was
// chosen. AssignGroundRoot is added last, when the tag, the body, the Root and the inactive sun
// are in place.
GameObject* Ground(const std::string& name) {
  GameObject* go = GameObject::Create(name);
  go->SetTag("Terrain");
  go->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
  go->AddComponent<Root>();
  GameObject* sun = GameObject::Create("Sun");
  sun->transform()->SetParent(go->transform(), false);
  sun->AddComponent<engine::Light>();
  sun->SetActive(false);
  go->AddComponent<AssignGroundRoot>();
  return go;
}

// The title scene with the map list, and one map scene holding the grounds of two maps.
class WorldLoad : public restore_testing::RestoreWorld {
 protected:
  // The base fixture and the world content come before the scenes, since building the Menu scene
  // instantiates a prefab by its path. A failed assertion here keeps the test body from running.
  void SetUp() override {
    RestoreWorld::SetUp();
    RegisterWorldContent();
    engine::SceneRegistry::Register("Menu", 0, [] { engine::Instantiate("world/MapsManager"); });
    // Both grounds stand in one scene because forest and island share it, so opening level1 alone
    // does not prove that the right map was chosen.
    engine::SceneRegistry::Register("level1", 1, [] {
      Ground("forest");
      Ground("island");
      GameObject::Create("SaveLoad")->AddComponent<SaveLoadManager>();
      MakeDayNight();
      GameObject::Create("ItemsConnector")->AddComponent<ItemsConnector>();
      GameObject* player = GameObject::Create("Player");
      player->transform()->SetPosition(Vector3(4, 1, -2));
      player->AddComponent<PlayerLook>();
      // The service is reached through a singleton and not through the scene, so each newly built
      // scene hands it the current player.
      LevelSaveService::Instance().playerTransform = player->transform();
      GameObject::Create("Bootstrap")->AddComponent<BootstrapStandIn>();
    });
    SceneManager::LoadScene("Menu");
    Step(1);
    ASSERT_TRUE(MapsManager::Instance);
  }
  // The instance is reset last, so the assertion in the next SetUp can pass only if the Menu scene
  // made a new MapsManager.
  void TearDown() override {
    engine::SceneRegistry::Unregister("Menu");
    engine::SceneRegistry::Unregister("level1");
    UnregisterWorldContent();
    WorldLinks::Reset();
    RestoreWorld::TearDown();
    MapsManager::Instance.Reset();
  }
  // The condition is tested before each frame, so one that already holds costs no step, and once
  // more after the last. The default of 400 frames sleeps at least 800 ms in all.
  bool StepUntil(const std::function<bool()>& done, int most = 400) {
    // Files are read and parsed on the thread pool: each frame also gives it real time, so a busy
    // machine cannot run out the frames before the parse is done.
    for (int i = 0; i < most; ++i) {
      if (done()) return true;
      Step(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }
  static bool In(const std::string& scene) { return SceneManager::GetActiveScene().name == scene; }
  // Looks at the manager's flag and the service's flag, as they are separate. It cannot tell
  // whether a rebuild ever began, so callers first step two frames after level1 opens.
  static bool Rebuilt() {
    return In("level1") && SaveLoadManager::Instance && !SaveLoadManager::Instance->loading() &&
           !LevelSaveService::Instance().isLoading;
  }
  // A file that cannot be read gives an empty string.
  std::string SavedText() {
    auto text = engine::Files::ReadText(data / "World3_brassmoth.txt");
    return text ? *text : std::string();
  }
  // Keyed by GUID, so two scenes compare equal whatever order their bodies are found in.
  std::map<std::string, Vector3> Positions() {
    std::map<std::string, Vector3> out;
    for (Root* r : engine::FindObjectsOfType<Root>(false)) out[r->GUID.ToString()] = r->transform()->position();
    return out;
  }
  // Plays the slot from the title and waits until its world has been rebuilt or the title shows a
  // dialog; the player is never left behind the loading screen.
  void LoadSlot(const std::string& slot) {
    LevelSaveService::Instance().LoadGame(slot, LevelSave::kVersion, *MapsManager::Instance);
    // A dialog counts as the end only when the loading screen is down. Clear the requests before a
    // second load in the same test, or an old one can end this wait early.
    StepUntil([&] { return In("level1") || (!dialog->requests.empty() && !loading->active()); });
    if (In("level1")) {
      Step(2);  // the scene starts and its bootstrap asks for the rebuild
      StepUntil([&] { return Rebuilt(); });
    }
    EXPECT_FALSE(loading->active());
    EXPECT_FALSE(LevelSaveService::Instance().isLoading);
  }
};

// Saves a machine world, leaves for the title, loads the slot and saves again. Equal texts show
// that nothing written was lost or changed on the way; the joint is then tried in motion, which
// the text cannot show.
TEST_F(WorldLoad, ASavedWorldLoadsFromTheTitleAndSavesBackTheSame) {
  MapsManager::Instance->SelectMap("forest");
  MapsManager::Instance->LoadMap();
  ASSERT_TRUE(StepUntil([] { return In("level1"); }));
  Step(2);
  ASSERT_TRUE(LevelSaveService::Instance().groundRoot);
  EXPECT_EQ(LevelSaveService::Instance().groundRoot->gameObject()->name(), "forest");
  BuildThreeMachines();
  ASSERT_EQ(LevelSaveService::Instance().SaveGame(), LevelSaveService::SaveOutcome::Saved);
  const std::string first = SavedText();
  // Taken before leaving, because the scene's bodies do not outlast it.
  const auto stood = Positions();

  MapsManager::Instance->ToTitle();
  ASSERT_TRUE(StepUntil([] { return In("Menu"); }));
  pushed.clear();
  dialog->requests.clear();

  LoadSlot("World3");
  ASSERT_TRUE(Rebuilt());
  EXPECT_EQ(LevelSaveService::Instance().saveName, "World3");
  EXPECT_EQ(Positions(), stood) << "every body, the ground's included, where it stood";
  ASSERT_EQ(LevelSaveService::Instance().SaveGame(), LevelSaveService::SaveOutcome::Saved);
  EXPECT_EQ(SavedText(), first);
  // One for the map opened from the title and one for the loaded world.
  EXPECT_EQ(MapsManager::Instance->levelCount, 2);

  // The bearing-joined pair still turns about its joint, held together.
  LevelSave save = *LevelSaveService::Instance().levelSave;
  Root *high = nullptr, *low = nullptr;
  for (Root* r : engine::FindObjectsOfType<Root>(false)) {
    if (r->GUID.ToString() == *save.DynamicRoots[0].GUID) high = r;
    if (r->GUID.ToString() == *save.DynamicRoots[1].GUID) low = r;
  }
  ASSERT_TRUE(high && low);
  // With the upper body fixed and gravity off the lower one, the turn measured below comes from
  // the given spin and not from a fall.
  high->rigidbody()->SetIsKinematic(true);
  low->rigidbody()->SetUseGravity(false);
  low->rigidbody()->SetAngularVelocity(Vector3(2, 0, 0));
  const engine::Quaternion before = low->transform()->rotation();
  Step(10);
  EXPECT_GT(engine::Quaternion::Angle(before, low->transform()->rotation()), 5.f);
  auto* joint = low->GetComponent<engine::ConfigurableJoint>();
  ASSERT_NE(joint, nullptr);
  // Each anchor is in its own body's space, so both are brought to world space, where a joint that
  // holds keeps them together.
  EXPECT_LT(Vector3::Distance(low->transform()->TransformPoint(joint->anchor()),
                              high->transform()->TransformPoint(joint->connectedAnchor())),
            0.1f)
      << "the two bodies stay held at the joint (the solver gives a little while it spins)";
}

TEST_F(WorldLoad, ABrokenFileEndsInADialogOnThePlayableTitle) {
  const std::string golden = *engine::Resources::LoadText("persistence/golden_world");
  // Each text is written as a slot file named after its case.
  struct Case {
    const char* name;
    std::string text;
  } cases[] = {
      {"corrupt", "{ \"Version\": 2, \"MapName\": [ this is no world"},
      {"truncated", golden.substr(0, golden.size() / 2)},
      {"empty", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    data.Write(std::string(c.name) + "_brassmoth.txt", c.text);
    dialog->requests.clear();
    // A flag left from before must not send the player into a map ahead of the file.
    LevelSaveService::Instance().loadRequested = true;
    LoadSlot(c.name);
    EXPECT_TRUE(In("Menu"));
    // A count of zero shows that no map was opened even for a moment, which the active scene alone
    // would not tell.
    EXPECT_EQ(MapsManager::Instance->levelCount, 0);
    EXPECT_FALSE(LevelSaveService::Instance().loadRequested);
    EXPECT_TRUE(DialogSaid("could not be loaded"));
  }
  dialog->requests.clear();
  // A slot without a file gets a different message from a file that is broken.
  LoadSlot("never saved");
  EXPECT_TRUE(DialogSaid("no saved world"));
  EXPECT_TRUE(In("Menu"));
}

TEST_F(WorldLoad, AWorldOfAMapTheGameLacksOpensOnTheIslandAndSaysSo) {
  std::string golden = *engine::Resources::LoadText("persistence/golden_world");
  const std::string from = "\"MapName\": \"forest\"";
  // If the searched text were not in the golden file, find would return npos and replace would
  // throw, so the test cannot go on with an unchanged world.
  golden.replace(golden.find(from), from.size(), "\"MapName\": \"moon\"");
  data.Write("Moon_brassmoth.txt", golden);
  LoadSlot("Moon");
  ASSERT_TRUE(Rebuilt());
  EXPECT_EQ(MapsManager::Instance->currentMap->id, "island");
  EXPECT_EQ(LevelSaveService::Instance().groundRoot->gameObject()->name(), "island");
  EXPECT_TRUE(DialogSaid("moon"));
  // The island's ground has a Root too, so two is the smallest number that includes a machine.
  EXPECT_GE(engine::FindObjectsOfType<Root>(false).size(), 2u) << "the machines of the file stand on the island";
}

TEST_F(WorldLoad, AHandWrittenWorldLoadsAndSavesBackToTheSameContent) {
  const auto text = engine::Resources::LoadText("persistence/handwritten_world");
  ASSERT_TRUE(text);
  std::string error;
  // The file is read directly first, so a mistake in it is reported with the reader's own error
  // and not as a failed load.
  const auto written = WorldFileFormat::ReadWorld(*text, &error);
  ASSERT_TRUE(written) << error;
  data.Write("Handmade_brassmoth.txt", *text);
  LoadSlot("Handmade");
  ASSERT_TRUE(Rebuilt());
  EXPECT_TRUE(dialog->requests.empty()) << "nothing was skipped";
  // A new name sends the save to another file, so the text compared below cannot be the input
  // itself.
  LevelSaveService::Instance().saveName = "Handmade again";
  ASSERT_EQ(LevelSaveService::Instance().SaveGame(), LevelSaveService::SaveOutcome::Saved);
  const auto again = engine::Files::ReadText(data / "Handmade again_brassmoth.txt");
  ASSERT_TRUE(again);
  EXPECT_EQ(*again, *text);
}

TEST_F(WorldLoad, ABuiltInWorldAndAWorldByPathLoadTheirMaps) {
  LevelSaveService& s = LevelSaveService::Instance();
  s.LoadFromResources("persistence/handwritten_world", *MapsManager::Instance);
  ASSERT_TRUE(StepUntil([] { return In("level1"); }));
  Step(2);
  ASSERT_TRUE(StepUntil([] { return Rebuilt(); }));
  // The save name is the last part of the resource path.
  EXPECT_EQ(s.saveName, "handwritten_world");
  EXPECT_EQ(s.groundRoot->gameObject()->name(), "forest");

  MapsManager::Instance->ToTitle();
  ASSERT_TRUE(StepUntil([] { return In("Menu"); }));
  // Loading by path answers at once: false for a missing file, with no request left behind to
  // start a load later.
  EXPECT_FALSE(s.LoadGame(data / "missing_brassmoth.txt"));
  EXPECT_FALSE(s.loadRequested);
  EXPECT_TRUE(DialogSaid("could not be loaded"));
  // This call gives no result to test, so a few frames pass before the checks that nothing was
  // started.
  s.LoadFromResources("persistence/no_such_world", *MapsManager::Instance);
  Step(3);
  EXPECT_FALSE(s.loadRequested);
  EXPECT_TRUE(In("Menu"));

  data.Write("Byhand_brassmoth.txt", *engine::Resources::LoadText("persistence/handwritten_world"));
  ASSERT_TRUE(s.LoadGame(data / "Byhand_brassmoth.txt"));
  // The request stands before the scene has changed; the bootstrap in level1 takes it up later.
  // The save name is the file name without its _brassmoth.txt ending.
  EXPECT_TRUE(s.loadRequested);
  EXPECT_EQ(s.saveName, "Byhand");
  ASSERT_TRUE(StepUntil([] { return In("level1"); }));
  Step(2);
  EXPECT_TRUE(StepUntil([] { return Rebuilt(); }));
}

}  // namespace
