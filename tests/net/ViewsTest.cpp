/*
 * Runs several clients against one server inside the test process and checks what networked views
 * do: calls replayed to late joiners, cache clean-up, ownership, overload dispatch, state streams
 * and the limit on view ids. A Receiver beside a view writes down the calls and stream values that
 * reach it, and while gEvents is set it also adds a line to a list shared by the fixture, so order
 * across objects can be compared. The fixture installs one static template that builds objects for
 * the clients, then starts the server. A test acts on one client, calls Pump to let the traffic
 * travel, then inspects the copies on the others, so remote results must not be expected before
 * that Pump.
 */
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/net/Network.h"
#include "engine/scene/SceneViews.h"
#include "tests/net/RoomFixture.h"

using namespace engine;
using engine::proto::Op;

namespace {

// Points at the running fixture's events list, because a Receiver made by AddComponent gets no
// reference to the fixture. It is null outside SetUp and TearDown, and Note checks for that.
std::vector<std::string>* gEvents = nullptr;

// Keeps its own record per object, so two clients' copies of one networked object can be compared
// separately.
class Receiver : public Behaviour, public NetworkObserved {
  TINKER_COMPONENT(Receiver)
 public:
  // The two overloads write different texts, so the record shows which one was chosen. A bool
  // prints as 1 or 0: true alone gives "RPCSync(bool 1)".
  void RPCSync(bool v) { Note(Str("RPCSync(bool ", v, ")")); }
  void RPCSync(bool v, int n) { Note(Str("RPCSync(bool ", v, ", int ", n, ")")); }
  // The only handler that takes the message info, so lastSender changes with this call and with no
  // other.
  void RPCSetName(const std::string& s, const NetMessageInfo& info) {
    Note(Str("RPCSetName ", s));
    lastSender = info.sender;
  }
  // Notes just the item count: a list of five values is recorded as "RPCSyncJoint 5".
  void RPCSyncJoint(NetList values) { Note(Str("RPCSyncJoint ", values.size())); }

  // One method serves both directions, so the reading half must take items in the order the
  // writing half sends them: tick, a number, then a string.
  void OnSerializeNetworkView(NetStream& stream, const NetMessageInfo&) override {
    if (stream.isWriting()) {
      stream.SendNext(tick);
      // Changes the type of the second item only. The tick before it stays readable, and the
      // string after it shows whether reading goes on past a mismatch.
      if (writeFloat) {
        stream.SendNext(0.5f);
      } else {
        stream.SendNext(int32_t(7));
      }
      stream.SendNext(std::string("tail"));
      return;
    }
    received.push_back(stream.ReceiveNext<int32_t>());
    // Overwritten on each incoming stream, so both flags describe the latest one, while received
    // keeps the whole history.
    secondOk = stream.TryReceiveNext(second);
    tailOk = stream.HasMore() && stream.TryReceiveNext(tail);
  }

  // The object's own list always grows. The shared list gets a line only when the view has a
  // client, prefixed with that client's nickname, as in "cid:joint:RPCSync(bool 0, int 9)".
  void Note(const std::string& s) {
    calls.push_back(s);
    auto* v = GetComponent<NetworkView>();
    if (gEvents && v && v->client())
      gEvents->push_back(Str(v->client()->NickName(), ":", gameObject()->name(), ":", s));
  }
  std::vector<std::string> calls;
  int lastSender = 0;
  int32_t tick = 0;
  bool writeFloat = false;
  std::vector<int32_t> received;
  int32_t second = 0;
  bool secondOk = false;
  std::string tail;
  bool tailOk = false;

