/*
 * Runs several network clients in one process and one physics world, and compares the player its
 * owner drives with the copies the other clients hold. The fixture registers a player template, a
 * hat and the product catalogue, then starts the server. Frames advances network and world
 * together. The tests change the owner's player or send RPCs, let some frames pass, and read the
 * copy that CopyIn finds under the same view id. One test follows honest state to a live peer and
 * a late joiner, the other sends false or malformed claims and expects the old or a corrected
 * state.
 */
#include <cmath>
#include <filesystem>
#include <limits>

#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/TemplateRegistry.h"
#include "game/items/ProductsManager.h"
#include "game/multiplayer/MultiplayerAnimator.h"
#include "game/player/IKHelper.h"
#include "game/player/PlayerBuilder.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerLayers.h"
#include "game/player/PlayerLinks.h"
#include "tests/net/RoomFixture.h"

using namespace engine;
using namespace game;

namespace {

const char* const kPlayerPath = "test/roomplayer";

// Two players in one process: every client builds its own copy of each player in the one world.
class PlayerRoom : public net_testing::RoomFixture {
 protected:
  void SetUp() override {
    RoomFixture::SetUp();
    // The directory carries the test's name, so the hat choice stored by one test can't be read by
    // the other, even when both run at once.
    prefsDir = std::filesystem::temp_directory_path() /
               ("tinker-playerroom-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(prefsDir);
    PlayerPrefs::Open((prefsDir / "preferences.sqlite").string());
    PlayerLinks::Reset();
    RegisterPlayerContent();
    // Instantiation over the network goes through this hook to the engine, so a path such as
    // kPlayerPath gives each client an object of its own in the shared world.
    NetworkClient::instantiateTemplate = [](const std::string& path, const Vector3& p, const Quaternion& q) {
      return engine::Instantiate(path, p, q);
    };
    // The room's player with two tool models, as the tool setup gives it.
    TemplateRegistry::Register(kPlayerPath, [](GameObject& root) {
      BuildPlayerObject(root, true);
      Transform* tools = root.GetComponent<PlayerController>()->tools.get();
      // The tests address tools by child index under the tools transform, so the order in which
      // these models are parented matters.
      for (const char* name : {"ToolA", "ToolB"}) {
        GameObject* tool = GameObject::Create(name);
        tool->transform()->SetParent(tools, false);
        tool->AddComponent<IKHelper>();
        // Starting hidden and inactive makes the later checks meaningful: layer 0 and an active
        // tool on bob's copy must both come from the tool change.
        tool->SetLayer(PlayerLayers::HiddenForMaster());
        tool->SetActive(false);
      }
    });
    TemplateRegistry::Register("hats/cap", [](GameObject& root) { root.SetName("Cap"); });
    // The game's catalogue answers every client's copies: tool models by index, hats by id.
    GameObject::Create("ProductsManager")->AddComponent<ProductsManager>();
    // The index 1 is used again as the tool's child index in the tests. A fatal failure here keeps
    // the test body from running on a catalogue that doesn't match.
    ASSERT_NE(ProductsManager::instance->GetToolItem("tool.connector"), nullptr);
    ASSERT_EQ(ProductsManager::instance->GetToolItem("tool.connector")->toolIndex, 1);
    PlayerPrefs::SetInt("hat.cap", 1);  // bought
    auto* ground = GameObject::Create("ground");
    ground->transform()->SetPosition(Vector3(0, -0.5f, 0));
    ground->AddComponent<BoxCollider>()->SetSize(Vector3(100, 1, 100));
    StartServer();
  }
  void TearDown() override {
    PlayerLinks::Reset();
    TemplateRegistry::Unregister(kPlayerPath);
    TemplateRegistry::Unregister("hats/cap");
    RoomFixture::TearDown();
    // The preferences stay open until the base fixture has torn down its clients and world, and
    // the directory is deleted only once the database file is closed.
    PlayerPrefs::Close();
    std::error_code ec;
    // The error_code overload doesn't throw for file system errors, so a leftover directory can't
    // fail a test.
    std::filesystem::remove_all(prefsDir, ec);
  }

  // Each round pumps the network before stepping the world by one frame. Colliders are switched
  // off again in every round because a copy can appear at any time, as cid's does halfway through
  // a test. Only the collider's object is deactivated. Its transform still follows the player's
  // state, which is what the crouch check reads.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      Pump(1, frameDelta);
      Step();
      // The copies would shove the owner's body in this shared world: they keep no colliders.
      for (auto& c : clients)
        for (NetworkView* v : c->Views())
          if (auto* pc = v->GetComponent<PlayerController>(); pc && !v->IsMine() && pc->collider)
            pc->collider->gameObject()->SetActive(false);
    }
  }
  // Only queues the event, so at least one frame has to run before the player can react. A held
  // key needs its own release later.
  void Key(KeyCode k, bool down) {
    InputEvent e;
    e.type = down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
    e.key = k;
    InputSystem::Current().Queue(e);
  }
  // Gives null when this client has no view of that id or the view's object carries no controller.
  // Callers assert on the result before using it.
  static PlayerController* CopyIn(NetworkClient& c, int viewId) {
    NetworkView* v = c.FindView(viewId);
    return v ? v->GetComponent<PlayerController>() : nullptr;
  }

