/*
 * Checks how a sensor's upward beam switches it, first in a single world and then between two
 * clients of a room. Tests place a small crate in or beside the beam, run physics steps and read
 * the sensor's state, lamp material and line. The cast is part of a step, so a moved crate counts
 * only after the next Step. In the room, Frames also delivers messages while a bare Step does not,
 * which separates what a copy finds out itself from what it is told.
 */
#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "game/logic/Sensor.h"
#include "game/persistence/SaveRecords.h"
#include "tests/game/logic/LogicFixture.h"
#include "tests/net/RoomFixture.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace game;
using logic_testing::Make;
using logic_testing::RecordingMechanism;

namespace {

// The beam starts 0.75 above the sensor's centre and runs up.
constexpr float kBeamStart = 0.75f;

// The half-unit box puts each face 0.25 from the centre, the figure used in the distances below: a
// crate at y 2 has its near face at 1.75. The body is kinematic, so it stays where a test puts it
// rather than falling out of the beam.
GameObject* Crate(const Vector3& at, int layer = 0) {
  GameObject* go = GameObject::Create("Crate");
  go->SetLayer(layer);
  go->transform()->SetPosition(at);
  go->AddComponent<BoxCollider>()->SetSize(Vector3(0.5f, 0.5f, 0.5f));
  go->AddComponent<Rigidbody>()->SetIsKinematic(true);
  return go;
}

class Sensors : public testing_support::TestWorld {
 protected:
  // Templates are registered before Make, which asks for the sensor by its template path. The
  // length of 10 is set here because the expected reaches and line ends are worked out from it.
  void SetUp() override {
    TestWorld::SetUp();
    RegisterConstructionContent();
    RegisterMechanismsContent();
    logic_testing::RegisterTestParts();
    sensor = Make<Sensor>("blocks/sensor", "Sensor");
    ASSERT_NE(sensor, nullptr);
    sensor->rayLength = 10;
  }
  void TearDown() override {
    TestWorld::TearDown();
    logic_testing::UnregisterAll();
  }
  // On the beam's axis, 1.25 above its start. Aside keeps the height and moves 3 units along x,
  // out of the beam.
  Vector3 InBeam() const { return Vector3(0.f, 2.f, 0.f); }
  Vector3 Aside() const { return Vector3(3.f, 2.f, 0.f); }
  Sensor* sensor = nullptr;
};

TEST_F(Sensors, AnObjectInTheBeamTurnsItOnInThatStepAndLeavingTurnsItOff) {
  auto* motor = Make<RecordingMechanism>("test/motor", "Motor", Vector3(5, 0, 0));
  motor->SetInput(sensor);
  GameObject* crate = Crate(Aside());
  Step();
  EXPECT_FALSE(sensor->isOn());
  crate->transform()->SetPosition(InBeam());
  Step();
  EXPECT_TRUE(sensor->isOn());
  EXPECT_TRUE(motor->isOn());
  EXPECT_EQ(sensor->Lamp->sharedMaterial(), sensor->LampOn);
  // The near face is 1.75 from the sensor's centre: the line ends just past it.
  EXPECT_NEAR(sensor->hitDistance, 1.75f, 1e-3f);
  EXPECT_NEAR(sensor->line->GetPosition(1).y, 1.85f, 1e-3f);
  Step(3);
  EXPECT_TRUE(sensor->isOn());
  crate->transform()->SetPosition(Aside());
  Step();
  EXPECT_FALSE(sensor->isOn());
  EXPECT_FALSE(motor->isOn());
  EXPECT_EQ(sensor->Lamp->sharedMaterial(), sensor->LampOff);
  // The crate had cut the line short, so another clear step must still lengthen it. It has to stay
  // under 10 * 0.5 - 0.1 = 4.9.
  const float before = sensor->line->GetPosition(1).y;
  Step();
  EXPECT_GT(sensor->line->GetPosition(1).y, before) << "a clear beam grows back toward its length";
  EXPECT_LT(sensor->line->GetPosition(1).y, 10 * 0.5f - 0.1f + 1e-4f);
}

TEST_F(Sensors, SwitchModeFlipsOncePerCrossingAndChangingTheModeClearsTheLatch) {
  sensor->SetMode(true);
  GameObject* crate = Crate(Aside());
  Step();
  // Only the first step of a crossing flips the state; the latch stops later steps from flipping
  // it while the crate stays. Traced through the rows: entry turns it on, four more steps and
  // leaving change nothing, and the second entry turns it off.
  const struct {
    bool inBeam;
    int steps;
    bool on;
  } walk[] = {{true, 1, true},  {true, 4, true},  {false, 2, true},
              {true, 1, false}, {true, 3, false}, {false, 1, false}};
  for (const auto& w : walk) {
    crate->transform()->SetPosition(w.inBeam ? InBeam() : Aside());
    Step(w.steps);
    EXPECT_EQ(sensor->isOn(), w.on) << (w.inBeam ? "in" : "out") << " for " << w.steps;
  }
  crate->transform()->SetPosition(InBeam());
  Step();
  ASSERT_TRUE(sensor->isOn());
  ASSERT_TRUE(sensor->hitLatch);
  // The mode is the same as before, yet the call still clears the latch, so the next step takes
  // the waiting crate for a new entry and turns the sensor off.
  sensor->SetMode(true);
  EXPECT_FALSE(sensor->hitLatch);
  Step();
  EXPECT_FALSE(sensor->isOn()) << "a body already in the beam flips it again";
}

// Half of 10 less the 0.2 radius gives 4.8, and half of 1 less the same radius gives 0.3.
TEST_F(Sensors, ReachIsHalfTheLengthLessTheRadius) {
  EXPECT_FLOAT_EQ(sensor->Reach(), 4.8f);
  sensor->rayLength = 1;
  EXPECT_NEAR(sensor->Reach(), 0.3f, 1e-6f);
  sensor->rayLength = 10;
  // The sphere's radius comes on top: surfaces up to 5.0 from the beam's start are seen.
  GameObject* crate = Crate(Vector3(0.f, kBeamStart + 4.95f + 0.25f, 0.f));
  Step();
  EXPECT_TRUE(sensor->isOn());
  crate->transform()->SetPosition(Vector3(0.f, kBeamStart + 5.05f + 0.25f, 0.f));
  Step();
  EXPECT_FALSE(sensor->isOn());
}

TEST_F(Sensors, ToggledLayersJoinTheMaskBitByBit) {
  const int player = LayerMask::NameToLayer("Player");
  ASSERT_GE(player, 0);
  GameObject* avatar = Crate(InBeam(), player);
  Step();
  EXPECT_FALSE(sensor->isOn()) << "with every toggle off only the always-tested layers count";
  EXPECT_EQ(sensor->layer, sensor->RaycastLayerMask);
  sensor->SetPlayerCollision(true);
  Step();
  EXPECT_TRUE(sensor->isOn());
  Object::Destroy(avatar);
  // Masks that share a layer: the shared layer counts once, nothing spills into another bit.
  sensor->RaycastLayerMask = 1;
  sensor->objectsMask = 1 | 256;
  sensor->playerMask = 0;
  sensor->SetObjectsCollision(true);
  // 1 | (1 | 256) is 257; adding the masks would give 258 and so select a different layer.
  EXPECT_EQ(sensor->CastMask(), 257);
}

TEST_F(Sensors, RestoresItsSettingsAndBringsAFileLengthIntoRange) {
  MultiblockSave record;
  record.Sensor = SensorSave{true, 6, true, true, false, true};
  sensor->SetupFromSave(record);
  EXPECT_TRUE(sensor->switchMode);
  EXPECT_EQ(sensor->rayLength, 6);
  EXPECT_TRUE(sensor->isOn());
  EXPECT_TRUE(sensor->detectPlayer);
  EXPECT_FALSE(sensor->detectObjects);
  EXPECT_TRUE(sensor->detectEnviroment);
  // A saved length below the range is raised to the minimum rather than refused, unlike a length
  // received from a peer.
  record.Sensor->rayLength = -3;
  sensor->SetupFromSave(record);
  EXPECT_EQ(sensor->rayLength, Sensor::kMinRayLength);
  sensor->SetupFromSave(MultiblockSave{});
  EXPECT_TRUE(Logged("has no sensor record"));
}

// The companion keeps a count, not a flag: two entries and one exit still leave one inside. The
// handlers are called directly because the companion's object is inactive.
TEST_F(Sensors, ATriggerCompanionHoldsTheSensorOnWhileAnythingIsInside) {
  auto* ray = sensor->GetComponentInChildren<SensorRay>(true);
  ASSERT_NE(ray, nullptr);
  EXPECT_FALSE(ray->gameObject()->activeSelf()) << "the template leaves the deciding to the cast";
  BoxCollider dummy;
  ray->OnTriggerEnter(dummy);
  ray->OnTriggerEnter(dummy);
  EXPECT_TRUE(sensor->isOn());
  ray->OnTriggerExit(dummy);
  EXPECT_TRUE(sensor->isOn());
  ray->OnTriggerExit(dummy);
  EXPECT_FALSE(sensor->isOn());
}

class SensorRoom : public net_testing::RoomFixture {
 protected:
  void SetUp() override {
    RoomFixture::SetUp();
    RegisterConstructionContent();
    RegisterMechanismsContent();
    logic_testing::RegisterTestParts();
    NetworkClient::instantiateTemplate = [](const std::string& path, const Vector3& p, const Quaternion& q) {
      return engine::Instantiate(path, p, q);
    };
    StartServer();
  }
  void TearDown() override {
    RoomFixture::TearDown();
    logic_testing::UnregisterAll();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      Pump(1, frameDelta);
      Step();
    }
  }
};

