#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/ui/Text.h"
#include "engine/web/BundleHash.h"
#include "engine/web/LocalHttpServer.h"
#include "game/content/BundleContent.h"
#include "game/shell/DialogWindow.h"
#include "game/shell/WarningWindow.h"
#include "game/world/AssetBundlesManager.h"
#include "game/world/CreateMenu.h"
#include "game/world/LoadFromAssetBundle.h"
#include "game/world/MapButton.h"
#include "game/world/MapsManager.h"
#include "game/world/SelectWorldMenu.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/game/shell/GameSceneFixture.h"

using namespace engine;
using namespace game;

namespace {

class ForestContent : public shell_test::GameSceneTest {
 protected:
  bool StepUntil(const std::function<bool()>& done, double realSeconds = 10.0) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      Step();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
  }
  void TearDown() override {
    AssetBundlesManager::isConnected = nullptr;
    GameSceneTest::TearDown();
  }
  testing_support::TempFolder served;
  LocalHttpServer server;
};

// A new player: the title scene, the forest's download from the content server (as its map button's
// question does), then the forest scene built from the bundle.
TEST_F(ForestContent, TheDownloadedForestShowsTheBundlesAssets) {
  std::string error;
  ASSERT_TRUE(BundleContent::BuildForestBundle(served.path(), &error)) << error;
  ASSERT_TRUE(server.ServeContent(served.path()));
  ASSERT_TRUE(server.Start());
  for (auto& m : {BundleContent::GroundMaterial(), BundleContent::BarkMaterial(), BundleContent::RockMaterial()})
    m->SetTexture("_MainTex", nullptr);

  // The machine running the tests has no internet: the connection check answers for it.
  AssetBundlesManager::isConnected = [] { return true; };
  SceneManager::LoadScene("Menu");
  Step(3);
  AssetBundlesManager* manager = AssetBundlesManager::Instance.get();
  ASSERT_TRUE(manager);
  EXPECT_TRUE(manager->isReady());
  EXPECT_FALSE(manager->assetBundle());
  manager->url = server.baseUrl() + "/content/forest";
  manager->Init();
  ASSERT_TRUE(StepUntil([] { return PlayerPrefs::GetInt("forest_cache") == 1; }));
  Step(10);
  EXPECT_TRUE(BundleContent::GroundMaterial()->mainTexture());

  if (!MapsManager::Instance) Instantiate("world/MapsManager");
  ASSERT_TRUE(MapsManager::Instance);
  MapsManager::Instance->LoadMap("forest");
  ASSERT_TRUE(StepUntil([] { return SceneManager::GetActiveScene().name == "level1"; }));
  Step(5);
  EXPECT_EQ(AssetBundlesManager::Instance.get(), manager);  // it outlives the title
  GameObject* ground = GameObject::Find("Ground");
  ASSERT_TRUE(ground);
  EXPECT_EQ(ground->GetComponent<MeshRenderer>()->sharedMaterial(), BundleContent::GroundMaterial());
  int pines = 0;
  for (auto* loader : FindObjectsOfType<LoadMeshFromAssetBundle>())
    if (MeshFilter* f = loader->meshFilter.get(); f && f->sharedMesh() == manager->GetMesh("pineTree")) ++pines;
  EXPECT_EQ(pines, 6);
  EXPECT_EQ(GameObject::Find("RockPlaceholder"), nullptr);
  int rocks = 0;
  for (auto* f : FindObjectsOfType<MeshFilter>())
    if (f->sharedMesh() == manager->GetMesh("mossRock")) ++rocks;
  EXPECT_EQ(rocks, 2);
}

