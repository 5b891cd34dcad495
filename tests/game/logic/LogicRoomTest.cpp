/*
 * Runs gates and timers in a room with two clients, where each client holds its own copy of a
 * part. The copy that is master evaluates or counts the delay, and the other takes over the result
 * when it arrives. Tests act on one copy, pump the network together with the world, and compare
 * both copies.
 */
#include <gtest/gtest.h>

#include "engine/net/NetworkClient.h"
#include "engine/render/TextMesh.h"
#include "game/content/LogicContent.h"
#include "game/logic/LogicGate.h"
#include "game/logic/Switcher.h"
#include "game/logic/Timer.h"
#include "tests/game/logic/LogicFixture.h"
#include "tests/net/RoomFixture.h"

using namespace engine;
using namespace game;

namespace {

// Starts a server with the logic templates registered, so parts can be spawned over the network by
// path.
class LogicRoom : public net_testing::RoomFixture {
 protected:
  void SetUp() override {
    RoomFixture::SetUp();
    RegisterConstructionContent();
    RegisterMechanismsContent();
    RegisterLogicContent();
    // Network spawns are built by the engine's own Instantiate, from the templates registered just
    // above. The hook is static, so it serves every client.
    NetworkClient::instantiateTemplate = [](const std::string& path, const Vector3& p, const Quaternion& q) {
      return engine::Instantiate(path, p, q);
    };
    StartServer();
  }
  void TearDown() override {
    RoomFixture::TearDown();
    for (const std::string& p : LogicTemplatePaths()) TemplateRegistry::Unregister(p);
    logic_testing::UnregisterAll();
  }
  // Delivers messages before stepping the world, once per frame, so network time and game time
  // advance together.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      Pump(1, frameDelta);
      Step();
    }
  }
  template <class T>
  T* Spawn(NetworkClient& c, const char* path, float x) {
    GameObject* go = c.Instantiate(path, Vector3(x, 0, 0), Quaternion::identity);
    return go ? go->GetComponent<T>() : nullptr;
  }
  template <class T>
  static T* In(NetworkClient& c, const Component* original) {
    // Copies of one part share a view id across clients, which is how the counterpart is found.
    // The result is null until the spawn has arrived.
    NetworkView* v = c.FindView(original->GetComponent<NetworkView>()->viewID());
    return v ? v->GetComponent<T>() : nullptr;
  }
};

TEST_F(LogicRoom, OnlyTheDecidingCopyEvaluatesAndATypeChangeElsewhereIsDecidedThere) {
  NetworkClient& ann = CreateRoomWith({"ann", "bob"});
  NetworkClient& bob = *clients[1];
  auto* sw = Spawn<Switcher>(ann, "blocks/switch", 0);
  auto* gate = Spawn<LogicGate>(ann, "blocks/logicgate", 2);
  ASSERT_TRUE(sw && gate);
  Frames(3);
  auto* bobSwitch = In<Switcher>(bob, sw);
  auto* bobGate = In<LogicGate>(bob, gate);
  ASSERT_TRUE(bobSwitch && bobGate);
  ASSERT_TRUE(gate->isMaster());
  ASSERT_FALSE(bobGate->isMaster());
  // Each copy is wired to the switch copy of its own client.
  gate->SetInput(sw);
  bobGate->SetInput(bobSwitch);
  Frames(3);

  sw->SetOn(true);
  Frames(4);
  EXPECT_TRUE(gate->isOn());
  EXPECT_TRUE(bobGate->isOn()) << "the other copy takes the deciding copy's result";

  // Called on the copy that does not decide: its label follows at once, but its output waits for
  // the round trip. NOR with the switch on gives off.
  bobGate->OnTypeChange(GateType::NOR);
  EXPECT_EQ(bobGate->textMesh->text, "NOR") << "the label changes at once";
  Frames(4);
  EXPECT_EQ(gate->gateType(), GateType::NOR);
  EXPECT_FALSE(gate->isOn());
  EXPECT_FALSE(bobGate->isOn()) << "the output changes once the deciding copy's state arrives";
  EXPECT_EQ(bobGate->textMesh->color, Color(1.f, 0.f, 0.f, 1.f));
}

TEST_F(LogicRoom, TheTimerRunsOnTheDecidingCopyAndTheOtherMirrorsTheOutput) {
  NetworkClient& ann = CreateRoomWith({"ann", "bob"});
  NetworkClient& bob = *clients[1];
  auto* timer = Spawn<Timer>(ann, "blocks/timer", 0);
  ASSERT_TRUE(timer);
  Frames(3);
  auto* bobTimer = In<Timer>(bob, timer);
  ASSERT_TRUE(bobTimer);
  timer->SetTimer(200.f);
  timer->SetOnOff(false);
  Frames(3);
  EXPECT_FLOAT_EQ(bobTimer->timer, 200.f);
  EXPECT_FALSE(bobTimer->onOff);

  timer->SetOn(true);
  // Long enough for the input state to reach bob, but shorter than the 200 ms delay.
  Frames(3);
  EXPECT_TRUE(bobTimer->isOn());
  EXPECT_FALSE(bobTimer->isRunning) << "the other copy runs no delay of its own";
  EXPECT_FALSE(bobTimer->isOnFor);
  // Takes the total past the delay, so the output change has been made on ann's copy and sent to
  // bob's.
  Frames(15);
  EXPECT_TRUE(timer->isOnFor);
  EXPECT_TRUE(bobTimer->isOnFor);
  EXPECT_FLOAT_EQ(bobTimer->mask->localPosition().x, 0.f);
}

}  // namespace
