/*
 * Runs the timed end of a piece of debris, first offline on a bare object, then in a room with two
 * clients and a server. The room tests spawn registered templates through one client and look up
 * the other client's copy by view id. Frames moves network and engine on together, so a result can
 * be compared on both sides after a few frames.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/scene/TemplateRegistry.h"
#include "game/construction/BrickAutoDestroy.h"
#include "tests/net/RoomFixture.h"

using namespace engine;
using game::BrickAutoDestroy;

namespace {

constexpr const char* kDie = "miscs/testdie";
constexpr const char* kBox = "miscs/testbox";

class AutoDestroy : public net_testing::RoomFixture {
 protected:
  // Templates and the instantiate hook are in place before the server starts, so a spawn message
  // reaching either client finds something to build.
  void SetUp() override {
    RoomFixture::SetUp();
    TemplateRegistry::Register(kDie, [](GameObject& root) {
      root.AddComponent<NetworkView>();
      auto* source = root.AddComponent<AudioSource>();
      source->playOnAwake = false;
      auto* ending = root.AddComponent<BrickAutoDestroy>();
      ending->delay = 0.2f;
      ending->destroingTime = 0.1f;
    });
    TemplateRegistry::Register(kBox, [](GameObject& root) { root.AddComponent<NetworkView>(); });
    NetworkClient::instantiateTemplate = [](const std::string& path, const Vector3& p, const Quaternion& q) {
      return engine::Instantiate(path, p, q);
    };
    StartServer();
  }
  // The registry is static, so the test templates have to be taken out again or they would still
  // be there for later tests.
  void TearDown() override {
    RoomFixture::TearDown();
    TemplateRegistry::Unregister(kDie);
    TemplateRegistry::Unregister(kBox);
  }
  // One frame is a network pump followed by an engine step, so messages delivered by the pump are
  // in place before that frame's updates.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      Pump(1, frameDelta);
      Step();
    }
  }
};

TEST_F(AutoDestroy, OfflineAnObjectWithoutAViewShrinksAndIsDestroyedLocally) {
  auto* go = GameObject::Create("die");
  auto* ending = go->AddComponent<BrickAutoDestroy>();
  ending->delay = 0.2f;
  ending->destroingTime = 0.1f;
  Ref<GameObject> ref(go);
  Step();
  EXPECT_TRUE(ref);
  // Its delay and time are drawn around the set values, so watch it frame by frame.
  bool shrankWhileAlive = false;
  // The raw pointer is read just while ref still holds. The 150 frames are a cap: if the object
  // outlives them, the last expectation fails.
  for (int frame = 0; frame < 150 && ref; ++frame) {
    if (go->transform()->localScale().x < 1.f) shrankWhileAlive = true;
    Step();
  }
  EXPECT_TRUE(shrankWhileAlive) << "shrinking after its delay, before it goes";
  EXPECT_FALSE(ref);
}

TEST_F(AutoDestroy, InARoomTheOwnerPlaysOnePitchForAllAndEndsItForEveryone) {
  NetworkClient& ann = CreateRoomWith({"ann", "bob"});
  NetworkClient& bob = *clients[1];
  GameObject* die = ann.Instantiate(kDie, Vector3(0, 1, 0), Quaternion::identity);
  ASSERT_NE(die, nullptr);
  const int id = die->GetComponent<NetworkView>()->viewID();
  Frames(4);
  NetworkView* bobs = bob.FindView(id);
  ASSERT_NE(bobs, nullptr);
  const float pitch = die->GetComponent<AudioSource>()->pitch();
  EXPECT_GE(pitch, 0.7f);
  EXPECT_LE(pitch, 1.3f);
  EXPECT_NE(pitch, 1.f);
  EXPECT_FLOAT_EQ(bobs->GetComponent<AudioSource>()->pitch(), pitch) << "the same random pitch on every player";

  // Clearing the log first ties the message checked below to this call. The sent pitch of 40 lies
  // far outside 0.7 to 1.3, so bob's copy must keep its old value.
  logs.clear();
  die->GetComponent<NetworkView>()->RPC("RPCStart", RpcTarget::Others, 40.f);
  Frames(2);
  EXPECT_FLOAT_EQ(bobs->GetComponent<AudioSource>()->pitch(), pitch) << "a pitch out of range is dropped";
  EXPECT_TRUE(Logged("dropped a start pitch out of range"));

  Frames(100);
  EXPECT_EQ(ann.FindView(id), nullptr);
  EXPECT_EQ(bob.FindView(id), nullptr);
  // An empty cache shows that the server has dropped the room's stored entries too, not just that
  // both clients lost the view.
  EXPECT_EQ(server->CacheSize("room"), 0);
}

TEST_F(AutoDestroy, WhileItLastsTheDebrisParentsSharedObjectsForEveryone) {
  NetworkClient& ann = CreateRoomWith({"ann", "bob"});
  NetworkClient& bob = *clients[1];
  GameObject* die = ann.Instantiate(kDie, Vector3(0, 1, 0), Quaternion::identity);
  GameObject* child = ann.Instantiate(kBox, Vector3(2, 0, 0), Quaternion::identity);
  GameObject* parent = ann.Instantiate(kBox, Vector3(4, 0, 0), Quaternion::identity);
  ASSERT_TRUE(die && child && parent);
  Frames(2);
  // The call goes to the debris, not to the child, so it has to come before the debris has run out
  // its delay of about 0.2 seconds and gone.
  die->GetComponent<BrickAutoDestroy>()->SetParent(child->transform(), parent->transform());
  Frames(3);
  NetworkView* bobsChild = bob.FindView(child->GetComponent<NetworkView>()->viewID());
  NetworkView* bobsParent = bob.FindView(parent->GetComponent<NetworkView>()->viewID());
  ASSERT_TRUE(bobsChild && bobsParent);
  EXPECT_EQ(child->transform()->parent(), parent->transform());
  EXPECT_EQ(bobsChild->transform()->parent(), bobsParent->transform());
}

}  // namespace
