/*
 * Fires a cannon and a plasma gun at rows of blocks, then checks which parts are gone and how the
 * rest split into bodies. A test sets the weapon's impact radius or reach, places rows at a chosen
 * depth, switches the weapon on and steps. Parts are kept in Ref handles, which test false once
 * the part is destroyed, so survival is read from the handle itself.
 */
#include <gtest/gtest.h>

#include <set>

#include "game/construction/MultiBlock.h"
#include "game/construction/Root.h"
#include "game/functional/Cannon.h"
#include "game/functional/PlasmaGun.h"
#include "tests/game/functional/FunctionalPartsFixture.h"

using namespace engine;
using namespace game;

namespace {

class Weapons : public functional_parts_testing::FunctionalPartsWorld {
 protected:
  // A row of blocks along X at depth z, built into one body.
  std::vector<Ref<MultiBlock>> Row(float z, std::initializer_list<float> xs) {
    Root* root = FreeRoot(Vector3(0, 0, z));
    std::vector<Ref<MultiBlock>> row;
    for (float x : xs) {
      MultiBlock* m = Part("blocks/block", Vector3(x, 0, z));
      EXPECT_TRUE(m && m->SetRoot(root, false));
      row.emplace_back(m);
    }
    Step(2);
    return row;
  }
  // A destroyed part gives null here instead of being dereferenced.
  static Root* RootOf(const Ref<MultiBlock>& m) { return m ? m->Root() : nullptr; }
};

TEST_F(Weapons, ACannonSwitchedOnDestroysTheBlockItIsAimedAt) {
  auto* cannon = Make<Cannon>("blocks/cannon");
  ASSERT_TRUE(cannon && cannon->muzzle);
  cannon->impactRadius = 0.1f;
  auto row = Row(10, {0});
  auto aside = Row(10, {4});
  cannon->SetOn(true);
  Step(2);
  EXPECT_FALSE(row[0]) << "hit";
  EXPECT_TRUE(aside[0]) << "not in the line of fire";
  cannon->SetOn(false);
  cannon->SetOn(true);
  Step(2);
  EXPECT_TRUE(aside[0]) << "a shot with nothing in line does nothing";
}

TEST_F(Weapons, AShotTakesEveryPartInItsImpactAndWhatHungOnThemFallsAway) {
  auto* cannon = Make<Cannon>("blocks/cannon");
  // With unit blocks the strike is at (0, 0, 9.5). B and C begin 0.5 to the side, inside 0.6; F's
  // nearest corner is about 0.71 away and the ends are 1.5 away.
  cannon->impactRadius = 0.6f;
  // E B A C D, and F on top of B: the shot strikes A's face, and its impact reaches B and C but
  // not the ends, nor F, which hangs on B alone.
  auto row = Row(10, {-2, -1, 0, 1, 2});
  Root* before = RootOf(row[0]);
  MultiBlock* f = Part("blocks/block", Vector3(-1, 1, 10));
  ASSERT_TRUE(f && f->SetRoot(before, false));
  Ref<MultiBlock> top(f);
  Step(2);
  ASSERT_TRUE(before && RootOf(row[4]) == before);
  cannon->SetOn(true);
  Step(3);
  // Indices follow X, so these are B, A and C; the ends E and D are row[0] and row[4].
  EXPECT_FALSE(row[1] || row[2] || row[3]) << "the struck part and its two neighbours go";
  ASSERT_TRUE(row[0] && row[4]) << "the ends stay";
  EXPECT_NE(RootOf(row[0]), RootOf(row[4])) << "with nothing between them they are two bodies";
  ASSERT_TRUE(top);
  EXPECT_NE(RootOf(top), RootOf(row[0])) << "the part that hung on a further part falls away too";
  EXPECT_NE(RootOf(top), RootOf(row[4]));
}

TEST_F(Weapons, APlasmaBeamTakesWhatItReachesAndNothingBeyond) {
  auto* gun = Make<PlasmaGun>("blocks/plasmagun");
  ASSERT_TRUE(gun && gun->muzzle);
  gun->SetLenght(3.f);
  // The extra 0.5 is half a block, which puts the near faces exactly 2 and 4 from the muzzle,
  // either side of the reach of 3.
  const float muzzle = gun->muzzle->position().z;
  auto near = Row(muzzle + 2.f + 0.5f, {0});
  auto far = Row(muzzle + 4.f + 0.5f, {0});
  Step(5);
  EXPECT_TRUE(near[0]) << "off, the beam touches nothing";
  gun->SetOn(true);
  StepSeconds(0.2);
  EXPECT_FALSE(near[0]) << "the block 2 away is in reach";
  // The near block no longer gives cover, so distance alone spares the far one.
  StepSeconds(0.5);
  EXPECT_TRUE(far[0]) << "the block 4 away is out of reach";
  gun->SetOn(false);
}

}  // namespace