  // Registration happens in a static initialiser, so no test has to do it. The overloaded name
  // needs its signature spelled out, since &Receiver::RPCSync alone does not say which function is
  // meant.
  static inline const bool registered =
      RemoteCalls::Register<Receiver, void(bool)>("RPCSync", &Receiver::RPCSync) &&
      RemoteCalls::Register<Receiver, void(bool, int)>("RPCSync", &Receiver::RPCSync) &&
      RemoteCalls::Register<Receiver>("RPCSetName", &Receiver::RPCSetName) &&
      RemoteCalls::Register<Receiver>("RPCSyncJoint", &Receiver::RPCSyncJoint);
};

class Views : public net_testing::RoomFixture {
 protected:
  void SetUp() override {
    RoomFixture::SetUp();
    gEvents = &events;
    // The template is a static member of NetworkClient, so the same function builds the sender's
    // object and the copies on other clients.
    NetworkClient::instantiateTemplate = [this](const std::string& path, const Vector3& pos,
                                                const Quaternion&) -> GameObject* {
      // Any other path yields null, so a misspelt path in a test makes no object.
      if (path != "blocks/object" && path != "blocks/objectjoint" && path != "player") return nullptr;
      auto* go = GameObject::Create(path);
      go->transform()->SetPosition(pos);
      // Machines pass from player to player; an avatar keeps its owner.
      go->AddComponent<NetworkView>()->ownershipRule =
          path == "player" ? OwnershipRule::Fixed : OwnershipRule::Takeover;
      go->AddComponent<Receiver>();
      if (path == "blocks/objectjoint") {
        // The child carries a view of its own, so one "blocks/objectjoint" uses two view ids. Root
        // and child each have a Receiver, which lets a test see which of them a call reached.
        auto* child = GameObject::Create("joint");
        child->transform()->SetParent(go->transform());
        child->AddComponent<NetworkView>();
        child->AddComponent<Receiver>();
      }
      // Names the object but not the client, because the template is not told who is building. It
      // is noted before the object is returned, so it precedes calls delivered to that object.
      events.push_back(Str("build ", go->name()));
      return go;
    };
    StartServer();
  }
  void TearDown() override {
    // Cleared before the base class tears down, so a call noted during that step no longer touches
    // the list.
    gEvents = nullptr;
    RoomFixture::TearDown();
  }
  // Returns null when the client does not know the id, so check the result first wherever the view
  // may be absent.
  static Receiver* On(NetworkClient& c, int viewId) {
    NetworkView* v = c.FindView(viewId);
    return v ? v->GetComponent<Receiver>() : nullptr;
  }
  std::vector<std::string> events;
};

TEST_F(Views, LateJoinerGetsObjectsAndBufferedCallsInSendOrderThenLiveTraffic) {
  auto& a = CreateRoomWith({"ann", "bob"});
  auto& b = *clients[1];
  GameObject* one = a.Instantiate("blocks/object", Vector3(1, 2, 3), Quaternion::identity);
  ASSERT_NE(one, nullptr);
  auto* v1 = one->GetComponent<NetworkView>();
  // Ids come in blocks of a thousand per actor: the first view made by actor 1 is 1 * 1000 + 1 =
  // 1001.
  EXPECT_EQ(v1->viewID(), a.ActorNumber() * 1000 + 1);
  v1->RPC("RPCSetName", RpcTarget::AllBuffered, std::string("first"));
  v1->RPC("RPCSync", RpcTarget::Others, true);  // not buffered: a joiner never sees it
  GameObject* two = a.Instantiate("blocks/objectjoint", Vector3(), Quaternion::identity);
  auto views2 = two->GetComponentsInChildren<NetworkView>(true);
  ASSERT_EQ(views2.size(), 2u);
  // Index 1 is the child's view, index 0 the root's. OthersBuffered skips the sender but still
  // keeps the call for later joiners.
  views2[1]->RPC("RPCSync", RpcTarget::OthersBuffered, false, 9);
  Pump();
  // b's own object and a buffered call of b on a's object; then b leaves: its cache entries stay.
  GameObject* bobs = b.Instantiate("blocks/object", Vector3(), Quaternion::identity);
  b.FindView(v1->viewID())->RPC("RPCSetName", RpcTarget::OthersBuffered, std::string("from bob"));
  Pump();
  const int bobsView = bobs->GetComponent<NetworkView>()->viewID();
  b.LeaveRoom();
  Pump();
  // The leaver's object is now controlled by the master.
  EXPECT_TRUE(a.FindView(bobsView)->IsMine());
  EXPECT_EQ(a.FindView(bobsView)->controllerActorNr(), a.ActorNumber());

  // Forgets what ann and bob noted so far, so the list covers only the time from cid's join.
  events.clear();
  auto& c = AddClient("cid");
  c.onJoinedRoom.Subscribe([&] { c.PauseDispatch(); });  // the scene loads now
  c.JoinRoom("room");
  Pump();
  ASSERT_TRUE(c.InRoom());
  EXPECT_TRUE(events.empty()) << "held while the scene loads";
  // Sent while cid is paused, so it has to queue behind the cached traffic and come out last.
  v1->RPC("RPCSetName", RpcTarget::All, std::string("live"));
  Pump();
  c.ResumeDispatch();
  Pump();
  // a's own copy hears "live" too (a call to all comes back to its sender): keep c's lines.
  std::erase_if(events, [](const std::string& e) { return e.rfind("ann:", 0) == 0; });
  // Each build comes directly before the calls on that object, and bob's entries keep their place
  // although he has left. The unbuffered RPCSync(true) is absent.
  const std::vector<std::string> expected = {
      "build blocks/object",
      "cid:blocks/object:RPCSetName first",
      "build blocks/objectjoint",
      "cid:joint:RPCSync(bool 0, int 9)",
      "build blocks/object",
      "cid:blocks/object:RPCSetName from bob",
      "cid:blocks/object:RPCSetName live",
  };
  EXPECT_EQ(events, expected);
  // Of the three RPCSetName calls cid hears, the last is "live" from ann, so her number replaces
  // bob's.
  EXPECT_EQ(On(c, v1->viewID())->lastSender, a.ActorNumber());
  EXPECT_EQ(c.FindView(v1->viewID())->ownerActorNr(), a.ActorNumber());
  // The joiner must also work out that the departed player's object is controlled by the master.
  EXPECT_EQ(c.FindView(bobsView)->controllerActorNr(), a.ActorNumber());
}

TEST_F(Views, NetworkedDestroyPurgesTheCacheForTheNextJoiner) {
  auto& a = CreateRoomWith({"ann", "bob"});
  auto& b = *clients[1];
  GameObject* one = a.Instantiate("blocks/objectjoint", Vector3(), Quaternion::identity);
  GameObject* two = a.Instantiate("blocks/object", Vector3(), Quaternion::identity);
  auto oneViews = one->GetComponentsInChildren<NetworkView>(true);
  // The ids are read now because the views go away with the object.
  const int oneId = oneViews[0]->viewID(), jointId = oneViews[1]->viewID();
  const int twoId = two->GetComponent<NetworkView>()->viewID();
  oneViews[0]->RPC("RPCSetName", RpcTarget::AllBuffered, std::string("one"));
  oneViews[1]->RPC("RPCSync", RpcTarget::AllBuffered, true);
  two->GetComponent<NetworkView>()->RPC("RPCSetName", RpcTarget::AllBuffered, std::string("two"));
  Pump();
  // Two instantiations and three buffered calls make five entries.
  EXPECT_EQ(server->CacheSize("room"), 5);
  ASSERT_NE(b.FindView(oneId), nullptr);

  // b does not control it and is not the master: refused locally.
  EXPECT_FALSE(b.Destroy(b.FindView(oneId)->gameObject()));
  EXPECT_TRUE(a.Destroy(one));
  Pump();
  EXPECT_EQ(b.FindView(oneId), nullptr);
  EXPECT_EQ(b.FindView(jointId), nullptr);
  // The root's call, the child's call and the build of the first object are gone: 5 - 3 = 2.
  EXPECT_EQ(server->CacheSize("room"), 2);
  Step();

  events.clear();
  AddClient("cid").JoinRoom("room");
  Pump();
  auto& c = *clients[2];
  EXPECT_EQ(c.FindView(oneId), nullptr);
  ASSERT_NE(On(c, twoId), nullptr);
  EXPECT_EQ(On(c, twoId)->calls, std::vector<std::string>{"RPCSetName two"});
  EXPECT_EQ(events.size(), 2u);  // one build, one call
  // Had the child's buffered call stayed in the cache, cid would have received it for a view that
  // was never built, and the log would show it.
  EXPECT_FALSE(Logged("unknown view"));

  // The freed ids are handed out again.
  GameObject* again = a.Instantiate("blocks/objectjoint", Vector3(), Quaternion::identity);
  // The same template needs two ids again, and its root gets the one the destroyed root had.
  EXPECT_EQ(again->GetComponent<NetworkView>()->viewID(), oneId);
}

TEST_F(Views, OwnershipIsGrantedByTheServerAndEchoedToAll) {
  auto& a = CreateRoomWith({"ann", "bob", "cid"});
  auto& b = *clients[1];
  auto& c = *clients[2];
  GameObject* obj = a.Instantiate("blocks/object", Vector3(), Quaternion::identity);
  const int id = obj->GetComponent<NetworkView>()->viewID();
  Pump();
  NetworkView* bv = b.FindView(id);
  std::vector<std::pair<int, int>> bOwnerEvents, aControllerEvents;
  // Both callbacks receive the new actor first and the previous one second.
  bv->onOwnershipChanged.Subscribe([&](int now, int before) { bOwnerEvents.push_back({now, before}); });
  obj->GetComponent<NetworkView>()->onControllerChanged.Subscribe([&](int now, int before) {
    aControllerEvents.push_back({now, before});
  });
  bv->RequestOwnership();
  EXPECT_FALSE(bv->IsMine()) << "nothing changes before the server grants it";
  Pump();
  EXPECT_TRUE(bv->IsMine());
  EXPECT_FALSE(obj->GetComponent<NetworkView>()->IsMine());
  EXPECT_EQ(c.FindView(id)->ownerActorNr(), b.ActorNumber());
  // Exactly one event is expected. With ann as actor 1 and bob as actor 2 it is the pair {2, 1},
  // and ann's controller event carries the same pair.
  EXPECT_EQ(bOwnerEvents, (std::vector<std::pair<int, int>>{{b.ActorNumber(), a.ActorNumber()}}));
  EXPECT_EQ(aControllerEvents, (std::vector<std::pair<int, int>>{{b.ActorNumber(), a.ActorNumber()}}));

  // An avatar is fixed: neither a request nor a transfer to oneself takes it, whatever the client.
  GameObject* avatar = c.Instantiate("player", Vector3(), Quaternion::identity);
  const int avatarId = avatar->GetComponent<NetworkView>()->viewID();
  Pump();
  // The counter runs for the server's whole life, so the check below compares against this
  // snapshot.
  const uint64_t refusedBefore = server->stats().refused;
  b.FindView(avatarId)->RequestOwnership();
  auto* raw = transports[1];
  // Writing straight to the transport goes round the checks in NetworkView, so here the server
  // itself has to say no.
  for (Op op : {Op::RequestOwnership, Op::TransferOwnership}) {
    NetWriter w;
    w.U8(static_cast<uint8_t>(op));
    w.I32(avatarId);
    // A transfer also names the new owner; a request carries just the view id.
    if (op == Op::TransferOwnership) w.I32(b.ActorNumber());
    raw->Send(1, NetChannel::Reliable, w.bytes());
  }
  Pump();
  // Only the two raw messages count. The RequestOwnership call on the view adds no refusal of its
  // own.
  EXPECT_EQ(server->stats().refused, refusedBefore + 2);
  for (auto& cl : clients) EXPECT_EQ(cl->FindView(avatarId)->ownerActorNr(), c.ActorNumber());
  EXPECT_TRUE(avatar->GetComponent<NetworkView>()->IsMine());

  // A joiner learns the current owner.
  AddClient("dan").JoinRoom("room");
  Pump();
  EXPECT_EQ(clients[3]->FindView(id)->ownerActorNr(), b.ActorNumber());

  // Scene views belong to the master and move with it.
  std::vector<NetworkView*> scene;
  // Each client registers its own door under the same id 5, so scene[i] is the copy that belongs
  // to clients[i].
  for (auto& cl : clients) {
    auto* go = GameObject::Create("door");
    auto* v = go->AddComponent<NetworkView>();
    ASSERT_TRUE(cl->RegisterSceneView(v, 5));
    scene.push_back(v);
  }
  EXPECT_TRUE(scene[0]->IsMine());
  EXPECT_FALSE(scene[2]->IsMine());
  int cSwitch = 0;
  scene[2]->onControllerChanged.Subscribe([&](int now, int) { cSwitch = now; });
  // With ann gone bob becomes master, and cid's copy of the door reports the change through its
  // callback.
  a.LeaveRoom();
  Pump();
  EXPECT_EQ(cSwitch, b.ActorNumber());
  EXPECT_TRUE(scene[1]->IsMine());
  // b leaves: its object goes to the new master, c.
  b.LeaveRoom();
  Pump();
  EXPECT_TRUE(c.FindView(id)->IsMine());
}

TEST_F(Views, OverloadsGetOnlyTheirOwnCallAndUnknownTargetsAreLogged) {
  auto& a = CreateRoomWith({"ann", "bob"});
  auto& b = *clients[1];
  GameObject* obj = a.Instantiate("blocks/object", Vector3(), Quaternion::identity);
  auto* view = obj->GetComponent<NetworkView>();
  view->RPC("RPCSync", RpcTarget::All, true);
  view->RPC("RPCSync", RpcTarget::All, false, 4);
  view->RPC("RPCSyncJoint", RpcTarget::Others,
            NetList{Vector3(1, 0, 0), std::string("Locked"), 1.f, true, int32_t(-1)});
  Pump();
  auto* mine = obj->GetComponent<Receiver>();
  auto* theirs = On(b, view->viewID());
  // Ann hears her own calls to All but not the list call, which went to Others; bob hears all
  // three.
  EXPECT_EQ(mine->calls, (std::vector<std::string>{"RPCSync(bool 1)", "RPCSync(bool 0, int 4)"}));
  EXPECT_EQ(theirs->calls, (std::vector<std::string>{"RPCSync(bool 1)", "RPCSync(bool 0, int 4)", "RPCSyncJoint 5"}));

  // A lone int fits neither (bool) nor (bool, int), and it is not converted to bool. The log names
  // the argument types so the mismatch can be found.
  view->RPC("RPCSync", RpcTarget::Others, int32_t(3));  // no such overload
  Pump();
  EXPECT_TRUE(Logged("no receiver for RPCSync(int)"));

  // A scene view only a has: the call reaches b for a view it does not know.
  auto* go = GameObject::Create("lever");
  auto* sv = go->AddComponent<NetworkView>();
  a.RegisterSceneView(sv, 7);
  sv->RPC("RPCSync", RpcTarget::Others, true);
  Pump();
  EXPECT_TRUE(Logged("for unknown view 7; dropped"));
  // Neither the unmatched overload nor the call for view 7 reached bob's receiver, so its count
  // stays at three.
  EXPECT_EQ(theirs->calls.size(), 3u);

  // Outside a room a call reaches nobody.
  NetworkView loose;
  loose.RPC("RPCSync", RpcTarget::All, true);
  b.LeaveRoom();
  Pump();
  EXPECT_TRUE(b.FindView(view->viewID()) == nullptr);
}

TEST_F(Views, StreamsCarryTheNewestOnlyAndStopAtATypeMismatch) {
  auto& a = AddClient("ann");
  a.CreateRoom("room");
  Pump();
  GameObject* obj = a.Instantiate("blocks/object", Vector3(), Quaternion::identity);
  auto* writer = obj->GetComponent<Receiver>();
  // This mode keeps sending while nothing changes, unlike the default, which is covered by a later
  // test.
  obj->GetComponent<NetworkView>()->synchronization = ViewSynchronization::Unreliable;
  // Alone in the room: nothing is written.
  for (int i = 0; i < 5; ++i) Pump(1, 0.2);
  AddClient("bob").JoinRoom("room");
  Pump();
  auto& b = *clients[1];
  Receiver* reader = On(b, obj->GetComponent<NetworkView>()->viewID());
  ASSERT_NE(reader, nullptr);
  // The tick is still 0, so anything already received must be 0. An empty list passes as well.
  EXPECT_EQ(std::count(reader->received.begin(), reader->received.end(), 0),
            static_cast<long>(reader->received.size()));

  net->SetConditions({0.0, 0.5, 0.2, 0.05});  // shuffle and thin the unreliable channel
  // The tick changes before each Pump, so a received value tells which state the reader got.
  for (int i = 1; i <= 200; ++i) {
    writer->tick = i;
    Pump(1, 0.1);
  }
  // With normal conditions back, twenty more rounds give the final state time to arrive, since it
  // may have been lost before.
  net->SetConditions({});
  Pump(20, 0.1);
  ASSERT_GT(reader->received.size(), 20u);
  EXPECT_LT(reader->received.size(), 200u);
  // Late packets must be discarded, or an older tick would follow a newer one. Equal neighbours
  // are allowed, because tick 200 is sent repeatedly once the loop ends.
  EXPECT_TRUE(std::is_sorted(reader->received.begin(), reader->received.end()));
  EXPECT_EQ(reader->received.back(), 200);
  EXPECT_TRUE(reader->secondOk && reader->tailOk);
  EXPECT_EQ(reader->tail, "tail");

  // The writer sends a float where the reader expects an int: the read stops there.
  writer->writeFloat = true;
  writer->tick = 1000;
  Pump(3, 0.1);
  // The first item is read before the mismatch, so the new tick still arrives. The string is not
  // read, though it was sent with the right type.
  EXPECT_EQ(reader->received.back(), 1000);
  EXPECT_FALSE(reader->secondOk);
  EXPECT_FALSE(reader->tailOk);
  // Items are counted from zero, so item 1 is the second one.
  EXPECT_TRUE(Logged("expected int at item 1, found float"));
}

TEST_F(Views, TheNineHundredNinetyNinthIdIsTheLastAndTheNextRaisesTheLimitFlag) {
  auto& a = AddClient("ann");
  a.CreateRoom("room");
  Pump();
  std::vector<GameObject*> made;
  // Uses up the whole block: for actor 1 that is 1001 to 1999.
  for (int i = 0; i < 999; ++i) made.push_back(a.Instantiate("blocks/object", Vector3(), Quaternion::identity));
  ASSERT_EQ(std::count(made.begin(), made.end(), nullptr), 0);
  EXPECT_EQ(made.back()->GetComponent<NetworkView>()->viewID(), a.ActorNumber() * 1000 + 999);
  EXPECT_FALSE(NetworkClient::isReachedMax);
  // Counted before the failing call, so an object left behind by it would show up below.
  const int objectsBefore = static_cast<int>(world->AllObjects().size());
  EXPECT_EQ(a.Instantiate("blocks/object", Vector3(), Quaternion::identity), nullptr);
  EXPECT_TRUE(NetworkClient::isReachedMax);
  Pump();
  EXPECT_EQ(static_cast<int>(world->AllObjects().size()), objectsBefore);
  // The client stops at the limit by itself, so the server never sees a bad id. The cache has one
  // entry for each of the 999 objects.
  EXPECT_EQ(server->stats().refused.load(), 0u);
  EXPECT_EQ(server->CacheSize("room"), 999);

  // The flag is static and does not fall by itself here. Resetting it also keeps it from leaking
  // into other tests.
  NetworkClient::isReachedMax = false;
  const int freed = made[10]->GetComponent<NetworkView>()->viewID();
  a.Destroy(made[10]);
  GameObject* again = a.Instantiate("blocks/object", Vector3(), Quaternion::identity);
  ASSERT_NE(again, nullptr);
  // The destroyed object's id is the only free one, so it has to be the one returned.
  EXPECT_EQ(again->GetComponent<NetworkView>()->viewID(), freed);
  Pump();
  // The server accepted the reused id too, having taken in the destroy before the new
  // instantiation.
  EXPECT_EQ(server->stats().refused.load(), 0u);
}

TEST_F(Views, TheServerRefusesIdsOutsideTheSendersRange) {
  auto& a = CreateRoomWith({"ann", "bob"});
  (void)a;
  // A bare transport with hand-written messages can claim ids that NetworkClient would not hand
  // out. It must still say hello and join first, as an ordinary client does.
  auto evil = net->NewTransport();
  PeerId p = evil->Connect("", server->port());
  Pump();
  NetWriter hello;
  hello.U8(static_cast<uint8_t>(proto::Op::Hello));
  hello.U16(proto::kVersion);
  hello.Str("evil");
  evil->Send(p, NetChannel::Reliable, hello.bytes());
  NetWriter join;
  join.U8(static_cast<uint8_t>(proto::Op::JoinRoom));
  join.Str("room");
  evil->Send(p, NetChannel::Reliable, join.bytes());
  Pump();
  NetWriter inst;
  inst.U8(static_cast<uint8_t>(proto::Op::Instantiate));
  inst.Str("blocks/object");
  // Three floats for the position and four for the rotation, the same arguments that Instantiate
  // takes.
  for (int i = 0; i < 7; ++i) inst.F32(0);
  // This peer is the third to join, so ids of its own would start at 3001.
  inst.Value(NetValue(std::vector<int32_t>{1001}));  // actor 1's range
  inst.Value(NetValue(NetList{}));
  evil->Send(p, NetChannel::Reliable, inst.bytes());
  Pump();
  // Exactly one refusal means the hello and the join were accepted and only the instantiation was
  // turned down. It must not be cached either, or later joiners would get it.
  EXPECT_EQ(server->stats().refused.load(), 1u);
  EXPECT_EQ(server->CacheSize("room"), 0);
}

}  // namespace

