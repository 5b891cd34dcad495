/*
 * Checks what a saw's blade cuts, when it draws its box, which body it hangs on and what it
 * restores from a save. Mounted puts a saw on a still machine at the origin, and most tests then
 * set something in front of it on +z and step until it is cut or a frame limit is reached. Victims
 * are held through Ref, which turns null when the object is destroyed, so they can be tested after
 * the cut.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/functional/Saw.h"
#include "game/persistence/SaveRecords.h"
#include "tests/game/construction/Hanging.h"
#include "tests/game/functional/FunctionalFixture.h"

using namespace engine;
using namespace game;

namespace {

class SawTest : public functional_testing::FunctionalWorld {
 protected:
  void SetUp() override {
    FunctionalWorld::SetUp();
    // The renderer draws through a camera, and the tests count the debug lines of the last drawn
    // frame.
    GameObject* eye = GameObject::Create("Eye");
    eye->transform()->SetPosition(Vector3(0, 3, -6));
    eye->AddComponent<Camera>();
  }
  // A saw alone on a machine that stays put, its blade towards +z.
  Saw* Mounted() {
    machine = Still(Vector3::zero);
    sawPart = On(machine.get(), "blocks/saw", Vector3::zero);
    return sawPart ? sawPart->GetComponent<Saw>() : nullptr;
  }
  // A one-block machine sliding towards the saw along z.
  MultiBlock* Incoming(float z, float speed) {
    // Without gravity the block keeps to the saw's height, and the negative z velocity carries it
    // from its start towards the origin.
    Root* r = Root::Create(Vector3(0, 0, z), Quaternion::identity);
    r->rigidbody()->SetUseGravity(false);
    MultiBlock* block = On(r, "blocks/block", Vector3(0, 0, z));
    r->rigidbody()->SetVelocity(Vector3(0, 0, -speed));
    return block;
  }
  Ref<Root> machine;
  Ref<MultiBlock> sawPart;
  // Counted by the log listener in the save test.
  int errors = 0;  // a member: the log's listener may outlive the test body until teardown
};

TEST_F(SawTest, ARunningSawDeletesWhatIsPushedIntoItsBladeAndDrawsItsBoxEveryFrame) {
  Saw* saw = Mounted();
  ASSERT_TRUE(saw);
  // At 4 units per second the 3 units to the saw take at most 0.75 seconds. The limit of 100
  // frames ends the loop if nothing is cut.
  Ref<MultiBlock> victim(Incoming(3.f, 4.f));
  saw->SetOn(true);
  int framesDrawn = 0, frames = 0;
  while (Alive(victim) && frames < 100) {
    Step();
    ++frames;
    // A box has twelve edges, each one line. At least twelve is asked for, so other debug lines in
    // the frame do no harm.
    if (Renderer::Current().lastFrame().debugLines >= 12) ++framesDrawn;
  }
  EXPECT_FALSE(Alive(victim)) << "cut within " << frames << " frames";
  EXPECT_EQ(framesDrawn, frames) << "the box's twelve edges, every frame it ran";
  EXPECT_EQ(saw->cuts, 1);
  EXPECT_TRUE(Alive(sawPart)) << "never its own part";
}

TEST_F(SawTest, AStoppedSawCutsNothingAndDrawsNothing) {
  Saw* saw = Mounted();
  ASSERT_TRUE(saw);
  // One unit away the block already lies within the blade's reach. That it survives ten steps
  // shows that the later cut comes from switching the saw on, not from movement.
  MultiBlock* resting = On(Still(Vector3(0, 0, 1)), "blocks/block", Vector3(0, 0, 1));
  Ref<MultiBlock> victim(resting);
  Step(10);
  EXPECT_TRUE(Alive(victim));
  EXPECT_EQ(Renderer::Current().lastFrame().debugLines, 0);
  saw->SetOn(true);
  Step(3);
  EXPECT_FALSE(Alive(victim)) << "a part already in the blade goes once it runs";
}

TEST_F(SawTest, TheBladeCutsABearingStandingOnABlockAndLeavesTheBlock) {
  Saw* saw = Mounted();
  ASSERT_TRUE(saw);
  // The block stays clear of the blade; the bearing on its face towards the saw does not.
  MultiBlock* block = On(Still(Vector3(0, 0, 1.9f)), "blocks/block", Vector3(0, 0, 1.9f));
  // Vector3::back is the face towards the saw. For a block one unit wide centred at 1.9 that face
  // lies at z 1.4, so the bearing reaches nearer to the blade than the block does.
  Ref<Bearing> bearing(construction_testing::PlaceBearing(*block->Blocks()[0], Vector3::back));
  ASSERT_TRUE(bearing);
  Ref<MultiBlock> kept(block);
  saw->SetOn(true);
  // The reference itself is the loop condition and turns false as soon as the bearing is
  // destroyed.
  for (int frames = 0; bearing && frames < 120; ++frames) Step();
  EXPECT_FALSE(bearing);
  EXPECT_TRUE(Alive(kept));
}

TEST_F(SawTest, TheBladeHangsOnTheBodyOfTheRootItsPartMovesTo) {
  Saw* saw = Mounted();
  ASSERT_TRUE(saw && saw->joint());
  EXPECT_EQ(saw->joint()->connectedBody(), machine->rigidbody());
  // Turned away from its rest pose on purpose: if changing the joint reset the blade, an unrotated
  // one would not show it.
  saw->blade->SetLocalRotation(Quaternion::Euler(30.f, 0.f, 0.f));
  const Quaternion before = saw->blade->localRotation();

  // Taken off its first machine, the part joins another one.
  Root* moved = Still(Vector3(3, 0, 0));
  // Takes the part off the root's list without destroying it, so the same saw and blade can join
  // the next machine.
  machine->Delete(sawPart.get());
  sawPart->transform()->SetPosition(Vector3(3, 0, 0));
  ASSERT_TRUE(sawPart->SetRoot(moved, true));
  EXPECT_EQ(saw->joint()->connectedBody(), moved->rigidbody());
  EXPECT_TRUE(Quaternion::Angle(saw->blade->localRotation(), before) < 0.01f);

  saw->UpdateJoint(nullptr);
  EXPECT_EQ(saw->joint()->connectedBody(), moved->rigidbody()) << "none given: its own part's Root";

  // The ground has no body: the blade hangs on the world.
  BuildConstructionSceneObjects();
  // The same move once more, this time from a machine with a body to the ground.
  moved->Delete(sawPart.get());
  sawPart->transform()->SetPosition(Vector3(6, 0.5f, 0));
  ASSERT_TRUE(sawPart->SetRoot(Ground(), true));
  EXPECT_EQ(saw->joint()->connectedBody(), nullptr);
}

TEST_F(SawTest, ASavedSawRestoresWhetherAnInputDrivesIt) {
  Saw* saw = Mounted();
  ASSERT_TRUE(saw);
  Debug::logMessageReceived().Subscribe(
      saw, [this](const std::string&, const std::string&, LogType type) { errors += type == LogType::Error; });
  MultiblockSave record;
  record.ItemType = ItemKind::Weapon;
  // The first record has no cannon entry and must leave the flag false. Running it first means
  // that the true seen afterwards can only come from the second record.
  saw->SetupFromSave(record);
  EXPECT_FALSE(saw->isInputConnected());
  record.Cannon = CannonSave{true};
  saw->SetupFromSave(record);
  EXPECT_TRUE(saw->isInputConnected());
  EXPECT_FALSE(saw->isOn()) << "its state comes from the input once wired";
  EXPECT_EQ(errors, 0) << "a weapon's record has no mechanism entry, and that is no error";
}

}  // namespace
