/*
 * Follows an asset bundle along its whole route: built from tiny assets made in memory, named by a
 * hash in its manifest, served by a local HTTP server, fetched into a cache on disk and loaded by
 * asset name and type. Requests finish only while frames are stepped, except those refused at
 * once, and the count of bundle downloads shows whether the cache or the network answered. Zips
 * and mesh bytes put together by hand supply malformed input, which has to be refused with nothing
 * stored.
 */
#include <gtest/gtest.h>
#include <zip.h>

#include <atomic>
#include <cmath>
#include <mutex>

#include "engine/audio/AudioClip.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Files.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "engine/web/AssetBundle.h"
#include "engine/web/BundleBuilder.h"
#include "engine/web/BundleCache.h"
#include "engine/web/BundleMesh.h"
#include "engine/web/LocalHttpServer.h"
#include "engine/web/Web.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/engine/web/WebTestSupport.h"

using namespace engine;

namespace {

// Two by two pixels of a single colour. The loading test relies on that size and on the red value
// surviving the round trip.
std::vector<uint8_t> TinyPng(Color32 c) {
  Texture2D t(2, 2, c);
  return t.EncodeToPNG();
}

// Writes a mono 16-bit PCM WAV at 8000 Hz field by field, so the expected sample count and rate
// are known without any audio encoder.
std::vector<uint8_t> TinyWav(int samples) {
  // WAV numbers are little-endian, so the low byte goes first: 8000, or 0x1F40, becomes 40 1F 00
  // 00.
  auto u32 = [](std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
  };
  auto u16 = [](std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
  };
  std::vector<uint8_t> w = {'R', 'I', 'F', 'F'};
  // The RIFF size leaves out the first 8 bytes of the file: 44 header bytes less 8 is 36, plus two
  // bytes per sample. For 64 samples that is 164 in a file of 172 bytes.
  u32(w, 36 + 2 * samples);
  for (char c : std::string("WAVEfmt ")) w.push_back(uint8_t(c));
  u32(w, 16);
  // Format 1 is plain PCM, and the second 1 is the channel count. The two values after the sample
  // rate depend on it: 8000 * 2 = 16000 bytes a second and 2 bytes per frame.
  u16(w, 1);
  u16(w, 1);
  u32(w, 8000);
  u32(w, 16000);
  u16(w, 2);
  u16(w, 16);
  for (char c : std::string("data")) w.push_back(uint8_t(c));
  u32(w, 2 * samples);
  // A rising ramp. It stays within the positive signed 16-bit range up to index 327; the 64
  // samples used here end at 6300.
  for (int i = 0; i < samples; ++i) u16(w, uint16_t(i * 100));
  return w;
}

// A zip made by hand, for bundles the builder would never write.
std::string MakeZip(const std::vector<std::pair<std::string, std::string>>& entries) {
  zip_error_t err;
  zip_error_init(&err);
  zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, &err);
  // Closing the archive gives up its reference to the source. The extra one taken here keeps the
  // buffer alive so that the result can be read back, and the later zip_source_free releases it.
  zip_source_keep(out);
  zip_t* za = zip_open_from_source(out, ZIP_TRUNCATE, &err);
  // libzip does not copy these buffers and reads them only when the archive is closed. They belong
  // to the caller's entries, which outlive that call.
  for (auto& [name, bytes] : entries)
    zip_file_add(za, name.c_str(), zip_source_buffer(za, bytes.data(), bytes.size(), 0), 0);
  // The archive is written into the buffer here, so its size and bytes can be asked for only
  // afterwards.
  zip_close(za);
  zip_stat_t st;
  zip_source_stat(out, &st);
  zip_source_open(out);
  std::string bytes(size_t(st.size), '\0');
  zip_source_read(out, bytes.data(), bytes.size());
  zip_source_close(out);
  zip_source_free(out);
  zip_error_fini(&err);
  return bytes;
}

