/*
 * Runs FlowerGunTool.Use at several charges and checks what it leaves on the particle system. The
 * charge comes from the fill of the HUD slider in BuildLinks, and the spray is reached through the
 * IKHelper on the tool's model, so both links must stand before the first Use.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "game/construction/BuildLinks.h"
#include "game/player/IKHelper.h"
#include "game/tools/FlowerGunTool.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace game;

namespace {

class FlowerGun : public testing_support::TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    BuildLinks::Reset();
    slider = GameObject::Create("ForceSlider")->AddComponent<Image>();
    BuildLinks::hud.forceSlider = slider;
    auto* model = GameObject::Create("FlowerGun");
    spray = GameObject::Create("Spray")->AddComponent<ParticleSystem>();
    spray->main.loop = false;
    spray->main.duration = 5.f;
    model->AddComponent<IKHelper>()->particleSystem = spray;
    tool.toolObject = model;
    tool.useClip = -1;
  }
  void TearDown() override {
    BuildLinks::Reset();
    TestWorld::TearDown();
  }
  Image* slider = nullptr;
  ParticleSystem* spray = nullptr;
  FlowerGunTool tool;
};

TEST_F(FlowerGun, TheChargeNarrowsAndSpeedsTheSprayAndARunningSprayKeepsItsSeed) {
  struct Case {
    float fill, angle, lo, hi;
  };
  // The expected values follow the square of the fill. At 0.5 a quarter of the change is made: 20
  // - 14.4 * 0.25 = 16.4 for the angle and 144 * 0.25 = 36 for the lower speed; the upper speed is
  // 1.3 times the lower.
  for (const Case& c : {Case{0.f, 20.f, 0.f, 0.f}, Case{0.5f, 16.4f, 36.f, 46.8f}, Case{1.f, 5.6f, 144.f, 187.2f}}) {
    SCOPED_TRACE(c.fill);
    // Stopped first, so that each case starts a fresh spray instead of meeting the one left
    // playing by the case before.
    spray->Stop();
    slider->SetFillAmount(c.fill);
    tool.Use();
    EXPECT_NEAR(spray->shape.angle, c.angle, 1e-4f);
    EXPECT_NEAR(spray->main.startSpeed.min, c.lo, 1e-3f);
    EXPECT_NEAR(spray->main.startSpeed.max, c.hi, 1e-3f);
    EXPECT_TRUE(spray->isPlaying());
    EXPECT_FALSE(spray->useAutoRandomSeed);
  }
  // The last case's spray still plays here: no frame has passed of its five seconds.
  const uint32_t seed = spray->randomSeed;
  slider->SetFillAmount(0.2f);
  tool.Use();
  EXPECT_EQ(spray->randomSeed, seed) << "a second spray while the first plays keeps the seed";
}

}  // namespace
