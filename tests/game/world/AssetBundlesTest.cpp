/*
 * Runs the game's bundle download from request to material against a real local HTTP server and
 * checks what the player sees, what is remembered and how many requests were sent. SetUp builds
 * the forest bundle and serves it with its manifest; a test then brings up the title objects with
 * Start, runs Download and reads the outcome from the window, the preferences, the cache and the
 * two request counters. Serve and ServeManifest swap what the server answers between downloads,
 * under the mutex that the route handlers also take. Restart replaces the engine but keeps
 * preferences and data folder, so a second Start shows what was remembered.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/MeshCollider.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Files.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/ui/Button.h"
#include "engine/web/AssetBundle.h"
#include "engine/web/BundleBuilder.h"
#include "engine/web/BundleCache.h"
#include "engine/web/LocalHttpServer.h"
#include "game/content/BundleContent.h"
#include "game/multiplayer/OnlineLinks.h"
#include "game/shell/Fade.h"
#include "game/shell/Loading.h"
#include "game/shell/ShellDemo.h"
#include "game/shell/WarningWindow.h"
#include "game/world/AssetBundlesManager.h"
#include "game/world/AssetsLoadingWindow.h"
#include "game/world/LoadFromAssetBundle.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/engine/web/WebTestSupport.h"
#include "tests/game/shell/ShellTestSupport.h"

using namespace engine;
using namespace game;

namespace {

// A file that can't be read comes back as an empty string, the same as an empty file. SetUp
// therefore asserts that the build succeeded before it reads the results.
std::string ReadAll(const std::string& path) {
  auto bytes = Files::ReadBytes(path);
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// The content server: the forest bundle the game's own builder writes, served from routes the
// tests can break.
class AssetBundlesTest : public testing_support::WebWorld {
 protected:
  void SetUp() override {
    WebWorld::SetUp();
    prefs = std::make_unique<shell_test::ScopedPrefs>();
    DataFolder::Set(data.path());
    RegisterBundleContent();
    // The material getters hand out shared objects, so a texture filled in by one test would still
    // be there in the next and make its "no texture yet" checks fail.
    for (auto& material :
         {BundleContent::GroundMaterial(), BundleContent::BarkMaterial(), BundleContent::RockMaterial()})
      material->SetTexture("_MainTex", nullptr);
    std::string error;
    ASSERT_TRUE(BundleContent::BuildForestBundle(built.path(), &error)) << error;
    bundle = ReadAll(built / "forest");
    manifest = ReadAll(built / "forest.manifest");
    // The optional is dereferenced without a check, which relies on the manifest having just been
    // written by the builder.
    hash = *BundleCache::ManifestHash(manifest);
    // The count goes up before the lock and whatever the status, so a refused request counts as
    // well. With a status of 400 or more the body is empty, which means that Serve(bytes, 500)
    // would not deliver its bytes.
    server.Route("/content/forest", [this](const std::string&) {
      ++bundleCalls;
      std::lock_guard lock(mutex);
      return LocalResponse{bundleStatus, bundleStatus < 400 ? bundle : "", "application/zip", {}};
    });
    server.Route("/content/forest.manifest", [this](const std::string&) {
      ++manifestCalls;
      std::lock_guard lock(mutex);
      return LocalResponse{manifestStatus, manifest, "text/plain", {}};
    });
    ASSERT_TRUE(server.Start());
    Device::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    Device::SetFreeStorageMegabytes(10000);
    // A static hook that captures this fixture. TearDown has to clear it, or the manager would
    // call into a destroyed object in a later test.
    AssetBundlesManager::isConnected = [this] { return online; };
  }
  // The world goes down while the server still runs and before the data folder is unset, so
  // nothing left in the scene outlives what it was using.
  void TearDown() override {
    AssetBundlesManager::isConnected = nullptr;
    Device::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    Device::SetFreeStorageMegabytes(-1);
    WebWorld::TearDown();
    server.Stop();
    DataFolder::Set("");
    prefs.reset();
  }

  // The title scene's content objects, as a fresh start of the game makes them.
  AssetBundlesManager* Start() {
    BundleContent::BuildTitleObjects(server.baseUrl() + "/content/forest");
    AssetBundlesManager* m = AssetBundlesManager::Instance.get();
    EXPECT_TRUE(m);
    EXPECT_TRUE(StepUntil([m] { return m->isReady(); }));
    Step(2);  // the windows' first frames pass before a player can ask for anything
    return m;
  }
  // A restart: a new engine over the same preferences and data folder.
  void Restart() {
    // The old engine is destroyed first on purpose. Assigning the new one directly would construct
    // it while the old one was still alive.
    world.reset();
    world = std::make_unique<Engine>();
    world->headless = true;
  }
  // True means that the download ended, with a warning just as well as with a bundle, so callers
  // check the result themselves.
  bool Download(AssetBundlesManager* m) {
    m->Init();
    return StepUntil([this] { return Settled(); });
  }
  // The download has ended: the window is closed or a warning is up.
  bool Settled() {
    // Without a window the warning alone decides. A warning that merely asks a question also
    // counts as the end here, so tests that expect one wait on something else.
    Fade* window = AssetsLoadingWindow::Instance ? AssetsLoadingWindow::Instance->fade() : nullptr;
    return (window && !window->active) || WarningUp();
  }
  bool WarningUp() {
    WarningWindow* w = WarningWindow::Instance.get();
    return w && w->warningWindow && w->warningWindow->active;
  }
  std::string WarningText() {
    WarningWindow* w = WarningWindow::Instance.get();
    return w && w->warningText ? w->warningText->text() : "";
  }
  // Fires the button's event directly, with no pointer input. A failed ASSERT leaves this helper
  // but not the calling test, which runs on with the failure recorded.
  void PressWarningButton() {
    ASSERT_TRUE(WarningWindow::Instance && WarningWindow::Instance->warningContinueButton);
    WarningWindow::Instance->warningContinueButton->onClick.Invoke();
  }
  void Serve(std::string bytes, int status = 200) {
    std::lock_guard lock(mutex);
    bundle = std::move(bytes);
    bundleStatus = status;
  }
  // Unlike the bundle route, the manifest route sends its text whatever the status is, so a
  // failing case passes an empty text itself.
  void ServeManifest(std::string text, int status = 200) {
    std::lock_guard lock(mutex);
    manifest = std::move(text);
    manifestStatus = status;
  }

  std::unique_ptr<shell_test::ScopedPrefs> prefs;
  // Both folders belong to the fixture and not to the engine, so the cache under data survives
  // Restart.
  testing_support::TempFolder data, built;
  LocalHttpServer server;
  // Guards the two bodies and the two statuses, which the test changes while the server may be
  // answering.
  std::mutex mutex;
  std::string bundle, manifest;
  int bundleStatus = 200, manifestStatus = 200;
  // Hash of the bundle that SetUp built. It stays the same when Serve swaps the body, so tests can
  // compare against the first download.
  Hash128 hash;
  // Size requests and downloads reach the same route, so one complete first download adds 2 to
  // bundleCalls and 1 to manifestCalls.
  std::atomic<int> bundleCalls{0}, manifestCalls{0};
  bool online = true;
};

TEST_F(AssetBundlesTest, FirstDownloadRemembersTheHashAndARestartNeedsNoRequest) {
  AssetBundlesManager* m = Start();
  EXPECT_FALSE(m->assetBundle());  // nothing remembered yet: ready without a bundle
  EXPECT_EQ(bundleCalls, 0);

  ASSERT_TRUE(Download(m));
  ASSERT_TRUE(m->assetBundle());
  EXPECT_EQ(PlayerPrefs::GetString("cachedHash"), hash.ToString());
  // This preference turns to 1 when a download has succeeded and stays 0 after a refused one,
  // which is why other tests wait on it.
  EXPECT_EQ(PlayerPrefs::GetInt("forest_cache"), 1);
  EXPECT_FALSE(AssetsLoadingWindow::Instance->fade()->active);
  // HEAD for the size, then the download.
  EXPECT_EQ(bundleCalls, 2);
  EXPECT_EQ(manifestCalls, 1);

  // The shipped materials fill one texture per frame: the first as the download ends, the next
  // after the pair's frame and the entry's frame.
  auto ground = BundleContent::GroundMaterial(), bark = BundleContent::BarkMaterial();
  ASSERT_TRUE(ground->mainTexture());
  EXPECT_EQ(ground->mainTexture()->width(), 64);
  EXPECT_FALSE(bark->mainTexture());
  Step();
  EXPECT_FALSE(bark->mainTexture());
  Step();
  EXPECT_TRUE(bark->mainTexture());

  Restart();
  // The counters live in the fixture and are not reset by Restart, so the check below compares
  // with this snapshot.
  const int calls = bundleCalls;
  m = Start();
  ASSERT_TRUE(m->assetBundle());
  EXPECT_EQ(m->assetBundle()->hash(), hash);
  EXPECT_EQ(bundleCalls, calls);
  EXPECT_EQ(manifestCalls, 1);

  // Asked again, only the manifest and the size travel: the bundle comes from the cache.
  ASSERT_TRUE(Download(m));
  EXPECT_EQ(manifestCalls, 2);
  EXPECT_EQ(bundleCalls, calls + 1);
  EXPECT_TRUE(m->assetBundle());
}

// An estimate is the size cut down to tenths plus one tenth: 5,000,000 bytes are 4.76 megabytes,
// cut to 4.7, shown as 4.8. An exact megabyte thus gives 1.1, and an unknown length of -1 is
// treated like an empty file. Progress is cut down with nothing added, so one byte short of a
// megabyte still reads 0.9.
TEST(AssetBundlesSizes, EstimatesAndProgressFollowTenthsOfAMegabyte) {
  struct Case {
    int64_t bytes;
    const char* estimate;
  } cases[] = {{5'000'000, "4.8"}, {-1, "0.1"}, {0, "0.1"}, {1'048'576, "1.1"}, {3'000'000'000, "2861.1"}};
  for (const Case& c : cases)
    EXPECT_EQ(AssetBundlesManager::FormatNumber(AssetBundlesManager::EstimateMegabytes(c.bytes)), c.estimate)
        << c.bytes;
  EXPECT_EQ(AssetBundlesManager::FormatNumber(AssetBundlesManager::DownloadedMegabytes(1'048'575)), "0.9");
  EXPECT_EQ(AssetBundlesManager::FormatNumber(AssetBundlesManager::DownloadedMegabytes(1'048'576)), "1");
  EXPECT_EQ(AssetBundlesManager::FormatNumber(AssetBundlesManager::DownloadedMegabytes(0)), "0");

  // An empty answer means that the manifest is usable. The hash is taken from after the colon on
  // the sixth line, and upper case digits are accepted.
  EXPECT_EQ(AssetBundlesManager::ManifestProblem("a\nb\nc\nd\ne\nHash: " + std::string(32, 'A') + "\n"), "");
  EXPECT_EQ(AssetBundlesManager::ManifestProblem("a\nb\nc\n"), "has fewer than six lines");
  EXPECT_EQ(AssetBundlesManager::ManifestProblem("a\nb\nc\nd\ne\nno colon here\n"), "has no \":\" on its sixth line");
  EXPECT_EQ(AssetBundlesManager::ManifestProblem("a\nb\nc\nd\ne\nHash: 12ab\n"),
            "has no hash of 32 hexadecimal digits on its sixth line");
}

TEST_F(AssetBundlesTest, FreeSpaceDecidesAndTooLittleTellsThePlayer) {
  AssetBundlesManager* m = Start();
  // The free megabytes are held against the rounded-up estimate: 5,000,000 bytes need 4.8, so 4 is
  // too little and 5 is enough. An unknown length still needs 0.1, which 0 free fails, and
  // 3,000,000,000 bytes need 2861.1, just more than the 2861 offered.
  struct Case {
    int64_t length, free;
    bool pass;
  } cases[] = {
      {5'000'000, 4, false}, {5'000'000, 5, true}, {-1, 1, true}, {-1, 0, false}, {3'000'000'000, 2861, false}};
  for (const Case& c : cases) {
    m->contentLength = c.length;
    Device::SetFreeStorageMegabytes(c.free);
    EXPECT_EQ(m->HasFreeSpace(), c.pass) << c.length << " with " << c.free;
  }

  // Clears away a warning left by the failing cases, so that the wait below can be ended by the
  // download's own warning and nothing older.
  PressWarningButton();
  StepSeconds(1.0);
  ASSERT_FALSE(WarningUp());

  // Through a download: the warning names the size, and its button closes the window.
  Device::SetFreeStorageMegabytes(0);
  m->Init();
  ASSERT_TRUE(StepUntil([this] { return WarningUp(); }));
  EXPECT_NE(WarningText().find("mb needed"), std::string::npos) << WarningText();
  // Space is checked after the size request and before the manifest is asked for, so a refusal
  // costs the server one small request.
  EXPECT_EQ(manifestCalls, 0);
  PressWarningButton();
  StepSeconds(1.0);
  EXPECT_FALSE(AssetsLoadingWindow::Instance->fade()->active);
  EXPECT_FALSE(WarningUp());
  EXPECT_EQ(PlayerPrefs::GetInt("forest_cache"), 0);
}

TEST_F(AssetBundlesTest, AZeroHashDownloadsNothing) {
  AssetBundlesManager* m = Start();
  // This text has the right shape, 32 hexadecimal digits on the sixth line, so it passes the
  // manifest check and the download ends quietly instead of with a warning.
  ServeManifest("a\nb\nc\nd\ne\nHash: " + std::string(32, '0') + "\n");
  ASSERT_TRUE(Download(m));
  EXPECT_TRUE(m->isReady());
  EXPECT_FALSE(m->assetBundle());
  EXPECT_EQ(bundleCalls, 1);  // the size only
  EXPECT_FALSE(WarningUp());
  EXPECT_EQ(PlayerPrefs::GetString("cachedHash"), "");
}

// Each broken answer must leave the loaded bundle, both preferences and the cache entry as they
// were. The last part then shows that a good answer does replace them.
TEST_F(AssetBundlesTest, AFailedDownloadKeepsTheOldBundleAndPreferences) {
  AssetBundlesManager* m = Start();
  ASSERT_TRUE(Download(m));
  // Holding a reference keeps the object alive after the manager lets go of it, so isLoaded can
  // still be asked at the end.
  std::shared_ptr<AssetBundle> old = m->assetBundle();
  ASSERT_TRUE(old);
  const std::string goodBundle = bundle, goodManifest = manifest;
  // A newer bundle on the server, whose manifest names its hash, delivered broken.
  const std::string newer = goodBundle + "x";
  const std::string newerManifest = BundleBuilder::ManifestText(newer, {});

  struct Case {
    const char* what;
    std::function<void()> breakIt;
    const char* warning;
  } cases[] = {
      {"manifest 404", [&] { ServeManifest("", 404); }, "Manifest "},
      {"bundle 500",
       [&] {
         ServeManifest(newerManifest);
         Serve("", 500);
       },
       "Bundle "},
      {"truncated bundle",
       [&] {
         ServeManifest(newerManifest);
         Serve(goodBundle.substr(0, goodBundle.size() / 2));
       },
       "Bundle "},
      {"short manifest", [&] { ServeManifest("line\nline\n"); }, "Manifest has fewer than six lines"},
  };
  for (const Case& c : cases) {
    c.breakIt();
    m->Init();
    // A failed size request warns first and the download goes on; the last warning tells why.
    ASSERT_TRUE(StepUntil([&] { return WarningUp() && WarningText().rfind(c.warning, 0) == 0; }))
        << c.what << ": " << WarningText();
    EXPECT_EQ(m->assetBundle(), old) << c.what;
    EXPECT_TRUE(old->isLoaded()) << c.what;
    EXPECT_EQ(PlayerPrefs::GetString("cachedHash"), hash.ToString()) << c.what;
    EXPECT_EQ(PlayerPrefs::GetInt("forest_cache"), 1) << c.what;
    EXPECT_TRUE(BundleCache::IsCached(hash)) << c.what;
    PressWarningButton();
    StepSeconds(1.0);
    EXPECT_FALSE(AssetsLoadingWindow::Instance->fade()->active) << c.what;
    // Puts both answers back after each round, because a case such as the short manifest changes
    // just one of them and would otherwise inherit the other's damage.
    Serve(goodBundle);
    ServeManifest(goodManifest);
  }

  // A good newer bundle replaces the old one, which leaves memory and the cache.
  BundleBuilder b;
  // The replacement texture is 2 pixels wide where the shipped one is 64, so the width at the end
  // tells which bundle a texture came from.
  b.AddTexture("forestGround", Texture2D(2, 2, Color32(1, 2, 3, 255)).EncodeToPNG());
  const std::string replacement = b.BuildBytes();
  Serve(replacement);
  ServeManifest(BundleBuilder::ManifestText(replacement, {}));
  auto ground = m->GetTexture("forestGround");  // taken from the old bundle before it goes
  ASSERT_TRUE(Download(m));
  EXPECT_NE(m->assetBundle(), old);
  EXPECT_FALSE(old->isLoaded());
  EXPECT_EQ(PlayerPrefs::GetString("cachedHash"), Hash128::OfBundle(replacement).ToString());
  EXPECT_FALSE(BundleCache::IsCached(hash));
  EXPECT_TRUE(BundleCache::IsCached(Hash128::OfBundle(replacement)));
  ASSERT_TRUE(ground);
  EXPECT_EQ(ground->width(), 64);
}

TEST_F(AssetBundlesTest, WithoutNetworkTheWindowGivesUpAfterItsTimeOut) {
  AssetBundlesManager* m = Start();
  ASSERT_TRUE(Download(m));
  online = false;
  m->Init();
  // The two steps bracket the time-out: still open after 1.9 seconds, closed after 2.1.
  StepSeconds(1.9);
  Fade* window = AssetsLoadingWindow::Instance->fade();
  EXPECT_TRUE(window->active);
  StepSeconds(0.2);
  // The remembered bundle stands in: the window closes on it without a request.
  EXPECT_FALSE(window->active);
  ASSERT_TRUE(m->assetBundle());
  EXPECT_EQ(m->assetBundle()->hash(), hash);
  // The one manifest request is from the first download, made while there was a network.
  EXPECT_EQ(manifestCalls, 1);
}

TEST_F(AssetBundlesTest, WithoutNetworkOrHashThePlayerCanLeaveAndTheDownloadWaits) {
  AssetBundlesManager* m = Start();
  online = false;
  m->Init();
  StepSeconds(2.1);
  AssetsLoadingWindow* window = AssetsLoadingWindow::Instance.get();
  // With nothing remembered to fall back on, the same time-out shows the error text and a close
  // button and leaves the window open.
  EXPECT_EQ(window->text(), m->errorText);
  ASSERT_TRUE(window->closeButton);
  EXPECT_TRUE(window->closeButton->gameObject()->activeSelf());
  StepSeconds(3.0);
  EXPECT_EQ(manifestCalls, 0);
  // No second Init is needed: the waiting download notices the network by itself and runs to its
  // end.
  online = true;
  ASSERT_TRUE(StepUntil([this] { return PlayerPrefs::GetInt("forest_cache") == 1; }));
  EXPECT_TRUE(m->assetBundle());
  EXPECT_FALSE(window->closeButton->gameObject()->activeSelf());

  // Closed by the player, a wait for the network ends there.
  online = false;
  m->Init();
  StepSeconds(2.1);
  window->closeButton->onClick.Invoke();
  online = true;
  StepSeconds(1.0);
  EXPECT_EQ(manifestCalls, 1);
}

TEST_F(AssetBundlesTest, OnCarrierDataNothingTravelsUntilThePlayerAgrees) {
  AssetBundlesManager* m = Start();
  Device::SetInternetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
  // Init is called directly here, because Download would take the question to the player for the
  // end of the download.
  m->Init();
  StepSeconds(1.0);
  EXPECT_TRUE(WarningUp());
  EXPECT_EQ(WarningText(), "Application need to download N mb. Do you want to continue?");
  // The sum includes the size request, so the question comes before even that is sent.
  EXPECT_EQ(bundleCalls + manifestCalls, 0);
  PressWarningButton();
  ASSERT_TRUE(StepUntil([this] { return PlayerPrefs::GetInt("forest_cache") == 1; }));
  EXPECT_TRUE(m->assetBundle());
}

TEST_F(AssetBundlesTest, GettersServeFromTheirCacheByKind) {
  AssetBundlesManager* m = Start();
  m->debug = true;
  EXPECT_FALSE(m->GetTexture("forestGround"));  // no bundle yet
  EXPECT_TRUE(m->assetNames.empty());
  ASSERT_TRUE(Download(m));
  // Without this pause the names below would depend on how many textures the table had reached, as
  // it takes them one by one over several frames.
  StepSeconds(0.5);  // the material table has taken its three textures

  EXPECT_EQ(m->assetNames, (std::vector<std::string>{"forestGround", "pineBark", "moss"}));
  auto first = m->GetPrefab("pineTree");
  ASSERT_TRUE(first);
  // Has to be checked before the second lookup, which writes this very line to the log.
  EXPECT_FALSE(Logged("Get pineTree from cache"));
  EXPECT_EQ(m->GetPrefab("pineTree"), first);
  EXPECT_TRUE(Logged("Get pineTree from cache"));
  EXPECT_EQ(m->assetNames.size(), 4u);

  // The name is already cached as a texture, and a lookup of another kind must not return that
  // entry.
  EXPECT_FALSE(m->GetPrefab("forestGround"));  // a texture is no template
  EXPECT_FALSE(m->GetTexture("pineTree"));
  ASSERT_TRUE(m->GetPrefab("pineTree"));
  ASSERT_TRUE(m->GetMesh("pineTree"));
  EXPECT_GT(m->GetMesh("pineTree")->vertexCount(), 24);
  EXPECT_FALSE(m->GetClip("pineTree"));
  EXPECT_FALSE(m->GetTexture("nothing"));
  EXPECT_TRUE(Logged("nothing not founded in forest bundle!"));
  // Still the three textures and one template: the mesh lookup found its mesh under the template's
  // name without adding an entry.
  EXPECT_EQ(m->assetNames.size(), 4u);  // misses are not cached

  auto named = std::make_shared<Material>();
  named->SetName("Rock");
  LoadFromAssetBundle fillNames;
  // The first row takes its name from the material and its number of textures. The second has no
  // material to name it after and keeps what it had.
  fillNames.materialsAndTexutures = {{"", named, {{"a", "x"}, {"b", "y"}, {"c", "z"}}}, {"keep", nullptr, {}}};
  fillNames.UpdateNames();
  EXPECT_EQ(fillNames.materialsAndTexutures[0].name, "Rock (3 textures)");
  EXPECT_EQ(fillNames.materialsAndTexutures[1].name, "keep");
}

TEST_F(AssetBundlesTest, AnEmptyPairCostsAFrameAndLoadersPutBundleAssetsInTheScene) {
  AssetBundlesManager* m = Start();
  ASSERT_TRUE(Download(m));
  StepSeconds(0.5);

  // An empty property name sets nothing but still takes its frame.
  auto a = std::make_shared<Material>(), b = std::make_shared<Material>();
  auto* fill = GameObject::Create("Fill")->AddComponent<LoadFromAssetBundle>();
  fill->materialsAndTexutures = {{"", a, {{"", "forestGround"}, {"_MainTex", "forestGround"}}},
                                 {"", b, {{"_MainTex", "moss"}}}};
  fill->Init();
  // The index counts the frames stepped since Init, because the check comes before Step. The empty
  // pair uses the first frame, so a is filled at 1; the frame after its second pair and the one
  // after its entry put b at 3.
  int aAt = -1, bAt = -1;
  for (int frame = 0; frame < 10 && bAt < 0; ++frame) {
    if (aAt < 0 && a->mainTexture()) aAt = frame;
    if (bAt < 0 && b->mainTexture()) bAt = frame;
    Step();
  }
  EXPECT_EQ(aAt, 1);
  EXPECT_EQ(bAt, 3);

  // The mesh loader waits one frame for an open loading screen, not until it closes.
  ShellDemo::BuildLoading();
  ASSERT_TRUE(Loading::Instance);
  Step();
  Loading::Instance->Open(1.f);
  GameObject* tree = GameObject::Create("Tree");
  auto* filter = tree->AddComponent<MeshFilter>();
  filter->SetSharedMesh(Mesh::Primitive("Cube"));
  auto* collider = tree->AddComponent<MeshCollider>();
  auto* loader = tree->AddComponent<LoadMeshFromAssetBundle>();
  loader->name = "pineTree";
  loader->meshFilter = filter;
  loader->meshCollider = collider;
  Step();  // starts, waits for the loading screen
  EXPECT_EQ(filter->sharedMesh(), Mesh::Primitive("Cube"));
  Step();
  EXPECT_EQ(filter->sharedMesh(), m->GetMesh("pineTree"));
  ASSERT_TRUE(collider->sharedMesh());
  // Compared by vertex count and not as the same object, so the collider may hold a mesh of its
  // own.
  EXPECT_EQ(collider->sharedMesh()->vertices.size(), m->GetMesh("pineTree")->vertices.size());
  // The loading screen is still open although the mesh has arrived, which proves that the loader
  // did not wait for it to close.
  EXPECT_TRUE(Loading::Instance->active());

  // The template loader swaps its placeholder for the bundle's template, or keeps it and logs.
  GameObject* parent = GameObject::Create("Props");
  // The object is inactive while the component is added, so the loader does not start before its
  // name is set. Switching it on runs the loader at once, and the copy exists before the next
  // frame. The returned Ref turns false when the placeholder is destroyed.
  auto place = [&](const std::string& name) {
    GameObject* p = GameObject::Create("Placeholder");
    p->SetActive(false);
    p->transform()->SetParent(parent->transform());
    p->transform()->SetPosition({3, 1, 2});
    auto* l = p->AddComponent<LoadPrefabFromAssetBundle>();
    l->name = name;
    p->SetActive(true);
    return Ref<LoadPrefabFromAssetBundle>(l);
  };
  auto rock = place("mossRock");
  ASSERT_TRUE(rock && rock->copy);
  // Taken before the frame passes, since the loader that holds the reference is destroyed in it.
  GameObject* copy = rock->copy.get();
  Step();
  EXPECT_FALSE(rock);
  EXPECT_EQ(copy->transform()->parent(), parent->transform());
  EXPECT_EQ(copy->transform()->position(), Vector3(3, 1, 2));
  EXPECT_EQ(copy->GetComponent<MeshFilter>()->sharedMesh(), m->GetMesh("mossRock"));

  auto missing = place("noSuchTemplate");
  Step();
  EXPECT_TRUE(missing);
  EXPECT_TRUE(Logged("No template noSuchTemplate"));
}

}  // namespace
