/*
 * Repaints one networked block in a room of two players, then lets a third join, to check how
 * colour calls travel and what the room keeps for latecomers. The tool finds its target with a ray
 * from a camera, and a counter added to each player's copy tallies the colour calls that arrive
 * there. Nothing crosses between the clients until Frames has pumped the network and stepped the
 * world.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Transform.h"
#include "engine/scene/TemplateRegistry.h"
#include "game/construction/Colorful.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/Root.h"
#include "game/content/ConstructionContent.h"
#include "game/tools/ColorChangerTool.h"
#include "tests/net/RoomFixture.h"

using namespace engine;
using game::Colorful;
using game::MultiBlock;

namespace {

// Counts the colour calls that reach a copy, beside its Colorful.
class PaintCallCounter : public Behaviour {
  TINKER_COMPONENT(PaintCallCounter)
 public:
  void RPCSetColor(float, float, float, float) { ++calls; }
  int calls = 0;
  // The static initialiser registers the handler by name, so no test has to do it.
  static inline const bool registered = RemoteCalls::Register<PaintCallCounter, void(float, float, float, float)>(
      "RPCSetColor", &PaintCallCounter::RPCSetColor);
};

class PaintToolRoom : public net_testing::RoomFixture {
 protected:
  void SetUp() override {
    RoomFixture::SetUp();
    game::RegisterConstructionContent();
    NetworkClient::instantiateTemplate = [](const std::string& path, const Vector3& p, const Quaternion& q) {
      return engine::Instantiate(path, p, q);
    };
    StartServer();
  }
  void TearDown() override {
    RoomFixture::TearDown();
    // Undoes the registration made in SetUp, so the templates do not carry over into the next
    // test.
    for (const std::string& path : game::ConstructionTemplatePaths()) TemplateRegistry::Unregister(path);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      Pump(1, frameDelta);
      Step();
    }
  }
  // Gives null both when the client has no view with that id and when the view's object has no T.
  template <class T>
  static T* In(NetworkClient& c, int viewId) {
    NetworkView* v = c.FindView(viewId);
    return v ? v->GetComponent<T>() : nullptr;
  }
};

TEST_F(PaintToolRoom, EachColourReachesTheOtherPlayerOnceAndALateJoinerSeesOnlyTheLast) {
  NetworkClient& ann = CreateRoomWith({"ann", "bob"});
  NetworkClient& bob = *clients[1];
  GameObject* go = ann.Instantiate("blocks/block", Vector3(0, 3, 0), Quaternion::identity);
  ASSERT_NE(go, nullptr);
  const int partId = go->GetComponent<MultiBlock>()->networkView()->viewID();
  Frames(5);
  MultiBlock* annsPart = In<MultiBlock>(ann, partId);
  MultiBlock* bobsPart = In<MultiBlock>(bob, partId);
  ASSERT_NE(bobsPart, nullptr);
  auto* annsCounter = annsPart->gameObject()->AddComponent<PaintCallCounter>();
  auto* bobsCounter = bobsPart->gameObject()->AddComponent<PaintCallCounter>();

  // Both copies stand in one place here, so the ray meets one of them: whichever it is, the
  // other player's copy gets the colour once.
  game::ColorChangerTool tool;
  tool.cameraTransform = GameObject::Create("Camera")->transform();
  tool.cameraTransform->SetPosition(Vector3(0, 3, -3));
  tool.Init();
  tool.color = Color(1, 0, 0, 1);
  // Taken before the first paint, so the later comparison measures just what painting adds.
  const int cacheBefore = server->CacheSize("room");
  tool.Use();
  Frames(3);
  EXPECT_EQ(annsCounter->calls + bobsCounter->calls, 1);
  EXPECT_EQ(annsPart->colorful()->color(), Color(1, 0, 0, 1));
  EXPECT_EQ(bobsPart->colorful()->color(), Color(1, 0, 0, 1));
  for (int i = 0; i < 10; ++i) {
    // Blue runs from 0 to 0.9 in tenths, so no two uses in a row paint the same colour.
    tool.color = Color(0, 0, i / 10.f, 1);
    tool.Use();
  }
  tool.color = Color(0, 1, 0, 1);
  tool.Use();
  Frames(3);
  // One red, ten from the loop and one green make 12, although the last eleven went out with no
  // frames between them.
  EXPECT_EQ(annsCounter->calls + bobsCounter->calls, 12);
  EXPECT_EQ(server->CacheSize("room"), cacheBefore + 1) << "repainting does not grow the room's cache";

  // Joins after the twelfth call, so the green it shows comes from what the room kept.
  NetworkClient& cid = AddClient("cid");
  cid.JoinRoom("room");
  Frames(5);
  MultiBlock* cidsPart = In<MultiBlock>(cid, partId);
  ASSERT_NE(cidsPart, nullptr);
  EXPECT_EQ(cidsPart->colorful()->color(), Color(0, 1, 0, 1));
}

}  // namespace
