#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "game/construction/MultiBlock.h"
#include "game/persistence/PartSaveRegistry.h"
#include "game/persistence/SaveRecords.h"
#include "game/propulsion/HoverEngine.h"
#include "tests/game/propulsion/PropulsionFixture.h"

using namespace engine;
using namespace game;

namespace {

// A hover engine on a free body of its own, facing the floor from `height` above it.
class Hover : public propulsion_testing::PropulsionWorld {
 protected:
  // Each case stands apart from the last one's.
  HoverEngine* Over(float y) {
    if (!floor_) floor_ = Floor();
    const Vector3 at(x_, y, 0);
    x_ += 5.f;
    root = FreeRoot(at);
    root->rigidbody()->SetUseGravity(false);
    auto* hover = Make<HoverEngine>("blocks/hoverengine", at, Quaternion::Euler(90, 0, 0));
    EXPECT_TRUE(hover->multiBlock()->SetRoot(root, true));
    Step();
    return hover;
  }
  // One physics step's push, with the body held still.
  float PushAfterStep(HoverEngine* h) {
    h->lastForce = Vector3::zero;
    root->rigidbody()->SetVelocity(Vector3::zero);
    Step();
    return h->lastForce.y;
  }
  Root* root = nullptr;
  GameObject* floor_ = nullptr;
  float x_ = -40.f;
};

TEST_F(Hover, ThePushGrowsAsTheGroundComesCloserWithinHeightPlusOne) {
  struct Case {
    int height;
    float y;
    int sign;  // of the vertical push: +1 up, 0 none, -1 toward the ground
  };
  // The probe starts half a unit above the part and reaches height + 1 (plus the sphere's radius,
  // where with a reach of 1 the factor falls below 0 and the push turns into a pull).
  for (const Case& c : {Case{0, 0.6f, 1}, Case{0, 0.85f, -1}, Case{0, 1.6f, 0}, Case{2, 2.5f, 1}, Case{2, 3.6f, 0}}) {
    HoverEngine* h = Over(c.y);
    h->height = c.height;
    h->forceActive = true;
    const float push = PushAfterStep(h);
    EXPECT_EQ((push > 0.f) - (push < 0.f), c.sign) << "height " << c.height << " at " << c.y;
    if (c.sign == 0) continue;
    const float d = c.y + 0.5f;  // from the probe's start down to the floor
    EXPECT_NEAR(h->proximityFactor, 1.25f - d / float(c.height + 1), 0.02f);
    EXPECT_NEAR(push, 100.f * h->proximityFactor, 0.5f);
  }
}

TEST_F(Hover, ABodyAlreadyRisingFastEnoughGetsNoPushUntilItSlows) {
  HoverEngine* h = Over(1.f);
  h->forceActive = true;
  // The gate compares the vertical speed with mass x riseSpeedFactor: 0.5 kg rises freely above 1 m/s.
  root->rigidbody()->SetVelocity(Vector3(0, 1.5f, 0));
  const float before = root->rigidbody()->velocity().y;
  Step();
  EXPECT_NEAR(root->rigidbody()->velocity().y, before, 0.05f);
  root->rigidbody()->SetVelocity(Vector3(0, 0.5f, 0));
  Step();
  EXPECT_GT(root->rigidbody()->velocity().y, 0.6f);
}

TEST_F(Hover, WithoutAnInputOrTheForcedFlagItNeverPushesNorGlows) {
  HoverEngine* h = Over(1.f);
  EXPECT_EQ(PushAfterStep(h), 0.f);
  StepSeconds(1);
  EXPECT_FALSE(h->Active());
  h->SetInputConnected(true);
  h->SetOn(true);
  EXPECT_GT(PushAfterStep(h), 0.f) << "an input switches it";
  h->SetCurrentSpeed(0);
  EXPECT_FALSE(h->isOn()) << "the driving input's speed 0 switches it off";
  h->SetCurrentSpeed(0);
  EXPECT_FALSE(h->isOn()) << "the same speed again leaves the state";
}

TEST_F(Hover, ARecordRestoresHeightAndForceAndTheHeightSliderRoundsHalvesToEven) {
  HoverEngine* h = Over(1.f);
  MultiblockSave record;
  record.ItemType = ItemKind::hoverengine;
  record.hoverEngine = HoverEngineSave{7, 4.f};
  ASSERT_TRUE(PartSaveRegistry::RestorePart(*h->multiBlock(), record));
  EXPECT_EQ(h->height, 7);
  EXPECT_EQ(h->maxSpeed(), 4.f);
  record.hoverEngine = HoverEngineSave{-3, 4.f};
  PartSaveRegistry::RestorePart(*h->multiBlock(), record);
  EXPECT_EQ(h->height, 7) << "a height below the probe's start is refused";
  for (auto [value, expected] : {std::pair{2.5f, 2}, std::pair{3.5f, 4}, std::pair{9.4f, 9}}) {
    h->SetCurrentHeight(value);
    EXPECT_EQ(h->height, expected) << value;
  }
  MultiblockSave saved;
  saved.ItemType = ItemKind::hoverengine;
  PartSaveRegistry::GatherPart(*h->multiBlock(), saved);
  ASSERT_TRUE(saved.hoverEngine);
  EXPECT_EQ(saved.hoverEngine->height, 9);
  EXPECT_EQ(saved.hoverEngine->force, 4.f);
}

}  // namespace
