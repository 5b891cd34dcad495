/*
 * Runs several network clients against one server inside a single process and checks how spawning,
 * removal, parenting and the join handshake spread between them. Each test gives its clients scene
 * objects under a shared view id, calls a method or sends a raw RPC on one client, steps frames so
 * the messages travel, and then looks at the other client's copy. Because the clients share one
 * world, searches by name or type count the copies of all of them together. The last test works
 * without a room and destroys a machine locally.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/TemplateRegistry.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/Root.h"
#include "game/content/ConstructionContent.h"
#include "game/player/PlayerBuilder.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerLinks.h"
#include "game/shell/DependencyInjector.h"
#include "game/shell/GameManager.h"
#include "game/shell/GameObjectHelper.h"
#include "game/shell/GameSceneLinks.h"
#include "tests/net/RoomFixture.h"

using namespace engine;
using namespace game;

namespace {

// The same id on each client is what pairs their registries: an RPC sent on one client's view
// arrives at the view with this id on the others.
const int kRegistryView = 5;

// Counts inactive objects too, but skips those already marked for destruction, which can still be
// found until they are really gone. The total covers the copies of all clients, so one object
// spawned for a room of two counts as 2.
int Named(const std::string& name) {
  int n = 0;
  for (auto* t : FindObjectsOfType<Transform>(true))
    if (t->gameObject()->name() == name && !t->gameObject()->IsPendingDestroy()) ++n;
  return n;
}

// Every client of the room has its own copy of the scene's spawn registry, as every player's
// scene does, under one scene view id.
class SpawnRoom : public net_testing::RoomFixture {
 protected:
  void SetUp() override {
    RoomFixture::SetUp();
    PlayerLinks::Reset();
    // Network spawns go through this hook, so a path that arrives from another client is built
    // from the templates registered below.
    NetworkClient::instantiateTemplate = [](const std::string& path, const Vector3& p, const Quaternion& q) {
      return engine::Instantiate(path, p, q);
    };
    TemplateRegistry::Register("test/crate", [](GameObject&) {});
    TemplateRegistry::Register("other/crate", [](GameObject&) {});
    TemplateRegistry::Register("test/burst", [](GameObject& root) { root.AddComponent<ParticleSystem>(); });
    // Carries a view so that it can be spawned and removed over the network, and a joint as the
    // one component type that may be removed remotely. Kinematic, so it stays where a test puts
    // it.
    TemplateRegistry::Register("test/part", [](GameObject& root) {
      root.AddComponent<NetworkView>();
      root.AddComponent<Rigidbody>()->SetIsKinematic(true);
      root.AddComponent<ConfigurableJoint>();
    });
    TemplateRegistry::Register("test/player", [](GameObject& root) { BuildPlayerObject(root, true); });
    StartServer();
  }
  // The test templates are taken out again so that their paths do not carry over into later tests.
  void TearDown() override {
    for (const char* p : {"test/crate", "other/crate", "test/burst", "test/part", "test/player"})
      TemplateRegistry::Unregister(p);
    PlayerLinks::Reset();
    RoomFixture::TearDown();
  }
  // Builds one client's copy of the registry. The order of the list is the index sent over the
  // network: test/crate 0, other/crate 1, test/burst 2. Copies with a different order would spawn
  // different things for the same index.
  GameManager* Registry(NetworkClient& c) {
    GameObject* go = GameObject::Create("GameManager");
    auto* view = go->AddComponent<NetworkView>();
    auto* gm = go->AddComponent<GameManager>();
    gm->gameObjects = {Template{"test/crate"}, Template{"other/crate"}, Template{"test/burst"}};
    EXPECT_TRUE(c.RegisterSceneView(view, kRegistryView));
    return gm;
  }
  // Moves the network first and the world second, so a message delivered in a round can take
  // effect in that round's frame. Tests allow several rounds because a request and its answer each
  // need time to travel.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      Pump(1, frameDelta);
      Step();
    }
  }
  // The given client's own copy of a networked object, or null once that client no longer has the
  // view. Null is how the tests recognise a removal.
  static GameObject* In(NetworkClient& c, int viewId) {
    NetworkView* v = c.FindView(viewId);
    return v ? v->gameObject() : nullptr;
  }
};

TEST_F(SpawnRoom, IndexLookupsAndSpawningReachTheOtherPlayer) {
  NetworkClient& ann = CreateRoomWith({"ann", "bob"});
  NetworkClient& bob = *clients[1];
  GameManager* annGm = Registry(ann);
  Registry(bob);
  // Registration is by object name: two templates named "crate" both answer the first index.
  EXPECT_EQ(annGm->GOToInt(Template{"test/crate"}), 0);
  EXPECT_EQ(annGm->GOToInt(Template{"other/crate"}), 0);
  EXPECT_EQ(annGm->GOToInt(Template{"test/burst"}), 2);
  EXPECT_EQ(annGm->GOToInt(Template{"test/ghost"}), -1);
  // A failed lookup is remembered as well, as -1 under the template's path.
  EXPECT_EQ(annGm->templateIndex.at("test/ghost"), -1);

  annGm->Create(Template{"test/crate"}, {1, 2, 3}, Quaternion::identity, true);
  annGm->CreateParticles(Template{"test/burst"}, {4, 0, 0}, Quaternion::identity, Color(1, 0, 0, 1), true);
  Frames(5);
  EXPECT_EQ(Named("crate(Clone)"), 2) << "ann's own and bob's copy";
  int red = 0;
  // Adds 1 for each system with the sent colour, so the count of 2 shows that the colour reached
  // bob's copy and not just the burst itself.
  for (auto* ps : FindObjectsOfType<ParticleSystem>(true)) red += ps->main.startColor.min == Color(1, 0, 0, 1);
  EXPECT_EQ(red, 2);

  // Unregistered: made here, logged, not sent.
  annGm->Create(Template{"test/ghost"}, {0, 0, 0}, Quaternion::identity, true);
  Frames(5);
  EXPECT_TRUE(Logged("ghost not founded!"));
  EXPECT_EQ(Named("crate(Clone)"), 2);

  // What a peer sends is checked: an index outside the registry or a position that is no number.
  NetworkView* annView = ann.FindView(kRegistryView);
  // Valid indices are 0 to 2, so 99 and -1 miss on either side. The third call uses the valid
  // index 0, which leaves the position as the only reason to drop it.
  annView->RPC("RPCCreate", RpcTarget::Others, 99, Vector3(0, 0, 0), Quaternion::identity);
  annView->RPC("RPCCreate", RpcTarget::Others, -1, Vector3(0, 0, 0), Quaternion::identity);
  annView->RPC("RPCCreate", RpcTarget::Others, 0, Vector3(std::numeric_limits<float>::quiet_NaN(), 0, 0),
               Quaternion::identity);
  annView->RPC("RPCCreateParticles", RpcTarget::Others, 7, Vector3(0, 0, 0), Quaternion::identity, 1.f, 1.f, 1.f, 1.f);
  Frames(5);
  // Still the two crates from the first spawn: none of the bad messages made an object.
  EXPECT_EQ(Named("crate(Clone)"), 2);
  EXPECT_TRUE(Logged("RPCCreate with template index 99 outside the registry dropped"));
  EXPECT_TRUE(Logged("RPCCreate with template index -1 outside the registry dropped"));
  EXPECT_TRUE(Logged("not a number dropped"));
  EXPECT_TRUE(Logged("RPCCreateParticles with template index 7"));
  (void)bob;
}

TEST_F(SpawnRoom, OwnerAndOtherPlayerRemoveForEveryoneAndALateJoinerNeverSeesIt) {
  NetworkClient& ann = CreateRoomWith({"ann", "bob"});
  NetworkClient& bob = *clients[1];
  Registry(ann);
  GameManager* bobGm = Registry(bob);
  GameManager* annGm = ann.FindView(kRegistryView)->GetComponent<GameManager>();
  GameObject* mine = ann.Instantiate("test/part", Vector3::zero, Quaternion::identity);
  GameObject* second = ann.Instantiate("test/part", Vector3(2, 0, 0), Quaternion::identity);
  // The ids are read while the objects exist; after the removal they are the only way to ask each
  // client about its copy.
  const int id = mine->GetComponent<NetworkView>()->viewID();
  const int id2 = second->GetComponent<NetworkView>()->viewID();
  Frames(5);
  // Bob must have his copy first, otherwise the null checks after the removal would pass without
  // proving anything.
  ASSERT_NE(In(bob, id), nullptr);
  // Bob does not own it: he asks the owner, buffered; only the owner removes it, for everyone.
  bobGm->Destroy(In(bob, id));
  Frames(5);
  EXPECT_EQ(In(ann, id), nullptr);
  EXPECT_EQ(In(bob, id), nullptr);
  // The owner removes its own at once for everyone.
  annGm->Destroy(In(ann, id2));
  Frames(5);
  EXPECT_EQ(In(bob, id2), nullptr);
  // Carol joins after both removals, so whatever the room replays to a newcomer must not bring
  // either part back. One part went by bob's buffered request and one by the owner directly, which
  // covers both ways.
  NetworkClient& carol = AddClient("carol");
  carol.JoinRoom("room");
  Pump();
  Registry(carol);
  Frames(5);
  EXPECT_EQ(In(carol, id), nullptr);
  EXPECT_EQ(In(carol, id2), nullptr);
}

TEST_F(SpawnRoom, AvatarsSceneObjectsAndUnknownComponentTypesAreNotRemovedForAPeer) {
  NetworkClient& ann = CreateRoomWith({"ann", "bob"});
  NetworkClient& bob = *clients[1];
  Registry(ann);
  GameManager* bobGm = Registry(bob);
  GameManager* annGm = ann.FindView(kRegistryView)->GetComponent<GameManager>();
  GameObject* avatar = ann.Instantiate("test/player", Vector3(0, 1, 0), Quaternion::identity);
  GameObject* part = ann.Instantiate("test/part", Vector3(3, 0, 0), Quaternion::identity);
  const int avatarId = avatar->GetComponent<NetworkView>()->viewID();
  const int partId = part->GetComponent<NetworkView>()->viewID();
  Frames(5);
  bobGm->Destroy(In(bob, avatarId));
  NetworkView* bobView = bob.FindView(kRegistryView);
  // Sent raw, past bob's own Destroy, so that the receiving side's check is what gets tested. The
  // id names the registry itself, an object of the scene that no player spawned.
  bobView->RPC("RPCDestroy", RpcTarget::OthersBuffered, kRegistryView);
  Frames(5);
  EXPECT_NE(In(ann, avatarId), nullptr) << "a player's avatar is not deleted by another player";
  EXPECT_NE(In(ann, kRegistryView), nullptr) << "nor a scene object";
  EXPECT_TRUE(Logged("not something a player may delete"));

  // A joint removed for everyone goes on every copy; other type names from a peer are dropped.
  annGm->DestroyComponent(In(ann, partId)->GetComponent<ConfigurableJoint>());
  Frames(5);
  EXPECT_EQ(In(bob, partId)->GetComponent<ConfigurableJoint>(), nullptr);
  // The first three exist on the part and so could really be removed; the last matches no
  // component and must be dropped without an exception.
  for (const char* type : {"Transform", "NetworkView", "Rigidbody", "NoSuchThing"})
    bobView->RPC("RPCDestroyComponent", RpcTarget::Others, partId, std::string(type));
  Frames(5);
  EXPECT_NE(In(ann, partId)->GetComponent<NetworkView>(), nullptr);
  EXPECT_NE(In(ann, partId)->GetComponent<Rigidbody>(), nullptr);
  EXPECT_TRUE(Logged("RPCDestroyComponent of type \"NetworkView\" from player"));
  // Pins the whole list: a type added to it becomes removable by other players and must be added
  // here on purpose.
  EXPECT_EQ(GameManager::RemovableComponentTypes(), std::vector<std::string>{"ConfigurableJoint"});
}

TEST_F(SpawnRoom, AChildWaitsForAParentThatHasNotArrivedAndIsNeverDestroyedForIt) {
  NetworkClient& ann = CreateRoomWith({"ann"});
  Registry(ann);
  GameObject* child = ann.Instantiate("test/part", Vector3(1, 0, 0), Quaternion::identity);
  const int childId = child->GetComponent<NetworkView>()->viewID();
  Frames(2);
  // No view has the id 42 yet, so the request has to stay pending instead of failing.
  GameObjectHelper::SetParentByIds(childId, 42, Vector3(0, 2, 0));
  Frames(3);
  EXPECT_EQ(child->transform()->parent(), nullptr);
  GameObject* parent = GameObject::Create("Late parent");
  // Registering the view is what completes the pending request; the offset given with it then
  // becomes the child's local position.
  ASSERT_TRUE(ann.RegisterSceneView(parent->AddComponent<NetworkView>(), 42));
  Frames(2);
  EXPECT_EQ(child->transform()->parent(), parent->transform());
  EXPECT_EQ(child->transform()->localPosition(), Vector3(0, 2, 0));

  // A parent that never comes: after the bound the child is left unparented, and stays.
  GameObjectHelper::SetParentByIds(childId, 43);
  EXPECT_EQ(child->transform()->parent(), parent->transform()) << "nothing changes while it waits";
  // One second past the bound, so the wait has surely run out.
  StepSeconds(GameObjectHelper::kParentWaitSeconds + 1.0);
  Frames(1);
  EXPECT_EQ(child->transform()->parent(), nullptr);
  EXPECT_NE(In(ann, childId), nullptr);
  EXPECT_TRUE(Logged("never arrived"));
}

}  // namespace

namespace {

// The join handshake: a newcomer asks the master, and only the master's answer releases it.
TEST_F(SpawnRoom, JoinHandshakeReleasesTheNewcomerOnlyOnTheMastersAnswer) {
  NetworkClient& ann = CreateRoomWith({"ann", "bob"});
  NetworkClient& bob = *clients[1];
  ASSERT_TRUE(ann.IsMasterClient());
  // Both clients' injectors report to this one counter, so it also shows when the wrong side is
  // released.
  int released = 0;
  GameSceneLinks::releaseWaitingPlayer = [&] { ++released; };
  DependencyInjector* forClient[2] = {};
  NetworkClient* both[2] = {&ann, &bob};
  for (int i = 0; i < 2; ++i) {
    GameObject* go = GameObject::Create("DependencyInjector");
    auto* view = go->AddComponent<NetworkView>();
    forClient[i] = go->AddComponent<DependencyInjector>();
    // Both injectors share one view id, which lets bob's request reach ann's copy and her answer
    // come back to his.
    ASSERT_TRUE(both[i]->RegisterSceneView(view, 6));
  }
  // A player who is not the master cannot release anyone.
  bob.FindView(6)->RPC("RPCUpdate", RpcTarget::Others);
  Frames(5);
  EXPECT_EQ(released, 0);
  EXPECT_TRUE(Logged("RPCUpdate from player 2 who is not the master dropped"));
  forClient[1]->WaitForUpdate();
  Frames(5);
  // Exactly 1 also means that ann did not release herself while answering.
  EXPECT_EQ(released, 1) << "bob, released by ann's answer";
  // On the master the flag clears at once.
  forClient[0]->WaitForUpdate();
  // Checked without stepping a frame: the master has nobody to ask, so the release happens inside
  // the call.
  EXPECT_EQ(released, 2);
  // The hook holds a reference to the local counter and must be cleared before the counter goes
  // out of scope.
  GameSceneLinks::Reset();
}

}  // namespace

namespace {

// Single player: the registry has no view; a machine goes part by part, then its root.
TEST_F(SpawnRoom, OfflineDestroyClearsTheMachineAndRemovesIt) {
  RegisterConstructionContent();
  auto* gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
  Root* root = Root::Create(Vector3(0, 3, 0), Quaternion::identity);
  ASSERT_NE(root, nullptr);
  // Keeps the machine from falling during the frames stepped before and after the removal.
  root->rigidbody()->SetIsKinematic(true);
  // These references test false once their object is destroyed, which a plain pointer could not
  // tell.
  std::vector<Ref<GameObject>> parts;
  for (int x = 0; x < 3; ++x) {
    GameObject* go = Instantiate("blocks/block", Vector3(float(x), 3, 0), Quaternion::identity);
    ASSERT_TRUE(go->GetComponent<MultiBlock>()->SetRoot(root, false));
    parts.emplace_back(go);
  }
  Step(2);
  Ref<GameObject> rootObject(root->gameObject());
  gm->Destroy(root->gameObject());
  Step(3);
  EXPECT_FALSE(rootObject);
  for (auto& p : parts) EXPECT_FALSE(p);
  // TearDown removes only the fixture's own templates, so the construction content registered by
  // this test is taken out here.
  for (const char* path :
       {"blocks/object", "blocks/block", "blocks/cornerblock", "blocks/realcornerblock", "blocks/tube", "blocks/brick"})
    TemplateRegistry::Unregister(path);
}

}  // namespace
