/*
 * Checks how switch and part states travel between clients in a room. A probe component registers
 * for the same remote call name as the parts and writes down each state call that reaches a copy,
 * which makes the order of calls and the absence of echoes visible. One test follows a single flip
 * from sender to receiver. The other toggles many times and checks that the server's cache stays
 * bounded and still brings a late joiner up to date.
 */
#include <gtest/gtest.h>

#include "engine/net/NetworkClient.h"
#include "engine/render/MeshRenderer.h"
#include "game/logic/Switcher.h"
#include "tests/game/logic/LogicFixture.h"
#include "tests/net/RoomFixture.h"

using namespace engine;
using namespace game;
using logic_testing::RecordingMechanism;

namespace {

// Notes every state call that reaches a copy, with the nickname of the client it belongs to.
class CallProbe : public Behaviour {
  TINKER_COMPONENT(CallProbe)
 public:
  static std::vector<std::string>& Seen() {
    // One list for all probes of all clients, so entries keep the order of arrival across copies.
    // It outlives a test and has to be cleared.
    static std::vector<std::string> seen;
    return seen;
  }
  void Note(const std::string& what) {
    auto* view = GetComponent<NetworkView>();
    // An entry reads client, object, call, such as "bob Switch input true 2"; a probe without a
    // view or client writes "?" for the name.
    Seen().push_back((view && view->client() ? view->client()->NickName() : "?") + " " + gameObject()->name() + " " +
                     what);
  }
  void PartSync(bool on) { Note(std::string("part ") + (on ? "true" : "false")); }
  void InputSync(bool on, int index) {
    Note(std::string("input ") + (on ? "true " : "false ") + std::to_string(index));
  }
  // Two handlers share the name RPCSync and are told apart by signature: parts send a bool, inputs
  // send a bool and an index. The static initialiser registers them before any test runs.
  static inline const bool registered =
      RemoteCalls::Register<CallProbe, void(bool)>("RPCSync", &CallProbe::PartSync) &&
      RemoteCalls::Register<CallProbe, void(bool, int)>("RPCSync", &CallProbe::InputSync);
};

class MechanismRoom : public net_testing::RoomFixture {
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
    // Entries of an earlier test would otherwise appear in this one's list.
    CallProbe::Seen().clear();
  }
  void TearDown() override {
    RoomFixture::TearDown();
    logic_testing::UnregisterAll();
  }
  // Delivers messages first and then steps, so a call sent in one frame can act on the receiver in
  // a later one.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      Pump(1, frameDelta);
      Step();
    }
  }
  template <class T>
  T* Spawn(NetworkClient& c, const char* path, const char* name, float x) {
    GameObject* go = c.Instantiate(path, Vector3(x, 0, 0), Quaternion::identity);
    if (!go) return nullptr;
    // Renames the sender's object only; the name is not part of the spawn call, so tests that
    // compare names also rename the receiver's copies.
    go->SetName(name);
    return go->GetComponent<T>();
  }
  template <class T>
  static T* In(NetworkClient& c, int viewId) {
    NetworkView* v = c.FindView(viewId);
    return v ? v->GetComponent<T>() : nullptr;
  }
  // The view id is the one handle that is valid on each client, unlike a pointer.
  static int Id(const Component* c) { return c->GetComponent<NetworkView>()->viewID(); }
};

