/*
 * Checks in a room of two players that a part is cut once, by the saw on its master's copy, and
 * that it then disappears for both. Ann's client creates the saw and the victim on two still
 * machines, and bob's copies arrive while Frames runs. All copies share one world, so ann's parts
 * get a layer of their own and her saw's mask is narrowed to that layer.
 */
#include <gtest/gtest.h>

#include "engine/net/NetworkClient.h"
#include "engine/physics/Rigidbody.h"
#include "game/content/DestructiveContent.h"
#include "game/functional/Saw.h"
#include "game/persistence/LevelSaveService.h"
#include "tests/game/logic/LogicFixture.h"
#include "tests/net/RoomFixture.h"

using namespace engine;
using namespace game;

namespace {

// Serves both as a layer index in SetLayer and as a bit position in the saw's mask, where 1 << 20
// selects just this layer. The two uses have to stay in step.
constexpr int kAnnLayer = 20;

class SawRoom : public net_testing::RoomFixture {
 protected:
  void SetUp() override {
    RoomFixture::SetUp();
    LevelSaveService::ResetForTesting();
    RegisterConstructionContent();
    RegisterMechanismsContent();
    RegisterDestructiveContent();
    NetworkClient::instantiateTemplate = [](const std::string& path, const Vector3& p, const Quaternion& q) {
      return engine::Instantiate(path, p, q);
    };
    StartServer();
  }
  void TearDown() override {
    RoomFixture::TearDown();
    logic_testing::UnregisterAll();
    for (const std::string& p : DestructiveTemplatePaths()) TemplateRegistry::Unregister(p);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      Pump(1, frameDelta);
      Step();
    }
  }
  template <class T>
  static T* In(NetworkClient& c, int viewId) {
    // An object marked for destruction counts as gone, so null after a cut means that the delete
    // has reached this client.
    NetworkView* v = c.FindView(viewId);
    return v && !v->gameObject()->IsPendingDestroy() ? v->GetComponent<T>() : nullptr;
  }
  static int Id(const Component* c) { return c->GetComponent<NetworkView>()->viewID(); }
  // Every player's copy lives in this one world: ann's copies get a layer of their own, so her
  // saw finds only what she sees.
  static void Mine(GameObject* go) {
    go->SetLayer(kAnnLayer);
    // A layer belongs to a single object and is not inherited, so every child is visited as well.
    for (Transform* t : go->transform()->children()) Mine(t->gameObject());
  }
  // Kinematic, so neither gravity nor contact moves the machine, and the victim stays one unit in
  // front of the saw.
  static Root* StillRoot(NetworkClient& c, const Vector3& at) {
    Root* r = Root::Create(at, Quaternion::identity, &c);
    r->rigidbody()->SetIsKinematic(true);
    return r;
  }
  MultiBlock* PartOn(NetworkClient& c, Root* root, const char* path, const Vector3& at) {
    GameObject* go = c.Instantiate(path, at, Quaternion::identity);
    MultiBlock* m = go ? go->GetComponent<MultiBlock>() : nullptr;
    EXPECT_TRUE(m && m->SetRoot(root, true)) << path;
    // Relabels ann's local objects only. Bob's copies are objects of their own and keep the layer
    // they were built with.
    if (m) Mine(m->gameObject());
    return m;
  }
};

TEST_F(SawRoom, OnlyTheMachinesMasterCutsAndBothPlayersLoseThePart) {
  NetworkClient& ann = CreateRoomWith({"ann", "bob"});
  NetworkClient& bob = *clients[1];
  MultiBlock* sawPart = PartOn(ann, StillRoot(ann, Vector3::zero), "blocks/saw", Vector3::zero);
  MultiBlock* victim = PartOn(ann, StillRoot(ann, Vector3(0, 0, 1)), "blocks/block", Vector3(0, 0, 1));
  ASSERT_TRUE(sawPart && victim);
  auto* saw = sawPart->GetComponent<Saw>();
  // Narrowed before the saw is switched on, so that its first search already skips bob's copies.
  saw->layerMask = 1 << kAnnLayer;
  // The victim's id is taken before the cut, since its pointer is of no use afterwards.
  const int sawId = Id(sawPart), victimId = Id(victim);
  Frames(5);
  Saw* bobSaw = In<Saw>(bob, sawId);
  ASSERT_TRUE(bobSaw && In<MultiBlock>(bob, victimId));

  saw->SetOn(true);
  Frames(8);
  EXPECT_TRUE(bobSaw->isOn());
  // Eight frames with the blade running still give a count of one: a part is counted once, not
  // once per frame.
  EXPECT_EQ(saw->cuts, 1);
  EXPECT_EQ(bobSaw->cuts, 0) << "the other copy waits for the delete";
  EXPECT_EQ(In<MultiBlock>(ann, victimId), nullptr);
  EXPECT_EQ(In<MultiBlock>(bob, victimId), nullptr);
}

}  // namespace
