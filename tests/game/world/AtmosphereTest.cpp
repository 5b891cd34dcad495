/*
 * Checks how one density value drives the fog, the ambient colour and the far plane of the
 * collected cameras, and how the shadow fix saves and restores the shadow distance. Cameras reach
 * the atmosphere through a collector in the same scene, so tests create both and step the world
 * before reading. The results land in static render and quality settings that the whole process
 * shares.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/world/AtmosphereController.h"
#include "game/world/CamerasCollector.h"
#include "game/world/ShadowsFix.h"
#include "tests/game/world/WorldFixture.h"

namespace {

using namespace engine;
using game::AtmosphereController;
using game::CamerasCollector;

class Atmosphere : public world_test::WorldTest {};

TEST_F(Atmosphere, FarPlaneFollowsTheDensity) {
  const struct {
    // The view shortens as the air thickens, from 1000 in clear air to a floor of 50. That floor
    // is reached by density 10, so 12 gives the same distance.
    float density, far;
  } cases[] = {{0.f, 1000.f}, {1.f, 291.6f}, {3.f, 68.6f}, {10.f, 50.f}, {12.f, 50.f}};
  for (const auto& c : cases) EXPECT_NEAR(AtmosphereController::FarClipFor(c.density), c.far, 0.01f) << c.density;
}

TEST_F(Atmosphere, ANegativeDensityIsKeptAsZeroAndClearsTheAir) {
  auto* air = GameObject::Create("Air")->AddComponent<AtmosphereController>();
  // The value is raised to 0 on entry. The camera then gets the clear-air distance of 1000, as in
  // the table above, and the fog density does not go below zero.
  air->SetDensity(-4.f);
  EXPECT_EQ(air->density(), 0.f);
  auto* collector = GameObject::Create("Cameras")->AddComponent<CamerasCollector>();
  auto* cam = GameObject::Create("Cam")->AddComponent<Camera>();
  collector->Add(cam);
  Step(2);
  EXPECT_EQ(cam->farClipPlane, 1000.f);
  EXPECT_GE(RenderSettings::fogDensity, 0.f);
}

TEST_F(Atmosphere, CamerasAreFittedAndADepthOnlyCameraKeepsItsMode) {
  auto* collector = GameObject::Create("Cameras")->AddComponent<CamerasCollector>();
  Camera* sky = GameObject::Create("Sky")->AddComponent<Camera>();
  Camera* depth = GameObject::Create("Depth")->AddComponent<Camera>();
  Camera* nothing = GameObject::Create("Nothing")->AddComponent<Camera>();
  sky->clearFlags = CameraClearFlags::Skybox;
  depth->clearFlags = CameraClearFlags::Depth;
  nothing->clearFlags = CameraClearFlags::Nothing;
  for (Camera* c : {sky, depth, nothing}) collector->Add(c);
  Camera* gone = GameObject::Create("Gone")->AddComponent<Camera>();
  collector->Add(gone);
  // The destroyed camera was added to the collector and not removed from it, so the fitting below
  // also has to cope with an entry whose object is gone.
  Object::Destroy(gone->gameObject());
  Step();

  auto* air = GameObject::Create("Air")->AddComponent<AtmosphereController>();
  air->fogColor = Color(0.2f, 0.4f, 0.6f, 1.f);
  air->ambientColor = Color(0.3f, 0.3f, 0.3f, 1.f);
  air->SetDensity(3.f);
  Step(1, 0.25);  // lerp 5 over a quarter second: the factor clamps at 1 and the targets are reached
  EXPECT_TRUE(RenderSettings::fog);
  EXPECT_EQ(RenderSettings::fogMode, FogMode::ExponentialSquared);
  // The render setting is a hundredth of the controller's density: 3 becomes 0.03.
  EXPECT_FLOAT_EQ(RenderSettings::fogDensity, 0.03f);
  EXPECT_EQ(RenderSettings::fogColor, air->fogColor);
  EXPECT_EQ(RenderSettings::ambientSkyColor, air->ambientColor);
  EXPECT_EQ(sky->clearFlags, CameraClearFlags::SolidColor);
  EXPECT_EQ(nothing->clearFlags, CameraClearFlags::SolidColor);
  EXPECT_EQ(depth->clearFlags, CameraClearFlags::Depth);
  EXPECT_EQ(sky->backgroundColor, air->fogColor);
  EXPECT_NEAR(sky->farClipPlane, 68.6f, 0.01f);
}

TEST_F(Atmosphere, ShadowsFixRestoresTheDistanceFromBeforeItsFirstFrame) {
  QualitySettings::shadowDistance = 30.f;
  QualitySettings::mainLightShadowmapResolution = 1024;
  auto* fix = GameObject::Create("Shadows")->AddComponent<game::ShadowsFix>();
  Step();
  EXPECT_EQ(QualitySettings::shadowDistance, 50.f);
  EXPECT_EQ(QualitySettings::mainLightShadowmapResolution, 4096);
  // The value to restore is the 30 read before the first frame, so this later 70 is lost when the
  // fix is disabled. The shadow map resolution is not put back and stays at 4096.
  QualitySettings::shadowDistance = 70.f;  // the graphics settings changed it meanwhile
  fix->SetEnabled(false);
  EXPECT_EQ(QualitySettings::shadowDistance, 30.f);
  EXPECT_EQ(QualitySettings::mainLightShadowmapResolution, 4096);
}

}  // namespace
