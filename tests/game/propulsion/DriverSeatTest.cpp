/*
 * Tests the driver's seat on its own: steering the bearings it controls, restoring its state from
 * a save, and taking angles and an occupant's name directly. Seats are built from the real
 * template and attached to a root. The steering test runs physics and measures how far the hanging
 * parts turned, while the other two call the seat's methods and read its fields at once.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "game/content/VehicleContent.h"
#include "game/logic/PushButton.h"
#include "game/logic/Switcher.h"
#include "game/persistence/SaveRecords.h"
#include "game/propulsion/DriverSeat.h"
#include "tests/game/construction/ConstructionFixture.h"
#include "tests/game/construction/Hanging.h"

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using game::Bearing;
using game::Block;
using game::DriverSeat;
using game::MultiBlock;
using game::Root;
using game::Side;

namespace {

class DriverSeatTest : public construction_testing::ConstructionWorld {
 protected:
  void SetUp() override {
    ConstructionWorld::SetUp();
    // The seat's template comes from this content, so it has to be registered before the first
    // call to Seat.
    game::VehicleContent::Register();
  }
  void TearDown() override {
    ConstructionWorld::TearDown();
    for (const std::string& path : game::VehicleContent::TemplatePaths()) engine::TemplateRegistry::Unregister(path);
  }
  // Attaches the part to the root before handing out its component. The position is passed on to
  // Part as it is, not measured from the root.
  DriverSeat* Seat(Root* root, const Vector3& at) {
    MultiBlock* m = Part("blocks/driverseat", at);
    EXPECT_TRUE(m->SetRoot(root, true));
    return m->GetComponent<DriverSeat>();
  }
  // The turn of a hanging Root about its face's axis, in degrees (-180, 180].
  static float TurnAbout(Root* r, const Vector3& axis) {
    const Quaternion q = r->transform()->rotation();
    // Projects the quaternion's vector part on the axis, which must have unit length. For 30
    // degrees about the axis this gives sin 15 = 0.259, with w = cos 15 = 0.966.
    const float s = q.x * axis.x + q.y * axis.y + q.z * axis.z;
    float a = 2.f * std::atan2(s, q.w) * 180.f / 3.14159265f;
    // A quaternion and its negative are the same rotation. For 30 degrees the negated one gives
    // atan2(-0.259, -0.966) = -165, doubled to -330, and adding 360 brings back 30.
    if (a > 180.f) a -= 360.f;
    if (a <= -180.f) a += 360.f;
    return a;
  }
};

TEST_F(DriverSeatTest, TheSteeringAngleTurnsEverySeatBearingByItsFacesDirection) {
  Root* carrier = FreeRoot();
  // A kinematic carrier keeps its pose when the joints push back, so a hanging root's world
  // rotation is its turn relative to the carrier.
  carrier->rigidbody()->SetIsKinematic(true);
  MultiBlock* body = Part("blocks/block", Vector3::zero);
  ASSERT_TRUE(body->SetRoot(carrier, true));
  DriverSeat* seat = Seat(carrier, Vector3::up);
  std::vector<std::pair<Bearing*, Root*>> steered;
  for (const Vector3& out : {Vector3::left, Vector3::right}) {
    Bearing* b = construction_testing::PlaceBearing(*body->Blocks()[0], out);
    // Sets up by hand what this test needs from seat wiring: the two flags on the bearing and its
    // entry in the seat's list.
    b->IsControlledBySeat = true;
    b->IsNeutral = false;
    seat->Bearings.emplace_back(b);
    Root* r = construction_testing::HangOnBearing(*b, *Part("blocks/block", out));
    ASSERT_NE(r, nullptr);
    steered.push_back({b, r});
  }
  Step();  // the bearings' first frame sets their faces' direction
  seat->SetWheelRotation(30.f);
  // The angle acts through the joints, so the bodies need simulated time to reach it.
  StepSeconds(1.0);
  for (auto& [bearing, hanging] : steered) {
    // The face's multiplier decides the sense of the turn: with -1, a wheel rotation of 30 is
    // expected to appear as -30.
    const float expected = float(bearing->ParentBlock->GetMultiplierBySide(bearing->Side)) * 30.f;
    EXPECT_NEAR(TurnAbout(hanging, game::SideAxis(bearing->Side)), expected, 1.f) << game::SideName(bearing->Side);
  }
  seat->SetWheelRotation(0.f);
  StepSeconds(1.0);
  for (auto& [bearing, hanging] : steered) EXPECT_NEAR(TurnAbout(hanging, game::SideAxis(bearing->Side)), 0.f, 1.f);
}

TEST_F(DriverSeatTest, RestoringSortsTheButtonsByTheirNumbersAndTakesTheAngle) {
  DriverSeat* seat = Seat(FreeRoot(), Vector3::zero);
  std::vector<GameObject*> entries;
  // Added out of order, so entries holds the numbers 3, 1, 2. Sorted by number, the seat's list
  // must read entries 1, 2, 0.
  for (int index : {3, 1, 2}) {
    GameObject* go = GameObject::Create("Entry" + std::to_string(index));
    // Number 2 is a switch among push buttons, so the sort has to read the number from both kinds
    // of part.
    if (index == 2)
      go->AddComponent<game::Switcher>()->SetIndex(index);
    else
      go->AddComponent<game::PushButton>()->SetIndex(index);
    seat->Buttons.emplace_back(go);
    entries.push_back(go);
  }
  game::MultiblockSave save;
  save.DriverSeat = game::DriverSeatSave{12.5f};
  seat->SetupFromSave(save);
  ASSERT_EQ(seat->Buttons.size(), 3u);
  EXPECT_EQ(seat->Buttons[0].get(), entries[1]);
  EXPECT_EQ(seat->Buttons[1].get(), entries[2]);
  EXPECT_EQ(seat->Buttons[2].get(), entries[0]);
  EXPECT_EQ(seat->WheelRotation, 12.5f);
  // The angle must still be the 12.5 from the first restore; falling back to zero would fail as
  // well.
  save.DriverSeat = game::DriverSeatSave{std::nanf("")};
  seat->SetupFromSave(save);
  EXPECT_EQ(seat->WheelRotation, 12.5f) << "a broken record keeps the angle";
}

TEST_F(DriverSeatTest, AFreshSeatIsFreeAndCarriesTheTemplatesPlaces) {
  DriverSeat* seat = Seat(FreeRoot(), Vector3::zero);
  EXPECT_TRUE(seat->playerInside().empty());
  EXPECT_EQ(seat->FPCAmeraPos, Vector3(0.f, 1.1f, 0.f)) << "the template's first-person place";
  ASSERT_TRUE(seat->Connection);
  EXPECT_EQ(seat->Connection->Type, game::ItemKind::DriverSeat);
  seat->SetPlayer("someone");
  EXPECT_EQ(seat->playerInside(), "someone");
  seat->SetPlayer("");
  EXPECT_TRUE(seat->playerInside().empty());
  // One check after both calls is enough: had either angle been stored, the value would not equal
  // zero.
  seat->RPCSync(1e9f);
  seat->RPCSync(std::nanf(""));
  EXPECT_EQ(seat->WheelRotation, 0.f) << "out-of-range angles are dropped";
  // A negative angle within range is accepted, so the limit works on both sides of zero.
  seat->RPCSync(-30.f);
  EXPECT_EQ(seat->WheelRotation, -30.f);
}

}  // namespace