// One asset of each kind, with the template referring to the mesh by its asset name. Only the rock
// colour varies, so passing another colour is the short way to a second version with a different
// hash.
BundleBuilder WorldAssets(Color32 rock = Color32(200, 100, 50, 255)) {
  BundleBuilder b;
  b.AddTexture("rock", TinyPng(rock));
  b.AddMesh("rockMesh", *Mesh::CreateCube());
  b.AddTemplate("rockTemplate", "maps/rock", "rockMesh");
  b.AddClip("wind", TinyWav(64));
  return b;
}

// Joins a stepped world, a temporary data folder for the cache and a local server. The bundle
// address is answered from memory, so a test can swap the bytes between requests; other content
// comes from a folder.
class BundleTest : public testing_support::WebWorld {
 protected:
  // The data folder is redirected before any cache use, so each test starts with an empty cache of
  // its own. The route and the content folder are registered before the server starts answering.
  void SetUp() override {
    WebWorld::SetUp();
    DataFolder::Set(data.path());
    server.Route("/content/world.bundle", [this](const std::string&) {
      ++bundleGets;
      // The payload is copied into the response under the lock, because the handler may run on a
      // server thread while the test replaces the bytes. The counter is atomic and needs no lock.
      std::lock_guard lock(mutex);
      return LocalResponse{200, served, "application/zip", {}};
    });
    ASSERT_TRUE(server.ServeContent(content.path()));
    ASSERT_TRUE(server.Start());
  }
  // The world goes down first, while its requests still have a server. The server must stop before
  // the members are destroyed, since the route uses them through this. The data folder is a static
  // setting, so it is reset rather than left naming this fixture's folder.
  void TearDown() override {
    WebWorld::TearDown();
    server.Stop();
    DataFolder::Set("");
  }
  void Serve(std::string bytes) {
    std::lock_guard lock(mutex);
    served = std::move(bytes);
  }
  std::string Url() const { return server.baseUrl() + "/content/world.bundle"; }
  // Steps frames until the request is done. On a timeout it records a failure and still returns
  // the request. A checksum of 0 means that none is compared: downloads with correct content
  // succeed without one.
  std::shared_ptr<BundleRequest> Fetch(const Hash128& hash, uint32_t crc = 0) {
    auto r = BundleCache::Request(Url(), hash, crc);
    EXPECT_TRUE(StepUntil([&] { return r->isDone(); }));
    return r;
  }

  testing_support::TempFolder data, content;
  LocalHttpServer server;
  std::mutex mutex;
  std::string served;
  std::atomic<int> bundleGets{0};
};

TEST_F(BundleTest, ManifestSixthLineNamesTheBundleHash) {
  const auto built = WorldAssets().Build(content / "world.bundle");
  ASSERT_TRUE(built.ok) << built.error;
  const auto manifest = Files::ReadText(content / "world.bundle.manifest");
  ASSERT_TRUE(manifest);
  EXPECT_EQ(*manifest, built.manifest);
  const auto hash = BundleCache::ManifestHash(*manifest);
  ASSERT_TRUE(hash);
  EXPECT_EQ(hash->ToString(), built.hash.ToString());
  EXPECT_EQ(built.hash, Hash128::OfBundle(*Files::ReadText(content / "world.bundle")));
  // Rebuilding the same assets gives the same version; other content another one.
  EXPECT_EQ(WorldAssets().BuildBytes(), WorldAssets().BuildBytes());
  EXPECT_NE(Hash128::OfBundle(WorldAssets().BuildBytes()),
            Hash128::OfBundle(WorldAssets(Color32(1, 2, 3, 255)).BuildBytes()));
}

