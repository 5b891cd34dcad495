/*
 * Checks the day cycle first on its own and then between players of one room. The manager's time
 * is an angle from 0 to 360 that turns the sun, and daylight, sun intensity, ambient colour, fog
 * and clock text follow from it. Tests mostly set rotationSpeed to 0 so that the angle stands
 * still, then step frames and read the results. In the room tests both players' objects live in
 * one world and are kept apart by their network clients, so messages need Pump and movement needs
 * Step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/net/NetworkView.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIFactory.h"
#include "game/shell/InterfaceManager.h"
#include "game/world/AtmosphereController.h"
#include "game/world/DayNightManager.h"
#include "tests/game/world/WorldFixture.h"
#include "tests/net/RoomFixture.h"

namespace {

using namespace engine;
using game::AtmosphereController;
using game::DayNightManager;

// A scene's cycle: a sun with a light and an atmosphere whose night light is the default.
struct Cycle {
  DayNightManager* manager;
  Light* sun;
  AtmosphereController* atmosphere;
};

// Init is left to the caller, so a test can set the speed or register the view first. With
// withView the network view is added before the manager, which finds it already on its object.
Cycle MakeCycle(bool withView = false) {
  GameObject* sunObject = GameObject::Create("Sun");
  Light* sun = sunObject->AddComponent<Light>();
  sun->intensity = 0.f;
  GameObject* air = GameObject::Create("Atmosphere");
  auto* atmosphere = air->AddComponent<AtmosphereController>();
  atmosphere->fogColor = Color(0.8f, 0.9f, 1.f, 1.f);
  atmosphere->ambientColor = Color(0.6f, 0.6f, 0.7f, 1.f);
  atmosphere->dynamicAmbient = true;
  GameObject* go = GameObject::Create("DayNight");
  if (withView) go->AddComponent<NetworkView>();
  auto* manager = go->AddComponent<DayNightManager>();
  manager->sunTransform = sunObject->transform();
  return {manager, sun, atmosphere};
}

class DayNight : public world_test::WorldTest {};

// Angle 0 is morning and not midnight: the clock turns over at 240 degrees. The text does not run
// evenly up to that point, as 239.99 still reads 22:50.
TEST_F(DayNight, ClockTextsAcrossTheTurn) {
  const struct {
    float time;
    const char* text;
  } cases[] = {{0.f, "7:40"}, {60.f, "11:30"}, {90.f, "13:20"}, {240.f, "0:00"}, {239.99f, "22:50"}};
  for (const auto& c : cases) EXPECT_EQ(DayNightManager::ClockText(c.time), c.text) << c.time;
}

TEST_F(DayNight, TheHudShowsTheClockEveryFrame) {
  Cycle cycle = MakeCycle();
  cycle.manager->rotationSpeed = 0.f;
  cycle.manager->Init();
  cycle.manager->SetTime(90.f);
  std::string shown;
  // Subscribing after SetTime means that the text can only come from the frame that follows.
  cycle.manager->OnTimeUpdated.Subscribe([&](const std::string& t) { shown = t; });
  Step();
  EXPECT_EQ(shown, "13:20");
}

TEST_F(DayNight, CrossingAFullTurnStartsAgainAtExactlyZero) {
  Cycle cycle = MakeCycle();
  cycle.manager->Init();
  cycle.manager->time = 359.9f;
  cycle.manager->rotationSpeed = 1.f;
  // 359.9 plus 0.2 seconds at speed 1 is 360.1, and the remaining 0.1 is dropped instead of
  // carried into the new day.
  Step(1, 0.2);
  EXPECT_EQ(cycle.manager->time, 0.f);
}

TEST_F(DayNight, WithoutASunTheClockStandsAndNothingIsRaised) {
  auto* manager = GameObject::Create("DayNight")->AddComponent<DayNightManager>();
  int raised = 0;
  manager->OnTimeUpdated.Subscribe([&](const std::string&) { ++raised; });
  manager->time = 10.f;
  Step(3);
  EXPECT_EQ(manager->time, 10.f);
  EXPECT_EQ(raised, 0);
}

TEST_F(DayNight, SunLightTargetsAtDawnNoonAndMidnight) {
  Cycle cycle = MakeCycle();
  cycle.manager->rotationSpeed = 0.f;
  cycle.manager->Init();

  // Dawn: daylight is exactly one half and the light's target is 0 (the test is strictly above).
  cycle.sun->intensity = 1.f;
  cycle.manager->SetTime(0.f);
  Step(1, 0.25);
  EXPECT_FLOAT_EQ(cycle.manager->daylight, 0.5f);
  EXPECT_NEAR(cycle.sun->intensity, 0.75f, 1e-5f);  // a quarter of the way toward 0 in a quarter second

  // Noon: the target is capped at 0.7; a step of a second or more reaches it.
  cycle.manager->SetTime(90.f);
  // Each step of 0.33 seconds closes about a third of the gap, so after 40 steps nothing
  // measurable is left of it.
  for (int i = 0; i < 40; ++i) Step(1, 0.33);
  EXPECT_NEAR(cycle.sun->intensity, 0.7f, 1e-3f);

  // Midnight: daylight 0, so ambient and fog take the night light of 0.5.
  cycle.manager->SetTime(270.f);
  Step();
  EXPECT_NEAR(cycle.manager->daylight, 0.f, 1e-6f);
  EXPECT_NEAR(game::HSV(cycle.atmosphere->ambientColor).v, 0.5f, 1e-4f);
  EXPECT_NEAR(game::HSV(cycle.atmosphere->fogColor).v, 0.5f, 1e-4f);
  EXPECT_EQ(game::RenderPipeline::ambientMode, game::AmbientMode::Flat);
  EXPECT_NEAR(game::RenderPipeline::reflectionIntensity, 0.f, 1e-6f);
}

TEST_F(DayNight, LockingStopsAtSixtyAndUnlockingKeepsTheTime) {
  Cycle cycle = MakeCycle();
  cycle.manager->Init();
  cycle.manager->time = 200.f;
  // The argument says whether the day may run, so false locks it: the speed drops to 0 and the
  // time jumps to 60 from wherever it was. Unlocking sets the speed to 1 and leaves the time
  // alone.
  cycle.manager->ToggleDayLock(false);
  EXPECT_EQ(cycle.manager->rotationSpeed, 0.f);
  EXPECT_EQ(cycle.manager->time, 60.f);
  Step(10);
  EXPECT_EQ(cycle.manager->time, 60.f);
  cycle.manager->time = 75.f;
  cycle.manager->ToggleDayLock(true);
  EXPECT_EQ(cycle.manager->rotationSpeed, 1.f);
  EXPECT_EQ(cycle.manager->time, 75.f);
}

// Two players of one room, each with the scene's day/night object as scene view 5.
class DayNightRoom : public net_testing::RoomFixture {
 protected:
  void SetUp() override {
    RoomFixture::SetUp();
    prefs = std::make_unique<shell_test::ScopedPrefs>();
    render = world_test::Render::Take();
    StartServer();
  }
  void TearDown() override {
    RoomFixture::TearDown();
    render.Put();
    game::RenderPipeline::Reset();
    prefs.reset();
  }
  // Both players register their object under the same view number, which is how a call made on one
  // finds the other. The returned cycle has not been initialised yet.
  Cycle Join(NetworkClient& client) {
    Cycle cycle = MakeCycle(true);
    EXPECT_TRUE(client.RegisterSceneView(cycle.manager->GetComponent<NetworkView>(), 5));
    Pump();
    return cycle;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      Pump(2);
      Step();
    }
  }
  std::unique_ptr<shell_test::ScopedPrefs> prefs;
  world_test::Render render;
};

TEST_F(DayNightRoom, ALockReachesEveryoneAndTheHudToggleMovesWithoutASecondCall) {
  NetworkClient& master = CreateRoomWith({"a", "b"});
  NetworkClient& guest = *clients[1];
  Cycle a = Join(master);
  Cycle b = Join(guest);
  a.manager->Init();
  b.manager->Init();

  GameObject* hudObject = GameObject::Create("HUD");
  auto* hud = hudObject->AddComponent<game::InterfaceManager>();
  Toggle* toggle = UIFactory::CreateToggle("DayLock", hudObject->transform(), "Day");
  // Starts in the unlocked position without an event, so the listener added below counts just what
  // the lock causes. If the HUD moved the toggle with an event, the change could come back as
  // another lock call.
  toggle->SetIsOnWithoutNotify(true);
  hud->daynightlock = toggle;
  int toggleEvents = 0;
  toggle->onValueChanged.AddListener([&](bool) { ++toggleEvents; }, hudObject);

  // Two different times, neither of them 60, show that the lock moves both players to the same
  // angle.
  a.manager->time = 120.f;
  b.manager->time = 130.f;
  a.manager->ToggleDayLock(false);
  Frames(3);
  EXPECT_FALSE(toggle->isOn());
  EXPECT_EQ(toggleEvents, 0);
  for (const Cycle* c : {&a, &b}) {
    EXPECT_EQ(c->manager->rotationSpeed, 0.f);
    EXPECT_EQ(c->manager->time, 60.f);
  }

  b.manager->time = 80.f;
  b.manager->ToggleDayLock(true);  // any player may unlock
  Frames(3);
  EXPECT_EQ(a.manager->rotationSpeed, 1.f);
  // Unlocking sends no time along: the first player goes on from 60 and the second from 80. The
  // tolerance covers the few frames that have turned since.
  EXPECT_NEAR(a.manager->time, 60.f, 0.1f);
  EXPECT_NEAR(b.manager->time, 80.f, 0.1f);
}

TEST_F(DayNightRoom, ALateJoinerTakesTheMastersLastTimeAndOnlyTheMastersTime) {
  NetworkClient& master = CreateRoomWith({"a"});
  Cycle a = Join(master);
  a.manager->rotationSpeed = 0.f;
  a.manager->Init();
  a.manager->SetTime(100.f);
  Pump();
  a.manager->SetTime(150.f);
  Pump();

  NetworkClient& late = AddClient("late");
  late.JoinRoom("room");
  Pump();
  Cycle b = Join(late);
  b.manager->rotationSpeed = 0.f;
  b.manager->Init();  // asks the master, who answers with its current time
  // Written straight to the field, so nothing is sent. The joiner can learn 155 only from the
  // master's answer, not from the 100 and 150 sent before it came.
  a.manager->time = 155.f;
  Frames(4);
  EXPECT_NEAR(b.manager->time, 155.f, 1e-3f);
  // The sun moved at once to the received angle.
  EXPECT_NEAR(b.manager->sunTransform->forward().y, -std::sin(155.f * 3.14159265f / 180.f), 1e-4f);

  // A time sent by a player who is not the master changes nothing.
  b.manager->SyncTime();
  // A value unlike the master's, so that its arrival would show there.
  b.manager->time = 10.f;
  b.manager->SyncTime();
  Frames(3);
  EXPECT_NEAR(a.manager->time, 155.f, 1e-3f);
}

TEST_F(DayNightRoom, ReceivedTimesAreWrappedAndNaNIsDropped) {
  NetworkClient& master = CreateRoomWith({"a", "b"});
  Cycle b = Join(*clients[1]);
  Cycle a = Join(master);
  b.manager->rotationSpeed = 0.f;
  NetMessageInfo fromMaster;
  // The handler is called directly and checks who sent the message, so the info has to carry the
  // master's number for the times to be accepted.
  fromMaster.sender = master.ActorNumber();
  // Whole turns are taken off or added until the angle lies from 0 up to but not including 360:
  // 400 becomes 40, -10 becomes 350 and 720 becomes 0.
  const struct { float sent, read; } cases[] = {{400.f, 40.f}, {-10.f, 350.f}, {720.f, 0.f}, {359.5f, 359.5f}};
  for (const auto& c : cases) {
    b.manager->RPCSyncTime(c.sent, fromMaster);
    EXPECT_NEAR(b.manager->time, c.read, 1e-3f) << c.sent;
  }
  b.manager->time = 33.f;
  b.manager->RPCSyncTime(std::numeric_limits<float>::quiet_NaN(), fromMaster);
  // Infinity can't be wrapped into a turn either and is dropped like NaN, leaving the 33 in place.
  b.manager->RPCSyncTime(std::numeric_limits<float>::infinity(), fromMaster);
  EXPECT_EQ(b.manager->time, 33.f);
  (void)a;
}

}  // namespace
