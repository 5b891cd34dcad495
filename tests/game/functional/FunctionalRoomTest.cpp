/*
 * Runs parts through a server and two or three clients in one process and checks that the players
 * end up with the same state. A part has one copy per client, all under one view id, so a test
 * changes one player's copy and finds the others with FindView. Messages travel while Frames runs,
 * so a change made by one client is looked for on another only after some frames. SettingsProbe
 * sits beside a part and writes incoming calls to a list shared by all clients, which shows who
 * received what and how often. Clients that join late check what the room has kept.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/net/NetworkClient.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/TemplateRegistry.h"
#include "game/construction/BrickAutoDestroy.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/Root.h"
#include "game/content/ConstructionContent.h"
#include "game/content/FunctionalContent.h"
#include "game/functional/Cannon.h"
#include "game/functional/Flashlight.h"
#include "game/functional/GoPro.h"
#include "game/functional/PlasmaGun.h"
#include "game/functional/TV.h"
#include "game/functional/TVCamera.h"
#include "game/functional/TextSign.h"
#include "game/persistence/PartSaveRegistry.h"
#include "game/player/PlayerController.h"
#include "tests/net/RoomFixture.h"

using namespace engine;
using namespace game;

namespace {

// Notes every settings call that reaches a copy, with the nickname of the client it belongs to.
class SettingsProbe : public Behaviour {
  TINKER_COMPONENT(SettingsProbe)
 public:
  // One list serves every copy on every client and lasts for the whole run, so it has to be
  // cleared before an action is measured.
  static std::vector<std::string>& Seen() {
    static std::vector<std::string> seen;
    return seen;
  }
  void Note(const std::string& what) {
    auto* view = GetComponent<NetworkView>();
    // An entry is the receiver's nickname, a space and the call, as in "bob float 3"; a copy
    // without a view or client is noted as "?".
    Seen().push_back((view && view->client() ? view->client()->NickName() : "?") + " " + what);
  }
  // The on flag is written as a number, so an unlit lamp's call ends in 0.
  void Lamp(float r, float g, float b, bool on) { Note(Str("RPCSyncFlashlight ", r, " ", g, " ", b, " ", on)); }
  void Text(const std::string& t) { Note("RPCUpdateText " + t); }
  // Speed, field of view and plasma length share this handler, so the note holds the value but not
  // which of the three calls brought it.
  void Float(float v) { Note(Str("float ", v)); }
  void Color4(float r, float g, float b, float a) { Note(Str("RPCSetColor ", r, " ", g, " ", b, " ", a)); }
  void Size(const Vector3& v) { Note(Str("RPCSetSize ", v.x, " ", v.y, " ", v.z)); }
  // The view id is left out of the note, because ids are given out at run time while the expected
  // texts are fixed.
  void Owner(int) { Note("RPCSetOwner"); }
  void Join(int) { Note("RPCConnectTVs"); }
  // Initialising this member registers the handlers under the parts' own call names, each with the
  // argument types that call carries. The chain stops at the first registration that returns
  // false.
  static inline const bool registered =
      RemoteCalls::Register<SettingsProbe, void(float, float, float, bool)>("RPCSyncFlashlight",
                                                                            &SettingsProbe::Lamp) &&
      RemoteCalls::Register<SettingsProbe, void(const std::string&)>("RPCUpdateText", &SettingsProbe::Text) &&
      RemoteCalls::Register<SettingsProbe, void(float)>("RPCSetSpeed", &SettingsProbe::Float) &&
      RemoteCalls::Register<SettingsProbe, void(float)>("RPCSetFOV", &SettingsProbe::Float) &&
      RemoteCalls::Register<SettingsProbe, void(float)>("RPCSetLenght", &SettingsProbe::Float) &&
      RemoteCalls::Register<SettingsProbe, void(float, float, float, float)>("RPCSetColor", &SettingsProbe::Color4) &&
      RemoteCalls::Register<SettingsProbe, void(const Vector3&)>("RPCSetSize", &SettingsProbe::Size) &&
      RemoteCalls::Register<SettingsProbe, void(int)>("RPCSetOwner", &SettingsProbe::Owner) &&
      RemoteCalls::Register<SettingsProbe, void(int)>("RPCConnectTVs", &SettingsProbe::Join);
};

// Adds the construction and functional templates, a small player template and a running server to
// the room fixture. Lookups go by view id, since each client holds its own objects for the same
// part.
class FunctionalRoom : public net_testing::RoomFixture {
 protected:
  void SetUp() override {
    RoomFixture::SetUp();
    RegisterConstructionContent();
    RegisterFunctionalContent();
    // A minimal player: a networked root with the controller, and a child at eye height that
    // carries the camera the controller refers to.
    TemplateRegistry::Register("test/player", [](GameObject& root) {
      root.AddComponent<NetworkView>();
      GameObject* eye = GameObject::Create("Eye");
      eye->transform()->SetParent(root.transform(), false);
      eye->transform()->SetLocalPosition(Vector3(0, 1.6f, 0));
      auto* player = root.AddComponent<PlayerController>();
      player->camera = eye->AddComponent<Camera>();
      player->camera->fieldOfView = 70.f;
    });
    // Connects the network layer to the template registry, so that parts spawned over the network
    // are built from templates. The hook is static, so one assignment serves all the clients.
    NetworkClient::instantiateTemplate = [](const std::string& path, const Vector3& p, const Quaternion& q) {
      return engine::Instantiate(path, p, q);
    };
    StartServer();
    SettingsProbe::Seen().clear();
  }
  void TearDown() override {
    // Instance is shared by the whole process and may point to a player of this test, so it is let
    // go before the fixture removes the objects.
    PlayerController::Instance.Reset();
    RoomFixture::TearDown();
    TemplateRegistry::Unregister("test/player");
    for (const std::string& p : FunctionalTemplatePaths()) TemplateRegistry::Unregister(p);
    for (const std::string& p : ConstructionTemplatePaths()) TemplateRegistry::Unregister(p);
    for (auto kind : {ItemKind::flashlight, ItemKind::textSign, ItemKind::Weapon, ItemKind::camera, ItemKind::tv})
      PartSaveRegistry::Unregister(kind);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      // Messages are delivered before the world steps, so a call that arrives in a frame is
      // already in place when the components update in it.
      Pump(1, frameDelta);
      Step();
    }
  }
  template <class T>
  static T* In(NetworkClient& c, int viewId) {
    NetworkView* v = c.FindView(viewId);
    // Null means either that this client has no such view or that its object has no T.
    return v ? v->GetComponent<T>() : nullptr;
  }
  // The component's own object must carry a NetworkView; parents and children are not searched.
  static int Id(const Component* c) { return c->GetComponent<NetworkView>()->viewID(); }
};

// Each setter of a part, called on the first player's copy: the second player's copy gets the one
// call once and sends nothing back, and a player who joins later finds the setting applied.
TEST_F(FunctionalRoom, EachSettingReachesTheOthersOnceAndALateJoinerFindsIt) {
  NetworkClient& ann = CreateRoomWith({"ann", "bob"});
  NetworkClient& bob = *clients[1];
  GameObject* annPlayer = ann.Instantiate("test/player", Vector3(0, 0, -5), Quaternion::identity);
  ASSERT_TRUE(annPlayer);
  // The process has one Instance for all its clients. It is set to ann's player because she makes
  // every call here, and SetOwner, which takes no argument, must end with her player being
  // followed.
  PlayerController::Instance = annPlayer->GetComponent<PlayerController>();
  const int playerId = Id(annPlayer->GetComponent<NetworkView>());

  // set runs on ann's copy, seen is the note expected from bob's probe without the nickname, and
  // applied is asked first of bob's copy and later of the late joiner's.
  struct Case {
    const char* name;
    const char* path;
    std::function<void(GameObject& ann)> set;
    const char* seen;  // the call the other copy notes
    std::function<bool(GameObject& copy)> applied;
  };
  const std::vector<Case> cases = {
      {"lamp colour", "blocks/flashlight",
       [](GameObject& g) {
         auto* lamp = g.GetComponent<Flashlight>();
         // The three calls of one swatch pick together must send a single message. The lamp was
         // never switched on, hence the final 0 in the expected note.
         lamp->SetColor(Color(1.f, 0.5f, 0.f, 1.f));
         lamp->UpdateLight();
         lamp->Sync();
       },
       "RPCSyncFlashlight 1 0.5 0 0",
       [](GameObject& g) { return g.GetComponent<Flashlight>()->color == Color(1.f, 0.5f, 0.f, 1.f); }},
      {"sign text", "blocks/textsign",
       [](GameObject& g) {
         auto* sign = g.GetComponent<TextSign>();
         sign->text = "OPEN";
         sign->UpdateText();
       },
       "RPCUpdateText OPEN", [](GameObject& g) { return g.GetComponent<TextSign>()->shownText() == "OPEN"; }},
      {"sign speed", "blocks/textsign", [](GameObject& g) { g.GetComponent<TextSign>()->SetSpeed(3.f); }, "float 3",
       [](GameObject& g) { return g.GetComponent<TextSign>()->speed == 3.f; }},
      {"sign colour", "blocks/textsign",
       [](GameObject& g) { g.GetComponent<TextSign>()->SetColor(Color(0.f, 1.f, 0.f, 1.f)); }, "RPCSetColor 0 1 0 1",
       [](GameObject& g) { return g.GetComponent<TextSign>()->color == Color(0.f, 1.f, 0.f, 1.f); }},
      {"field of view", "blocks/camera", [](GameObject& g) { g.GetComponent<TVCamera>()->SetFOV(30.f); }, "float 30",
       [](GameObject& g) { return g.GetComponent<TVCamera>()->camera->fieldOfView == 30.f; }},
      {"screen size", "blocks/cam.multiscreen", [](GameObject& g) { g.GetComponent<TV>()->SetSize(Vector3(2, 3, 1)); },
       "RPCSetSize 2 3 1", [](GameObject& g) { return g.GetComponent<TV>()->scale == Vector3(2, 3, 1); }},
      {"plasma length", "blocks/plasmagun", [](GameObject& g) { g.GetComponent<PlasmaGun>()->SetLenght(7.f); },
       "float 7", [](GameObject& g) { return g.GetComponent<PlasmaGun>()->length == 7.f; }},
      {"action camera owner", "blocks/gopro", [](GameObject& g) { g.GetComponent<GoPro>()->SetOwner(); }, "RPCSetOwner",
       [playerId](GameObject& g) {
         GoPro* copy = g.GetComponent<GoPro>();
         // Each client has its own copy of ann's player, so pointers cannot be compared across
         // them. The view is looked up from the followed object towards its parents, and its id is
         // compared instead.
         NetworkView* player = copy->followed ? copy->followed->GetComponentInParent<NetworkView>() : nullptr;
         return player && player->viewID() == playerId;
       }},
  };
  std::vector<int> views;
  for (size_t i = 0; i < cases.size(); ++i) {
    // Each case gets its own part, even the three that use a text sign, so one setting cannot hide
    // another. They stand 3 apart, from x = 0 to x = 21.
    GameObject* part = ann.Instantiate(cases[i].path, Vector3(float(i) * 3, 0, 0), Quaternion::identity);
    ASSERT_TRUE(part) << cases[i].name;
    views.push_back(Id(part->GetComponent<NetworkView>()));
  }
  // Bob's copies exist only after the spawn messages have been delivered, and FindView's result is
  // used at once below.
  Frames(3);
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    GameObject* mine = ann.FindView(views[i])->gameObject();
    GameObject* theirs = bob.FindView(views[i])->gameObject();
    // Ann's copy gets a probe too: it is the one that would note a call sent back by bob's copy.
    if (!mine->GetComponent<SettingsProbe>()) mine->AddComponent<SettingsProbe>();
    if (!theirs->GetComponent<SettingsProbe>()) theirs->AddComponent<SettingsProbe>();
    SettingsProbe::Seen().clear();
    c.set(*mine);
    Frames(3);
    // The whole list is compared, so a repeated call, a different value or an entry starting with
    // "ann" fails just as a missing call does.
    EXPECT_EQ(SettingsProbe::Seen(), std::vector<std::string>{std::string("bob ") + c.seen})
        << c.name << ": once to the other player and nothing back";
    EXPECT_TRUE(c.applied(*theirs)) << c.name;
  }

  // Cid joins after the last setter has run, so whatever the new copies show must come from what
  // the room kept and not from a live call.
  NetworkClient& cid = AddClient("cid");
  cid.JoinRoom("room");
  Frames(5);
  for (size_t i = 0; i < cases.size(); ++i) {
    NetworkView* late = cid.FindView(views[i]);
    ASSERT_TRUE(late) << cases[i].name;
    EXPECT_TRUE(cases[i].applied(*late->gameObject())) << cases[i].name << " for the late joiner";
  }
}

TEST_F(FunctionalRoom, AWallOfScreensIsBuiltForALateJoinerAndBadCallsAreDropped) {
  NetworkClient& ann = CreateRoomWith({"ann", "bob"});
  NetworkClient& bob = *clients[1];
  TV* wall[3] = {};
  for (int i = 0; i < 3; ++i)
    wall[i] =
        ann.Instantiate("blocks/cam.multiscreen", Vector3(float(i), 0, 0), Quaternion::identity)->GetComponent<TV>();
  Frames(3);
  // The first screen leads, and both others are joined to it rather than in a chain, so its list
  // alone should hold two entries on each client.
  wall[0]->ConnectTVs(wall[1]);
  wall[0]->ConnectTVs(wall[2]);
  Frames(3);
  TV* bobLead = In<TV>(bob, Id(wall[0]));
  ASSERT_TRUE(bobLead);
  EXPECT_EQ(bobLead->connectedTVs.size(), 2u);

  // A call naming a view that is no screen, or the screen itself, changes nothing.
  bobLead->RPCConnectTVs(9999);
  bobLead->RPCConnectTVs(Id(bobLead));
  EXPECT_EQ(bobLead->connectedTVs.size(), 2u);
  // A player hands an action camera only to itself.
  GameObject* annPlayer = ann.Instantiate("test/player", Vector3(0, 0, -5), Quaternion::identity);
  GameObject* camera = ann.Instantiate("blocks/gopro", Vector3(0, 0, 4), Quaternion::identity);
  Frames(3);
  GoPro* bobCamera = In<GoPro>(bob, Id(camera->GetComponent<NetworkView>()));
  ASSERT_TRUE(bobCamera);
  const int annPlayerId = Id(annPlayer->GetComponent<NetworkView>());
  // The handler is called directly with a made-up sender. Bob's number with ann's player is
  // refused here, while the same view id with ann's number is accepted below, so the sender alone
  // decides between the two calls.
  bobCamera->RPCSetOwner(annPlayerId, NetMessageInfo{bob.ActorNumber()});
  EXPECT_FALSE(bobCamera->followed) << "a call for another player's view is dropped";
  bobCamera->RPCSetOwner(Id(bobLead), NetMessageInfo{ann.ActorNumber()});
  EXPECT_FALSE(bobCamera->followed) << "a view that is no player is dropped";
  bobCamera->RPCSetOwner(annPlayerId, NetMessageInfo{ann.ActorNumber()});
  EXPECT_TRUE(bobCamera->followed);

  NetworkClient& cid = AddClient("cid");
  cid.JoinRoom("room");
  Frames(5);
  TV* cidLead = In<TV>(cid, Id(wall[0]));
  ASSERT_TRUE(cidLead);
  EXPECT_EQ(cidLead->connectedTVs.size(), 2u) << "each joined screen is kept for a late joiner";

  // The third screen leaves on ann's side only. Both other clients must drop from two entries to
  // one, including cid, who learned of the wall by joining late.
  wall[2]->Disconnect();
  Frames(3);
  EXPECT_EQ(bobLead->connectedTVs.size(), 1u);
  EXPECT_EQ(cidLead->connectedTVs.size(), 1u);
}

}  // namespace

namespace {

TEST_F(FunctionalRoom, TheShootersShotTakesTheSamePartsForEveryPlayer) {
  NetworkClient& ann = CreateRoomWith({"ann", "bob"});
  NetworkClient& bob = *clients[1];
  Root* root = Root::Create(Vector3(0, 0, 10), Quaternion::identity, &ann);
  // Kinematic, so the row of blocks stays where it is while the frames pass.
  root->rigidbody()->SetIsKinematic(true);
  std::vector<int> parts;
  // Five blocks in a row, one unit apart, on a single Root. Their ids go into parts from left to
  // right, so parts[2] is the middle block at x = 0 and parts[0] and parts[4] are the ends.
  for (float x : {-2.f, -1.f, 0.f, 1.f, 2.f}) {
    MultiBlock* m =
        ann.Instantiate("blocks/block", Vector3(x, 0, 10), Quaternion::identity)->GetComponent<MultiBlock>();
    ASSERT_TRUE(m->SetRoot(root, true));
    parts.push_back(Id(m));
  }
  auto* cannon = ann.Instantiate("blocks/cannon", Vector3::zero, Quaternion::identity)->GetComponent<Cannon>();
  Frames(5);
  // A copy that does not decide fires nothing, whatever state reaches it.
  auto* bobCannon = In<Cannon>(bob, Id(cannon));
  ASSERT_TRUE(bobCannon);
  bobCannon->SetIsOn(true);
  Frames(5);
  EXPECT_TRUE(bob.FindView(parts[2]) && ann.FindView(parts[2]));
  // Bob's copy is put back to off before the real shot, so what follows comes from ann's cannon.
  bobCannon->SetIsOn(false);

  cannon->SetOn(true);
  Frames(8);
  for (NetworkClient* c : {&ann, &bob}) {
    SCOPED_TRACE(c->NickName());
    // The shot takes the blocks at x = -1, 0 and 1 and leaves those at -2 and 2, and both clients
    // have to lose the same three.
    EXPECT_FALSE(c->FindView(parts[1]) || c->FindView(parts[2]) || c->FindView(parts[3]));
    ASSERT_TRUE(c->FindView(parts[0]) && c->FindView(parts[4]));
    // With the middle gone nothing joins the two ends, so they must sit on different Roots. Each
    // client's own copies are compared, which shows that the split happened there too.
    EXPECT_NE(In<MultiBlock>(*c, parts[0])->Root(), In<MultiBlock>(*c, parts[4])->Root());
  }
}

}  // namespace

namespace {

TEST_F(FunctionalRoom, ADieAtRestOnItsOwnerIsGoneForBothPlayers) {
  NetworkClient& ann = CreateRoomWith({"ann", "bob"});
  NetworkClient& bob = *clients[1];
  GameObject* die = ann.Instantiate("blocks/dices", Vector3(0, 1, 0), Quaternion::identity);
  ASSERT_TRUE(die);
  // The id is kept because it can still be looked up after the die is gone, when the object
  // pointers can no longer be used.
  const int id = Id(die->GetComponent<NetworkView>());
  Frames(3);
  GameObject* bobsDie = bob.FindView(id)->gameObject();
  // Both copies share this process's physics: keep the other player's copy out of the way.
  bobsDie->GetComponent<Rigidbody>()->SetIsKinematic(true);
  bobsDie->transform()->SetPosition(Vector3(50, 1, 0));
  // The other player's copy never starts the countdown, even at rest.
  bobsDie->GetComponent<Rigidbody>()->Sleep();
  Frames(3);
  EXPECT_FALSE(bobsDie->GetComponent<BrickAutoDestroy>()->enabled());
  // Only now does the owner's copy come to rest, so the countdown seen next is the owner's own.
  die->GetComponent<Rigidbody>()->Sleep();
  Frames(3);
  EXPECT_TRUE(die->GetComponent<BrickAutoDestroy>()->enabled());
  // The countdown's length varies, so frames run until neither client has the die. The limit of
  // 600 ends the loop if it never goes, and the checks below then fail instead of the test
  // hanging.
  for (int i = 0; i < 600 && (ann.FindView(id) || bob.FindView(id)); ++i) Frames(1);
  EXPECT_FALSE(ann.FindView(id)) << "gone for its owner";
  EXPECT_FALSE(bob.FindView(id)) << "and for the other player";
}

}  // namespace