TEST_F(BundleTest, ManifestHashReadsOnlyTheSixthLine) {
  const std::string hex = "0123456789abcdef0123456789ABCDEF";
  // Five finished lines, so whatever is appended to it begins the sixth.
  const std::string head = "a\nb\nc\nd\ne\n";
  struct Case {
    std::string manifest;
    std::optional<std::string> hash;
  };
  // The hash is what stands between the first colon of the line and the next one, with spaces
  // trimmed. It must be exactly 32 hex digits; upper case is accepted and comes back in lower
  // case.
  const std::vector<Case> cases = {
      {head + "  Hash: " + hex + "\nmore: 1\n", "0123456789abcdef0123456789abcdef"},
      {head + "x:" + hex, "0123456789abcdef0123456789abcdef"},
      {head + "x: " + hex + " :tail", "0123456789abcdef0123456789abcdef"},
      {head + "x: " + std::string(32, '0'), std::string(32, '0')},
      {"a\nb\nc\nd\ne: " + hex + "\nf: 1\n", std::nullopt},  // the hash is on the fifth line
      {head + hex, std::nullopt},                            // no ":"
      {head + "x: 0123", std::nullopt},
      {head + "x: " + std::string(31, '0') + "g", std::nullopt},
      {"a\nb: " + hex, std::nullopt},
      {"", std::nullopt},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.manifest);
    const auto got = BundleCache::ManifestHash(c.manifest);
    // Has to be an ASSERT, since the comparison below dereferences the expected value whenever one
    // was parsed.
    ASSERT_EQ(got.has_value(), c.hash.has_value());
    if (got) {
      EXPECT_EQ(got->ToString(), *c.hash);
    }
  }
  // A hash of zeros parses but does not count as a version, so a caller needs isValid as well as a
  // parsed value.
  EXPECT_FALSE(BundleCache::ManifestHash(head + "x: " + std::string(32, '0'))->isValid());
}

TEST_F(BundleTest, FirstDownloadFillsTheCacheAndTheSecondMakesNoRequest) {
  const std::string bytes = WorldAssets().BuildBytes();
  const Hash128 hash = Hash128::OfBundle(bytes);
  Serve(bytes);
  EXPECT_TRUE(BundleCache::ready());
  EXPECT_FALSE(BundleCache::IsCached(hash));

  // Hash and checksum are both given, so the bytes have to pass the two checks before they are
  // stored.
  auto first = Fetch(hash, Crc32(bytes));
  ASSERT_TRUE(first->bundle()) << first->error();
  EXPECT_FALSE(first->fromCache());
  EXPECT_EQ(first->downloadedBytes(), bytes.size());
  EXPECT_FLOAT_EQ(first->progress(), 1.f);
  EXPECT_EQ(first->bundle()->name(), "world.bundle");
  EXPECT_TRUE(BundleCache::IsCached(hash));
  EXPECT_EQ(bundleGets, 1);

  auto second = Fetch(hash, Crc32(bytes));
  ASSERT_TRUE(second->bundle()) << second->error();
  EXPECT_TRUE(second->fromCache());
  EXPECT_EQ(second->bundle()->GetAllAssetNames(), first->bundle()->GetAllAssetNames());
  // A few more frames give a request started behind the scenes time to reach the server and show
  // up in the count.
  Step(3);
  EXPECT_EQ(bundleGets, 1);
}

TEST_F(BundleTest, RefusedBundlesLeaveTheOldCache) {
  const std::string old = WorldAssets().BuildBytes();
  const Hash128 oldHash = Hash128::OfBundle(old);
  Serve(old);
  // Puts a good version into the cache first; each refusal below must leave it there.
  ASSERT_TRUE(Fetch(oldHash)->bundle());

  const std::string next = WorldAssets(Color32(9, 9, 9, 255)).BuildBytes();
  const std::string truncated = next.substr(0, next.size() / 2);
  struct Case {
    const char* what;
    std::string served;
    Hash128 asked;
    uint32_t crc;
  };
  // Each case is caught by a different check. The truncated file asked for by its own hash passes
  // the hash comparison and fails only when opened as an archive; flipping one bit of the right
  // checksum guarantees a wrong one.
  const std::vector<Case> cases = {
      {"other content than the manifest names", next,
       Hash128::OfBundle(WorldAssets(Color32(7, 7, 7, 255)).BuildBytes()), 0},
      {"cut short in transfer", truncated, Hash128::OfBundle(next), 0},
      {"a truncated file that matches its hash", truncated, Hash128::OfBundle(truncated), 0},
      {"a wrong checksum", next, Hash128::OfBundle(next), Crc32(next) ^ 1u},
      {"not an archive", "<html>sorry</html>", Hash128::OfBundle("<html>sorry</html>"), 0},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    Serve(c.served);
    auto r = Fetch(c.asked, c.crc);
    EXPECT_TRUE(r->isDone());
    EXPECT_FALSE(r->bundle());
    EXPECT_FALSE(r->error().empty());
    // Nothing may be stored under the hash asked for, or a later request would take the refused
    // bytes from the cache.
    EXPECT_FALSE(BundleCache::IsCached(c.asked));
    EXPECT_TRUE(BundleCache::IsCached(oldHash));
  }
  // The old version still loads without the network.
  const int gets = bundleGets;
  auto again = Fetch(oldHash);
  EXPECT_TRUE(again->fromCache());
  EXPECT_EQ(bundleGets, gets);
  EXPECT_TRUE(again->bundle());
}

