/*
 * Tests SnowballScript either by letting a ball fall onto a box or by handing OnCollisionEnter a
 * hand-made contact, then reads the ball's flags and counts the splash effects in the scene. The
 * splash search covers the whole process, so effects left by one check count in the next, and in a
 * room every client's copy is found. The room cases let ann throw the ball and run frames before
 * bob's copy is looked up by view id.
 */
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/content/BattleContent.h"
#include "game/content/ToolsContent.h"
#include "game/multiplayer/SnowballScript.h"
#include "game/player/PlayerController.h"
#include "tests/game/multiplayer/MultiplayerFixture.h"

using namespace engine;
using game::SnowballScript;

namespace {

class Snowballs : public multiplayer_testing::MultiplayerRoom {
 protected:
  void SetUp() override {
    MultiplayerRoom::SetUp();
    game::RegisterToolsContent();
    game::RegisterBattleContent();
    // One hook serves all clients in the process, so the counter adds their flashes together and
    // cannot tell whose screen flashed.
    game::PlayerLinks::hudFlash = [this] { ++flashes; };
  }
  SnowballScript* Ball(Vector3 at) {
    GameObject* go = Instantiate("miscs/snowball", at, Quaternion::identity);
    Step();
    return go->GetComponent<SnowballScript>();
  }
  GameObject* Box(const char* name, Vector3 at, Vector3 size, const char* tag = "Untagged") {
    GameObject* go = GameObject::Create(name);
    go->SetTag(tag);
    go->transform()->SetPosition(at);
    go->AddComponent<BoxCollider>()->SetSize(size);
    return go;
  }
  // A contact with `other` as the physics step would report it.
  static Collision Touch(GameObject* other, Vector3 point) {
    // Fills in the object, its collider and body, and a single contact point. A test whose code
    // path reads more from a contact has to add it here.
    Collision c;
    c.gameObject = other;
    c.collider = other->GetComponent<Collider>();
    c.rigidbody = other->GetComponent<Rigidbody>();
    ContactPoint p;
    p.point = point;
    c.contacts.push_back(p);
    return c;
  }
  // A splash is recognised by its shape: a ParticleSystem on an object that also finds a child
  // named Splash. Objects already marked for destruction are skipped, so a splash counts as gone
  // as soon as it is destroyed, not when it is freed.
  static std::vector<GameObject*> Effects() {
    std::vector<GameObject*> out;
    for (Transform* t : FindObjectsOfType<Transform>(true))
      if (!t->gameObject()->IsPendingDestroy() && t->gameObject()->GetComponent<ParticleSystem>() && t->Find("Splash"))
        out.push_back(t->gameObject());
    return out;
  }
  int flashes = 0;
};

// Both boxes are centred at y -10 and are 1 high, so their top face lies at -10 + 0.5 = -9.5,
// where the splash is expected. Terrain spans x -20 to 20 and the crate 29 to 31, so each ball can
// land on just one of them.
TEST_F(Snowballs, OfflineAHitLeavesOneEffectAtTheContactStuckToAnythingButTerrain) {
  Box("Terrain", Vector3(0, -10, 0), Vector3(40, 1, 40), "Terrain");
  Box("Crate", Vector3(30, -10, 0), Vector3(2, 1, 2));
  const struct {
    float x;
    const char* parent;
  } cases[] = {{0.f, ""}, {30.f, "Crate"}};
  for (const auto& c : cases) {
    SnowballScript* ball = Ball(Vector3(c.x, -8, 0));
    // Taken before the fall because the ball is destroyed during it: the Ref then tests false,
    // while the raw pointer would dangle.
    Ref<GameObject> ballObject = ball->gameObject();
    StepSeconds(1.0);
    EXPECT_FALSE(ballObject) << "the ball is gone after its hit";
    std::vector<GameObject*> effects = Effects();
    ASSERT_EQ(effects.size(), 1u) << c.parent;
    Transform* fx = effects[0]->transform();
    EXPECT_NEAR(fx->position().y, -9.5f, 0.05f) << "on the top face";
    EXPECT_NEAR(fx->position().x, c.x, 0.05f);
    EXPECT_EQ(fx->parent() ? fx->parent()->gameObject()->name() : std::string(), c.parent);
    // Removed at once so that the next round's count of one covers its own splash alone.
    Object::DestroyImmediate(effects[0]);
  }
}

// Contacts are fed by hand so that each rule is tried at a chosen moment. hasHit has to stay false
// through the earlier calls, or the final hit on the player would prove nothing.
TEST_F(Snowballs, TheThrowerIsPassedForATenthOfASecondAndOtherBallsAlways) {
  GameObject* player = Instantiate("PlayerController", Vector3(0, 1, 0), Quaternion::identity);
  Step();
  SnowballScript* ball = Ball(Vector3(0, 2, 0));
  SnowballScript* other = Ball(Vector3(3, 2, 0));
  EXPECT_FALSE(ball->armed);
  ball->OnCollisionEnter(Touch(player, Vector3(0, 1.5f, 0)));
  ball->OnCollisionEnter(Touch(other->gameObject(), Vector3(1, 2, 0)));
  EXPECT_FALSE(ball->hasHit);
  // The extra 0.05 keeps the wait clear of the exact arming limit, where rounding to whole steps
  // could decide the result.
  StepSeconds(SnowballScript::kArmingSeconds + 0.05);
  EXPECT_TRUE(ball->armed);
  ball->OnCollisionEnter(Touch(other->gameObject(), Vector3(1, 2, 0)));
  EXPECT_FALSE(ball->hasHit) << "snowballs never hit snowballs";
  ball->OnCollisionEnter(Touch(player, Vector3(0, 1.5f, 0)));
  EXPECT_TRUE(ball->hasHit) << "armed, it hits its thrower like anyone";
  ASSERT_EQ(Effects().size(), 1u);
  EXPECT_EQ(Effects()[0]->transform()->parent(), player->transform());
  EXPECT_EQ(flashes, 0) << "offline nobody's screen flashes";
  Ref<GameObject> splash = Effects()[0];
  StepSeconds(1.2);
  EXPECT_FALSE(splash) << "the splash ends once it has played";
}

TEST_F(Snowballs, InARoomOnlyTheThrowersCopyHitsAndTheHitPlayerFlashesOnce) {
  NetworkClient& ann = CreateRoomWith({"ann", "bob"});
  NetworkClient& bob = *clients[1];
  GameObject* bobsPlayer = bob.Instantiate("PlayerController", Vector3(10, 1, 0), Quaternion::identity);
  Frames(3);
  GameObject* ballGo = ann.Instantiate("miscs/snowball", Vector3(10, 3, 0), Quaternion::identity);
  // Kinematic, the ball stays at y 3 instead of dropping onto bob's player straight below at y 1,
  // so the contacts are those the test hands in.
  ballGo->GetComponent<Rigidbody>()->SetIsKinematic(true);
  const int ballId = ballGo->GetComponent<NetworkView>()->viewID();
  Frames(3);
  auto* annsBall = In<SnowballScript>(ann, ballId);
  auto* bobsBall = In<SnowballScript>(bob, ballId);
  ASSERT_TRUE(annsBall && bobsBall);
  EXPECT_FALSE(annsBall->GetComponent<Collider>()->isTrigger());
  EXPECT_TRUE(bobsBall->GetComponent<Collider>()->isTrigger()) << "the other copies pass through";

  // Bob's copy touching anything decides nothing.
  bobsBall->OnCollisionEnter(Touch(bobsPlayer, Vector3(10, 2, 0)));
  Frames(3);
  EXPECT_EQ(Effects().size(), 0u);

  StepSeconds(SnowballScript::kArmingSeconds + 0.05);
  // Each client has its own object for bob's player, so a contact on ann's side must name her copy
  // of it.
  GameObject* annsCopyOfBob =
      In<game::PlayerController>(ann, bobsPlayer->GetComponent<NetworkView>()->viewID())->gameObject();
  annsBall->OnCollisionEnter(Touch(annsCopyOfBob, Vector3(10, 2, 0)));
  // The second contact comes before any frame has run, so the first hit itself has to block it;
  // otherwise bob would flash twice.
  annsBall->OnCollisionEnter(Touch(annsCopyOfBob, Vector3(10, 2, 0)));
  Frames(4);
  EXPECT_EQ(flashes, 1) << "bob's own copy flashes, once";
  EXPECT_EQ(ann.FindView(ballId), nullptr);
  EXPECT_EQ(bob.FindView(ballId), nullptr) << "gone for everyone";
  EXPECT_EQ(Effects().size(), 2u) << "one networked effect, seen by both";
  StepSeconds(1.2);
  Frames(3);
  EXPECT_EQ(Effects().size(), 0u) << "its thrower removes the splash for everyone once it has played";
}

TEST_F(Snowballs, ABallThatFallsOffTheWorldIsRemovedByItsThrower) {
  NetworkClient& ann = CreateRoomWith({"ann", "bob"});
  NetworkClient& bob = *clients[1];
  Frames(2);
  GameObject* ballGo = ann.Instantiate("miscs/snowball", Vector3(300, 50, 300), Quaternion::identity);
  const int ballId = ballGo->GetComponent<NetworkView>()->viewID();
  Frames(3);
  // Without this, the null lookup at the end could also mean that bob never received the ball.
  ASSERT_NE(bob.FindView(ballId), nullptr);
  ballGo->GetComponent<Rigidbody>()->SetIsKinematic(true);
  // Body and transform are both put one unit below the limit, so the ball is out of bounds
  // whichever of the two is read.
  ballGo->GetComponent<Rigidbody>()->SetPosition(Vector3(300, SnowballScript::kLowestHeight - 1.f, 300));
  ballGo->transform()->SetPosition(Vector3(300, SnowballScript::kLowestHeight - 1.f, 300));
  Frames(4);
  EXPECT_EQ(ann.FindView(ballId), nullptr);
  EXPECT_EQ(bob.FindView(ballId), nullptr);
}

}  // namespace
