#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/scene/TemplateRegistry.h"
#include "game/construction/BuildController.h"
#include "game/items/ProductsManager.h"
#include "game/player/HandsIK.h"
#include "game/player/IKHelper.h"
#include "game/propulsion/DriverSeat.h"
#include "tests/game/player/PlayerFixture.h"

using namespace engine;
using namespace game;

namespace {

class PlayerItemsSeat : public player_testing::PlayerScene {
 protected:
  // Two tool models under the player's tools: A with both grips, B without a right grip.
  void AddTools(PlayerController* p) {
    for (const char* name : {"ToolA", "ToolB"}) {
      GameObject* tool = GameObject::Create(name);
      tool->transform()->SetParent(p->tools.get(), false);
      auto* ik = tool->AddComponent<IKHelper>();
      GameObject* left = GameObject::Create("Left");
      left->transform()->SetParent(tool->transform(), false);
      left->transform()->SetLocalPosition(Vector3(-0.1f, 0, 0.3f));
      ik->leftHand = left->transform();
      if (std::string(name) == "ToolA") {
        GameObject* right = GameObject::Create("Right");
        right->transform()->SetParent(tool->transform(), false);
        right->transform()->SetLocalPosition(Vector3(0.1f, -0.05f, 0.2f));
        ik->rightHand = right->transform();
      }
      tool->SetActive(false);
    }
  }
  static PlayerItemInfo Tool(const char* id, int index) {
    PlayerItemInfo i;
    i.id = id;
    i.isTool = true;
    i.toolIndex = index;
    return i;
  }
  void TearDown() override {
    TemplateRegistry::Unregister("hats/cap");
    PlayerScene::TearDown();
  }
};

TEST_F(PlayerItemsSeat, ChangeItemShowsOneToolAndPutsTheHandsOnItsGrips) {
  PlayerController* p = LoadWalk();
  ASSERT_NE(p, nullptr);
  AddTools(p);
  StepSeconds(0.5);
  HandsIK* hands = p->handsIK.get();
  ASSERT_NE(hands, nullptr);
  EXPECT_EQ(p->rightHandIKPositon(), p->freeRightHand->position()) << "without a tool: the rest points";
  EXPECT_EQ(p->leftHandIKPositon(), p->freeLeftHand->position());

  // The two tools added last; the template's own models come first.
  const int ia = p->tools->childCount() - 2, ib = ia + 1;
  GameObject* first = p->tools->GetChild(0)->gameObject();
  first->SetActive(true);
  const PlayerItemInfo a = Tool("tool.a", ia), b = Tool("tool.b", ib);
  p->ChangeItem(&a);
  EXPECT_TRUE(p->tools->GetChild(ia)->gameObject()->activeSelf());
  EXPECT_FALSE(p->tools->GetChild(ib)->gameObject()->activeSelf());
  EXPECT_TRUE(first->activeSelf()) << "the first child is never hidden";
  ASSERT_EQ(p->currentTool.get(), p->tools->GetChild(ia)->GetComponent<IKHelper>());
  Transform* grip = p->currentTool->rightHand.get();
  EXPECT_LT(Vector3::Distance(p->rightHandIKPositon(), p->rightHand->parent()->TransformPoint(grip->localPosition())),
            1e-4f);
  EXPECT_EQ(p->leftHandIKPositon(), p->currentTool->leftHand->position());
  StepSeconds(1.0);
  EXPECT_LT(Vector3::Distance(hands->rightHandPosition, p->rightHandIKPositon()), 0.01f) << "the hand follows";

  p->ChangeItem(&b);
  EXPECT_FALSE(p->tools->GetChild(ia)->gameObject()->activeSelf());
  EXPECT_TRUE(p->tools->GetChild(ib)->gameObject()->activeSelf());
  EXPECT_EQ(p->rightHandIKPositon(), p->freeRightHand->position()) << "no right grip: the rest point";

  PlayerItemInfo block;
  block.id = "block";
  p->ChangeItem(&block);
  EXPECT_FALSE(p->currentTool);
  EXPECT_FALSE(p->tools->GetChild(ia)->gameObject()->activeSelf());
  EXPECT_FALSE(p->tools->GetChild(ib)->gameObject()->activeSelf());
  p->SetTool(&a);
  EXPECT_EQ(p->currentTool.get(), p->tools->GetChild(ia)->GetComponent<IKHelper>()) << "SetTool changes only the grips";
  EXPECT_FALSE(p->tools->GetChild(ia)->gameObject()->activeSelf());
}

TEST_F(PlayerItemsSeat, KnockBackTiltsTheGripUpToTheLimitAndTheWeightsFadeAtFiveTimesDt) {
  PlayerController* p = LoadWalk();
  ASSERT_NE(p, nullptr);
  AddTools(p);
  const PlayerItemInfo a = Tool("tool.a", 1);
  p->ChangeItem(&a);
  HandsIK* hands = p->handsIK.get();
  hands->avoidWall = false;  // nothing turns the grip back
  Transform* grip = p->currentTool->rightHand.get();
  struct Case {
    float pitch, after;
  };
  for (Case c : {Case{0, -15}, Case{-60.5f, -60.5f}, Case{-60.4f, -75.4f}, Case{300, -75}}) {
    grip->SetLocalEulerAngles(Vector3(c.pitch, 0, 0));
    hands->KnockBack(15);
    EXPECT_NEAR(HandsIK::Pitch(*grip), c.after, 0.01f) << c.pitch;
  }

  hands->avoidWall = true;
  grip->SetLocalEulerAngles(Vector3(-15, 0, 0));
  StepSeconds(2.0);
  EXPECT_NEAR(HandsIK::Pitch(*grip), 0.f, 1.f) << "away from walls the recoil returns to rest";

  hands->SetEnabled(false);
  hands->SetEnabled(true);
  EXPECT_FLOAT_EQ(hands->positionWeight, 0.f) << "enabling restarts the blend";
  Step();
  EXPECT_NEAR(hands->positionWeight, 5.f * 0.02f * hands->value, 1e-4f);
  EXPECT_NEAR(hands->rotationWeight, 5.f * 0.02f * hands->value, 1e-4f);
  hands->DisableIK();
  const float w = hands->positionWeight;
  Step();
  EXPECT_NEAR(hands->positionWeight, w * (1.f - 0.1f), 1e-4f) << "disabled, the weights fall at 5 x dt";
}

TEST_F(PlayerItemsSeat, HandsRunInTheAnimatorsIKPass) {
  PlayerController* p = LoadWalk();
  ASSERT_NE(p, nullptr);
  StepSeconds(1.0);
  auto* animator = p->handsIK->GetComponent<Animator>();
  ASSERT_NE(animator, nullptr);
  EXPECT_GT(animator->ikPassCount(), 0);
  EXPECT_NEAR(animator->GetIKPositionWeight(AvatarIKGoal::RightHand), p->handsIK->value, 0.05f);
  EXPECT_LT(Vector3::Distance(animator->GetIKPosition(AvatarIKGoal::LeftHand), p->freeLeftHand->position()), 0.05f);
}

TEST_F(PlayerItemsSeat, HatComesFromThePreferenceAndAnUnavailableOneBecomesNone) {
  int hatCalls = 0;
  TemplateRegistry::Register("hats/cap", [&](GameObject& root) {
    ++hatCalls;
    root.SetName("Cap");
  });
  // The game's catalogue, kept across the scene load as the title keeps it.
  auto* products = GameObject::Create("ProductsManager")->AddComponent<ProductsManager>();
  Object::DontDestroyOnLoad(products->gameObject());
  ASSERT_NE(products->GetCustomisationItem("hat.cap"), nullptr);
  ASSERT_EQ(products->GetCustomisationItem("hat.cap")->prefabPath, "hats/cap");
  PlayerPrefs::SetInt("hat.cap", 1);  // bought
  PlayerPrefs::SetString("_hat", "hat.cap");
  PlayerController* p = LoadWalk();
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->hat->childCount(), 1);
  EXPECT_EQ(p->hat->GetChild(0)->name(), "Cap(Clone)");
  EXPECT_EQ(p->hat->GetChild(0)->gameObject()->layer(), LayerMask::NameToLayer("Customisation"));

