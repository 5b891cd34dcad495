/*
 * Runs a server and two clients in a single world and checks that a switched charge is set off by
 * its owner alone, while both clients lose the same parts and the bang is sent once. Ann creates
 * the objects, and each client's copy is found by view ID through In. Frames moves the network and
 * the world forward together. A PlayProbe beside each sound manager records the calls that reach
 * that copy, which shows who sent a sound.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/net/NetworkClient.h"
#include "engine/physics/Rigidbody.h"
#include "game/content/DestructiveContent.h"
#include "game/functional/Explosive.h"
#include "game/functional/TNT.h"
#include "game/logic/Switcher.h"
#include "game/world/AudioSourceManager.h"
#include "tests/game/logic/LogicFixture.h"
#include "tests/net/RoomFixture.h"

using namespace engine;
using namespace game;

namespace {

// Notes the sounds that reach a copy of the sound manager.
class PlayProbe : public Behaviour {
  TINKER_COMPONENT(PlayProbe)
 public:
  struct Play {
    int index;
    float minDistance, maxDistance;
  };
  std::vector<Play> plays;
  // The unnamed arguments are not recorded, but they must stay in the signature to match the
  // registered call.
  void RPCPlayAt(int index, Vector3, float, float, float minDistance, float maxDistance) {
    plays.push_back({index, minDistance, maxDistance});
  }
  // An inline static is initialised at program start, so the call is registered before a test
  // runs. The type list must match RPCPlayAt's parameters in order.
  static inline const bool registered =
      RemoteCalls::Register<PlayProbe, void(int, Vector3, float, float, float, float)>("RPCPlayAt",
                                                                                       &PlayProbe::RPCPlayAt);
};

constexpr int kAnnLayer = 20;

class BlastRoom : public net_testing::RoomFixture {
 protected:
  void SetUp() override {
    RoomFixture::SetUp();
    RegisterConstructionContent();
    RegisterMechanismsContent();
    RegisterDestructiveContent();
    TemplateRegistry::Register("test/sounds", [](GameObject& root) {
      root.AddComponent<NetworkView>();
      auto* manager = root.AddComponent<AudioSourceManager>();
      // The only sound in the list, so a bang arrives as index 0.
      manager->sounds = {AudioClip::Noise("explosion", 1.2f, 7)};
      manager->audioSourcePrefab = Template{"test/audio"};
      root.AddComponent<PlayProbe>();
    });
    TemplateRegistry::Register("test/audio", [](GameObject& root) { root.AddComponent<AudioSource>(); });
    NetworkClient::instantiateTemplate = [](const std::string& path, const Vector3& p, const Quaternion& q) {
      return engine::Instantiate(path, p, q);
    };
    StartServer();
  }
  void TearDown() override {
    RoomFixture::TearDown();
    logic_testing::UnregisterAll();
    for (const std::string& p : DestructiveTemplatePaths()) TemplateRegistry::Unregister(p);
    TemplateRegistry::Unregister("test/sounds");
    TemplateRegistry::Unregister("test/audio");
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      // The network is pumped before the world steps, one frame of each per turn, so neither runs
      // ahead of the other.
      Pump(1, frameDelta);
      Step();
    }
  }
  template <class T>
  static T* In(NetworkClient& c, int viewId) {
    // A copy that is waiting to be destroyed counts as gone, so the result doesn't depend on
    // whether the last step has already removed it.
    NetworkView* v = c.FindView(viewId);
    return v && !v->gameObject()->IsPendingDestroy() ? v->GetComponent<T>() : nullptr;
  }
  static int Id(const Component* c) { return c->GetComponent<NetworkView>()->viewID(); }
  // Every player's copy lives in this one world: the owner's copies get a layer of their own, so
  // its blast finds only what its own player sees.
  static void Mine(GameObject* go) {
    // Setting the layer on one object leaves its children as they were, so the whole tree is
    // walked to reach colliders further down.
    go->SetLayer(kAnnLayer);
    for (Transform* t : go->transform()->children()) Mine(t->gameObject());
  }
  MultiBlock* PartOn(NetworkClient& c, Root* root, const char* path, const Vector3& at) {
    GameObject* go = c.Instantiate(path, at, Quaternion::identity);
    MultiBlock* m = go ? go->GetComponent<MultiBlock>() : nullptr;
    EXPECT_TRUE(m && m->SetRoot(root, true)) << path;
    if (m) Mine(m->gameObject());
    return m;
  }
};

TEST_F(BlastRoom, OnlyTheOwnerExplodesBothPlayersLoseTheSamePartsAndTheBangIsSentOnce) {
  NetworkClient& ann = CreateRoomWith({"ann", "bob"});
  NetworkClient& bob = *clients[1];
  GameObject* soundsObject = ann.Instantiate("test/sounds", Vector3::zero, Quaternion::identity);
  ASSERT_TRUE(soundsObject);
  Root* machine = Root::Create(Vector3::zero, Quaternion::identity, &ann);
  // Parts of this machine lie 1 unit from the charge and must go; the block on the other Root is 5
  // units away and must stay.
  machine->rigidbody()->SetIsKinematic(true);
  Root* other = Root::Create(Vector3(5, 0, 0), Quaternion::identity, &ann);
  other->rigidbody()->SetIsKinematic(true);
  MultiBlock* tnt = PartOn(ann, machine, "blocks/tnt", Vector3::zero);
  MultiBlock* near1 = PartOn(ann, machine, "blocks/block", Vector3(1, 0, 0));
  MultiBlock* near2 = PartOn(ann, machine, "blocks/block", Vector3(0, 1, 0));
  MultiBlock* far = PartOn(ann, other, "blocks/block", Vector3(5, 0, 0));
  GameObject* swObject = ann.Instantiate("blocks/switch", Vector3(0, 0, 10), Quaternion::identity);
  ASSERT_TRUE(tnt && near1 && near2 && far && swObject);
  // A mask with only bit 20 set. Bob's copies stand in the same places on other layers, so ann's
  // blast passes them by and they can only disappear through the network.
  tnt->GetComponent<Explosive>()->blast.layerMask = 1 << kAnnLayer;
  Frames(5);
  // Both copies of the sound manager live in this world, so Instance is set to ann's to make the
  // bang go out from her client.
  AudioSourceManager::Instance = soundsObject->GetComponent<AudioSourceManager>();

  const int tntId = Id(tnt), swId = Id(swObject->transform()), farId = Id(far);
  // The IDs are read now because the parts, and the pointers to them, are gone after the blast.
  const std::vector<int> gone{tntId, Id(near1), Id(near2)};
  auto* sw = In<Switcher>(ann, swId);
  auto* bobSw = In<Switcher>(bob, swId);
  Ref<TNT> bobTnt(In<TNT>(bob, tntId));
  ASSERT_TRUE(sw && bobSw && bobTnt);
  // Both copies are wired, as the wire relay does for every player.
  tnt->GetComponent<TNT>()->SetInput(sw);
  bobTnt->SetInput(bobSw);
  Frames(3);

  // Only ann's switch is turned; the frames that follow give the change and its results time to
  // reach bob.
  sw->SetOn(true);
  Frames(8);
  for (NetworkClient* c : {&ann, &bob}) {
    SCOPED_TRACE(c->NickName());
    for (int id : gone) EXPECT_EQ(In<MultiBlock>(*c, id), nullptr) << id;
    EXPECT_NE(In<MultiBlock>(*c, farId), nullptr);
  }
  auto* bobProbe = In<PlayProbe>(bob, Id(soundsObject->transform()));
  ASSERT_TRUE(bobProbe);
  // None would mean the bang was not sent, and two that it was sent twice.
  ASSERT_EQ(bobProbe->plays.size(), 1u);
  EXPECT_EQ(bobProbe->plays[0].index, 0);
  EXPECT_EQ(bobProbe->plays[0].minDistance, 10.f);
  EXPECT_EQ(bobProbe->plays[0].maxDistance, 500.f);
  EXPECT_TRUE(soundsObject->GetComponent<PlayProbe>()->plays.empty())
      << "bob's copy did not go off: it would have sent its own bang to ann";
}

}  // namespace