TEST_F(SensorRoom, ACopyThatDoesNotDecideMovesOnlyItsLineAndFollowsTheCall) {
  NetworkClient& ann = CreateRoomWith({"ann", "bob"});
  NetworkClient& bob = *clients[1];
  auto* sensor = ann.Instantiate("blocks/sensor", Vector3::zero, Quaternion::identity)->GetComponent<Sensor>();
  sensor->rayLength = 10;
  sensor->SetObjectsCollision(true);
  Frames(10);
  NetworkView* copyView = bob.FindView(sensor->GetComponent<NetworkView>()->viewID());
  ASSERT_NE(copyView, nullptr);
  auto* copy = copyView->GetComponent<Sensor>();
  EXPECT_FALSE(copy->IsMaster());
  EXPECT_EQ(copy->rayLength, 10) << "the length came with the stream";
  EXPECT_TRUE(copy->detectObjects);
  // Only the copy's own wiring: the sender's parts are not involved.
  auto* motor = Make<RecordingMechanism>("test/motor", "Motor", Vector3(5, 0, 0));
  motor->SetInput(copy);

  // Both copies stand at the origin of one world, so this crate crosses both beams at once.
  Crate(Vector3(0.f, 2.f, 0.f));
  Step();  // no messages yet: each copy casts on its own
  EXPECT_TRUE(sensor->isOn());
  EXPECT_FALSE(copy->isOn());
  EXPECT_NEAR(copy->line->GetPosition(1).y, 1.85f, 1e-3f) << "the beam line moves on every copy";
  Frames(3);
  EXPECT_TRUE(copy->isOn()) << "the deciding copy's call";
  EXPECT_EQ(copy->Lamp->sharedMaterial(), copy->LampOn);
  EXPECT_FALSE(motor->isOn()) << "a received sensor state does not switch the copy's parts";
  // A peer's length outside the range is dropped.
  copy->RPCSyncSensor(false, false, 5000, false, false, false, false);
  EXPECT_EQ(copy->rayLength, 10);
  EXPECT_TRUE(copy->isOn());
}

}  // namespace