namespace {

TEST_F(Views, OnChangeStreamsRepeatTheLastStateThenFallSilentAndJoinersGetIt) {
  auto& a = CreateRoomWith({"ann", "bob"});
  auto& b = *clients[1];
  GameObject* obj = a.Instantiate("blocks/object", Vector3(), Quaternion::identity);
  auto* view = obj->GetComponent<NetworkView>();
  ASSERT_EQ(view->synchronization, ViewSynchronization::UnreliableOnChange);
  auto* writer = obj->GetComponent<Receiver>();
  Pump();
  Receiver* reader = On(b, view->viewID());
  ASSERT_NE(reader, nullptr);
  // Lets the initial state go out and the stream settle, so that the change to 42 stands alone.
  for (int i = 0; i < 10; ++i) Pump(1, 0.1);

  // The one packet that carries the change is lost; nothing changes after it.
  net->SetConditions({0.0, 0.0, 1.0, 0.0});
  writer->tick = 42;
  Pump(1, 0.1);
  net->SetConditions({});
  // The tick stays at 42, so the value can arrive only because the writer repeats its last state.
  for (int i = 0; i < 10; ++i) Pump(1, 0.1);
  ASSERT_FALSE(reader->received.empty());
  EXPECT_EQ(reader->received.back(), 42);

  // Unchanged for a while: the writer falls silent.
  const size_t heard = reader->received.size();
  for (int i = 0; i < 20; ++i) Pump(1, 0.1);
  EXPECT_EQ(reader->received.size(), heard);

  // A player who joins now still gets the current state.
  AddClient("cid").JoinRoom("room");
  Pump();
  for (int i = 0; i < 5; ++i) Pump(1, 0.1);
  Receiver* late = On(*clients[2], view->viewID());
  ASSERT_NE(late, nullptr);
  ASSERT_FALSE(late->received.empty());
  EXPECT_EQ(late->received.back(), 42);
}

}  // namespace

