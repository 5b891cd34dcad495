/*
 * Checks that logic inputs can drive a suspension through a wire. Connect links the Connection
 * ends of an input and a leg, the leg then reports an input, and from there the switch's state
 * decides whether it extends or retracts. The tests step the world after each change before they
 * read the leg or its joint.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/ConfigurableJoint.h"
#include "engine/scene/TemplateRegistry.h"
#include "game/content/VehicleContent.h"
#include "game/logic/InputActivator.h"
#include "game/logic/ItemsConnector.h"
#include "game/logic/Switcher.h"
#include "game/propulsion/Suspension.h"
#include "tests/game/logic/WiringFixture.h"

using engine::Vector3;
using game::Suspension;

namespace {

class SuspensionWiring : public wiring_testing::WiringWorld {
 protected:
  void SetUp() override {
    WiringWorld::SetUp();
    game::VehicleContent::Register();
  }
  void TearDown() override {
    WiringWorld::TearDown();
    for (const std::string& path : game::VehicleContent::TemplatePaths()) engine::TemplateRegistry::Unregister(path);
  }
  // The default place is 4 along x, clear of the inputs, which the first test creates at the
  // origin.
  Suspension* Leg(const Vector3& at = Vector3(4, 0, 0)) { return Make<Suspension>("blocks/suspension", "Leg", at); }
};

TEST_F(SuspensionWiring, EveryInputKindWiresToTheSuspensionFromEitherEnd) {
  struct Case {
    const char* input;
    bool suspensionFirst;
  };
  // The flag says which end is passed to Connect first. Logic gate and timer appear in both
  // orders, the other kinds in one.
  const Case cases[] = {{"blocks/switch", false},    {"blocks/sensor", true}, {"blocks/button", false},
                        {"blocks/logicgate", true},  {"blocks/timer", false}, {"blocks/timercontroller", true},
                        {"blocks/logicgate", false}, {"blocks/timer", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    Suspension* leg = Leg();
    engine::GameObject* input = engine::Instantiate(c.input, Vector3::zero, engine::Quaternion::identity);
    ASSERT_NE(input, nullptr);
    ASSERT_NE(End(leg), nullptr) << "the suspension has a wire end";
    Step(1);
    if (c.suspensionFirst)
      table->Connect(End(leg), End(input->transform()));
    else
      table->Connect(End(input->transform()), End(leg));
    Step(1);
    EXPECT_TRUE(game::ItemsConnector::Wired(End(input->transform()), End(leg)));
    EXPECT_TRUE(leg->isInputConnected()) << "the input drives the suspension";
    // The input is named first here whichever end began the wire, so cutting must not depend on
    // the order of connecting.
    table->Disconnect(End(input->transform()), End(leg));
    Step(1);
    EXPECT_FALSE(leg->isInputConnected());
    // Both ends are destroyed before the next case, which builds its own pair in the same places.
    engine::Object::Destroy(input);
    engine::Object::Destroy(leg->gameObject());
    Step(1);
  }
}

TEST_F(SuspensionWiring, ASwitchedOffSuspensionRetractsAndSwitchedOnStandsAtItsHeight) {
  Suspension* leg = Leg();
  leg->SetHeight(3);
  auto* sw = Make<game::Switcher>("blocks/switch", "Switch");
  // The switch is off before any wire exists. The leg ignores it and stands at height 3, anchor 1
  // - 3 = -2.
  sw->SetIsOn(false);
  Step(2);
  ASSERT_TRUE(leg->joint);
  EXPECT_EQ(leg->joint->anchor(), Vector3(0, -2, 0)) << "unwired it works";
  // Nobody touches the switch after this, so making the wire must itself carry the off state to
  // the leg.
  table->Connect(End(sw), End(leg));
  Step(2);
  EXPECT_FALSE(leg->isOn());
  EXPECT_EQ(leg->joint->anchor(), Vector3(0, 1, 0)) << "switched off, the leg draws in";
  EXPECT_FALSE(leg->springCollider->gameObject()->activeSelf());
  // The height was kept while the leg was drawn in, so it comes back to -2 without being set
  // again.
  sw->SetOn(true);
  Step(2);
  EXPECT_TRUE(leg->isOn());
  EXPECT_EQ(leg->joint->anchor(), Vector3(0, -2, 0));
  EXPECT_TRUE(leg->springCollider->gameObject()->activeSelf());
}

}  // namespace
