/*
 * Covers what is left of a destroyed part: small bricks that wait, shrink and go back to a shared
 * pool. A part's Destroy takes bricks from the pool at once, and frames then run each brick's
 * delay and shrink until it is idle again. The tests observe both sides, the active bricks in the
 * world and the idle list in the pool. The scene objects have to exist first, because the pool is
 * reached through its Instance.
 */
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "engine/core/Random.h"
#include "engine/physics/Rigidbody.h"
#include "game/construction/BlockBrick.h"
#include "game/construction/BricksPool.h"
#include "tests/game/construction/ConstructionFixture.h"

using engine::Vector3;
using game::BlockBrick;
using game::BricksPool;
using game::MultiBlock;

namespace {

class Debris : public construction_testing::ConstructionWorld {
 protected:
  void SetUp() override {
    ConstructionWorld::SetUp();
    game::BuildConstructionSceneObjects();
  }
  // Finds active bricks; those resting in the pool are inactive and so are not counted.
  static std::vector<BlockBrick*> LiveBricks() { return engine::FindObjectsOfType<BlockBrick>(); }
};

TEST_F(Debris, APlainBlockBreaksIntoEightBricksThatShrinkBackIntoThePool) {
  game::Root* root = FreeRoot(Vector3(2, 0, 0));
  root->rigidbody()->SetIsKinematic(true);
  // A turned part shows that the bricks are laid out in the part's own space, not along the world
  // axes.
  const auto turn = engine::Quaternion::Euler(Vector3(0, 90, 0));
  MultiBlock* part = Part("blocks/block", Vector3(2, 0, 0), turn);
  ASSERT_TRUE(part->SetRoot(root, true));
  engine::Transform* partTransform = part->transform();
  // Position and rotation are copied before Destroy, so the checks don't depend on the part still
  // being there.
  const Vector3 origin = partTransform->position();
  const engine::Quaternion rotation = partTransform->rotation();

  part->Destroy();
  auto bricks = LiveBricks();
  ASSERT_EQ(bricks.size(), 8u);
  std::set<std::tuple<int, int, int>> octants;
  for (BlockBrick* b : bricks) {
    // Undoes the part's position and rotation. Each brick centre should then lie 0.125 from the
    // part's centre on every axis.
    const Vector3 local = engine::Quaternion::Inverse(rotation) * (b->transform()->position() - origin);
    EXPECT_NEAR(std::abs(local.x), 0.125f, 1e-4f);
    EXPECT_NEAR(std::abs(local.y), 0.125f, 1e-4f);
    EXPECT_NEAR(std::abs(local.z), 0.125f, 1e-4f);
    // The three signs name the octant; eight distinct entries in the set mean no two bricks share
    // one.
    octants.insert({local.x > 0, local.y > 0, local.z > 0});
    EXPECT_EQ(b->transform()->localScale(), Vector3(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(b->transform()->parent(), nullptr);
  }
  EXPECT_EQ(octants.size(), 8u) << "one in each octant";

  StepSeconds(4.0);  // delay of at most 1.5 s, then the shrink
  EXPECT_TRUE(LiveBricks().empty());
  BricksPool* pool = BricksPool::Instance.get();
  ASSERT_NE(pool, nullptr);
  // Idle bricks are inactive children of the pool, while bricks in use have no parent.
  for (auto& b : pool->idleBricks) {
    ASSERT_TRUE(b);
    EXPECT_FALSE(b->gameObject()->activeSelf());
    EXPECT_EQ(b->transform()->parent(), pool->transform());
  }
}

TEST_F(Debris, OtherKindsBreakIntoNothing) {
  game::Root* root = FreeRoot();
  root->rigidbody()->SetIsKinematic(true);
  MultiBlock* wheel = Part("blocks/block", Vector3::zero);
  // Same template as a plain block, so the changed kind alone is what stops the bricks.
  wheel->ItemType = game::ItemKind::Wheel;
  ASSERT_TRUE(wheel->SetRoot(root, true));
  wheel->Destroy();
  MultiBlock* tube = Part("blocks/tube", Vector3(3, 0, 0));
  tube->Destroy();
  EXPECT_TRUE(LiveBricks().empty());
}

TEST_F(Debris, ReusedBricksDrawTheirTimesFromTheTemplateEachTime) {
  BricksPool* pool = BricksPool::Instance.get();
  ASSERT_NE(pool, nullptr);
  Step(2);  // the warm-up has made a brick or two
  const size_t warm = pool->idleBricks.size();
  EXPECT_GE(warm, 1u);
  engine::Ref<BlockBrick> first = pool->idleBricks.front();
  // A fixed seed makes the twelve random draws the same on every run.
  engine::Random::InitState(7);
  for (int round = 0; round < 12; ++round) {
    BlockBrick* b = pool->Create(Vector3(0, 50, 0), engine::Quaternion::identity, Vector3(0.5f, 0.5f, 0.5f));
    ASSERT_NE(b, nullptr);
    if (round == 0) {
      EXPECT_EQ(b, first.get()) << "the oldest returned brick first";
    }
    // Each use draws between half and one and a half times the brick's set value. If a draw
    // started from the previous result instead, two rounds could already reach 1.5 * 1.5 = 2.25
    // times, outside these bounds.
    EXPECT_GE(b->activeDelay(), 0.5f * b->delay);
    EXPECT_LE(b->activeDelay(), 1.5f * b->delay);
    EXPECT_GE(b->activeDestroingTime(), 0.5f * b->destroingTime);
    EXPECT_LE(b->activeDestroingTime(), 1.5f * b->destroingTime);
    // Hands the brick back, so the following rounds can draw on used bricks.
    b->Destroy();
  }
}

TEST_F(Debris, ABrickAlreadySmallReturnsRightAfterItsDelay) {
  BlockBrick* b =
      BricksPool::Instance->Create(Vector3(0, 50, 0), engine::Quaternion::identity, Vector3(0.1f, 0.05f, 0.1f));
  ASSERT_NE(b, nullptr);
  engine::Ref<BlockBrick> ref(b);
  // The delay is random for each use, so it is read from this brick and the wait is set just past
  // it.
  const float delay = b->activeDelay();
  StepSeconds(delay + 0.1);
  EXPECT_FALSE(b->gameObject()->activeSelf());
  EXPECT_EQ(b->transform()->localScale(), Vector3(0.1f, 0.05f, 0.1f)) << "nothing to shrink";
}

}  // namespace
