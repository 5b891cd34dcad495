/*
 * Runs small visual effects and checks their values at chosen moments. A test attaches the effect
 * to a fresh object, activates it or steps the clock, and compares a mesh, a material or a light
 * with numbers worked out beforehand. Effects that destroy their own object are followed through a
 * Ref, which turns empty once the object is gone.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/world/Fade3D.h"
#include "game/world/NeonColorsScript.h"
#include "game/world/ReverseNormals.h"
#include "game/world/csDestroyEffect.h"
#include "tests/game/world/WorldFixture.h"

namespace {

using namespace engine;

class SceneEffects : public world_test::WorldTest {};

// Reads a light late in each frame, after Start and before the frame's destructions.
class LightProbe : public Behaviour {
  TINKER_COMPONENT(LightProbe)
 public:
  Ref<Light> light;
  std::vector<float> seen;
  void LateUpdate() override {
    if (light) seen.push_back(light->intensity);
  }
};

TEST_F(SceneEffects, ReverseNormalsTwiceRestoresTheMesh) {
  GameObject* go = GameObject::Create("Dome");
  // Inactive until mesh and component are both set, since the flip happens on activation.
  go->SetActive(false);
  auto* filter = go->AddComponent<MeshFilter>();
  filter->SetSharedMesh(Mesh::CreateCube());
  auto* reverse = go->AddComponent<game::ReverseNormals>();
  const Mesh original = *filter->sharedMesh();
  go->SetActive(true);
  const Mesh& inside = *filter->sharedMesh();
  EXPECT_EQ(inside.normals[0], -original.normals[0]);
  // Swapping the first two corners reverses the winding: 0, 1, 2 becomes 1, 0, 2, so the faces
  // show from the other side.
  EXPECT_EQ(inside.triangles[0], original.triangles[1]);
  EXPECT_EQ(inside.triangles[1], original.triangles[0]);
  // Enabling again flips a second time, which cancels the first.
  reverse->SetEnabled(false);
  reverse->SetEnabled(true);
  EXPECT_EQ(filter->sharedMesh()->normals, original.normals);
  EXPECT_EQ(filter->sharedMesh()->triangles, original.triangles);
  // Without a mesh filter nothing happens.
  GameObject::Create("Bare")->AddComponent<game::ReverseNormals>();
}

TEST_F(SceneEffects, NeonTreatsAZeroCycleAsAHundredth) {
  auto* neon = GameObject::Create("Neon")->AddComponent<game::NeonColorsScript>();
  neon->SetSecPerCicle(0.f);
  EXPECT_FLOAT_EQ(neon->secPerCicle(), 0.01f);
}

TEST_F(SceneEffects, Fade3DDoublesItsGlowEveryHalfSecondThenFades) {
  GameObject* go = GameObject::Create("Flash");
  auto* r = go->AddComponent<MeshRenderer>();
  auto m = std::make_shared<Material>();
  m->SetColor("_EmissionColor", Color(0.2f, 0.1f, 0.f, 1.f));
  r->SetSharedMaterial(m);
  auto* fade = go->AddComponent<game::Fade3D>();
  fade->renderer = r;
  Ref<GameObject> alive(go);
  StepSeconds(0.5);
  // From 1 to 2 in half a second, so the red of 0.2 becomes 0.4.
  EXPECT_NEAR(fade->level(), 2.f, 1e-3f);
  EXPECT_NEAR(r->material()->GetColor("_EmissionColor").r, 0.4f, 1e-3f);
  StepSeconds(0.4);  // past three quarters: fading to black
  EXPECT_LT(r->material()->GetColor("_EmissionColor").r, 0.4f);
  StepSeconds(0.2);
  EXPECT_FALSE(alive);
}

TEST_F(SceneEffects, Fade3DWithNoFadeTimeStaysFinite) {
  GameObject* go = GameObject::Create("Flash");
  auto* r = go->AddComponent<MeshRenderer>();
  r->SetSharedMaterial(std::make_shared<Material>());
  auto* fade = go->AddComponent<game::Fade3D>();
  fade->renderer = r;
  fade->fadeTime = 0.f;
  // Fetched before the step, because the object and its renderer are gone afterwards while the
  // shared pointer keeps the material.
  std::shared_ptr<Material> m = r->material();
  Step();  // the one frame it lives: its material is what stays behind to check
  const Color e = m->GetColor("_EmissionColor"), b = m->GetColor("_BaseColor");
  for (float v : {e.r, e.g, e.b, e.a, b.r, b.g, b.b, b.a}) EXPECT_TRUE(std::isfinite(v));
}

TEST_F(SceneEffects, DestroyEffectLightsRiseThenFall) {
  // The first second rises as 1 - fadeIn, so 0.9 gives 0.1; once fadeIn reaches 0 the factor is
  // remaining / 3, so 2 gives 2/3 and 1.5 gives 0.5.
  const struct {
    float remaining, fadeIn, factor;
  } curve[] = {{2.9f, 0.9f, 0.1f}, {2.5f, 0.5f, 0.5f}, {2.f, 0.f, 2.f / 3.f}, {1.5f, -0.5f, 0.5f}, {0.f, -2.f, 0.f}};
  for (const auto& c : curve)
    EXPECT_NEAR(game::csDestroyEffect::LightFactor(c.remaining, c.fadeIn, 3.f), c.factor, 1e-5f) << c.remaining;

  GameObject* go = GameObject::Create("Blast");
  // The longest particle lifetime, 3 seconds, sets how long the blast lasts.
  go->AddComponent<ParticleSystem>()->main.startLifetime = MinMax(1.f, 3.f);
  GameObject* lamp = GameObject::Create("Lamp");
  lamp->transform()->SetParent(go->transform());
  Light* light = lamp->AddComponent<Light>();
  light->intensity = 2.f;
  go->AddComponent<game::csDestroyEffect>();
  Ref<GameObject> alive(go);
  Step();  // the routine's first run: lights start dark
  EXPECT_NEAR(light->intensity, 2.f * 0.02f, 1e-4f);
  // 0.02 + 0.98 makes one second, the peak at the full intensity of 2; the 2.1 seconds after that
  // pass the end at 3.
  StepSeconds(0.98);
  EXPECT_NEAR(light->intensity, 2.f, 1e-3f);
  StepSeconds(2.1);
  EXPECT_FALSE(alive);
}

TEST_F(SceneEffects, DestroyEffectWithoutParticlesLeavesItsLightsAlone) {
  GameObject* go = GameObject::Create("Blast");
  Light* light = go->AddComponent<Light>();
  light->intensity = 1.5f;
  go->AddComponent<game::csDestroyEffect>();
  // Sits on its own object, so it outlives the blast and keeps what it saw.
  auto* probe = GameObject::Create("Probe")->AddComponent<LightProbe>();
  probe->light = light;
  Ref<GameObject> alive(go);
  Step();
  EXPECT_FALSE(alive);
  // Gone at the end of its first frame, and its light was never dimmed.
  EXPECT_EQ(probe->seen, std::vector<float>{1.5f});
}

}  // namespace
