#include <gtest/gtest.h>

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
    if (::testing::Test::HasFailure()) return car;
    WireCar(car);
    return car;
  }
  static bool Wired(game::Connection* a, game::Connection* b) {
    for (auto& c : a->OtherConnections)
      if (c.get() == b) return true;
    return false;
  }
  float Drive(const Car& car, double seconds) {
    build->OpenPopup(car.seat);  // the seat's setup button: the player sits down
    Step(5);
    const Vector3 start = car.seat->transform()->position();
    KeyDown(engine::KeyCode::W);
    StepSeconds(seconds);
    KeyUp(engine::KeyCode::W);
    Step(2);
    const Vector3 end = car.seat->transform()->position();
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

}  // namespace
