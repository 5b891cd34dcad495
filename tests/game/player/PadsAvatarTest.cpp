#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/TemplateRegistry.h"
#include "game/items/Customisation.h"
#include "game/player/DummyIKHands.h"
#include "game/player/DummyPlayer.h"
#include "game/player/FPTouchLook.h"
#include "game/player/PlayerLayers.h"
#include "game/player/RyCameraController.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace game;

namespace {

class DragPad : public testing_support::TestWorld {};

TEST_F(DragPad, DeltaHoldsWhileTheFingerRestsAndIsZeroAfterTheDrag) {
  auto* rig = GameObject::Create("Rig")->AddComponent<RyCameraController>();
  auto* pad = GameObject::Create("Pad")->AddComponent<FPTouchLook>();
  pad->ryCameraController = rig;
  PointerEventData e;
  e.delta = {12.f, -4.f};
  pad->OnDrag(e);
  Step(5);  // the finger rests: no further drag events
  EXPECT_EQ(rig->lookDelta, Vector2(12.f, -4.f));
  pad->OnEndDrag(e);
  EXPECT_EQ(rig->lookDelta, Vector2::zero);
  Step(5);
  EXPECT_EQ(rig->lookDelta, Vector2::zero);
  pad->ryCameraController.Reset();
  pad->OnDrag(e);  // no rig: nothing to do
}

class Avatar : public testing_support::TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    TemplateRegistry::Register("test/hat", [](GameObject& root) {
      GameObject* brim = GameObject::Create("Brim");
      brim->transform()->SetParent(root.transform(), false);
    });
    GameObject* go = GameObject::Create("Avatar");
    anchor = GameObject::Create("HatAnchor")->transform();
    anchor->SetParent(go->transform(), false);
    avatar = go->AddComponent<DummyPlayer>();
    avatar->hat = anchor;
    hat = Item("hat", "test/hat");
    bare = Item("bare", "");
    missing = Item("missing", "test/nothing");
  }
  void TearDown() override {
    TemplateRegistry::Unregister("test/hat");
    TestWorld::TearDown();
  }
  Customisation* Item(const char* id, const char* path) {
    auto* c = GameObject::Create(id)->AddComponent<Customisation>();
    c->id = id;
    c->prefabPath = path;
    return c;
  }
  int Hats() const {
    int n = 0;
    for (int i = 0; i < anchor->childCount(); ++i)
      if (!anchor->GetChild(i)->gameObject()->IsPendingDestroy()) ++n;
    return n;
  }
  void Preview(Customisation* item) { Customisation::OnSkinPreview.Invoke(item); }

  Transform* anchor = nullptr;
  DummyPlayer* avatar = nullptr;
  Customisation *hat = nullptr, *bare = nullptr, *missing = nullptr;
};

TEST_F(Avatar, PreviewedHatIsWornOnTheCustomisationLayer) {
  Preview(hat);
  EXPECT_EQ(Hats(), 0) << "the template arrives a frame later";
  Step(2);
  ASSERT_EQ(Hats(), 1);
  GameObject* shown = anchor->GetChild(0)->gameObject();
  EXPECT_EQ(shown->layer(), PlayerLayers::Customisation());
  EXPECT_EQ(shown->transform()->GetChild(0)->gameObject()->layer(), PlayerLayers::Customisation());
}

TEST_F(Avatar, AnEmptyPathRemovesTheHatAndTheSameHatTwiceLeavesOne) {
  Preview(hat);
  Step(2);
  ASSERT_EQ(Hats(), 1);
  Preview(bare);
  Step();
  EXPECT_EQ(Hats(), 0) << "removed at once, nothing new";
  Preview(hat);
  Step(2);
  Preview(hat);
  Step(2);
  EXPECT_EQ(Hats(), 1);
  Preview(missing);
  Step(3);
  EXPECT_EQ(Hats(), 0) << "a path that names nothing leaves the avatar bareheaded";
}

TEST_F(Avatar, OnlyTheLatestPreviewsHatIsShown) {
  Preview(hat);
  Preview(bare);  // before the first load ends
  Step(3);
  EXPECT_EQ(Hats(), 0) << "the earlier load is dropped";
  Preview(hat);
  avatar->gameObject()->SendMessage("DestroyHat");
  Step(3);
  EXPECT_EQ(Hats(), 0);
  Preview(hat);
  Preview(hat);
  Step(3);
  EXPECT_EQ(Hats(), 1);
}

TEST_F(Avatar, AHiddenAvatarIgnoresPreviews) {
  avatar->SetActive(false);
  Preview(hat);
  Step(3);
  EXPECT_EQ(Hats(), 0);
  avatar->SetActive(hat);
  EXPECT_TRUE(avatar->gameObject()->activeSelf());
  Step(3);
  EXPECT_EQ(Hats(), 1);
}

TEST_F(Avatar, HandsArePinnedToTheirTargetsFromTheFirstPass) {
  GameObject* go = GameObject::Create("Model");
  auto* animator = go->AddComponent<Animator>();
  animator->BuildHumanoidRig();
  auto* hands = go->AddComponent<DummyIKHands>();
  GameObject* left = GameObject::Create("Left");
  left->transform()->SetPosition({-0.3f, 1.2f, 0.4f});
  GameObject* right = GameObject::Create("Right");
  right->transform()->SetPosition({0.3f, 1.2f, 0.4f});
  hands->leftHandTarget = left->transform();
  hands->rightHandTarget = right->transform();
  Step(2);
  EXPECT_FLOAT_EQ(animator->GetIKPositionWeight(AvatarIKGoal::LeftHand), 1.f);
  EXPECT_FLOAT_EQ(animator->GetIKPositionWeight(AvatarIKGoal::RightHand), 1.f);
  Transform* hand = animator->GetBoneTransform(HumanBodyBones::RightHand);
  ASSERT_NE(hand, nullptr);
  EXPECT_LT(Vector3::Distance(hand->position(), right->transform()->position()), 0.05f);
}

}  // namespace
