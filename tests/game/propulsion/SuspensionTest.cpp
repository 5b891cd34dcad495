/*
 * Tests a single suspension leg on a fixed base: joining a load, setting height and force, the
 * setup popup, hit correction, queued joining during a world load and values sent by peers. A leg
 * gets its joint once it is on a Root and the world has stepped; ConnectUpside then joins what
 * stands on the plate. The height moves the joint's anchor and the force feeds its drive, so most
 * tests read the joint. The loading flag and the queue of waiting legs are static state shared
 * between tests.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UIFactory.h"
#include "game/content/VehicleContent.h"
#include "game/persistence/LevelSaveService.h"
#include "game/persistence/SaveRecords.h"
#include "game/propulsion/Suspension.h"
#include "game/propulsion/SuspensionSetupPopup.h"
#include "tests/game/construction/ConstructionFixture.h"

using engine::Vector3;
using game::MultiBlock;
using game::Root;
using game::Suspension;

namespace {

class SuspensionTest : public construction_testing::ConstructionWorld {
 protected:
  void SetUp() override {
    ConstructionWorld::SetUp();
    game::VehicleContent::Register();
  }
  void TearDown() override {
    // A failed ASSERT leaves a test at once, possibly with the loading flag still up and legs
    // still queued, so both are reset here for the next test.
    game::LevelSaveService::Instance().isLoading = false;
    Suspension::updateJointOrder().clear();
    ConstructionWorld::TearDown();
    for (const std::string& path : game::VehicleContent::TemplatePaths()) engine::TemplateRegistry::Unregister(path);
  }
  // A leg on a fixed machine at the origin, its joint made.
  Suspension* Leg(const Vector3& at = Vector3::zero) {
    // Each call makes a new base and overwrites the member, so after several calls it names the
    // latest one.
    base = FreeRoot(at);
    base->rigidbody()->SetIsKinematic(true);
    MultiBlock* m = Part("blocks/suspension", at);
    EXPECT_TRUE(m && m->SetRoot(base, true));
    Step(2);
    return m->GetComponent<Suspension>();
  }
  // A 1 kg load of two blocks on a Root of its own, standing on the plate.
  Root* Load(const Vector3& at) {
    Root* r = FreeRoot(at);
    for (float y : {0.f, 1.f}) EXPECT_TRUE(Part("blocks/block", at + Vector3(0, y, 0))->SetRoot(r, true));
    r->RecalculateMass();
    return r;
  }
  Root* base = nullptr;
};

TEST_F(SuspensionTest, TheLoadRidesAtTheSetHeightAndARetractedLegDropsIt) {
  Suspension* s = Leg();
  ASSERT_NE(s, nullptr);
  ASSERT_TRUE(s->joint);
  EXPECT_EQ(s->joint->anchor(), Vector3::zero) << "height 1";
  EXPECT_EQ(s->jointTransform->parent(), nullptr) << "the plate is a body of its own";
  Root* load = Load({0, 1, 0});
  s->ConnectUpside();
  ASSERT_TRUE(s->connected());
  EXPECT_EQ(s->connectedMultiblock->Root(), load);
  // The log is emptied so that the message found below can come from the second call alone.
  logs.clear();
  s->ConnectUpside();
  EXPECT_TRUE(Logged("Already Connected"));
  // The load needs time to settle on the spring; its resting height is then the mark for the lift,
  // 3 - 1 = 2 higher.
  StepSeconds(1.0);
  const float rest = load->transform()->position().y;
  EXPECT_NEAR(rest, 1.f, 0.1f) << "carried on the plate";

  s->SetHeight(3);
  StepSeconds(2.0);
  EXPECT_EQ(s->joint->anchor(), Vector3(0, -2, 0));
  EXPECT_NEAR(load->transform()->position().y - rest, 2.f, 0.1f);

  // The leg is marked as wired before it is turned off, the order in which a connected switch
  // would act on it.
  s->SetInputConnected(true);
  s->SetOn(false);
  Step(2);
  // Retracting moves the anchor to y = 1, against 0 at height 1 and -2 at height 3. The spring's
  // collider object goes inactive and the leg's own collider becomes a trigger, which no longer
  // pushes bodies away. The set height is kept, so switching on returns to -2.
  EXPECT_EQ(s->joint->anchor(), Vector3(0, 1, 0)) << "switched off, it retracts";
  EXPECT_FALSE(s->springCollider->gameObject()->activeSelf());
  EXPECT_TRUE(s->collider->isTrigger());
  s->SetOn(true);
  Step(2);
  EXPECT_EQ(s->joint->anchor(), Vector3(0, -2, 0));
  EXPECT_TRUE(s->springCollider->gameObject()->activeSelf());
}

TEST_F(SuspensionTest, NothingAboveJoinsNothingAndTheLegsOwnBodiesAreSkipped) {
  Suspension* s = Leg();
  // With no load in the world the plate and the leg itself are still near, so staying unconnected
  // shows that they are not taken for a load.
  s->ConnectUpside();
  EXPECT_FALSE(s->connected());
  Load({0, 4, 0});  // out of reach
  s->ConnectUpside();
  EXPECT_FALSE(s->connected());
}

TEST_F(SuspensionTest, DrivesTakeTheForceAndAZeroDamperGivesAnUndampedSpring) {
  Suspension* s = Leg();
  struct Case {
    float damper, force, expectedDamping;
  };
  // The drive's damping is force divided by damper: 1000 / 20 = 50. A damper of 0 or -1 must give
  // 0, since dividing by zero would hand the joint an infinite value.
  for (const Case& c : {Case{20.f, 1000.f, 50.f}, Case{0.f, 1000.f, 0.f}, Case{-1.f, 500.f, 0.f}}) {
    s->damper = c.damper;
    s->SetForce(c.force);
    const engine::JointDrive d = s->joint->yDrive();
    EXPECT_EQ(d.positionSpring, c.force);
    EXPECT_EQ(d.positionDamper, c.expectedDamping) << "damper " << c.damper;
    EXPECT_TRUE(std::isfinite(d.positionDamper));
  }
  // The force is still 500 from the last case above, which is why that number is expected.
  s->SetForce(std::nanf(""));
  EXPECT_EQ(s->force, 500.f) << "not a number changes nothing";
}

TEST_F(SuspensionTest, ThePopupClampsItsFieldsAndShowsOneByTheDamper) {
  Suspension* s = Leg();
  engine::GameObject* popupObject = engine::GameObject::Create("Popup");
  auto* popup = popupObject->AddComponent<game::SuspensionSetupPopup>();
  engine::GameObject* forceBox = engine::GameObject::Create("ForceBox");
  engine::GameObject* heightBox = engine::GameObject::Create("HeightBox");
  popup->inputField = engine::UIFactory::CreateInputField("Force", forceBox->transform(), "");
  popup->heightInputField = engine::UIFactory::CreateInputField("Height", heightBox->transform(), "");
  // The damper chooses the field: at 0 the force box is shown, at 5 the height box.
  s->damper = 0.f;
  popup->Open(s);
  EXPECT_TRUE(forceBox->activeSelf());
  EXPECT_FALSE(heightBox->activeSelf());
  s->damper = 5.f;
  popup->Open(s);
  EXPECT_FALSE(forceBox->activeSelf());
  EXPECT_TRUE(heightBox->activeSelf());

  struct Case {
    const char* text;
    float force;
  };
  // Forces are held between 0 and 9999. Text that is no number counts as 0, and the twenty-digit
  // value, too large for a 64-bit integer, must end at the top of the range and not wrap round.
  for (const Case& c : {Case{"12000", 9999.f}, Case{"250", 250.f}, Case{"-3", 0.f}, Case{"abc", 0.f},
                        Case{"99999999999999999999", 9999.f}}) {
    popup->inputField->SetTextWithoutNotify(c.text);
    popup->UpdateValue();
    EXPECT_EQ(s->force, c.force) << c.text;
  }
  popup->heightInputField->SetTextWithoutNotify("0");
  // UH corrects the text in the field itself, 0 becoming 1, and UpdateHeight then passes the
  // field's value to the leg. Heights run from 1 to 5, so 7 is stored as 5.
  popup->UH();
  EXPECT_EQ(popup->heightInputField->text(), "1");
  popup->UpdateHeight();
  EXPECT_EQ(s->height, 1);
  popup->heightInputField->SetTextWithoutNotify("7");
  popup->UpdateHeight();
  EXPECT_EQ(s->height, 5);
}

TEST_F(SuspensionTest, RoundAndHitCorrection) {
  struct RoundCase {
    Vector3 in, out;
  };
  // Values go to the nearest half, and a tie goes to the even count of halves: 0.25 is half a step
  // and becomes 0, 0.75 is one and a half steps and becomes 1, 1.25 is two and a half and becomes
  // 1.
  for (const RoundCase& c :
       {RoundCase{{0.25f, 0.75f, -0.3f}, {0.f, 1.f, -0.5f}}, RoundCase{{1.25f, -0.75f, 0.6f}, {1.f, -1.f, 0.5f}}})
    EXPECT_EQ(Suspension::Round(c.in), c.out);

  Suspension* s = Leg();
  MultiBlock* block = Part("blocks/block", {3, 0, 0});
  // The hit is taken relative to the block and reduced to a quarter unit along one axis. Here the
  // offset is (0.1, -0.5, 0.3): x is too small, y is tried before z, giving -0.25 on y. In the
  // next call x is 0.3 and wins although y is larger.
  EXPECT_EQ(s->CorrectHitPosition({3.1f, -0.5f, 0.3f}, block), Vector3(0, -0.25f, 0)) << "x too small, y first";
  EXPECT_EQ(s->CorrectHitPosition({3.3f, 0.4f, 0.f}, block), Vector3(0.25f, 0, 0));
  logs.clear();
  // No axis is large enough here, so the plain offset comes back and an error is logged.
  EXPECT_EQ(s->CorrectHitPosition({3.1f, 0.1f, 0.1f}, block), Vector3(0.1f, 0.1f, 0.1f));
  EXPECT_TRUE(Logged("Error: (0.1000, 0.1000, 0.1000)"));
  EXPECT_EQ(s->CorrectHitPosition({0.f, -0.3f, 0.f}, s->multiblock()), Vector3(0, -0.5f, 0)) << "doubled on a leg";
}

TEST_F(SuspensionTest, LegsThatAskWhileAWorldLoadsAreAllJoinedInOrderAfterIt) {
  // With the flag up, FindConnectedMultiblock puts the leg in the static queue instead of joining
  // it.
  game::LevelSaveService::Instance().isLoading = true;
  std::vector<Suspension*> legs;
  std::vector<Root*> loads;
  for (int i = 0; i < 5; ++i) {
    // Legs stand 3 apart, so each load is over its own leg and out of its neighbours' way.
    const Vector3 at(float(i) * 3.f, 0.f, 0.f);
    Suspension* s = Leg(at);
    Root* load = Load(at + Vector3(0, 1, 0));
    s->connectedMultiblockGUID = load->MultiBlocks()[0]->GUID;
    std::vector<MultiBlock*> parts{load->MultiBlocks()[0].get()};
    s->FindConnectedMultiblock(&parts);
    EXPECT_FALSE(s->connected()) << "nothing joins during the load";
    legs.push_back(s);
  }
  ASSERT_EQ(Suspension::updateJointOrder().size(), 5u);
  EXPECT_EQ(Suspension::updateJointOrder().front().get(), legs.front());
  // The flag has to come down before JoinQueued, which joins the waiting legs and leaves the queue
  // empty.
  game::LevelSaveService::Instance().isLoading = false;
  Suspension::JoinQueued();
  EXPECT_TRUE(Suspension::updateJointOrder().empty());
  for (Suspension* s : legs) EXPECT_TRUE(s->connected()) << "every queued leg joins";
}

TEST_F(SuspensionTest, PeersCannotSetAHeightOrForceOutOfRange) {
  Suspension* s = Leg();
  // Both 9 and 0 lie outside 1 to 5 and the height ends at 1; the 4 that follows shows that a
  // value in range is accepted.
  s->RPCSetHeight(9);
  s->RPCSetHeight(0);
  EXPECT_EQ(s->height, 1);
  s->RPCSetHeight(4);
  EXPECT_EQ(s->height, 4);
  s->RPCSetForce(std::nanf(""));
  s->RPCSetForce(1e9f);
  EXPECT_EQ(s->force, 1000.f);
  // One component that is not a number is enough: the stored up axis stays zero.
  s->RPCConfigureConnection({std::nanf(""), 0, 0}, Vector3::right, Vector3::zero);
  EXPECT_EQ(s->connectedRootBaseUp, Vector3::zero);
}

}  // namespace
