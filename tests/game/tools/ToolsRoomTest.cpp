/*
 * Puts the game's own client, ann, in a room with bob and checks that bob sees her flower gun's
 * spray and her thrown snowball. Room installs ann as the current network client, so the tools act
 * through her, and bob's copies are looked up by view id. What one client does reaches the other
 * only after rounds of network pumping and world steps, so the test waits on conditions with a
 * limit.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/net/Network.h"
#include "engine/net/NetworkView.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/ui/Image.h"
#include "game/construction/BuildLinks.h"
#include "game/content/ToolsContent.h"
#include "game/multiplayer/ParticlesSync.h"
#include "game/player/IKHelper.h"
#include "game/tools/FlowerGunTool.h"
#include "game/tools/SnowballThrowTool.h"
#include "tests/net/RoomFixture.h"

using namespace engine;
using namespace game;

namespace {

// The game's own client in a room with one other player.
class ToolsInRoom : public net_testing::RoomFixture {
 protected:
  void SetUp() override {
    RoomFixture::SetUp();
    BuildLinks::Reset();
    RegisterToolsContent();
    TemplateRegistry::Register("test/flowergun", [](GameObject& root) {
      auto* ps = root.AddComponent<ParticleSystem>();
      // A single spray of 5 seconds, long enough for the other player's copy to be caught while it
      // plays.
      ps->main.loop = false;
      ps->main.duration = 5.f;
      root.AddComponent<NetworkView>();
      root.AddComponent<ParticlesSync>();
      // Gives the tool its way from the gun object to the particle system, as the test hands it
      // nothing but the object.
      root.AddComponent<IKHelper>()->particleSystem = ps;
    });
    NetworkClient::instantiateTemplate = [](const std::string& path, const Vector3& p, const Quaternion& q) {
      return engine::Instantiate(path, p, q);
    };
    StartServer();
    slider = GameObject::Create("ForceSlider")->AddComponent<Image>();
    BuildLinks::hud.forceSlider = slider;
  }
  void TearDown() override {
    RoomFixture::TearDown();
    TemplateRegistry::Unregister("test/flowergun");
    for (const std::string& path : ToolsTemplatePaths()) TemplateRegistry::Unregister(path);
    BuildLinks::Reset();
  }
  // Checks the condition after each round and returns false if it has not come true within `most`
  // rounds, so a lost message fails the test instead of hanging it.
  bool Frames(const std::function<bool()>& done, int most = 300) {
    for (int i = 0; i < most; ++i) {
      Pump(1, frameDelta);
      Step();
      if (done()) return true;
    }
    return false;
  }
  void Frames(int n) {
    // The condition is never true, so exactly n rounds run.
    Frames([] { return false; }, n);
  }
  // Brings ann online, has her create the room and then lets bob join, waiting at each stage
  // because the next request needs the state before it. The checks are EXPECT, since ASSERT cannot
  // be used in a function that returns a value.
  NetworkClient& Room() {
    NetworkClient& game = Network::Install(*world);
    game.SetClock([this] { return now; });
    game.SetNickName("ann");
    game.Connect(net->NewTransport(), "", server->port());
    EXPECT_TRUE(Frames([&] { return game.state() == ClientState::ConnectedToMaster; }));
    game.CreateRoom("room", RoomOptions{});
    EXPECT_TRUE(Frames([&] { return game.InRoom(); }));
    NetworkClient& bob = AddClient("bob");
    bob.JoinRoom("room");
    EXPECT_TRUE(Frames([&] { return bob.InRoom(); }));
    return bob;
  }
  Image* slider = nullptr;
};

TEST_F(ToolsInRoom, TheOtherPlayerSeesTheSameSprayAndTheThrownSnowball) {
  NetworkClient& bob = Room();
  NetworkClient& ann = *Network::Current();
  GameObject* gun = ann.Instantiate("test/flowergun", Vector3::zero, Quaternion::identity);
  ASSERT_NE(gun, nullptr);
  const int gunId = gun->GetComponent<NetworkView>()->viewID();
  // Bob's copy must exist before the spray starts, as its particle system is fetched next.
  ASSERT_TRUE(Frames([&] { return bob.FindView(gunId) != nullptr; }));
  ParticleSystem* bobsSpray = bob.FindView(gunId)->GetComponent<ParticleSystem>();

  FlowerGunTool tool;
  tool.toolObject = gun;
  tool.useClip = -1;
  slider->SetFillAmount(1.f);
  tool.Use();
  ParticleSystem* annsSpray = gun->GetComponent<ParticleSystem>();
  ASSERT_TRUE(Frames([&] { return bobsSpray->isPlaying(); }));
  // An equal seed makes both copies draw the same random values, so the sprays match particle for
  // particle without each one being sent.
  EXPECT_EQ(bobsSpray->randomSeed, annsSpray->randomSeed);
  EXPECT_FLOAT_EQ(bobsSpray->shape.angle, 5.6f);
  EXPECT_FLOAT_EQ(bobsSpray->main.startSpeed.min, 144.f);
  // 187.2 is 1.3 times 144, so both ends of the speed range have to arrive, not one speed.
  EXPECT_FLOAT_EQ(bobsSpray->main.startSpeed.max, 187.2f);

  // The snowball: networked, driven by its thrower, seen by the other player.
  SnowballThrowTool snow;
  // The tool gets just a camera here, with no model and no prefab, so Throw has to manage with its
  // own defaults.
  snow.cameraTransform = GameObject::Create("Camera")->transform();
  snow.cameraTransform->SetPosition(Vector3(0, 10, 0));
  GameObject* ball = snow.Throw();
  ASSERT_NE(ball, nullptr);
  auto* view = ball->GetComponent<NetworkView>();
  // The thrower owns the ball, so its motion is simulated on her side and bob's copy follows.
  EXPECT_TRUE(view->IsMine());
  const int ballId = view->viewID();
  ASSERT_TRUE(Frames([&] { return bob.FindView(ballId) != nullptr; }));
  Transform* bobsBall = bob.FindView(ballId)->transform();
  // Height is compared with where bob's copy first appeared, as it may already have fallen a
  // little by then.
  const float startY = bobsBall->position().y;
  Frames(30);
  EXPECT_LT(bobsBall->position().y, startY - 0.5f) << "the other player sees it fall";
}

}  // namespace
