/*
 * Checks the networked player, first alone and then in a room. The offline tests drive one
 * controller through jump, run and stick input and measure where its body goes. The room tests act
 * on the owner's player and read the copies seen by others: name, user id, crouch height, held
 * item and name tag. Calls with bad values or from another client are sent as well, and the copy
 * must keep its state and log the reason.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/input/ControlsKit.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "game/items/ProductsManager.h"
#include "game/items/ToolInventoryItem.h"
#include "game/multiplayer/MultiplayerAnimator.h"
#include "game/multiplayer/MultiplayerControlsManager.h"
#include "game/multiplayer/MultiplayerNicknamePin.h"
#include "game/multiplayer/MultiplayerPlayerController.h"
#include "game/player/PlayerLayers.h"
#include "tests/game/multiplayer/MultiplayerFixture.h"

using namespace engine;
using game::MultiplayerPlayerController;

namespace {

// Counts the held-item calls that reach a copy.
class HeldItemCounter : public Behaviour {
  TINKER_COMPONENT(HeldItemCounter)
 public:
  std::vector<std::pair<int, bool>> calls;
  void OnSet(int index, bool active) { calls.push_back({index, active}); }
  // Shares the call name with the player's own handler, so the counter sees each call in order
  // beside the real effect.
  static inline const bool registered =
      RemoteCalls::Register<HeldItemCounter, void(int, bool)>("SetGameObjectActive", &HeldItemCounter::OnSet);
};

class NetworkedPlayer : public multiplayer_testing::MultiplayerRoom {
 protected:
  void SetUp() override {
    MultiplayerRoom::SetUp();
    // The on-screen stick has to exist in the controls kit, as Stick queues its axes by this name.
    ControlsKit::Current().Add("Joystick", KitControlType::Joystick);
  }
  // A player of one's own, offline, with its foot `gap` above the ground.
  MultiplayerPlayerController* Offline(float gap) {
    // The player's origin is 1.5 above its foot, so a gap of 0 stands it on the ground, whose top
    // is at 0.
    GameObject* go = engine::Instantiate("multiplayer/player", Vector3(0, 1.5f + gap, 0), Quaternion::identity);
    Step();
    return go->GetComponent<MultiplayerPlayerController>();
  }
  float HighestWithin(MultiplayerPlayerController* p, double seconds) {
    // The starting height counts too, so the result is never below where the player began.
    float top = p->transform()->position().y;
    for (int i = 0; i < int(seconds / frameDelta); ++i) {
      Step();
      top = std::max(top, p->transform()->position().y);
    }
    return top;
  }
  void Stick(Vector2 axes) {
    // Queued axes take effect in the next step, which is why one follows at once.
    ControlsKit::QueueAxes("Joystick", axes);
    Step();
  }
};

TEST_F(NetworkedPlayer, AJumpPressLastsATenthOfASecond) {
  MultiplayerPlayerController* p = Offline(0.f);
  // The player settles first, so that `ground` is its true resting height.
  Step(20);
  ASSERT_TRUE(p->isGrounded());
  const float ground = p->transform()->position().y;

  // Just above the ground: it lands inside the window and jumps.
  p->transform()->SetPosition(Vector3(0, ground + 0.35f, 0));
  // Clearing the speed makes each drop start from rest, whatever the previous phase left behind.
  p->velocity = Vector3::zero;
  p->Jump();
  // The drop starts at 0.35, so a height above 1.5 can only come from a jump made after landing.
  EXPECT_GT(HighestWithin(p, 0.6), ground + 1.5f);
  Step(60);

  // High up: the window is long over when it lands.
  p->transform()->SetPosition(Vector3(0, ground + 2.5f, 0));
  p->velocity = Vector3::zero;
  p->Jump();
  EXPECT_TRUE(p->jumpRequested);
  // 0.12 s is just past the tenth of a second, while the player is still in the air from 2.5 up.
  StepSeconds(0.12);
  EXPECT_FALSE(p->jumpRequested);
  // Without a late jump the drop itself is the highest point; the extra millimetre allows for
  // rounding.
  EXPECT_LT(HighestWithin(p, 1.0), ground + 2.5f + 1e-3f);
  EXPECT_NEAR(p->transform()->position().y, ground, 0.05f);
}

TEST_F(NetworkedPlayer, WithoutGravityAJumpGivesNoHeightAndNothingFalls) {
  MultiplayerPlayerController* p = Offline(3.f);
  // With no gravity there is no fall to measure a jump against, so a jump must add no speed: after
  // a full second the height is the same.
  p->gravity = 0.f;
  p->velocity = Vector3::zero;
  const float y = p->transform()->position().y;
  p->Jump();
  StepSeconds(1.0);
  EXPECT_NEAR(p->transform()->position().y, y, 1e-3f);
}

TEST_F(NetworkedPlayer, RunningGoesStraightForwardAt18WhateverTheStick) {
  MultiplayerPlayerController* p = Offline(0.f);
  Step(20);
  // The stick is pushed fully to the right, which running has to ignore.
  Stick(Vector2(1, 0));
  const Vector3 start = p->transform()->position();
  p->OnRunPressed();
  StepSeconds(0.5);
  const Vector3 ran = p->transform()->position() - start;
  // 18 units a second for half a second is 9 along z, and the sideways push adds nothing to x.
  EXPECT_NEAR(ran.z, 9.f, 0.4f);
  EXPECT_NEAR(ran.x, 0.f, 0.05f);
  EXPECT_FLOAT_EQ(p->speedFactor, 1.f);

  p->OnRunReleased();
  const Vector3 before = p->transform()->position();
  StepSeconds(0.5);
  // After release the stick counts again: 7 units a second for half a second is 3.5 along x.
  EXPECT_NEAR((p->transform()->position() - before).x, 3.5f, 0.3f) << "the stick walks sideways at 7";
  EXPECT_FLOAT_EQ(p->moveInput.y, 1.f) << "a stick without forward reads as forward";
}

TEST_F(NetworkedPlayer, TheOwnerSendsItsNameHeightAndHeldItemsAndOnlyItsOwnWordsCount) {
  NetworkClient& ann = CreateRoomWith({"ann", "bob", "cid"});
  NetworkClient& bob = *clients[1];
  NetworkClient& cid = *clients[2];
  auto* products = GameObject::Create("Products")->AddComponent<game::ProductsManager>();
  GameObject* toolEntry = GameObject::Create("tool.flower");
  auto* tool = toolEntry->AddComponent<game::ToolInventoryItem>();
  tool->id = "tool.flower";
  // The index picks which child of the hand holder is shown for this tool, and it comes back below
  // as child 3.
  tool->toolIndex = 3;
  products->tools.push_back(tool);

  GameObject* mine = ann.Instantiate("multiplayer/player", Vector3(0, 1.5f, 0), Quaternion::identity);
  const int id = mine->GetComponent<NetworkView>()->viewID();
  Frames(5);
  auto* local = mine->GetComponent<MultiplayerPlayerController>();
  auto* bobs = In<MultiplayerPlayerController>(bob, id);
  ASSERT_NE(bobs, nullptr);
  // The copy's controller is switched off, so it does not read this machine's input; its state
  // comes from the calls it receives.
  EXPECT_FALSE(bobs->enabled());
  EXPECT_FALSE(local->nicknameText) << "no tag over one's own head";
  EXPECT_EQ(bobs->nickname, "ann");
  ASSERT_TRUE(bobs->nicknameText);
  EXPECT_EQ(bobs->nicknameText->text, "ann");
  EXPECT_EQ(bobs->userID, ann.UserId());

  // Crouching: the copy's capsule follows; heights for another view, out of range or from
  // another player are dropped.
  local->Crouch();
  // The capsule eases toward the target height, so it needs many frames where the target itself is
  // set at once.
  Frames(40);
  EXPECT_FLOAT_EQ(bobs->targetHeight, 1.5f);
  EXPECT_NEAR(bobs->characterController()->height(), 1.5f, 0.05f);
  EXPECT_TRUE(In<game::MultiplayerAnimator>(bob, id)->GetBool("Crouch"));
  NetworkView* annView = mine->GetComponent<NetworkView>();
  // The list holds a height and the view id it is meant for. In turn these carry a neighbouring
  // id, a height of 7, a height that is not a number and an infinite body position; the first has
  // a good height, so only its id can stop it.
  annView->RPC("SetHeight", RpcTarget::Others, std::vector<float>{2.f, float(id + 1)});
  annView->RPC("SetHeight", RpcTarget::Others, std::vector<float>{7.f, float(id)});
  annView->RPC("SetHeight", RpcTarget::Others, std::vector<float>{std::numeric_limits<float>::quiet_NaN(), float(id)});
  annView->RPC("SetBodyHeight", RpcTarget::Others, Vector3(0, std::numeric_limits<float>::infinity(), 0));
  // Height and id are both valid here, so the refusal rests on the sender alone.
  cid.FindView(id)->RPC("SetHeight", RpcTarget::Others, std::vector<float>{2.f, float(id)});
  cid.FindView(id)->RPC("SetNickname", RpcTarget::All, std::string("mallory"));
  // Ann does own this body, but the id she claims is not hers, so owning the view is not enough
  // for this call.
  annView->RPC("RPCSetUserID", RpcTarget::All, std::string("someone-else"));
  Frames(3);
  EXPECT_FLOAT_EQ(bobs->targetHeight, 1.5f);
  EXPECT_TRUE(std::isfinite(bobs->targetBodyPosition.y));
  EXPECT_EQ(bobs->nickname, "ann");
  EXPECT_EQ(bobs->userID, ann.UserId());
  EXPECT_TRUE(Logged("SetHeight with a height out of range dropped"));
  EXPECT_TRUE(Logged("does not control this copy"));
  EXPECT_TRUE(Logged("RPCSetUserID with another player's id dropped"));

  // Held items: five hides, then the tool model or the block model in the hand.
  auto* counter = bobs->gameObject()->AddComponent<HeldItemCounter>();
  local->ChangeItem("tool.flower");
  Frames(3);
  // Five slots are hidden in order and then slot 3 is shown, giving six calls. Hiding all of them
  // first means nobody has to know what was held before.
  ASSERT_EQ(counter->calls.size(), 6u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(counter->calls[i], std::make_pair(i, false));
  EXPECT_EQ(counter->calls[5], std::make_pair(3, true));
  Transform* holder = bobs->blocksHand->parent();
  EXPECT_TRUE(holder->GetChild(3)->gameObject()->activeSelf());
  // The shown tool is on the default layer, not on the layer the fixture gave to bob's copies.
  EXPECT_EQ(holder->GetChild(3)->gameObject()->layer(), 0);

  counter->calls.clear();
  local->ChangeItem("cornerblock");
  Frames(3);
  // A block has no slot of its own: only the five hides are sent this way and the model appears
  // under the block hand.
  EXPECT_EQ(counter->calls.size(), 5u);
  EXPECT_FALSE(holder->GetChild(3)->gameObject()->activeSelf());
  ASSERT_EQ(bobs->blocksHand->childCount(), 1);
  ASSERT_EQ(local->blocksHand->childCount(), 1);
  // The owner's model goes on a layer of its own, set apart from what the owner's view shows.
  EXPECT_EQ(local->blocksHand->GetChild(0)->gameObject()->layer(), game::PlayerLayers::HiddenForMaster());

  local->ChangeItem("no-such-item");
  Frames(3);
  EXPECT_EQ(bobs->blocksHand->childCount(), 0) << "the old model leaves for everyone; nothing replaces it";
  // The sender is the rightful owner, so this is about the index: 42 is beyond the holder's
  // children.
  annView->RPC("SetGameObjectActive", RpcTarget::Others, 42, true);
  Frames(2);
  EXPECT_TRUE(Logged("child index out of range dropped"));

  // A joiner sees the current held state: every slot hidden.
  NetworkClient& dan = AddClient("dan");
  dan.JoinRoom("room");
  // Nothing is sent again by ann; the joiner must reach this state from what the room kept for it.
  Frames(5);
  auto* dans = In<MultiplayerPlayerController>(dan, id);
  ASSERT_NE(dans, nullptr);
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(dans->blocksHand->parent()->GetChild(i)->gameObject()->activeSelf());
  EXPECT_EQ(dans->nickname, "ann");
}

TEST_F(NetworkedPlayer, TheNameTagFacesTheViewingCamera) {
  NetworkClient& ann = CreateRoomWith({"ann", "bob"});
  NetworkClient& bob = *clients[1];
  auto* controls = GameObject::Create("Controls")->AddComponent<game::MultiplayerControlsManager>();
  GameObject* mine = ann.Instantiate("multiplayer/player", Vector3(0, 1.5f, 0), Quaternion::identity);
  const int id = mine->GetComponent<NetworkView>()->viewID();
  Frames(3);
  GameObject* cam = GameObject::Create("BobsCamera");
  cam->transform()->SetPosition(Vector3(6, 3, -8));
  // The tag finds the viewer through the room controls, so the camera has to be registered there
  // before the frames run.
  controls->SetCurrentCamera(cam->transform());
  Frames(2);
  Transform* tag = In<MultiplayerPlayerController>(bob, id)->nicknameText->transform();
  const Vector3 toCamera = (cam->transform()->position() - tag->position()).normalized();
  // Text is read from behind its forward axis: the readable face turns to the camera.
  EXPECT_LT(Vector3::Dot(tag->forward(), toCamera), -0.999f);

  // A pin without a target takes the room controls' camera by itself.
  auto* pin = tag->GetComponent<game::MultiplayerNicknamePin>();
  // With the target cleared and the camera moved, one frame must be enough for the pin to find the
  // camera again.
  pin->target = nullptr;
  cam->transform()->SetPosition(Vector3(-6, 3, 8));
  Frames(1);
  EXPECT_EQ(pin->target.get(), cam->transform());
}

}  // namespace
