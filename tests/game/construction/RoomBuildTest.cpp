/*
 * Builds a row of three blocks in a networked room and checks that every player holds the same
 * grid, names, colours and face signs. BuildRow records the Root's and the parts' view ids, and In
 * uses them to find each player's own copy. Changes travel when Frames pumps the network and then
 * steps the world, so a check on another player's copy comes after it. The first test follows good
 * changes through to a late joiner, and the second sends bad calls that must change nothing, then
 * takes the machine apart from another player's client.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/TemplateRegistry.h"
#include "game/construction/Block.h"
#include "game/construction/Colorful.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/Root.h"
#include "game/content/ConstructionContent.h"
#include "tests/net/RoomFixture.h"

using namespace engine;
using game::MultiBlock;
using game::Root;

namespace {

// Counts the colour calls that reach a copy, beside its Colorful.
class ColorCounter : public Behaviour {
  TINKER_COMPONENT(ColorCounter)
 public:
  void RPCSetColor(float, float, float, float) { ++calls; }
  int calls = 0;
  // Setting this static value registers the call when the program starts, before a room exists.
  // The name and the four floats must match the call Colorful sends, or the counter would hear
  // nothing.
  static inline const bool registered =
      RemoteCalls::Register<ColorCounter, void(float, float, float, float)>("RPCSetColor", &ColorCounter::RPCSetColor);
};

class RoomBuild : public net_testing::RoomFixture {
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
    for (const std::string& path : game::ConstructionTemplatePaths()) TemplateRegistry::Unregister(path);
  }
  // Pumps before stepping, so the calls that arrive are already applied when the world takes its
  // step.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      Pump(1, frameDelta);
      Step();
    }
  }
  template <class T>
  static T* In(NetworkClient& c, int viewId) {
    NetworkView* v = c.FindView(viewId);
    return v ? v->GetComponent<T>() : nullptr;
  }
  // Gives the cells in the order the grid lists them, and the tests compare that order too. A
  // missing Root gives an empty list, so the comparison fails instead of crashing.
  static std::vector<Vector3> Keys(Root* root) {
    std::vector<Vector3> out;
    if (!root) return out;
    for (auto& p : root->_matrix.Keys()) out.push_back(p.ToVector3());
    return out;
  }

  // Ann builds a row of three blocks on a free Root of her own.
  void BuildRow(NetworkClient& ann) {
    root = Root::Create(Vector3(0, 3, 0), Quaternion::identity, &ann);
    ASSERT_NE(root, nullptr);
    root->rigidbody()->SetIsKinematic(true);
    // The ids are kept because a pointer leads to ann's copy alone, while an id finds the matching
    // copy in any client.
    rootId = root->networkView()->viewID();
    for (int x = 0; x < 3; ++x) {
      GameObject* go = ann.Instantiate("blocks/block", Vector3(float(x), 3, 0), Quaternion::identity);
      ASSERT_NE(go, nullptr);
      MultiBlock* m = go->GetComponent<MultiBlock>();
      ASSERT_TRUE(m->SetRoot(root, true));
      partIds.push_back(m->networkView()->viewID());
    }
  }

  Root* root = nullptr;
  int rootId = 0;
  std::vector<int> partIds;
  // The cells are relative to the Root at (0, 3, 0), so the block at (2, 3, 0) in the world has
  // the key (2, 0, 0).
  const std::vector<Vector3> row{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
};

TEST_F(RoomBuild, AMachineIsSeenWithItsGridByThePlayersAndALateJoiner) {
  NetworkClient& ann = CreateRoomWith({"ann", "bob"});
  NetworkClient& bob = *clients[1];
  BuildRow(ann);
  Frames(5);
  EXPECT_EQ(root->gameObject()->name(), Str("object_ann_", rootId));
  Root* bobs = In<Root>(bob, rootId);
  ASSERT_NE(bobs, nullptr);
  // All copies live in one world, so this makes sure that bob's is a second object and not ann's
  // own.
  ASSERT_NE(bobs, root);
  EXPECT_EQ(Keys(bobs), row);
  EXPECT_EQ(bobs->gameObject()->name(), root->gameObject()->name());
  EXPECT_FLOAT_EQ(bobs->rigidbody()->mass(), 1.5f);
  MultiBlock* bobsPart = In<MultiBlock>(bob, partIds[1]);
  ASSERT_NE(bobsPart, nullptr);
  EXPECT_EQ(bobsPart->transform()->parent(), bobs->transform());

  // Paint: applied once on the other copy, never sent back to the painter.
  MultiBlock* annsPart = In<MultiBlock>(ann, partIds[1]);
  // Counters go on both copies before the painting, so a call sent back to ann would be counted as
  // well as bob's.
  auto* annsCounter = annsPart->gameObject()->AddComponent<ColorCounter>();
  auto* bobsCounter = bobsPart->gameObject()->AddComponent<ColorCounter>();
  const int cacheBefore = server->CacheSize("room");
  annsPart->colorful()->SetColor(Color(1, 0, 0, 1), true);
  Frames(3);
  EXPECT_EQ(bobsCounter->calls, 1);
  EXPECT_EQ(annsCounter->calls, 0);
  EXPECT_EQ(bobsPart->colorful()->color(), Color(1, 0, 0, 1));
  // Twenty shades and then green, on top of the red before them. With all of them sent, the cache
  // may still grow by just one entry.
  for (int i = 0; i < 20; ++i) annsPart->colorful()->SetColor(Color(0, 0, i / 20.f, 1), true);
  annsPart->colorful()->SetColor(Color(0, 1, 0, 1), true);
  Frames(3);
  EXPECT_EQ(server->CacheSize("room"), cacheBefore + 1) << "only the last colour of the part stays cached";

  // A face toggle goes round the room: the sender flips only when its own call comes back.
  game::Block* annsBlock = annsPart->Blocks()[0].get();
  annsBlock->ToggleMultiplier(game::Side::Up);
  // Nothing has been pumped yet, so the sign is unchanged. If ann also flipped at once, her
  // returning call would flip it a second time, 1 to -1 to 1, and she would differ from bob.
  EXPECT_EQ(annsBlock->GetMultiplierBySide(game::Side::Up), 1);
  Frames(3);
  EXPECT_EQ(annsBlock->GetMultiplierBySide(game::Side::Up), -1);
  EXPECT_EQ(bobsPart->Blocks()[0]->GetMultiplierBySide(game::Side::Up), -1);

  // Cid joins after the paint and the toggle, so what he sees can come only from what the room
  // kept.
  NetworkClient& cid = AddClient("cid");
  cid.JoinRoom("room");
  Frames(5);
  Root* cids = In<Root>(cid, rootId);
  ASSERT_NE(cids, nullptr);
  EXPECT_EQ(Keys(cids), row);
  EXPECT_EQ(cids->gameObject()->name(), root->gameObject()->name());
  MultiBlock* cidsPart = In<MultiBlock>(cid, partIds[1]);
  ASSERT_NE(cidsPart, nullptr);
  EXPECT_EQ(cidsPart->colorful()->color(), Color(0, 1, 0, 1));
  EXPECT_EQ(cidsPart->colorful()->baseColor, annsPart->colorful()->baseColor) << "the template's colour";
  EXPECT_EQ(cidsPart->Blocks()[0]->GetMultiplierBySide(game::Side::Up), -1);
}

TEST_F(RoomBuild, MalformedRestructuringIsDroppedEverywhereAndAWellFormedDeleteWorks) {
  NetworkClient& ann = CreateRoomWith({"ann", "bob", "cid"});
  NetworkClient& bob = *clients[1];
  NetworkClient& cid = *clients[2];
  BuildRow(ann);
  Frames(5);
  NetworkView* cidsPartView = cid.FindView(partIds[0]);
  NetworkView* cidsRootView = cid.FindView(rootId);
  ASSERT_TRUE(cidsPartView && cidsRootView);

  // Cleared so that the log checks below can match only what these calls cause.
  logs.clear();
  const float nan = std::nanf("");
  // The calls go out from cid, who does not own the machine, to everyone else. That is why the
  // loop below looks at ann's and bob's copies and not at his.
  cidsPartView->RPC("RPCSyncBlock", RpcTarget::OthersBuffered, std::vector<int32_t>{1, 1, 1, 1, 1});
  // Six entries this time, so the length is right and the 9 among them has to be what gets the
  // call dropped.
  cidsPartView->RPC("RPCSyncBlock", RpcTarget::OthersBuffered, std::vector<int32_t>{1, 1, 9, 1, 1, 1});
  cidsPartView->RPC("RPCSetRoot", RpcTarget::OthersBuffered, int32_t(999999), Vector3(0, 0, 0));
  // The Root is a real one here. The NaN in the point must be enough to refuse it, as a cell
  // cannot be worked out from it.
  cidsPartView->RPC("RPCSetRoot", RpcTarget::OthersBuffered, int32_t(rootId), Vector3(nan, 0, 0));
  cidsPartView->RPC("RPCSetBearing", RpcTarget::OthersBuffered, int32_t(rootId), std::string("X"));
  cidsPartView->RPC("RPCSetParent", RpcTarget::OthersBuffered, int32_t(rootId), int32_t(partIds[1]));
  cidsRootView->RPC("RPCDelete", RpcTarget::OthersBuffered, Vector3(nan, 0, 0));
  cidsRootView->RPC("RPCAddRigidbody", RpcTarget::OthersBuffered, int32_t(424242));
  cidsRootView->RPC("RPCSetName", RpcTarget::OthersBuffered, std::string(4000, 'x'));
  Frames(5);
  for (NetworkClient* c : {&ann, &bob}) {
    Root* r = In<Root>(*c, rootId);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(Keys(r), row) << c->NickName();
    EXPECT_EQ(r->gameObject()->name(), root->gameObject()->name());
    EXPECT_TRUE(r->rigidbodies.empty());
    MultiBlock* first = In<MultiBlock>(*c, partIds[0]);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->transform()->parent(), r->transform());
    // The first part's sign is still 1, so neither of the two RPCSyncBlock calls was applied, not
    // even in part.
    EXPECT_EQ(first->Blocks()[0]->GetMultiplierBySide(game::Side::Left), 1);
  }
  EXPECT_TRUE(Logged("RPCSyncBlock with 5 entries"));
  EXPECT_TRUE(Logged("RPCSetRoot for unknown Root view"));
  EXPECT_TRUE(Logged("RPCDelete with a point that is not finite"));

  // Building together: cid deletes ann's middle block as the build controller does.
  Root* cidsRoot = In<Root>(cid, rootId);
  MultiBlock* middle = In<MultiBlock>(cid, partIds[1]);
  ASSERT_TRUE(cidsRoot && middle);
  // The cell is cleared while the block still exists, since Delete is given the block. Destroying
  // the part comes second.
  cidsRoot->Delete(middle->Blocks()[0].get());
  middle->Destroy();
  Frames(5);
  // The outer blocks keep their keys when the middle one goes: the grid is left with a gap and is
  // not renumbered.
  const std::vector<Vector3> ends{{0, 0, 0}, {2, 0, 0}};
  for (NetworkClient* c : {&ann, &bob, &cid}) {
    EXPECT_EQ(c->FindView(partIds[1]), nullptr) << c->NickName() << ": the part is gone";
    EXPECT_EQ(Keys(In<Root>(*c, rootId)), ends) << c->NickName();
  }

  // Emptied by someone else: the Root's owner takes it out of the room for everyone.
  for (int id : {partIds[0], partIds[2]}) {
    MultiBlock* m = In<MultiBlock>(cid, id);
    ASSERT_NE(m, nullptr);
    // No frame runs inside this loop, so cid's Root can still be used for the second part although
    // its owner will remove it once it is empty.
    cidsRoot->Delete(m->Blocks()[0].get());
    m->Destroy();
  }
  Frames(5);
  for (NetworkClient* c : {&ann, &bob, &cid}) EXPECT_EQ(c->FindView(rootId), nullptr) << c->NickName();
  // The calls above were buffered too, so the bad ones, the paint-free parts and the Root must all
  // have left the cache.
  EXPECT_EQ(server->CacheSize("room"), 0) << "nothing of the machine is left in the cache";
}

}  // namespace