TEST_F(BundleTest, DamagedCachedCopyIsFetchedAgain) {
  const std::string bytes = WorldAssets().BuildBytes();
  const Hash128 hash = Hash128::OfBundle(bytes);
  Serve(bytes);
  ASSERT_TRUE(Fetch(hash)->bundle());
  // Spells out the cache layout, one folder per hash with the archive named "bundle" inside, so it
  // has to change along with the cache.
  const std::string stored = BundleCache::Folder() + "/" + hash.ToString() + "/bundle";
  ASSERT_TRUE(Files::Exists(stored));
  // Cuts the last 10 bytes but leaves the file and its folder in place, so IsCached must check the
  // stored copy itself and not just that it exists.
  ASSERT_TRUE(Files::WriteText(stored, bytes.substr(0, bytes.size() - 10)));
  EXPECT_FALSE(BundleCache::IsCached(hash));

  auto r = Fetch(hash);
  ASSERT_TRUE(r->bundle()) << r->error();
  EXPECT_FALSE(r->fromCache());
  // One download filled the cache and a second replaced the damaged copy.
  EXPECT_EQ(bundleGets, 2);
  EXPECT_TRUE(BundleCache::IsCached(hash));
}

TEST_F(BundleTest, MissingManifestIsAnErrorThatChangesNothing) {
  const std::string bytes = WorldAssets().BuildBytes();
  const Hash128 hash = Hash128::OfBundle(bytes);
  Serve(bytes);
  ASSERT_TRUE(Fetch(hash)->bundle());
  const auto before = Files::List(BundleCache::Folder() + "/" + hash.ToString());

  // Neither the in-memory route nor the empty content folder has this name, so the server answers
  // 404.
  auto manifest = Web::Get(Url() + ".manifest");
  ASSERT_TRUE(StepUntil([&] { return manifest->isDone(); }));
  EXPECT_FALSE(manifest->ok());
  // Searching backwards from position 0 can match only at the start, which makes this a test for a
  // prefix.
  EXPECT_EQ(manifest->error().rfind("HTTP 404", 0), 0u) << manifest->error();
  EXPECT_TRUE(BundleCache::IsCached(hash));
  EXPECT_EQ(Files::List(BundleCache::Folder() + "/" + hash.ToString()).size(), before.size());
  EXPECT_EQ(bundleGets, 1);
}

TEST_F(BundleTest, ServedManifestLeadsToTheBundle) {
  // The way the game updates: the manifest beside the bundle names the version to ask for.
  const auto built = WorldAssets().Build(content / "served.bundle");
  ASSERT_TRUE(built.ok) << built.error;
  auto manifest = Web::Get(server.baseUrl() + "/content/served.bundle.manifest");
  ASSERT_TRUE(StepUntil([&] { return manifest->isDone(); }));
  ASSERT_TRUE(manifest->ok()) << manifest->error();
  const auto hash = BundleCache::ManifestHash(manifest->text());
  ASSERT_TRUE(hash);
  auto r = BundleCache::Request(server.baseUrl() + "/content/served.bundle", *hash, built.crc);
  ASSERT_TRUE(StepUntil([&] { return r->isDone(); }));
  ASSERT_TRUE(r->bundle()) << r->error();
  EXPECT_TRUE(r->bundle()->Contains("rock"));
}