namespace {

TEST_F(Views, SceneViewsTheSceneRegistersJoinTheGamesClient) {
  auto& a = CreateRoomWith({"ann"});
  // This is the client installed for the world, separate from those in the clients list. It shares
  // the fixture's clock so that both follow the same time.
  NetworkClient& game = Network::Install(*world);
  game.SetClock([this] { return now; });
  game.SetNickName("game");
  game.Connect(net->NewTransport(), "", server->port());
  // Alternates network traffic with world steps, because the installed client is not one the
  // fixture adds itself. Six rounds leave room for replies.
  auto pump = [&] {
    for (int i = 0; i < 6; ++i) {
      Pump(1);
      Step();
    }
  };
  pump();
  game.JoinRoom("room");
  pump();
  ASSERT_TRUE(game.InRoom());

  auto* door = GameObject::Create("door");
  auto* view = door->AddComponent<NetworkView>();
  auto* receiver = door->AddComponent<Receiver>();
  // No client is named here. After a Step the view has to turn up in the installed client under
  // the same id.
  ASSERT_TRUE(SceneViews::Register(5, view));
  auto* theirs = GameObject::Create("door")->AddComponent<NetworkView>();
  ASSERT_TRUE(a.RegisterSceneView(theirs, 5));
  Step();
  EXPECT_EQ(game.FindView(5), view);
  EXPECT_EQ(view->viewID(), 5);
  EXPECT_FALSE(view->IsMine()) << "the master controls scene views";

  // Ann is the master and sends from her own copy; the matching id 5 is what leads the call to the
  // game's door.
  theirs->RPC("RPCSync", RpcTarget::Others, true);
  pump();
  EXPECT_EQ(receiver->calls, std::vector<std::string>{"RPCSync(bool 1)"});
  EXPECT_FALSE(Logged("unknown view"));
  game.Disconnect();
}

}  // namespace

