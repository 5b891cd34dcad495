/*
 * Builds a car the way a player does, by aiming, placing, wiring and deleting in "level1", then
 * checks how it holds together. Ready leaves a wired car still resting on its stand, and a test
 * that needs a loose body calls FreeCar next. Drive seats the player and measures the distance
 * covered with W held. The remaining tests delete an engine, bearings and the middle block, and
 * check that wires, joints and bodies follow.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/ConfigurableJoint.h"
#include "game/propulsion/CarController.h"
#include "game/propulsion/Engine.h"
#include "tests/game/scenario/CarFixture.h"

using engine::Vector3;

namespace {

class BuiltCar : public scenario_testing::CarWorld {
 protected:
  // Parts built and wired, stand deleted; fails the test when a step did not take.
  Car Ready() {
    EnterLevel();
    Car car = BuildCar();
    EXPECT_NE(car.stand, nullptr);
    EXPECT_EQ(car.deck.size(), 3u);
    EXPECT_EQ(car.wheels.size(), 4u);
    for (auto* w : car.wheels) EXPECT_NE(w, nullptr);
    EXPECT_NE(car.engine, nullptr);
    EXPECT_NE(car.seat, nullptr);
    // Wiring reads through the bearings and needs the wire ends of the engine and seat, so a
    // half-built car is handed back unwired.
    if (::testing::Test::HasFailure()) return car;
    WireCar(car);
    return car;
  }
  // Looks in the list of the first end and not in that of the second.
  static bool Wired(game::Connection* a, game::Connection* b) {
    for (auto& c : a->OtherConnections)
      if (c.get() == b) return true;
    return false;
  }
  float Drive(const Car& car, double seconds) {
    build->OpenPopup(car.seat);  // the seat's setup button: the player sits down
    // A few steps for the player to be seated before the start position is read and the key goes
    // down.
    Step(5);
    const Vector3 start = car.seat->transform()->position();
    KeyDown(engine::KeyCode::W);
    StepSeconds(seconds);
    KeyUp(engine::KeyCode::W);
    Step(2);
    const Vector3 end = car.seat->transform()->position();
    // An up component of 0.8 allows a tilt of about 37 degrees, enough for rough ground but not
    // for a car on its side.
    EXPECT_GT(car.deck[1]->transform()->up().y, 0.8f) << "the car stays on its wheels";
    EXPECT_LT(std::fabs(end.y - start.y), 1.5f);
    // Height is dropped from both points, so sinking on the wheels or falling does not count as
    // driving.
    return Vector3::Distance(Vector3(start.x, 0.f, start.z), Vector3(end.x, 0.f, end.z));
  }
};

TEST_F(BuiltCar, WiredWithTheConnectToolAndFreedFromItsStandTheCarDrivesOnItsWheels) {
  Car car = Ready();
  if (HasFailure()) return;
  game::Connection* engineEnd = EndOf(car.engine);
  EXPECT_TRUE(Wired(engineEnd, car.rearLeft->connection.get()));
  EXPECT_TRUE(Wired(engineEnd, car.rearRight->connection.get()));
  EXPECT_TRUE(Wired(EndOf(car.seat), engineEnd));
  EXPECT_TRUE(car.rearLeft->IsControlledByEngine && car.rearRight->IsControlledByEngine);
  EXPECT_TRUE(car.frontLeft->IsControlledBySeat && car.frontRight->IsControlledBySeat);

  game::Root* ground = car.deck[1]->Root();
  ASSERT_NE(ground, nullptr);
  EXPECT_EQ(ground->rigidbody(), nullptr) << "built on the ground, the car is part of its static body";
  // Has to come before the drive: while the stand exists, the deck belongs to the static ground
  // body and cannot move.
  FreeCar(car);
  game::Root* body = car.deck[1]->Root();
  ASSERT_NE(body, nullptr);
  ASSERT_NE(body->rigidbody(), nullptr) << "with its stand gone, the car is a body of its own";
  for (auto* part : car.deck) EXPECT_EQ(part->Root(), body);
  EXPECT_EQ(car.engine->Root(), body);
  EXPECT_EQ(car.seat->Root(), body);

  const float metres = Drive(car, 4.0);
  EXPECT_GT(metres, 2.f) << "the car drove " << metres << " m";
}

TEST_F(BuiltCar, DeletingTheEngineFreesItsBearingsForANewEngineThatDrivesThemAgain) {
  Car car = Ready();
  if (HasFailure()) return;
  FreeCar(car);
  // Read after FreeCar, because the car has dropped and may have shifted since it was built.
  const Vector3 enginePlace = car.engine->transform()->position();
  engine::Ref<game::MultiBlock> old(car.engine);
  // Aims at the engine's rear face, half a metre behind its centre, with the player standing
  // behind the car and slightly to its right.
  DeleteAt(enginePlace + Vector3(0.f, 0.f, -0.5f), Vector3(0.3f, 0.f, -1.f));
  EXPECT_FALSE(old) << "the aimed engine is deleted";
  for (game::Bearing* b : {car.rearLeft, car.rearRight}) {
    EXPECT_TRUE(b->IsNeutral) << "the bearing the engine drove is neutral again";
    EXPECT_FALSE(b->IsControlledByEngine);
    EXPECT_TRUE(b->connection->OtherConnections.empty());
  }
  auto* seat = car.seat->GetComponent<game::DriverSeat>();
  EXPECT_TRUE(seat->mechanisms.empty()) << "the seat's wire to the engine went with it";

  // The same aim as in BuildCar, but from where the rear deck block is now. It works because
  // deleting the engine left that face open.
  car.engine = PlaceAt(Item("engine"), car.deck[0]->transform()->position() + Vector3(0.f, 0.f, -0.5f),
                       Vector3(0.3f, 0.f, -1.f));
  ASSERT_NE(car.engine, nullptr);
  game::Connection* engineEnd = EndOf(car.engine);
  // The new engine has a wire end of its own, so all three wires that touched the old one are made
  // again. The seat's wires to the front bearings were not affected.
  Wire(engineEnd, car.rearLeft->connection.get(), Vector3(-1.f, 0.f, -1.f));
  Wire(engineEnd, car.rearRight->connection.get(), Vector3(1.f, 0.f, -1.f));
  Wire(EndOf(car.seat), engineEnd, Vector3(1.f, 0.f, 0.f));
  EXPECT_TRUE(car.rearLeft->IsControlledByEngine && car.rearRight->IsControlledByEngine);
  const float metres = Drive(car, 4.0);
  EXPECT_GT(metres, 2.f) << "rewired, the car drove " << metres << " m";
}

TEST_F(BuiltCar, ABearingOnABlockIsAimedAtAndDeletedWithItsJoint) {
  Car car = Ready();
  if (HasFailure()) return;
  // A spare bearing on the stand, where nothing hangs on it.
  game::Bearing* spare = BearingOn(*car.stand, Vector3::left);
  ASSERT_NE(spare, nullptr);
  engine::Ref<game::Bearing> spareRef(spare);
  DeleteAt(spare->transform()->position(), Vector3::left);
  EXPECT_FALSE(spareRef) << "the crosshair finds the bearing before the block behind it";
  EXPECT_TRUE(car.stand) << "the block it stood on stays";

  // A steering bearing with its wheel: the joint slot is cleared, the joint goes, the wheel falls
  // free, and the seat lets go of the bearing.
  game::Block* knuckle = car.frontLeft->ParentBlock.get();
  // Block, side and joint are taken now, because the bearing that leads to them is about to be
  // deleted.
  const game::Side side = car.frontLeft->Side;
  engine::Ref<engine::ConfigurableJoint> joint(knuckle->GetJointBySide(side));
  ASSERT_TRUE(joint);
  engine::Ref<game::Bearing> steering(car.frontLeft);
  const Vector3 face = car.frontLeft->transform()->position();
  // Into the gap between the face and the tyre, from the front of the car.
  DeleteAt(face + Vector3(-0.05f, 0.f, 0.4f), Vector3(0.f, 0.f, 1.f));
  EXPECT_FALSE(steering);
  EXPECT_EQ(knuckle->GetJointBySide(side), nullptr);
  EXPECT_FALSE(joint);
  auto* seat = car.seat->GetComponent<game::DriverSeat>();
  // By now steering is empty, so this also demands that the seat keeps no dead entry in its list.
  for (auto& b : seat->Bearings) EXPECT_NE(b.get(), steering.get());
}

TEST_F(BuiltCar, CuttingTheFreedCarInTwoWithTheBuildToolMakesTwoBodies) {
  Car car = Ready();
  if (HasFailure()) return;
  FreeCar(car);
  game::Root* whole = car.deck[1]->Root();
  ASSERT_TRUE(whole && whole->rigidbody());
  // The middle block is the one link between the rear, which carries the engine, and the front,
  // which carries the seat. Removing it must split the root in two.
  DeleteAt(car.deck[1]->transform()->position() + Vector3(-0.5f, 0.f, 0.f), Vector3::left);
  // Gives the split and the new bodies time to happen before the roots are read again; the old
  // root pointer is not used after this.
  StepSeconds(0.5);
  game::Root* rear = car.deck[0]->Root();
  game::Root* front = car.deck[2]->Root();
  ASSERT_TRUE(rear && front);
  EXPECT_NE(rear, front) << "the two halves are not one body floating in two pieces";
  EXPECT_TRUE(rear->rigidbody() && front->rigidbody());
  EXPECT_EQ(car.engine->Root(), rear);
  EXPECT_EQ(car.seat->Root(), front);
  // Each half falls on its own: the rear has no front wheels, the front no rear ones.
  EXPECT_NE(rear->transform()->position(), front->transform()->position());
}

}  // namespace