// As a player meets it: the forest's button in the new-world list, Yes to its download, then the
// create panel that the click opened. The world that starts is the forest, with the bundle's trees.
TEST_F(ForestContent, CreatingTheWorldRightAfterTheDownloadStartsTheForest) {
  std::string error;
  ASSERT_TRUE(BundleContent::BuildForestBundle(served.path(), &error)) << error;
  ASSERT_TRUE(server.ServeContent(served.path()));
  ASSERT_TRUE(server.Start());
  AssetBundlesManager::isConnected = [] { return true; };
  PlayerPrefs::SetInt("map_forest", 1);  // bought earlier
  SceneManager::LoadScene("Menu");
  Step(3);
  AssetBundlesManager* manager = AssetBundlesManager::Instance.get();
  ASSERT_TRUE(manager);
  manager->url = server.baseUrl() + "/content/forest";
  ASSERT_TRUE(MapsManager::Instance);
  MapsManager::Instance->SelectMap("island");  // the map of an earlier world

  SelectWorldMenu* list = FindObjectOfType<SelectWorldMenu>(true);
  ASSERT_TRUE(list);
  list->gameObject()->SetActive(true);  // New world
  Step(2);
  MapButton* forest = nullptr;
  for (MapButton* b : FindObjectsOfType<MapButton>(true))
    if (b->map && b->map->id == "forest") forest = b;
  ASSERT_TRUE(forest);
  forest->button()->onClick.Invoke();  // asks for the download and opens the create panel
  DialogWindow* dialog = DialogWindow::Instance.get();
  ASSERT_TRUE(dialog && dialog->ok);
  Step(3);
  dialog->ok->onClick.Invoke();  // Yes, download it
  ASSERT_TRUE(StepUntil([] { return PlayerPrefs::GetInt("forest_cache") == 1; }));
  Step(10);

  CreateMenu* create = FindObjectOfType<CreateMenu>(true);
  ASSERT_TRUE(create);
  create->OnCreateClicked();
  ASSERT_TRUE(StepUntil([] { return SceneManager::GetActiveScene().name == "level1"; }));
  Step(5);
  EXPECT_EQ(MapsManager::Instance->currentMap->id, "forest");
  int pines = 0;
  for (auto* loader : FindObjectsOfType<LoadMeshFromAssetBundle>())
    if (MeshFilter* f = loader->meshFilter.get(); f && f->sharedMesh() == manager->GetMesh("pineTree")) ++pines;
  EXPECT_EQ(pines, 6);
}

// At start the remembered bundle is fetched again when the cache has no good copy; a copy that
// fails its check is reported as a failed download is, and the forest asks for its download again.
TEST_F(ForestContent, ADamagedBundleAtStartIsReportedAndTheForestIsNotEnteredWithoutIt) {
  std::string error;
  ASSERT_TRUE(BundleContent::BuildForestBundle(served.path(), &error)) << error;
  const std::string path = served.path() + "/forest";
  std::string bytes;
  {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  const Hash128 hash = Hash128::OfBundle(bytes);
  bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x5A);  // damaged on the way
  { std::ofstream(path, std::ios::binary) << bytes; }
  ASSERT_TRUE(server.ServeContent(served.path()));
  ASSERT_TRUE(server.Start());
  PlayerPrefs::SetString("cachedHash", hash.ToString());
  PlayerPrefs::SetInt("forest_cache", 1);
  AssetBundlesManager::configuredUrl = server.baseUrl() + "/content/forest";

  SceneManager::LoadScene("Menu");
  AssetBundlesManager* manager = AssetBundlesManager::Instance.get();
  ASSERT_TRUE(manager);
  ASSERT_TRUE(StepUntil([&] { return manager->isReady(); }));
  Step(3);
  AssetBundlesManager::configuredUrl.clear();
  EXPECT_FALSE(manager->assetBundle());
  ASSERT_TRUE(WarningWindow::Instance && WarningWindow::Instance->warningText);
  EXPECT_EQ(WarningWindow::Instance->warningText->text().rfind("Bundle ", 0), 0u)
      << WarningWindow::Instance->warningText->text();
  EXPECT_EQ(PlayerPrefs::GetInt("forest_cache"), 0) << "the forest's button offers the download again";
}

}  // namespace
