/*
 * Drops a physics crate owned by one client and checks that the other clients' copies follow it to
 * rest. The owner simulates the body and streams its pose, while the copies turn kinematic and
 * take the pose as it arrives. The fixture registers the crate template and a ground box, then
 * moves network and engine forward together frame by frame. A buffered colour call and a late
 * joiner check that the room's cache brings a newcomer up to date.
 */
#include <gtest/gtest.h>

#include "engine/core/Color.h"
#include "engine/core/Transform.h"
#include "engine/net/NetStream.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/TemplateRegistry.h"
#include "tests/net/RoomFixture.h"

using namespace engine;

namespace {

constexpr int kRemoteLayer = 9;
const char* const kCratePath = "blocks/testcrate";

// The crate's own sync: the controller streams its pose, the others follow it kinematically.
class CrateSync : public Behaviour, public NetworkObserved {
  TINKER_COMPONENT(CrateSync)
 public:
  void Start() override {
    auto* view = GetComponent<NetworkView>();
    // A copy that stayed dynamic would be pulled by gravity between stream updates and fight the
    // received pose. The owner keeps its own layer and its simulated body.
    if (view && !view->IsMine()) {
      GetComponent<Rigidbody>()->SetIsKinematic(true);
      gameObject()->SetLayer(kRemoteLayer);
    }
  }

  void OnSerializeNetworkView(NetStream& stream, const NetMessageInfo&) override {
    if (stream.isWriting()) {
      stream.SendNext(transform()->position());
      stream.SendNext(transform()->rotation());
      return;
    }
    Vector3 p;
    Quaternion q;
    // Both values are read before either is applied, so a short stream leaves the old pose whole
    // and is not counted.
    if (!stream.TryReceiveNext(p) || !stream.TryReceiveNext(q)) return;
    transform()->SetPositionAndRotation(p, q);
    ++posesReceived;
  }

  void RPCSetColor(float r, float g, float b, float a) {
    color = Color(r, g, b, a);
    ++colorCalls;
  }
  static inline const bool registered =
      RemoteCalls::Register<CrateSync, void(float, float, float, float)>("RPCSetColor", &CrateSync::RPCSetColor);

  Color color = Color(0, 0, 0, 0);
  // Counted so that a repeated call shows up, which the colour alone would hide.
  int colorCalls = 0;
  int posesReceived = 0;
};

class CrateRoom : public net_testing::RoomFixture {
 protected:
  void SetUp() override {
    RoomFixture::SetUp();
    // The fixture clears the builder when a test ends; networked objects come from the registry here.
    NetworkClient::instantiateTemplate = [](const std::string& path, const Vector3& p, const Quaternion& q) {
      return engine::Instantiate(path, p, q);
    };
    // The builder above creates networked objects by path, so the template must be registered
    // before a client instantiates the crate.
    TemplateRegistry::Register(kCratePath, [](GameObject& root) {
      root.AddComponent<BoxCollider>()->SetSize(Vector3::one);
      root.AddComponent<Rigidbody>()->SetMass(2.0f);
      root.AddComponent<NetworkView>();
      root.AddComponent<CrateSync>();
    });
    auto* ground = GameObject::Create("ground");
    // The box is 1 high and centred at -0.5, so its top lies at y = 0 and a crate of size 1 rests
    // with its centre at 0.5.
    ground->transform()->SetPosition(Vector3(0, -0.5f, 0));
    ground->AddComponent<BoxCollider>()->SetSize(Vector3(100, 1, 100));
    // Copies that follow the stream must not bump the owner's body or each other.
    Physics::IgnoreLayerCollision(kRemoteLayer, kRemoteLayer);
    // The ground is on layer 0 too, so copies pass through it; they reach their resting height
    // through the stream and not by contact.
    Physics::IgnoreLayerCollision(0, kRemoteLayer);
    StartServer();
  }
  void TearDown() override {
    // Clients and server go first, so the template is still registered for as long as they exist.
    RoomFixture::TearDown();
    TemplateRegistry::Unregister(kCratePath);
  }