  std::filesystem::path prefsDir;
};

TEST_F(PlayerRoom, OtherPlayersAndALateJoinerSeeTheWalkCrouchToolHatAndNickname) {
  NetworkClient& ann = CreateRoomWith({"ann", "bob"});
  NetworkClient& bob = *clients[1];
  ASSERT_TRUE(ann.InRoom() && bob.InRoom());
  // The choice is stored before the player is created, and its id is the one SetUp marked as
  // bought.
  PlayerPrefs::SetString("_hat", "hat.cap");
  GameObject* mine = ann.Instantiate(kPlayerPath, Vector3(0, 1, 0), Quaternion::identity);
  ASSERT_NE(mine, nullptr);
  const int id = mine->GetComponent<NetworkView>()->viewID();
  Frames(10);
  PlayerController* local = mine->GetComponent<PlayerController>();
  // Bob's copy lives in the same process, so this also shows that it didn't take over the static
  // instance.
  ASSERT_EQ(PlayerController::Instance.get(), local);
  PlayerController* bobs = CopyIn(bob, id);
  ASSERT_NE(bobs, nullptr);
  EXPECT_FALSE(bobs->enabled()) << "another player's copy switches its logic off";
  EXPECT_EQ(local->nickname, "ann");
  EXPECT_EQ(local->userID, ann.UserId());
  EXPECT_FALSE(local->nicknameText) << "the local player shows no name tag";

  Frames(50);  // a second online: the body is released
  ASSERT_TRUE(local->init);
  Key(KeyCode::W, true);
  Frames(50);
  Key(KeyCode::W, false);
  // The key is already up. These frames let the body come to rest and bob's copy catch up before
  // the two positions are compared.
  Frames(60);
  const float walked = local->transform()->position().z;
  EXPECT_GT(walked, 2.f);
  EXPECT_NEAR(bobs->transform()->position().z, walked, 0.3f) << "bob sees ann walk";

  // A one-frame tap. The crouch outlasts the key, so it is lasting state that the late joiner must
  // receive too.
  Key(KeyCode::C, true);
  Frames(1);
  Key(KeyCode::C, false);
  Frames(30);
  ASSERT_TRUE(local->isCrouched);
  EXPECT_NEAR(bobs->collider->localScale().y, 0.5f, 0.05f) << "the copy's collider follows the crouch";
  EXPECT_TRUE(bobs->multiplayerAnimator()->GetBool("Crouch"));

  const PlayerItemInfo toolA{"tool.connector", true, 1, "", true};
  local->ChangeItem(&toolA);
  Frames(5);
  GameObject* bobsTool = bobs->tools->GetChild(1)->gameObject();
  EXPECT_TRUE(bobsTool->activeSelf());
  EXPECT_EQ(bobsTool->layer(), 0) << "a copy shows the tool on the default layer";
  EXPECT_EQ(bobs->currentTool.get(), bobsTool->GetComponent<IKHelper>());
  EXPECT_FALSE(bobs->tools->GetChild(2)->gameObject()->activeSelf());

  // A failed ASSERT inside the lambda leaves only the lambda, and the rest of the test goes on.
  // The child count of 1 also rules out a hat that was put on twice.
  auto sameAsAnn = [&](PlayerController* copy) {
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->nickname, "ann");
    EXPECT_EQ(copy->gameObject()->name(), "ann");
    ASSERT_TRUE(copy->nicknameText);
    EXPECT_EQ(copy->nicknameText->text, "ann");
    EXPECT_EQ(copy->userID, ann.UserId());
    ASSERT_EQ(copy->hat->childCount(), 1);
    EXPECT_EQ(copy->hat->GetChild(0)->name(), "Cap(Clone)");
    EXPECT_EQ(copy->currentTool.get(), copy->tools->GetChild(1)->GetComponent<IKHelper>());
    EXPECT_TRUE(copy->tools->GetChild(1)->gameObject()->activeSelf());
    EXPECT_TRUE(copy->multiplayerAnimator()->GetBool("Crouch"));
    EXPECT_NEAR(copy->transform()->position().z, local->transform()->position().z, 0.3f);
  };
  sameAsAnn(bobs);

  // Cid joins after the walk, crouch, tool and hat changes, so the copy has to be brought to the
  // current state without having seen them happen.
  NetworkClient& cid = AddClient("cid");
  cid.JoinRoom("room");
  Frames(40);
  ASSERT_TRUE(cid.InRoom());
  sameAsAnn(CopyIn(cid, id));
  EXPECT_EQ(CountLogs(LogType::Error), 0);
}

