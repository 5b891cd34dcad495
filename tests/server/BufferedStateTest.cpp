#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "tests/net/RoomFixture.h"

using namespace engine;

namespace {

// Records every call it receives, in order.
class StateReceiver : public Behaviour {
  TINKER_COMPONENT(StateReceiver)
 public:
  void RPCPaint(float r, float g, float b, float a) {
    color = Color(r, g, b, a);
    calls.push_back(Str("paint ", r));
  }
  void RPCSync(bool v) { calls.push_back(Str("sync ", v)); }
  void RPCSync(bool v, int n) { calls.push_back(Str("sync ", v, " ", n)); }
  void RPCSetNumber(int channel, int step) { calls.push_back(Str("number ", channel, " ", step)); }
  void RPCStep(int n) { calls.push_back(Str("step ", n)); }

  Color color;
  std::vector<std::string> calls;
  static inline const bool registered =
      RemoteCalls::Register<StateReceiver, void(float, float, float, float)>("RPCPaint", &StateReceiver::RPCPaint) &&
      RemoteCalls::Register<StateReceiver, void(bool)>("RPCSync", &StateReceiver::RPCSync) &&
      RemoteCalls::Register<StateReceiver, void(bool, int)>("RPCSync", &StateReceiver::RPCSync) &&
      RemoteCalls::Register<StateReceiver, void(int, int)>("RPCSetNumber", &StateReceiver::RPCSetNumber) &&
      RemoteCalls::Register<StateReceiver, void(int)>("RPCStep", &StateReceiver::RPCStep);
};

class BufferedState : public net_testing::RoomFixture {
 protected:
  void SetUp() override {
    RoomFixture::SetUp();
    NetworkClient::instantiateTemplate = [](const std::string&, const Vector3& p, const Quaternion&) {
      auto* go = GameObject::Create("part");
      go->transform()->SetPosition(p);
      go->AddComponent<NetworkView>();
      go->AddComponent<StateReceiver>();
      return go;
    };
    StartServer();
  }
  static StateReceiver* On(NetworkClient& c, int viewId) {
    NetworkView* v = c.FindView(viewId);
    return v ? v->GetComponent<StateReceiver>() : nullptr;
  }
};

TEST_F(BufferedState, AThousandPaintsLeaveOneCachedCallAndTheJoinerSeesTheLastColour) {
  auto& a = CreateRoomWith({"ann", "bob"});
  auto& b = *clients[1];
  GameObject* part = a.Instantiate("blocks/block", Vector3(), Quaternion::identity);
  auto* view = part->GetComponent<NetworkView>();
  const int id = view->viewID();
  for (int i = 1; i <= 1000; ++i) {
    view->RPC("RPCPaint", RpcTarget::OthersBufferedState, i / 1000.f, 0.5f, 0.25f, 1.f);
    if (i % 100 == 0) Pump(2);
  }
  Pump();
  EXPECT_EQ(server->CacheSize("room"), 2) << "the instantiation and the last paint";
  ASSERT_NE(On(b, id), nullptr);
  EXPECT_EQ(On(b, id)->calls.size(), 1000u) << "those in the room get every paint as it happens";
  EXPECT_TRUE(part->GetComponent<StateReceiver>()->calls.empty()) << "not sent back to the painter";

  auto& c = AddClient("cid");
  c.JoinRoom("room");
  Pump();
  ASSERT_NE(On(c, id), nullptr);
  EXPECT_EQ(On(c, id)->calls, std::vector<std::string>{"paint 1"});
  EXPECT_EQ(On(c, id)->color, Color(1.f, 0.5f, 0.25f, 1.f));
}

TEST_F(BufferedState, TheKeyIsViewNameArgumentTypesAndForEntriesTheFirstArgument) {
  auto& a = CreateRoomWith({"ann"});
  GameObject* one = a.Instantiate("blocks/block", Vector3(), Quaternion::identity);
  GameObject* two = a.Instantiate("blocks/block", Vector3(), Quaternion::identity);
  auto* v1 = one->GetComponent<NetworkView>();
  auto* v2 = two->GetComponent<NetworkView>();
  v1->RPC("RPCStep", RpcTarget::OthersBuffered, 1);  // ordinary buffered calls are all kept
  v1->RPC("RPCSync", RpcTarget::OthersBufferedState, true);
  v1->RPC("RPCSync", RpcTarget::OthersBufferedState, true, 3);  // other types: kept beside it
  v2->RPC("RPCSync", RpcTarget::OthersBufferedState, false);    // other view: kept
  v1->RPC("RPCSetNumber", RpcTarget::OthersBufferedStateAt, 0, 10);
  v1->RPC("RPCSetNumber", RpcTarget::OthersBufferedStateAt, 1, 11);
  v1->RPC("RPCStep", RpcTarget::OthersBuffered, 2);
  v1->RPC("RPCSetNumber", RpcTarget::OthersBufferedStateAt, 0, 12);  // replaces channel 0 only
  v1->RPC("RPCSync", RpcTarget::OthersBufferedState, false);         // replaces sync(bool) on one
  Pump();
  EXPECT_EQ(server->CacheSize("room"), 2 + 7);

  auto& b = AddClient("bob");
  b.JoinRoom("room");
  Pump();
  ASSERT_NE(On(b, v1->viewID()), nullptr);
  const std::vector<std::string> expected = {"step 1", "sync 1 3", "number 1 11", "step 2", "number 0 12", "sync 0"};
  EXPECT_EQ(On(b, v1->viewID())->calls, expected) << "survivors in send order, a replaced call at its new place";
  EXPECT_EQ(On(b, v2->viewID())->calls, std::vector<std::string>{"sync 0"});

  // A networked destroy purges the object's state calls as well.
  ASSERT_TRUE(a.Destroy(one));
  Pump();
  EXPECT_EQ(server->CacheSize("room"), 2);
  v2->RPC("RPCSync", RpcTarget::OthersBufferedState, true);
  Pump();
  EXPECT_EQ(server->CacheSize("room"), 2);
}

TEST_F(BufferedState, AStateCallByEntryWithoutAnArgumentIsDropped) {
  auto& a = CreateRoomWith({"ann", "bob"});
  auto& b = *clients[1];
  GameObject* part = a.Instantiate("blocks/block", Vector3(), Quaternion::identity);
  auto* view = part->GetComponent<NetworkView>();
  Pump();
  const uint64_t malformed = server->stats().malformed;
  view->SendRpc("RPCSetNumber", RpcTarget::OthersBufferedStateAt, {});
  Pump();
  EXPECT_GT(server->stats().malformed, malformed);
  EXPECT_EQ(server->CacheSize("room"), 1);
  EXPECT_TRUE(a.InRoom() && b.InRoom()) << "the sender stays";
}

}  // namespace