  PlayerPrefs::SetInt("hat.cap", 0);    // no longer owned
  PlayerLinks::skinChanged().Invoke();  // the shop changed something
  Step();
  EXPECT_EQ(p->hat->childCount(), 0);
  EXPECT_EQ(PlayerPrefs::GetString("_hat", ""), "none");

  PlayerPrefs::SetString("_hat", "no-such-hat");
  PlayerPrefs::SetInt("hat.cap", 1);
  PlayerLinks::skinChanged().Invoke();
  Step();
  EXPECT_EQ(p->hat->childCount(), 0) << "an unknown hat shows none";
}

TEST_F(PlayerItemsSeat, SeatOnAMovingBodyCarriesThePlayerAndStandingUpLeavesItUprightAboveTheSeat) {
  PlayerController* p = LoadWalk();
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(p->buildController);
  const bool& inVehicle = p->buildController->inVehicle;
  StepSeconds(0.5);
  GameObject* cart = GameObject::Create("Cart");
  cart->transform()->SetPosition(Vector3(0, 0.5f, 5));
  cart->AddComponent<BoxCollider>()->SetSize(Vector3(2, 0.5f, 3));
  cart->AddComponent<Rigidbody>()->SetIsKinematic(true);
  GameObject* seatGo = GameObject::Create("Seat");
  seatGo->transform()->SetParent(cart->transform(), false);
  seatGo->transform()->SetLocalPosition(Vector3(0, 0.5f, 0));
  auto* seat = seatGo->AddComponent<DriverSeat>();

  p->Sitdown(seat);
  EXPECT_TRUE(inVehicle);
  EXPECT_EQ(seat->player.get(), p);
  EXPECT_LT(Vector3::Distance(p->transform()->position(), seatGo->transform()->TransformPoint(Vector3(0, 0.5f, 0.4f))),
            1e-4f)
      << "0.5 above and 0.4 ahead of the seat's origin";
  EXPECT_TRUE(p->rigidbody()->isKinematic());
  EXPECT_FALSE(p->collider->gameObject()->activeSelf());
  EXPECT_FALSE(p->playerLook()->enabled());
  EXPECT_FALSE(p->handsIK->enabled());
  EXPECT_FALSE(p->camera->enabled());
  EXPECT_TRUE(p->multiplayerAnimator()->GetBool("OnDriverSeat"));

  for (int i = 0; i < 100; ++i) {
    cart->GetComponent<Rigidbody>()->MovePosition(cart->transform()->position() + Vector3(0.05f, 0, 0));
    Step();
  }
  const Vector3 seatPoint = seatGo->transform()->TransformPoint(Vector3(0, 0.5f, 0.4f));
  EXPECT_GT(cart->transform()->position().x, 4.f);
  EXPECT_LT(Vector3::Distance(p->transform()->position(), seatPoint), 0.05f) << "the player rides along";

  cart->transform()->SetRotation(Quaternion::Euler(0, 0, 30));
  Step();
  const Vector3 up = seatGo->transform()->up();
  const Vector3 sitting = p->transform()->position();
  p->Sitdown(nullptr);
  EXPECT_FALSE(inVehicle);
  EXPECT_EQ(p->transform()->parent(), nullptr);
  EXPECT_LT(Vector3::Distance(p->transform()->position(), sitting + up * 2.f), 1e-3f) << "2 along the seat's up";
  EXPECT_LT(Vector3::Angle(p->transform()->up(), Vector3::up), 0.01f) << "upright";
  EXPECT_FALSE(p->rigidbody()->isKinematic());
  EXPECT_TRUE(p->collider->gameObject()->activeSelf());
  EXPECT_TRUE(p->playerLook()->enabled());
  EXPECT_TRUE(p->camera->enabled());
  EXPECT_FALSE(p->multiplayerAnimator()->GetBool("OnDriverSeat"));
}