TEST_F(BundleTest, WithoutAVersionHashNothingIsAsked) {
  // The request is refused before it is sent: it is done on return, without a frame being stepped.
  // The frames below show that nothing was merely postponed.
  auto r = BundleCache::Request(Url(), Hash128{});
  EXPECT_TRUE(r->isDone());
  EXPECT_FALSE(r->bundle());
  EXPECT_FALSE(r->error().empty());
  Step(3);
  EXPECT_EQ(bundleGets, 0);
}

TEST_F(BundleTest, CancelledDownloadStoresNothing) {
  const std::string bytes = WorldAssets().BuildBytes();
  const Hash128 hash = Hash128::OfBundle(bytes);
  Serve(bytes);
  auto r = BundleCache::Request(Url(), hash);
  // Cancelled before any frame runs. The request still has to reach its done state so that waiting
  // callers end, and it reports the cancellation as its error.
  r->Cancel();
  ASSERT_TRUE(StepUntil([&] { return r->isDone(); }));
  EXPECT_FALSE(r->bundle());
  EXPECT_EQ(r->error(), "Request cancelled");
  EXPECT_FALSE(BundleCache::IsCached(hash));
}

TEST_F(BundleTest, ClearKeepsBundlesInUse) {
  const std::string a = WorldAssets().BuildBytes(), b = WorldAssets(Color32(5, 5, 5, 255)).BuildBytes();
  Serve(a);
  // Keeping the bundle pointer is what marks this version as in use; the request itself goes away
  // with the statement.
  auto held = Fetch(Hash128::OfBundle(a))->bundle();
  Serve(b);
  ASSERT_TRUE(Fetch(Hash128::OfBundle(b))->bundle());  // dropped at once

  // Returns false because one version had to stay, yet it still removes those not in use. It is
  // not all or nothing.
  EXPECT_FALSE(BundleCache::Clear());
  EXPECT_TRUE(BundleCache::IsCached(Hash128::OfBundle(a)));
  EXPECT_FALSE(BundleCache::IsCached(Hash128::OfBundle(b)));
  // Unloading ends the use although the pointer is still held, so the next Clear can remove the
  // folder.
  held->Unload();
  EXPECT_TRUE(BundleCache::Clear());
  EXPECT_FALSE(BundleCache::IsCached(Hash128::OfBundle(a)));
  EXPECT_TRUE(BundleCache::ready());
}

TEST_F(BundleTest, AssetsLoadByNameAndType) {
  auto bundle = AssetBundle::FromBytes(WorldAssets().BuildBytes(), "world");
  ASSERT_TRUE(bundle);
  EXPECT_EQ(bundle->GetAllAssetNames(), (std::vector<std::string>{"rock", "rockMesh", "rockTemplate", "wind"}));
  EXPECT_EQ(bundle->KindOf("wind"), BundleAssetKind::Clip);

  auto rock = bundle->LoadAsset<Texture2D>("rock");
  ASSERT_TRUE(rock);
  EXPECT_EQ(rock->name(), "rock");
  EXPECT_EQ(rock->width(), 2);
  EXPECT_EQ(rock->GetPixels32()[0].r, 200);

  auto mesh = bundle->LoadAsset<Mesh>("rockMesh");
  ASSERT_TRUE(mesh);
  EXPECT_EQ(mesh->vertexCount(), Mesh::CreateCube()->vertexCount());
  EXPECT_EQ(mesh->triangles, Mesh::CreateCube()->triangles);

  // The template names its mesh, and loading it resolves that name within the same bundle, so the
  // mesh arrives ready to use.
  auto tmpl = bundle->LoadAsset<BundleTemplate>("rockTemplate");
  ASSERT_TRUE(tmpl);
  EXPECT_EQ(tmpl->templatePath, "maps/rock");
  ASSERT_TRUE(tmpl->mesh);
  EXPECT_EQ(tmpl->mesh->vertexCount(), mesh->vertexCount());

  auto wind = bundle->LoadAsset<AudioClip>("wind");
  ASSERT_TRUE(wind);
  EXPECT_EQ(wind->samples(), 64);
  EXPECT_EQ(wind->frequency(), 8000);

  // Wrong type, missing name.
  EXPECT_FALSE(bundle->LoadAsset<Mesh>("rock"));
  EXPECT_FALSE(bundle->LoadAsset<Texture2D>("rockTemplate"));
  EXPECT_FALSE(bundle->LoadAsset("stone"));
  EXPECT_FALSE(bundle->KindOf("stone"));

  // Unloading keeps what was taken; the bundle gives nothing more.
  bundle->Unload();
  EXPECT_FALSE(bundle->LoadAsset("rock"));
  EXPECT_EQ(rock->width(), 2);
  EXPECT_EQ(mesh->vertexCount(), Mesh::CreateCube()->vertexCount());
}

