/*
 * Plays a room inside one world: ann is the game's own client and places things, while bob, and in
 * one test the late joiner cid, must end up with matching copies. SetUp works in a fixed order:
 * templates and layers, the server, ann creating the room, bob joining it, and last the one-block
 * machine that the tests build on. Frames then drives everything by moving the network, stepping
 * the world, hiding the other players' copies and updating the tool. Since all the copies share
 * the world, the tests find a player's copy by looking up a view id in that player's client.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/net/Network.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/TemplateRegistry.h"
#include "game/construction/Block.h"
#include "game/construction/BuildController.h"
#include "game/construction/BuildLinks.h"
#include "game/construction/ItemPlacementTool.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/PlacementAimer.h"
#include "game/construction/Preview.h"
#include "game/construction/Root.h"
#include "game/content/ConstructionContent.h"
#include "game/items/InventoryItem.h"
#include "game/items/ItemsManager.h"
#include "game/tools/BearingPlacementTool.h"
#include "tests/net/RoomFixture.h"

using namespace engine;
using namespace game;

namespace {

constexpr int kOthers = 2;  // the other players' copies: out of the aim rays

// The game's own client places; bob (and a late joiner) see the result. Every copy lives in this
// one world, so the other players' copies are moved out of the aim.
class PlacementInRoom : public net_testing::RoomFixture {
 protected:
  void SetUp() override {
    RoomFixture::SetUp();
    BuildLinks::Reset();
    RegisterConstructionContent();
    // One hook serves all the clients, so it is set before anyone connects and can be asked to
    // create an object.
    NetworkClient::instantiateTemplate = [](const std::string& path, const Vector3& p, const Quaternion& q) {
      return engine::Instantiate(path, p, q);
    };
    // Copies of the same part stand in the same place, so these layers must not collide with each
    // other or with themselves, or the copies would push one another about.
    for (int a : {0, kOthers, 8})
      for (int b : {0, kOthers, 8}) Physics::IgnoreLayerCollision(a, b, true);
    StartServer();
    ann = &Network::Install(*world);
    // The client reads the fixture's time instead of a real clock, which keeps its timing in step
    // with the frames.
    ann->SetClock([this] { return now; });
    ann->SetNickName("ann");
    ann->Connect(net->NewTransport(), "", server->port());
    ASSERT_TRUE(Until([&] { return ann->state() == ClientState::ConnectedToMaster; }));
    ann->CreateRoom("room", RoomOptions{});
    ASSERT_TRUE(Until([&] { return ann->InRoom(); }));
    bob = &AddClient("bob");
    bob->JoinRoom("room");
    ASSERT_TRUE(Until([&] { return bob->InRoom(); }));
    camera = GameObject::Create("Camera")->transform();
    build = GameObject::Create("BuildController")->AddComponent<BuildController>();
    build->camera = camera;
    GameObject::Create("ItemsManager")->AddComponent<ItemsManager>()->canBuildOnToolTypes = {ItemKind::block};
    // Ann's kinematic one-block machine at (0, 3, 0).
    machine = Root::Create(Vector3(0, 3, 0), Quaternion::identity, ann);
    // There is no ground here. A machine that could move would fall away from (0, 3, 0), the point
    // at which the tests aim.
    machine->rigidbody()->SetIsKinematic(true);
    base = ann->Instantiate("blocks/block", Vector3(0, 3, 0), Quaternion::identity)->GetComponent<MultiBlock>();
    ASSERT_TRUE(base->SetRoot(machine, true));
    Frames(5);
  }
  void TearDown() override {
    // The tool goes first: its aimer was built with pointers to the camera, the ghost and the
    // controller of this world.
    tool.reset();
    RoomFixture::TearDown();
    // The template registry is reached through static calls and outlives the fixture, so what
    // SetUp registered is taken out again.
    for (const std::string& path : ConstructionTemplatePaths()) TemplateRegistry::Unregister(path);
    BuildLinks::Reset();
  }
  // Runs a frame before each check, so even a condition that already holds costs one frame. After
  // `most` frames without success it returns false, which the callers turn into a failed
  // assertion.
  bool Until(const std::function<bool()>& done, int most = 300) {
    for (int i = 0; i < most; ++i) {
      Frames(1);
      if (done()) return true;
    }
    return false;
  }
  // The order matters: the pump may create copies, so they are hidden after it and before the tool
  // casts its ray. Without `driven` the world runs on while the tool stays still.
  void Frames(int n, IToolControl* driven = nullptr) {
    for (int i = 0; i < n; ++i) {
      Pump(1, frameDelta);
      Step();
      HideOthers();
      if (driven) driven->UpdateControl();
    }
  }
  // Repeated every frame because copies can arrive in any of them. Inactive objects and all
  // children are included, since a collider may sit below the object that has the view.
  void HideOthers() {
    for (NetworkView* v : FindObjectsOfType<NetworkView>(true))
      if (v->client() != ann)
        for (Transform* t : v->gameObject()->GetComponentsInChildren<Transform>(true))
          t->gameObject()->SetLayer(kOthers);
  }
  // The two points must differ. A line straight up or down gives LookRotation no clear sideways
  // direction, which is why the tests shift the camera by 0.01.
  void Aim(const Vector3& from, const Vector3& at) {
    camera->SetPosition(from);
    camera->SetRotation(Quaternion::LookRotation(at - from));
  }
  void MakeTool() {
    auto* root = GameObject::Create("block");
    auto* addon = GameObject::Create("Cube");
    addon->transform()->SetParent(root->transform(), false);
    auto* inner = GameObject::Create("Check");
    inner->transform()->SetParent(addon->transform(), false);
    // Off the Default layer, so the aim ray, whose mask holds just Default, does not hit the ghost
    // itself.
    inner->SetLayer(kOthers);
    auto* box = inner->AddComponent<BoxCollider>();
    // Smaller than the cell by 0.05 on each side, so a part that only touches the cell's face does
    // not count as overlapping it.
    box->SetSize(Vector3(0.9f, 0.9f, 0.9f));
    box->SetIsTrigger(true);
    auto* ghost = inner->AddComponent<Preview>();
    ghost->addonTranform = addon->transform();
    tool = std::make_shared<ItemPlacementTool>();
    tool->preview = ghost;
    tool->prefabPath = "blocks/block";
    tool->buildController = build;
    tool->item = GameObject::Create("block.test")->AddComponent<InventoryItem>();
    tool->item->id = "block.test";
    tool->logic = std::make_unique<PlacementAimer>(camera, ghost, LayerMask::GetMask({"Default"}), build);
    tool->logic->tool = tool.get();
  }
  // Ann's parts other than the base.
  std::vector<MultiBlock*> AnnsParts() {
    std::vector<MultiBlock*> out;
    for (MultiBlock* m : FindObjectsOfType<MultiBlock>())
      if (m != base && m->networkView() && m->networkView()->client() == ann) out.push_back(m);
    return out;
  }
  template <class T>
  static T* In(NetworkClient& c, int viewId) {
    // Each client has its own table of views, so one id leads to a different object for each
    // player, or to null if that player has none.
    NetworkView* v = c.FindView(viewId);
    return v ? v->GetComponent<T>() : nullptr;
  }
  // The component's own object must carry the view, for the result is used unchecked.
  static int Id(const Component* c) { return c->GetComponent<NetworkView>()->viewID(); }

  NetworkClient* ann = nullptr;
  NetworkClient* bob = nullptr;
  Transform* camera = nullptr;
  BuildController* build = nullptr;
  Root* machine = nullptr;
  MultiBlock* base = nullptr;
  std::shared_ptr<ItemPlacementTool> tool;
};

TEST_F(PlacementInRoom, APlacedPartAppearsOnceForTheOthersAndALateJoinerInTheSameCell) {
  MakeTool();
  Aim(Vector3(3, 3, 0.01f), Vector3(0, 3, 0));
  Frames(3, tool.get());
  tool->Use();
  Frames(5, tool.get());
  ASSERT_EQ(AnnsParts().size(), 1u);
  const int partId = Id(AnnsParts()[0]);
  const int rootId = Id(machine);
  NetworkClient& cid = AddClient("cid");
  cid.JoinRoom("room");
  Frames(10);
  for (NetworkClient* c : {bob, &cid}) {
    MultiBlock* copy = In<MultiBlock>(*c, partId);
    ASSERT_NE(copy, nullptr);
    // The part must hang on the Root of the same player, not on another player's copy in the
    // shared world.
    EXPECT_EQ(copy->Root(), In<Root>(*c, rootId));
    const auto keys = In<Root>(*c, rootId)->_matrix.Keys();
    EXPECT_EQ(keys.size(), 2u);
    EXPECT_TRUE(In<Root>(*c, rootId)->_matrix.ContainsKey(Point(Vector3(1, 0, 0)))) << "the cell beside the base";
  }
  int copies = 0;
  for (NetworkView* v : FindObjectsOfType<NetworkView>(true))
    if (v->viewID() == partId) ++copies;
  EXPECT_EQ(copies, 3) << "one copy per player";
}

TEST_F(PlacementInRoom, AnAreaIsPacedFourPartsAFrame) {
  MakeTool();
  build->massiveBuildingMode = true;
  Aim(Vector3(0, 8, -0.01f), Vector3(0, 3, 0));
  Frames(3, tool.get());
  tool->Use();
  ASSERT_TRUE(tool->areaStarted);
  // The size is set by hand to 3 x 1 x 2, six cells. No frame may come before the next Use, or the
  // tool could stretch the ghost to the aim again.
  tool->preview->SetScale(Vector3(3, 1, 2));
  tool->Use();
  // The first four are placed inside Use itself. The next frame adds the remaining two, without
  // the tool being updated.
  EXPECT_EQ(AnnsParts().size(), 4u);
  Frames(1);
  EXPECT_EQ(AnnsParts().size(), 6u);
  Frames(5);
  for (MultiBlock* m : AnnsParts()) EXPECT_EQ(m->Root(), machine);
  // Six placed parts and the base.
  EXPECT_EQ(In<Root>(*bob, Id(machine))->_matrix.Keys().size(), 7u) << "bob sees the whole area";
}

TEST_F(PlacementInRoom, ABearingPlacedOnAFaceIsOnTheOthersCopyOfThatFace) {
  auto bearingTool = std::make_shared<BearingPlacementTool>();
  bearingTool->ghost = GameObject::Create("bearing");
  bearingTool->ghost->SetLayer(kOthers);
  bearingTool->prefabPath = "blocks/BearingPrefab";
  bearingTool->indificator = "bearing";
  bearingTool->logic =
      std::make_unique<BearingPlacementAimer>(camera, bearingTool->ghost.get(), LayerMask::GetMask({"Default"}));
  // Looks down on the top of the base, so the bearing belongs to the Up side checked on bob's
  // copy.
  Aim(Vector3(0, 6, 0.01f), Vector3(0, 3, 0));
  Frames(2, bearingTool.get());
  ASSERT_TRUE(bearingTool->ghost->activeSelf());
  bearingTool->Use();
  Frames(5);
  Block* bobsBlock = In<MultiBlock>(*bob, Id(base))->Blocks()[0].get();
  ASSERT_NE(bobsBlock, nullptr);
  GameObject* bearing = bobsBlock->GetBearingObject(Side::Up);
  ASSERT_NE(bearing, nullptr);
  EXPECT_NE(bearing->GetComponent<NetworkView>()->client(), ann) << "bob's own copy of the bearing";
}

TEST_F(PlacementInRoom, EachKindOfJointRootIsNamedAfterItsTemplateForEveryone) {
  for (const char* kind : {"objectjoint", "objectsuspension", "objecttrack", "objecthover"}) {
    SCOPED_TRACE(kind);
    Root* root = Root::CreateHanging(Str("blocks/", kind), Vector3(4, 3, 0), Quaternion::identity, ann);
    ASSERT_NE(root, nullptr);
    Frames(5);
    const std::string name = Str(kind, "_ann_", Id(root));
    EXPECT_EQ(root->gameObject()->name(), name);
    Root* bobs = In<Root>(*bob, Id(root));
    ASSERT_NE(bobs, nullptr);
    // Bob's copy carries ann's name, the owner's, and not that of the player who looks at it.
    EXPECT_EQ(bobs->gameObject()->name(), name);
  }
}

}  // namespace