TEST_F(PlayerRoom, ClaimsFromPeersAreCheckedBeforeTheyChangeAPlayer) {
  NetworkClient& ann = CreateRoomWith({"ann", "bob"});
  NetworkClient& bob = *clients[1];
  GameObject* mine = ann.Instantiate(kPlayerPath, Vector3(0, 1, 0), Quaternion::identity);
  ASSERT_NE(mine, nullptr);
  NetworkView* annView = mine->GetComponent<NetworkView>();
  const int id = annView->viewID();
  Frames(10);
  PlayerController* local = mine->GetComponent<PlayerController>();
  PlayerController* bobs = CopyIn(bob, id);
  ASSERT_NE(bobs, nullptr);
  // This is bob's view of ann's player, so an RPC sent through it speaks for an object that ann
  // owns.
  NetworkView* bobsView = bobs->GetComponent<NetworkView>();

  // Bob speaks for ann's player: dropped everywhere.
  bobsView->RPC("SetNickname", RpcTarget::All, std::string("mallory"));
  bobsView->RPC("RPCSetUserID", RpcTarget::All, std::string("evil"));
  bobsView->RPC("SetGameObjectActive", RpcTarget::All, 1, true);
  Frames(5);
  EXPECT_EQ(local->nickname, "ann");
  EXPECT_EQ(local->userID, ann.UserId());
  EXPECT_FALSE(local->tools->GetChild(1)->gameObject()->activeSelf());
  EXPECT_TRUE(Logged("does not control this copy"));

  // Ann's own claims: the stamped user id wins, the nickname is cleaned, indexes are checked.
  annView->RPC("RPCSetUserID", RpcTarget::All, std::string("someone-else"));
  // The newline, slash and control character must go, leaving "abc" and 100 times x. Those 103
  // characters are then cut to 32 at most.
  annView->RPC("SetNickname", RpcTarget::All, std::string("a\nb/c\x01") + std::string(100, 'x'));
  // One index is past the end and one is below zero, so both bounds are tried. Others leaves out
  // the sender, so bob's copy receives them.
  annView->RPC("SetGameObjectActive", RpcTarget::Others, 99, true);
  annView->RPC("SetGameObjectActive", RpcTarget::Others, -1, true);
  // NaN makes every ordered comparison false and can slip through a simple clamp. The target
  // height must still read 1 afterwards.
  annView->RPC("SetHeight", RpcTarget::Others, std::numeric_limits<float>::quiet_NaN());
  Frames(5);
  EXPECT_EQ(bobs->userID, ann.UserId());
  // Searching backwards from position 0 can only match at the start, so this is a prefix test.
  EXPECT_EQ(bobs->nickname.rfind("abcxxx", 0), 0u) << bobs->nickname;
  EXPECT_LE(bobs->nickname.size(), 32u);
  EXPECT_EQ(bobs->gameObject()->name(), bobs->nickname);
  EXPECT_TRUE(Logged("out of range"));
  EXPECT_FLOAT_EQ(bobs->heightTarget, 1.f);

  // A push reaches only the owner's copy, once, and a bad one is dropped.
  Frames(50);
  const Vector3 before = local->rigidbody()->velocity();
  // The push is made on bob's copy but read on ann's body. In mode 2 a force of 3 adds about 3 to
  // the speed. Applied twice it would add about 6 and miss the tolerance.
  bobs->AddForce(Vector3(0, 0, 3), 2);
  Frames(2);
  EXPECT_NEAR(local->rigidbody()->velocity().z - before.z, 3.f, 0.5f);
  bobs->AddForce(Vector3(std::numeric_limits<float>::infinity(), 0, 0), 2);
  bobs->AddForce(Vector3(0, 0, 3), 7);
  Frames(2);
  EXPECT_TRUE(Logged("bad force or mode"));
  EXPECT_TRUE(std::isfinite(local->rigidbody()->velocity().x));
}

}  // namespace