TEST_F(BundleTest, MalformedBundlesAreRefused) {
  // The smallest index that is accepted: one asset with a name, a kind and the archive entry
  // holding its bytes.
  const std::string goodIndex = R"({"assets":[{"name":"a","kind":"texture","entry":"assets/0"}]})";
  const std::string png = [] {
    auto p = TinyPng(Color32(1, 1, 1, 255));
    return std::string(p.begin(), p.end());
  }();
  // Proves that the building blocks themselves are accepted, so the refusals below come from what
  // each case changes.
  ASSERT_TRUE(AssetBundle::FromBytes(MakeZip({{"index.json", goodIndex}, {"assets/0", png}}), "ok"));
  struct Case {
    const char* what;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {"empty", ""},
      {"no archive", "just text"},
      {"no index", MakeZip({{"assets/0", png}})},
      {"index not JSON", MakeZip({{"index.json", "{"}, {"assets/0", png}})},
      {"index without assets", MakeZip({{"index.json", "{}"}})},
      {"entry not in the archive", MakeZip({{"index.json", goodIndex}})},
      {"unknown kind",
       MakeZip({{"index.json", R"({"assets":[{"name":"a","kind":"script","entry":"assets/0"}]})"}, {"assets/0", png}})},
      {"empty name",
       MakeZip({{"index.json", R"({"assets":[{"name":"","kind":"texture","entry":"assets/0"}]})"}, {"assets/0", png}})},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    // A refusal must also explain itself through the optional error argument, which the other
    // calls leave out.
    EXPECT_FALSE(AssetBundle::FromBytes(c.bytes, "bad", &error));
    EXPECT_FALSE(error.empty());
  }
}

// Each entry within its own bound, yet all together more than the bundle may unpack to: refused
// before any is read. The bound is a setting, 512 MB unless set.
TEST_F(BundleTest, ABundleUnpackingToMoreThanItsBoundIsRefused) {
  EXPECT_EQ(AssetBundle::maxUnpackedBytes(), size_t(512) << 20);
  const std::string index =
      R"({"assets":[{"name":"a","kind":"texture","entry":"assets/0"},{"name":"b","kind":"texture","entry":"assets/1"}]})";
  // Two entries of 6000 bytes each stay below the bound of 10000 set further down, but together
  // they reach 12000. They are not real images: opening a bundle does not decode its assets.
  const std::string zeros(6000, '\0');
  const std::string bytes = MakeZip({{"index.json", index}, {"assets/0", zeros}, {"assets/1", zeros}});
  ASSERT_TRUE(AssetBundle::FromBytes(bytes, "fits"));
  AssetBundle::SetMaxUnpackedBytes(10000);
  std::string error;
  EXPECT_FALSE(AssetBundle::FromBytes(bytes, "bomb", &error));
  EXPECT_NE(error.find("unpacks to more than"), std::string::npos) << error;
  // The bound is static and would carry over into other tests. The checks since it was lowered are
  // EXPECTs, which do not return early, so this line is reached even when one fails.
  AssetBundle::SetMaxUnpackedBytes(size_t(512) << 20);
  EXPECT_TRUE(AssetBundle::FromBytes(bytes, "fits again"));
}