namespace {

TEST_F(Views, DestroyingAChildViewsObjectRemovesTheWholeObjectHereAsEverywhere) {
  auto& a = CreateRoomWith({"ann", "bob"});
  auto& b = *clients[1];
  GameObject* obj = a.Instantiate("blocks/objectjoint", Vector3(), Quaternion::identity);
  auto views = obj->GetComponentsInChildren<NetworkView>(true);
  ASSERT_EQ(views.size(), 2u);
  // Saved before the destroy, which takes the views away.
  const int rootId = views[0]->viewID(), childId = views[1]->viewID();
  Pump();
  ASSERT_NE(b.FindView(childId), nullptr);

  // The child is passed on purpose: the call has to act on the whole instantiated object, not only
  // on the joint.
  EXPECT_TRUE(a.Destroy(views[1]->gameObject()));
  Pump();
  Step();
  EXPECT_EQ(b.FindView(rootId), nullptr);
  EXPECT_EQ(a.FindView(rootId), nullptr) << "the server removed the whole object, so must its sender";
  EXPECT_EQ(a.FindView(childId), nullptr);
  EXPECT_EQ(server->CacheSize("room"), 0);
  // The object used two ids, leaving 997. Both have to come back, and a lost child id would leave
  // 998.
  EXPECT_EQ(a.FreeViewIdCount(), 999);
}

}  // namespace
