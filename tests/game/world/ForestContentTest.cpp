#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/web/LocalHttpServer.h"
#include "game/content/BundleContent.h"
#include "game/world/AssetBundlesManager.h"
#include "game/world/LoadFromAssetBundle.h"
#include "game/world/MapsManager.h"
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

}  // namespace