TEST_F(BundleTest, BundleNamesNeverReachTheDisk) {
  // Entry and asset names that look like paths are only keys inside the archive.
  const std::string index = R"({"assets":[{"name":"../../escape","kind":"template","entry":"../../escape.json"}]})";
  const std::string bytes = MakeZip({{"index.json", index}, {"../../escape.json", R"({"template":"maps/rock"})"}});
  const Hash128 hash = Hash128::OfBundle(bytes);
  // Goes through the server and the cache, not straight from bytes, so that the bundle really is
  // written to disk.
  Serve(bytes);
  auto r = Fetch(hash);
  ASSERT_TRUE(r->bundle()) << r->error();
  auto t = r->bundle()->LoadAsset<BundleTemplate>("../../escape");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->templatePath, "maps/rock");
  EXPECT_EQ(Files::List(data.path(), "*escape*").size(), 0u);
  EXPECT_EQ(Files::List(BundleCache::Folder(), "*escape*").size(), 0u);
  EXPECT_EQ(Files::List(BundleCache::Folder() + "/" + hash.ToString()).size(), 2u);  // bundle and check
}

TEST(BundleMesh, RoundTripsAndRefusesBadData) {
  Mesh m;
  m.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  m.uv = {{0, 0}, {1, 0}, {0, 1}};
  m.colors = {Color(1, 0, 0, 1), Color(0, 1, 0, 1), Color(0, 0, 1, 1)};
  m.triangles = {0, 1, 2};
  const std::string good = EncodeBundleMesh(m);
  auto back = DecodeBundleMesh(good);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->vertices.size(), 3u);
  EXPECT_EQ(back->uv[1].x, 1.f);
  EXPECT_EQ(back->colors[2].b, 1.f);
  // The source mesh has no normals, so the three found here were made while decoding, one per
  // vertex.
  EXPECT_EQ(back->normals.size(), 3u);  // recomputed when the bundle has none

  // The mesh has vertices 0 to 2, so an index of 3 is the first one out of range.
  auto withIndex = [&](unsigned i) {
    Mesh bad = m;
    bad.triangles = {0, 1, i};
    return EncodeBundleMesh(bad);
  };
  Mesh nan = m;
  nan.vertices[1].y = std::nanf("");
  struct Case {
    const char* what;
    std::string bytes;
  };
  // The length must match exactly, one byte less or more is refused. The wrong magic replaces only
  // the first four bytes, so everything behind it is still valid.
  const std::vector<Case> cases = {
      {"empty", ""},
      {"cut short", good.substr(0, good.size() - 1)},
      {"one byte too many", good + "x"},
      {"index out of range", withIndex(3)},
      {"not a number", EncodeBundleMesh(nan)},
      {"wrong magic", "XMSH" + good.substr(4)},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(DecodeBundleMesh(c.bytes));
  }
}

}  // namespace

namespace {

TEST(BundleCacheNoEngine, RequestEndsAtOnceWithAnError) {
  // This test uses no fixture and needs a process without a running engine; the check stops it if
  // one is still there.
  ASSERT_FALSE(Engine::HasCurrent());
  Hash128 hash;
  // Any nonzero byte makes the hash count as a version, so the refusal comes from the absent
  // engine and not from a missing hash.
  hash.bytes[0] = 1;
  auto r = BundleCache::Request("http://127.0.0.1:1/content/world.bundle", hash);
  // Without an engine no frames are stepped, so a request left pending would never finish; it has
  // to be done on return.
  EXPECT_TRUE(r->isDone());
  EXPECT_FALSE(r->bundle());
  EXPECT_FALSE(r->error().empty());
}

}  // namespace
