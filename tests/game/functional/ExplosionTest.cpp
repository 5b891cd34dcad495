/*
 * Puts parts and bodies around a charge, sets it off with a switch or calls Explosion::Blast
 * directly, and checks what is destroyed, what is pushed and how odd numbers are handled. Blast
 * returns how many parts it took. Those parts are claimed at once but leave the world at the next
 * step, so the tests step before they look at what is left.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "game/functional/Explosion.h"
#include "game/functional/Explosive.h"
#include "game/functional/TNT.h"
#include "game/logic/FunctionalPartStandIns.h"
#include "game/logic/Switcher.h"
#include "tests/game/functional/FunctionalFixture.h"

using namespace engine;
using namespace game;

namespace {

class Blast : public functional_testing::FunctionalWorld {};

TEST_F(Blast, ASwitchedTNTTakesEverythingInItsRadiusPushesBodiesAndTheLampAfterItStillLights) {
  auto* sw = logic_testing::Make<Switcher>("blocks/switch", "Switch", Vector3(20, 0, 0));
  Root* machine = Still(Vector3::zero);
  MultiBlock* tnt = On(machine, "blocks/tnt", Vector3(0, 0, 0));
  MultiBlock* near1 = On(machine, "blocks/block", Vector3(1, 0, 0));
  MultiBlock* near2 = On(machine, "blocks/block", Vector3(2, 0, 0));
  // A second charge caught in the blast: if it went off too, it would reach the block at -3.3.
  MultiBlock* caught = On(machine, "blocks/tnt", Vector3(-1, 0, 0));
  MultiBlock* farRight = On(Still(Vector3(4, 0, 0)), "blocks/block", Vector3(4, 0, 0));
  // The near face of this block is at -2.8: that is 2.8 from the switched charge at 0, but only
  // 1.8 from the caught one at -1.
  MultiBlock* farLeft = On(Still(Vector3(-3.3f, 0, 0)), "blocks/block", Vector3(-3.3f, 0, 0));
  Rigidbody* crate = Crate(Vector3(0, 0, 2));
  auto* lamp = logic_testing::Make<FlashlightStandIn>("test/lamp", "Lamp", Vector3(20, 0, 5));
  ASSERT_TRUE(sw && tnt && near1 && near2 && caught && farRight && farLeft && lamp);
  // The charge is wired before the lamp, so the switch reaches the lamp after the charge has
  // already blown up.
  tnt->GetComponent<TNT>()->SetInput(sw);
  lamp->SetInput(sw);
  Step();

  // Held as Ref because the inside parts are destroyed below and Alive still has to ask about
  // them.
  std::vector<Ref<MultiBlock>> inside{tnt, near1, near2, caught}, outside{farRight, farLeft};
  sw->SetOn(true);
  EXPECT_TRUE(lamp->lit) << "the walk goes on past the part that blew up";
  // Asked before the step, while the caught charge can still be read.
  EXPECT_FALSE(caught->GetComponent<Explosive>()->exploded()) << "destroyed, not set off";
  Step(3);
  for (auto& m : inside) EXPECT_FALSE(Alive(m));
  for (auto& m : outside) EXPECT_TRUE(Alive(m));
  EXPECT_GT(crate->velocity().z, 1.f) << "pushed away from the centre";
  // The crate lies straight along +z from the charge, so the push should have almost no sideways
  // share.
  EXPECT_NEAR(crate->velocity().x, 0.f, 0.2f);
}

TEST_F(Blast, EachPartGoesOnceAndABodyIsPushedByHowCloseItIs) {
  Root* machine = Still(Vector3::zero);
  for (int x = 0; x < 3; ++x) On(machine, "blocks/block", Vector3(float(x), 0, 0));
  // The same part found through two of its colliders, and a part already going, count once.
  EXPECT_EQ(Explosion::Blast(Vector3(1, 0, 0), BlastSettings{}), 3);
  // No step has run, so all three blocks are still in the scene and only their being on the way
  // out keeps them from counting again.
  EXPECT_EQ(Explosion::Blast(Vector3(1, 0, 0), BlastSettings{}), 0);
  Step();
  EXPECT_TRUE(FindObjectsOfType<MultiBlock>(true).empty());

  struct Case {
    float distance, expected;
  };
  // The force drops in a straight line from the centre to the radius: at 1.25 of 2.5, half of 20
  // is left, 10. At 4 the line would give -12, a pull, so the result has to stop at 0.
  for (const Case& c : {Case{0.f, 20.f}, Case{1.25f, 10.f}, Case{2.5f, 0.f}, Case{4.f, 0.f}})
    EXPECT_FLOAT_EQ(Explosion::Falloff(20.f, 2.5f, c.distance), c.expected) << c.distance;
  // A zero radius would make the share 0 / 0, which is not a number.
  EXPECT_EQ(Explosion::Falloff(20.f, 0.f, 0.f), 0.f);
  EXPECT_EQ(Explosion::Falloff(std::numeric_limits<float>::infinity(), 2.5f, 1.f), 0.f);
}

TEST_F(Blast, ABlastThatIsNotANumberDoesNothing) {
  MultiBlock* block = On(Still(Vector3::zero), "blocks/block", Vector3::zero);
  BlastSettings wide;
  wide.radius = std::numeric_limits<float>::quiet_NaN();
  // Comparisons such as radius <= 0 are false for NaN, so a plain range check would not stop it.
  EXPECT_EQ(Explosion::Blast(Vector3::zero, wide), 0);
  EXPECT_EQ(Explosion::Blast(Vector3(std::numeric_limits<float>::infinity(), 0, 0), BlastSettings{}), 0);
  Step();
  EXPECT_TRUE(Alive(block));
}

TEST_F(Blast, TheTemplatesBlastPushIsWithinWhatPeersMayAskOfAMachineOrAPlayer) {
  MultiBlock* tnt = Part("blocks/tnt", Vector3::zero);
  ASSERT_TRUE(tnt);
  const BlastSettings& blast = tnt->GetComponent<Explosive>()->blast;
  EXPECT_GT(blast.force, 0.f);
  // The limits are compared with the force in the template itself, so raising it there beyond
  // either one fails here.
  EXPECT_LE(blast.force, Root::kMaxForce);
  EXPECT_LE(blast.force, 1000.f) << "the push a player accepts from a peer";
  EXPECT_FALSE(tnt->GetComponent<TNT>()->configurable);
}

}  // namespace