TEST_F(MechanismRoom, AFlippedSwitchReachesTheOtherCopyPartsFirstAndNothingComesBack) {
  NetworkClient& ann = CreateRoomWith({"ann", "bob"});
  NetworkClient& bob = *clients[1];
  auto* sw = Spawn<Switcher>(ann, "blocks/switch", "Switch", 0);
  auto* lamp = Spawn<Flashlight>(ann, "test/lamp", "Lamp", 2);
  auto* motor = Spawn<RecordingMechanism>(ann, "test/motor", "Motor", 4);
  ASSERT_TRUE(sw && lamp && motor);
  Frames(3);
  auto* bobSwitch = In<Switcher>(bob, Id(sw));
  auto* bobLamp = In<Flashlight>(bob, Id(lamp));
  auto* bobMotor = In<RecordingMechanism>(bob, Id(motor));
  ASSERT_TRUE(bobSwitch && bobLamp && bobMotor);
  bobSwitch->gameObject()->SetName("Switch");
  bobMotor->gameObject()->SetName("Motor");
  // Both copies are wired, as the wire relay does for every player.
  for (auto [s, l, m] : {std::tuple<Switcher*, Mechanism*, Mechanism*>{sw, lamp, motor},
                         std::tuple<Switcher*, Mechanism*, Mechanism*>{bobSwitch, bobLamp, bobMotor}}) {
    l->SetInput(s);
    m->SetInput(s);
  }
  // A number other than the default, so the expected input call shows that the index travels with
  // the state.
  sw->SetIndex(2);
  Frames(3);
  // Wiring on every copy sends each copy's state, and those calls leave echo flags behind on the
  // other copies; start from settled copies.
  for (Mechanism* m : std::initializer_list<Mechanism*>{lamp, motor, bobLamp, bobMotor}) m->getSync = false;
  // The probes are attached after the wiring has settled and the list is then cleared, so it holds
  // just the calls caused by the flip below.
  for (Component* c : std::initializer_list<Component*>{sw, lamp, motor, bobSwitch, bobLamp, bobMotor})
    c->gameObject()->AddComponent<CallProbe>();
  CallProbe::Seen().clear();
  logic_testing::Events().clear();

  sw->SetOn(true);
  // Checked before any message is pumped, so this single entry can only come from ann's own motor.
  EXPECT_EQ(logic_testing::Events(), std::vector<std::string>{"Motor on"}) << "the sender switches its parts at once";
  Frames(3);
  EXPECT_EQ(CallProbe::Seen(), (std::vector<std::string>{"bob Motor part true", "bob Switch input true 2"}))
      << "the part's state first, then the input's; the receiver sends nothing back";
  EXPECT_TRUE(bobSwitch->isOn());
  EXPECT_TRUE(bobMotor->isOn());
  EXPECT_TRUE(bobLamp->lit());
  EXPECT_FALSE(bobMotor->getSync) << "the input's assignment used the flag up";
  EXPECT_EQ(bobSwitch->OnLamp->sharedMaterial(), bobSwitch->OnLampOn);
  EXPECT_EQ(logic_testing::Events(), (std::vector<std::string>{"Motor on", "Motor on", "Motor on"}))
      << "the receiver's motor: its own call, then the input's hand-over";
}

TEST_F(MechanismRoom, AMachineThatKeepsSwitchingDoesNotGrowTheRoomAndALateJoinerSeesTheLastState) {
  NetworkClient& ann = CreateRoomWith({"ann", "bob"});
  auto* sw = Spawn<Switcher>(ann, "blocks/switch", "Switch", 0);
  auto* motor = Spawn<RecordingMechanism>(ann, "test/motor", "Motor", 2);
  ASSERT_TRUE(sw && motor);
  motor->SetInput(sw);
  Frames(3);
  sw->SetOn(true);
  Frames(2);
  // The baseline is taken when the switch and motor have already sent a state, so their cached
  // calls are counted in it.
  const int cache = server->CacheSize("room");
  // An even number of toggles brings the switch back to on, which the late joiner has to see. If
  // calls piled up, the cache would grow with each round.
  for (int i = 0; i < 40; ++i) {
    sw->ToggleIsOn();
    Frames(1);
  }
  // Sent after the last toggle, so the joiner gets index 7 only if the cache keeps the newest
  // call.
  sw->SetIndex(7);
  Frames(2);
  EXPECT_LE(server->CacheSize("room"), cache) << "each state call replaced the one before";
  ASSERT_TRUE(sw->isOn());

  // This client was absent for every flip, so what it shows comes from what the room kept, not
  // from live calls.
  NetworkClient& cid = AddClient("cid");
  cid.JoinRoom("room");
  Frames(5);
  auto* cidSwitch = In<Switcher>(cid, Id(sw));
  auto* cidMotor = In<RecordingMechanism>(cid, Id(motor));
  ASSERT_TRUE(cidSwitch && cidMotor);
  EXPECT_TRUE(cidSwitch->isOn());
  EXPECT_EQ(cidSwitch->index(), 7);
  EXPECT_TRUE(cidMotor->isOn());
}

}  // namespace
