/*
 * Checks how a ray hit is turned into a surface name and how that name chooses the sound of a
 * step, landing or jump. The Surfaces fixture registers a small catalogue of materials and
 * textures, builds pads and a terrain, and names whatever a downward ray meets. Footsteps extends
 * it and reads the audio system's record of played clips instead of listening to output. The
 * catalogue is global and is loaded by a lookup that needs it, so each test starts and ends with
 * it unloaded.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "game/player/CustomSurface.h"
#include "game/player/FootstepSFXManager.h"
#include "game/player/Ladder.h"
#include "game/player/SurfaceDetector.h"
#include "game/player/SurfaceHitExtensions.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace game::BriskFPController;

namespace {

class Surfaces : public testing_support::TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    // Drops a catalogue that may still be loaded, so the first lookup builds one from this test's
    // own materials and textures.
    SurfaceDetector::Unload();
    wood = std::make_shared<Material>();
    metal = std::make_shared<Material>();
    plain = std::make_shared<Material>();
    gravel = std::make_shared<Texture2D>(2, 2);
    grass = std::make_shared<Texture2D>(2, 2);
    RegisterCatalogue();
  }
  void RegisterCatalogue() {
    // The factory keeps a pointer to the fixture and reads its members when it runs. It must be
    // unregistered before the fixture is gone, and the materials and textures must exist before
    // the first lookup.
    SurfaceDetector::RegisterResource("SurfaceDetector", [this] {
      auto d = std::make_unique<SurfaceDetector>();
      // The entry with a null material is there on purpose: looking up a null material must not
      // match it and return "Nothing".
      d->m_Materials = {{"Wood", wood}, {"Metal", metal}, {"Nothing", nullptr}};
      d->m_Textures = {{"Gravel", gravel}, {"Grass", grass}};
      d->m_Names = {"Wood", "Metal", "Gravel", "Grass"};
      return d;
    });
  }
  void TearDown() override {
    // Unregistered before the unload, so no later lookup can load the catalogue again through the
    // dead fixture.
    SurfaceDetector::UnregisterResource("SurfaceDetector");
    SurfaceDetector::Unload();
    TestWorld::TearDown();
  }

  // Without a custom name the pad gets no CustomSurface at all, so its name can come only from the
  // material.
  GameObject* Pad(Vector3 at, std::shared_ptr<Material> m, const char* custom = nullptr, bool trigger = false) {
    GameObject* go = CreatePrimitive("Cube", std::move(m));
    go->transform()->SetPosition(at);
    go->AddComponent<BoxCollider>()->SetIsTrigger(trigger);
    if (custom) go->AddComponent<CustomSurface>()->m_SurfaceName = custom;
    return go;
  }
  // Terrain of 10 x 10 m at the origin, 4 x 4 samples: gravel weighs 0.8 on the x = 3 column,
  // layers tie at 0.5 on x = 1, grass elsewhere.
  TerrainCollider* Terrain(Vector3 at) {
    auto data = std::make_shared<TerrainData>();
    data->size = {10.f, 1.f, 10.f};
    data->SetResolution(3);
    data->SetAlphamapSize(4, 4, 2);
    for (int z = 0; z < 4; ++z)
      for (int x = 0; x < 4; ++x) {
        const float g = x == 3 ? 0.8f : x == 1 ? 0.5f : 0.f;
        // Grass takes what gravel leaves, so the weights sum to 1: on x = 3 they are 0.2 and 0.8.
        // The order of the weights must match the order of terrainLayers below.
        data->SetAlphamap(x, z, {1.f - g, g});
      }
    data->terrainLayers = {{"grass", grass}, {"gravel", gravel}};
    GameObject* go = GameObject::Create("Terrain");
    go->transform()->SetPosition(at);
    auto* t = go->AddComponent<TerrainCollider>();
    t->SetTerrainData(data);
    return t;
  }
  std::string Below(Vector3 from) {
    RaycastHit hit;
    // Pads were moved without a step in between, so physics has to take over the new positions
    // before the ray is cast.
    Physics::SyncTransforms();
    // A miss has a text of its own, so it can't be mistaken for the UNKNOWN of a surface that was
    // hit but has no name.
    if (!Physics::Raycast(from, Vector3::down, hit, 20.f)) return "(no hit)";
    return SurfaceDetector::GetSurfaceName(hit);
  }

  std::shared_ptr<Material> wood, metal, plain;
  std::shared_ptr<Texture2D> gravel, grass;
};

TEST_F(Surfaces, MaterialBeforeTerrainLayerBeforeCustomSurfaceElseUnknown) {
  Pad({0, 0, 0}, wood, "Carpet");
  Pad({3, 0, 0}, plain, "Stone");
  Pad({6, 0, 0}, plain);
  Pad({9, 0, 0}, wood, nullptr, true);
  Terrain({0, -5, 20});
  struct Case {
    Vector3 from;
    const char* name;
  };
  // The terrain points fit a sample index of x / 10 * 4, rounded. 7.4 gives 2.96 and sample 3, 0.5
  // gives 0.2 and sample 0, 2.6 gives 1.04 and the tied sample 1. 9.9 gives 3.96, which rounds to
  // 4 and is read as 3. The terrain starts at z = 20, so z = 29.9 does the same on the other axis.
  const Case cases[] = {
      {{0, 3, 0}, "Wood"},                                       // catalogued material wins over the object's own name
      {{3, 3, 0}, "Stone"},                                      // uncatalogued material: the object's own name
      {{6, 3, 0}, "UNKNOWN"},                                    // neither
      {{9, 3, 0}, "UNKNOWN"},                                    // a trigger names nothing (the ray passes it)
      {{7.4f, 3, 24}, "Gravel"},                                 // layer weight 0.8
      {{0.5f, 3, 24}, "Grass"},     {{2.6f, 3, 24}, "UNKNOWN"},  // tie at 0.5: no layer above it
      {{9.9f, 3, 29.9f}, "Gravel"},  // the far edge rounds one past the map and reads the last sample
  };
  for (const Case& c : cases) EXPECT_EQ(Below(c.from), c.name) << c.from.x << "," << c.from.z;

  RaycastHit hit;
  // Triggers are asked for explicitly here. This pad carries the catalogued wood material, so
  // UNKNOWN and a null material show that being a trigger is what rules it out.
  ASSERT_TRUE(Physics::Raycast({9, 3, 0}, Vector3::down, hit, 20.f, Physics::DefaultRaycastLayers,
                               QueryTriggerInteraction::Collide));
  ASSERT_TRUE(hit.collider->isTrigger());
  EXPECT_EQ(SurfaceDetector::GetSurfaceName(hit), "UNKNOWN");
  EXPECT_EQ(SurfaceHitExtensions::GetMaterial(hit), nullptr);
  ASSERT_TRUE(Physics::Raycast({7.4f, 3, 24}, Vector3::down, hit, 20.f));
  EXPECT_EQ(SurfaceHitExtensions::GetMaterial(hit), nullptr) << "terrain hits never yield a material";
  EXPECT_EQ(SurfaceHitExtensions::GetTerrainTexture(hit), gravel.get());
}

TEST_F(Surfaces, NonConvexMeshHitIsNamedBySubMeshMaterial) {
  auto mesh = std::make_shared<CollisionMesh>();
  mesh->vertices = {{-2, 0, -1}, {0, 0, -1}, {0, 0, 1}, {-2, 0, 1}, {2, 0, -1}, {2, 0, 1}};
  // Each sub-mesh is a square of two triangles, the first from x = -2 to 0, the second from 0 to
  // 2, meeting at vertices 1 and 2. The winding makes the normals point up, towards the rays.
  mesh->subMeshes = {{0, 2, 1, 0, 3, 2}, {1, 2, 5, 1, 5, 4}};
  GameObject* go = GameObject::Create("Floor");
  go->AddComponent<MeshFilter>();
  go->AddComponent<MeshRenderer>()->SetSharedMaterials({metal, wood});
  go->AddComponent<MeshCollider>()->SetSharedMesh(mesh);
  EXPECT_EQ(Below({-1, 3, 0}), "Metal");
  // The point (1, 0) lies on the diagonal shared by the two triangles, and z = 0.2 moves the ray
  // clear of it.
  EXPECT_EQ(Below({1, 3, 0.2f}), "Wood");
  // The second sub-mesh now has index 1 in a list of one material, so the lookup must check the
  // length of the list.
  go->GetComponent<MeshRenderer>()->SetSharedMaterials({metal});
  EXPECT_EQ(Below({1, 3, 0.2f}), "UNKNOWN") << "a sub-mesh without material names nothing";
}

TEST_F(Surfaces, LookupsByObjectAndWithoutTheCatalogue) {
  std::string name;
  EXPECT_TRUE(SurfaceDetector::TryGetSurfaceName(metal.get(), name));
  EXPECT_EQ(name, "Metal");
  EXPECT_TRUE(SurfaceHitExtensions::TryGetSurfaceName(grass.get(), name));
  EXPECT_EQ(name, "Grass");
  EXPECT_FALSE(SurfaceDetector::TryGetSurfaceName(plain.get(), name));
  // A failed lookup overwrites the output, so the "Grass" from the call before doesn't remain in
  // it.
  EXPECT_EQ(name, "UNKNOWN");
  // The cast gives the null a type, so that the material overload is chosen.
  EXPECT_EQ(SurfaceDetector::GetSurfaceName(static_cast<const Material*>(nullptr)), "UNKNOWN");
  // The count follows the 4 entries of m_Names, not the 3 materials and 2 textures.
  EXPECT_EQ(SurfaceDetector::count(), 4);

  SurfaceDetector::UnregisterResource("SurfaceDetector");
  SurfaceDetector::Unload();
  // With no resource to load, lookups still answer UNKNOWN. The lines after this show that the
  // failure isn't remembered.
  EXPECT_FALSE(SurfaceDetector::isValid());
  EXPECT_EQ(SurfaceDetector::GetSurfaceName(metal.get()), "UNKNOWN");
  RegisterCatalogue();  // the resource arrives: the next lookup loads it
  EXPECT_EQ(SurfaceDetector::GetSurfaceName(metal.get()), "Metal");
}

class Footsteps : public Surfaces {
 protected:
  // Returns the clip names in playing order and clears the record, so each check sees only the
  // sounds since the last call.
  std::vector<std::string> Played() {
    std::vector<std::string> out;
    for (const auto& r : AudioSystem::Current().played()) out.push_back(r.clip);
    AudioSystem::Current().ClearRecord();
    return out;
  }
  static ClipList Clips(std::initializer_list<const char*> names) {
    ClipList list;
    for (const char* n : names) list.push_back(AudioClip::Tone(n, 440.f, 0.05f));
    return list;
  }
};

TEST_F(Footsteps, NeverTheSameClipTwiceRunningAndTheFirstIsNotSlotZero) {
  GameObject* go = GameObject::Create("Player");
  auto* source = go->AddComponent<AudioSource>();
  auto* steps = go->AddComponent<FootstepSFXManager>();
  EXPECT_EQ(source->spatialBlend, 1.f);
  EXPECT_FALSE(source->loop);
  steps->generic.footstepSounds = Clips({"A", "B", "C"});
  AudioSystem::Current().ClearRecord();
  // An empty hit names no surface, so the generic clips are used.
  const RaycastHit nothing;
  // Forty plays make luck unlikely: a plain random draw from three clips would pass all 39
  // neighbouring pairs without a repeat about once in seven million runs.
  for (int i = 0; i < 40; ++i) {
    steps->PlayFootStepSound(nothing);
    Step();
  }
  const auto played = Played();
  ASSERT_EQ(played.size(), 40u);
  EXPECT_NE(played.front(), "A");
  for (size_t i = 1; i < played.size(); ++i) EXPECT_NE(played[i], played[i - 1]) << "at " << i;
}

TEST_F(Footsteps, SurfaceEntriesByExactNameAndAnUnknownEntryForTheRest) {
  Pad({0, 0, 0}, wood);
  Pad({3, 0, 0}, plain);
  GameObject* go = GameObject::Create("Player");
  go->AddComponent<AudioSource>();
  auto* steps = go->AddComponent<FootstepSFXManager>();
  steps->generic.landingSFX = AudioClip::Tone("generic_land", 200.f, 0.05f);
  SurfaceData woodSteps;
  woodSteps.name = "Wood";
  woodSteps.landingSFX = AudioClip::Tone("wood_land", 300.f, 0.05f);
  woodSteps.jumpingSFX = AudioClip::Tone("wood_jump", 300.f, 0.05f);
  SurfaceData lower;
  lower.name = "wood";
  lower.landingSFX = AudioClip::Tone("lower_land", 300.f, 0.05f);
  // The lower-case entry comes first, so a search that ignored case would stop there and play
  // "lower_land".
  steps->surfaces = {lower, woodSteps};
  RaycastHit onWood, onPlain;
  Physics::SyncTransforms();
  ASSERT_TRUE(Physics::Raycast({0, 3, 0}, Vector3::down, onWood, 10.f));
  ASSERT_TRUE(Physics::Raycast({3, 3, 0}, Vector3::down, onPlain, 10.f));
  AudioSystem::Current().ClearRecord();
  steps->PlayLandingSound(onWood);
  steps->PlayJumpingSound(onWood);
  steps->PlayLandingSound(onPlain);
  SurfaceData unknown;
  unknown.name = "UNKNOWN";
  unknown.landingSFX = AudioClip::Tone("unknown_land", 250.f, 0.05f);
  // The same plain hit is played before and after this entry is added. The first falls back to the
  // generic landing sound, the second finds the entry named UNKNOWN.
  steps->surfaces.push_back(unknown);
  steps->PlayLandingSound(onPlain);
  EXPECT_EQ(Played(), (std::vector<std::string>{"wood_land", "wood_jump", "generic_land", "unknown_land"}));
}

TEST_F(Footsteps, ShortClipListsPlayTheirOneClipOrNothing) {
  GameObject* go = GameObject::Create("Player");
  auto* source = go->AddComponent<AudioSource>();
  auto* steps = go->AddComponent<FootstepSFXManager>();
  AudioSystem::Current().ClearRecord();
  steps->PlayFootStepSound(RaycastHit{});
  EXPECT_TRUE(Played().empty()) << "an empty list plays nothing";
  // With a single clip the rule against repeats can't hold, so the clip must simply play again and
  // the choice must not loop or index past the end.
  steps->generic.footstepSounds = Clips({"only"});
  steps->PlayFootStepSound(RaycastHit{});
  steps->PlayFootStepSound(RaycastHit{});
  EXPECT_EQ(Played(), (std::vector<std::string>{"only", "only"}));

  GameObject* ladderObject = GameObject::Create("Ladder");
  // The collider is added before the ladder and starts as a solid one. The check below expects it
  // to be a trigger once the ladder is there.
  ladderObject->AddComponent<BoxCollider>();
  auto* ladder = ladderObject->AddComponent<Ladder>();
  EXPECT_TRUE(ladderObject->GetComponent<BoxCollider>()->isTrigger());
  ladder->PlayLadderFootstepSound();
  EXPECT_TRUE(Played().empty()) << "no audio source handed over yet";
  ladder->AssignAudioSource(source);
  ladder->PlayLadderFootstepSound();
  // The source is set by now but the ladder's clip list is still empty, so this is a different
  // silent case from the one above.
  EXPECT_TRUE(Played().empty());
  ladder->footstepSounds = Clips({"rung"});
  ladder->PlayLadderFootstepSound();
  EXPECT_EQ(Played(), (std::vector<std::string>{"rung"}));
}

}  // namespace