TEST_F(PlayerItemsSeat, ASeatedPlayerWhoRespawnsIsStoodUpFirst) {
  PlayerController* p = LoadWalk();
  ASSERT_NE(p, nullptr);
  GameObject* seatGo = GameObject::Create("Seat");
  seatGo->transform()->SetPosition(Vector3(5, 1, 5));
  auto* seat = seatGo->AddComponent<DriverSeat>();
  p->Sitdown(seat);
  p->Respawn();
  EXPECT_FALSE(p->seat);
  EXPECT_EQ(p->transform()->parent(), nullptr);
  EXPECT_LT(Vector3::Distance(p->transform()->position(), Vector3(0, 1, 0)), 1e-3f);
  EXPECT_TRUE(p->playerLook()->enabled());
}

}  // namespace

#include "game/player/HeadIK.h"
#include "game/player/IKScript.h"

namespace {

class ModelIK : public testing_support::TestWorld {
 protected:
  GameObject* Model(Vector3 at) {
    GameObject* go = GameObject::Create("Model");
    go->transform()->SetPosition(at);
    go->AddComponent<Animator>()->BuildHumanoidRig();
    return go;
  }
};

TEST_F(ModelIK, HeadLooksOneMetreAheadOfItsHeadTransform) {
  GameObject* m = Model(Vector3::zero);
  auto* look = m->AddComponent<HeadIK>();
  GameObject* eyes = GameObject::Create("Eyes");
  eyes->transform()->SetParent(m->transform(), false);
  eyes->transform()->SetLocalPosition(Vector3(0, 1.6f, 0.1f));
  eyes->transform()->SetLocalEulerAngles(Vector3(10, 30, 0));
  look->head = eyes->transform();
  Step(2);
  EXPECT_LT(Vector3::Distance(look->lookTarget, look->head->position() + look->head->forward()), 1e-4f);
}

TEST_F(ModelIK, FeetStandOnTheGroundBelowAndAMissedRayLeavesThePelvisAlone) {
  GameObject* ground = GameObject::Create("Ground");
  ground->transform()->SetPosition(Vector3(0, -0.5f, 0));
  ground->AddComponent<BoxCollider>()->SetSize(Vector3(4, 1, 4));
  GameObject* m = Model(Vector3(0, 0.2f, 0));
  auto* feet = m->AddComponent<IKScript>();
  Step(3);
  EXPECT_FALSE(feet->feetIkStarted) << "off: no feet solving";
  feet->m_enableFeetIK = true;
  Step(1);
  EXPECT_TRUE(feet->feetIkStarted) << "the first pass takes the pelvis height from the animation";
  Step(10);
  EXPECT_NEAR(feet->rightFootGround.y, 0.f, 1e-3f);
  EXPECT_NEAR(feet->leftFootGround.y, 0.f, 1e-3f);
  EXPECT_LT(feet->lastRightFootY, -0.1f) << "the feet reach down to the ground 0.2 below";

  // Beyond the ground's edge the rays miss: the pelvis is left where the animation puts it.
  m->transform()->SetPosition(Vector3(10, 0.2f, 0));
  Step(2);
  EXPECT_EQ(feet->rightFootGround, Vector3::zero);
  EXPECT_EQ(feet->leftFootGround, Vector3::zero);
  EXPECT_NEAR(feet->lastPelvisY, m->GetComponent<Animator>()->bodyPosition().y, 1e-4f);
  feet->m_enableFeetIK = false;
  Step();
  EXPECT_FALSE(feet->feetIkStarted);
}

}  // namespace