  // The server, every client and the engine's frame take turns on one clock.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      Pump(1, frameDelta);
      Step();
    }
  }

  // Gives null when the client has no view with this id, so a test can assert that the copy was
  // built.
  static CrateSync* CopyIn(NetworkClient& c, int viewId) {
    NetworkView* v = c.FindView(viewId);
    return v ? v->GetComponent<CrateSync>() : nullptr;
  }
};

TEST_F(CrateRoom, FallingCrateStreamsItsLandedPoseAndBufferedColorReachesALateJoiner) {
  NetworkClient& ann = CreateRoomWith({"ann", "bob"});
  NetworkClient& bob = *clients[1];
  ASSERT_TRUE(ann.InRoom() && bob.InRoom());

  const Quaternion yaw = Quaternion::Euler(Vector3(0, 30, 0));
  GameObject* crate = ann.Instantiate(kCratePath, Vector3(0, 5, 0), yaw);
  ASSERT_NE(crate, nullptr);
  auto* view = crate->GetComponent<NetworkView>();
  ASSERT_TRUE(view->IsMine());
  const int id = view->viewID();
  view->RPC("RPCSetColor", RpcTarget::OthersBuffered, 0.2f, 0.4f, 0.6f, 1.0f);

  // At 0.02 s a frame this is 0.2 s, a fall of roughly 0.2 m from 5. The bounds of 0.6 and 5
  // accept a copy in the air and rule out one that has not moved or has already landed.
  Frames(10);
  CrateSync* bobs = CopyIn(bob, id);
  ASSERT_NE(bobs, nullptr) << "bob built the crate from the template";
  ASSERT_NE(bobs->gameObject(), crate);
  const float midFall = bobs->transform()->position().y;
  EXPECT_LT(midFall, 5.0f) << "bob's copy follows the fall";
  EXPECT_GT(midFall, 0.6f);

  Frames(150);  // three seconds: down and at rest
  EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.03f) << "the owner's body lands on the ground";
  const Vector3 landed = crate->transform()->position();
  EXPECT_NEAR(bobs->transform()->position().y, 0.5f, 0.05f);
  EXPECT_LT(Vector3::Distance(bobs->transform()->position(), landed), 0.05f);
  // Landing flat leaves the heading alone, so the 30 degree turn must still be there, which shows
  // the rotation is carried as well as the position.
  EXPECT_LT(Quaternion::Angle(bobs->transform()->rotation(), yaw), 1.0f);
  EXPECT_GT(bobs->posesReceived, 5);
  EXPECT_TRUE(bobs->GetComponent<Rigidbody>()->isKinematic());
  EXPECT_EQ(bobs->colorCalls, 1);
  EXPECT_EQ(bobs->color, Color(0.2f, 0.4f, 0.6f, 1.0f));
  EXPECT_EQ(crate->GetComponent<CrateSync>()->colorCalls, 0) << "Others leaves the sender out";

  // Joins after the crate has come to rest, so its copy must get the right pose without any
  // further movement by the owner.
  NetworkClient& cid = AddClient("cid");
  cid.JoinRoom("room");
  Frames(30);
  ASSERT_TRUE(cid.InRoom());
  CrateSync* cids = CopyIn(cid, id);
  ASSERT_NE(cids, nullptr) << "the late joiner built the crate from the room's cache";
  EXPECT_EQ(cids->colorCalls, 1);
  EXPECT_EQ(cids->color, Color(0.2f, 0.4f, 0.6f, 1.0f));
  EXPECT_NEAR(cids->transform()->position().y, 0.5f, 0.05f) << "a newcomer gets the resting crate's state";
  EXPECT_LT(Quaternion::Angle(cids->transform()->rotation(), yaw), 1.0f);
  EXPECT_EQ(bobs->colorCalls, 1) << "the buffered call is not replayed to those who had it";
  EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.03f) << "the copies never disturbed the owner's crate";
  EXPECT_EQ(CountLogs(LogType::Error), 0);
}

}  // namespace
