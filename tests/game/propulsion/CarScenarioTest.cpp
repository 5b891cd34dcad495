/*
 * Drives one complete car through a whole session with simulated key presses and checks the engine
 * speed, steering angle, car motion and HUD state after each phase. BuildCar assembles the car
 * from two roots and stores raw pointers to the parts that the test reads later. The single test
 * then runs its phases in sequence on the same car: sit down, drive, coast, brake into reverse,
 * steer, leave. Each phase starts from the speed and pose the last one left, so moving a phase or
 * changing its length shifts the numbers expected after it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/ConfigurableJoint.h"
#include "game/construction/BuildController.h"
#include "game/propulsion/Suspension.h"
#include "tests/game/propulsion/VehicleFixture.h"

using engine::KeyCode;
using engine::Quaternion;
using engine::Vector3;
using game::Bearing;
using game::Block;
using game::MultiBlock;
using game::Root;
using game::Side;

namespace {

// A car from the game's own parts, long enough not to rear up: a lower frame of 3x5 blocks carries the wheels (rear
// axle blocks, front knuckles hanging on bearings under its front corners, a wheel on a bearing on each outer face) and
// four suspensions; the chassis with the seat and the engine rides on the suspensions.
class CarScenario : public vehicle_testing::VehicleScene {
 protected:
  // Cells are offsets from at, for both roots. The method has to stay void, because ASSERT_NE
  // returns from it without a value.
  void BuildCar(const Vector3& at) {
    frame = Root::Create(at, Quaternion::identity);
    // The chassis root starts 2 above the frame root, so the chassis blocks, put at cell height 2,
    // lie level with their own root's origin.
    chassis = Root::Create(at + Vector3(0.f, 2.f, 0.f), Quaternion::identity);
    auto put = [&](Root* root, const char* path, const Vector3& cell) {
      MultiBlock* m = Part(path, at + cell);
      EXPECT_TRUE(m && m->SetRoot(root, true)) << path;
      return m;
    };
    // Fills two layers of 15 blocks, at heights 0 and 2. Height 1 stays free for the suspensions.
    for (int x = -1; x <= 1; ++x)
      for (int z = -2; z <= 2; ++z) {
        put(frame, "blocks/block", Vector3(float(x), 0.f, float(z)));
        put(chassis, "blocks/block", Vector3(float(x), 2.f, float(z)));
      }
    // The four legs stand at height 1 on the frame's corners, so each has a frame block directly
    // below and a chassis block directly above to connect to.
    for (float x : {-1.f, 1.f})
      for (float z : {-2.f, 2.f})
        legs.push_back(put(frame, "blocks/suspension", {x, 1.f, z})->GetComponent<game::Suspension>());
    seatPart = put(chassis, "blocks/driverseat", {0.f, 3.f, 0.f});
    seat = seatPart->GetComponent<game::DriverSeat>();
    // The engine sits one cell behind the seat. Its 10 is the basis for the figures in the test:
    // 10 at full forward, -5 in full reverse.
    engine = EnginePart(*chassis, at + Vector3(0.f, 3.f, -1.f), 10.f);
    WireSeatToEngine(*seat, *engine);

    // Builds one side per pass. The rear axle block joins the frame's root, while the front
    // knuckle is never given that root and hangs on a bearing, which lets it swing for steering.
    for (float x : {-1.f, 1.f}) {
      const Vector3 out = x < 0 ? Vector3::left : Vector3::right;
      Block* axle = put(frame, "blocks/block", {x, -1.f, -2.f})->Blocks()[0].get();
      // BlockAt reads the cell in the frame's own space. Frame and offsets agree here because the
      // frame was created at this position without rotation.
      Block* corner = BlockAt(frame, Vector3(x, 0.f, 2.f));
      Bearing* steer = construction_testing::PlaceBearing(*corner, Vector3::down);
      WireSeatToBearing(*seat, *steer);
      MultiBlock* knuckle = Part("blocks/block", at + Vector3(x, -1.f, 2.f));
      ASSERT_NE(construction_testing::HangOnBearing(*steer, *knuckle), nullptr);
      steering.push_back(steer);
      // The carrier is the axle block at the rear and the knuckle at the front, so the front
      // wheels swing with their knuckles. The wheels list fills as rear left, front left, rear
      // right, front right.
      for (Block* carrier : {axle, knuckle->Blocks()[0].get()}) {
        Bearing* b = construction_testing::PlaceBearing(*carrier, out);
        WireEngineToBearing(*engine, *b);
        MultiBlock* wheel = Part("blocks/wheel", carrier->transform()->position() + out,
                                 x < 0 ? Quaternion::Euler(0.f, 180.f, 0.f) : Quaternion::identity);
        ASSERT_NE(construction_testing::HangOnBearing(*b, *wheel), nullptr);
        wheels.push_back(b);
      }
    }
    Step(2);  // the legs make their plates
    // Done after the steps above, since connecting needs the plates. Checking the connected part's
    // root proves that the leg took hold of the chassis and not of a frame block.
    for (game::Suspension* leg : legs) {
      leg->ConnectUpside();
      EXPECT_TRUE(leg->connected());
      EXPECT_EQ(leg->connectedMultiblock->Root(), chassis);
    }
  }
  // Compares world positions after taking the cell through the root's transform, so the lookup
  // also holds for a root that has moved or turned. Centres within 0.1 match; with no match the
  // result is null.
  static Block* BlockAt(Root* root, const Vector3& cell) {
    for (auto& m : root->MultiBlocks())
      for (auto& b : m->Blocks())
        if (Vector3::Distance(b->transform()->position(), root->transform()->TransformPoint(cell)) < 0.1f)
          return b.get();
    return nullptr;
  }
  // Measured at the seat, so it follows the sprung chassis and not the frame.
  Vector3 Position() const { return seat->transform()->position(); }

  Root* frame = nullptr;
  Root* chassis = nullptr;
  std::vector<game::Suspension*> legs;
  MultiBlock* seatPart = nullptr;
  game::DriverSeat* seat = nullptr;
  game::Engine* engine = nullptr;
  // After BuildCar, steering holds the two knuckle bearings and wheels the four wheel bearings.
  std::vector<Bearing*> steering, wheels;
};

TEST_F(CarScenario, SeatedThePlayerDrivesSteersAndLeavesTheCar) {
  game::PlayerController* player = LoadDriving();
  ASSERT_NE(player, nullptr);
  BuildCar({15.f, 1.8f, -26.f});
  StepSeconds(1.0);  // settle; fresh bearings take their first-frame direction
  // The left wheels face outward (turned about y), so both sides already turn alike; the wiring
  // tool's reverse button on each wheel face makes them roll toward the seat's front.
  for (Bearing* b : wheels) b->ParentBlock->ToggleMultiplier(b->Side);

  // Opening the seat part's popup is what seats the player; no separate enter call is made.
  player->buildController->OpenPopup(seatPart);
  Step();
  EXPECT_EQ(player->transform()->parent(), seat->transform()) << "seated";
  EXPECT_EQ(seat->player.get(), player);
  EXPECT_TRUE(driving->gameObject()->activeSelf());
  EXPECT_TRUE(carUI->gameObject()->activeSelf());
  EXPECT_FALSE(walking->activeSelf());
  EXPECT_EQ(rig->index, 0);
  EXPECT_TRUE(followCamera->gameObject()->activeSelf());
  ASSERT_EQ(driving->engines.size(), 1u);

  const Vector3 start = Position();
  Key(KeyCode::W, true);
  StepSeconds(4.0);
  EXPECT_FLOAT_EQ(engine->currentSpeed(), 10.f);
  Key(KeyCode::W, false);
  Step();
  const Vector3 moved = Position() - start;
  EXPECT_GE(moved.z, 10.f) << "forward";
  EXPECT_LE(std::fabs(moved.x), 1.5f) << "sideways";

  // Coasting loses 4 a second, so 10 lasts 2.5 seconds. At 2.3 seconds about 0.8 is left, and 0.3
  // seconds later the speed must be exactly zero.
  StepSeconds(10.f / 4.f - 0.2);
  EXPECT_GT(engine->currentSpeed(), 0.f);
  EXPECT_TRUE(engine->isOn()) << "coasting down from forward stays on";
  StepSeconds(0.3);
  EXPECT_EQ(engine->currentSpeed(), 0.f);
  // The engine is already at zero here; the extra seconds let the body itself roll to rest.
  StepSeconds(3.0);
  EXPECT_LT(chassis->rigidbody()->velocity().magnitude(), 0.3f) << "the car stops";

  Key(KeyCode::W, true);
  StepSeconds(1.5);
  // An assertion, because the braking figures below are counted from 10.
  ASSERT_FLOAT_EQ(engine->currentSpeed(), 10.f);
  Key(KeyCode::W, false);
  Key(KeyCode::S, true);
  StepSeconds(1.0);
  EXPECT_NEAR(engine->currentSpeed(), 2.f, 0.2f) << "8 a second down";
  // A second at 8 a second would take 2 down to -6, so the result of -5 shows the reverse limit at
  // work.
  StepSeconds(1.0);
  EXPECT_FLOAT_EQ(engine->currentSpeed(), -5.f) << "half the maximum backwards";
  Key(KeyCode::S, false);
  Step();
  EXPECT_EQ(engine->currentSpeed(), 0.f) << "a reversing engine released stops at once";
  EXPECT_FALSE(engine->isOn());

  // Steering: the front knuckles turn by the face direction times 30 degrees, and the car turns.
  const float yawBefore = seat->transform()->eulerAngles().y;
  Key(KeyCode::W, true);
  Key(KeyCode::A, true);
  StepSeconds(2.0);
  EXPECT_EQ(seat->WheelRotation, 30.f);
  // Reads the target set on the joint and not the knuckle's pose, so load and wheel friction
  // cannot blur the tight tolerance. The bearings were placed facing down, hence the bottom side.
  for (Bearing* b : steering) {
    const auto* joint = b->ParentBlock->GetJointBySide(Side::Bottom);
    ASSERT_NE(joint, nullptr);
    const float expected = float(b->ParentBlock->GetMultiplierBySide(Side::Bottom)) * 30.f;
    EXPECT_LT(Quaternion::Angle(joint->targetRotation(), Quaternion::AngleAxis(expected, game::SideAxis(Side::Bottom))),
              0.01f);
  }
  Key(KeyCode::A, false);
  Key(KeyCode::W, false);
  Step();
  EXPECT_EQ(seat->WheelRotation, 0.f) << "straight again when released";
  // DeltaAngle takes the short way round, so a turn from 350 to 10 degrees counts as 20 and not as
  // -340.
  const float turned = engine::Mathf::DeltaAngle(yawBefore, seat->transform()->eulerAngles().y);
  EXPECT_GT(std::fabs(turned), 10.f) << "the car turned";

  Key(KeyCode::D, true);
  Step();
  EXPECT_EQ(seat->WheelRotation, -30.f);
  Key(KeyCode::D, false);

  // Gets the engine running before the player leaves. With W still held while Q goes down, the
  // zero speed below must come from leaving the seat and not from coasting.
  Key(KeyCode::W, true);
  StepSeconds(0.5);
  Key(KeyCode::Q, true);
  Step();
  Key(KeyCode::Q, false);
  Key(KeyCode::W, false);
  Step();
  EXPECT_EQ(player->transform()->parent(), nullptr) << "out of the seat";
  EXPECT_EQ(engine->currentSpeed(), 0.f);
  EXPECT_FALSE(engine->isOn());
  EXPECT_TRUE(walking->activeSelf()) << "the walking HUD is back";
  EXPECT_FALSE(carUI->gameObject()->activeSelf());
  EXPECT_FALSE(driving->gameObject()->activeSelf());
  EXPECT_FALSE(followCamera->gameObject()->activeSelf());
  EXPECT_EQ(seat->player.get(), nullptr);
  EXPECT_TRUE(seat->playerInside().empty());
  EXPECT_EQ(seat->WheelRotation, 0.f);
  EXPECT_GT(frame->transform()->position().y, 1.f) << "still on the ground";
}

}  // namespace
