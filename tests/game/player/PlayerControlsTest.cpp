#include <string>
#include <vector>

#include "game/player/DriverSeatStandIn.h"
#include "game/shell/Fade.h"
#include "game/shell/WindowsManager.h"
#include "tests/game/player/PlayerFixture.h"

using namespace engine;
using namespace game;

namespace {

// Records what the controls ask of the build controller and the HUD.
class PlayerControls : public player_testing::PlayerScene {
 protected:
  void SetUp() override {
    PlayerScene::SetUp();
    PlayerLinks::buildRotate = [this](const std::string& a) { calls.push_back("rotate " + a); };
    PlayerLinks::hudSlotClicked = [this](int s) {
      calls.push_back("slot " + std::to_string(s));
      selected = s;
    };
    PlayerLinks::hudSelectedSlot = [this] { return selected; };
    PlayerLinks::hudShowInventory = [this] { calls.push_back("inventory"); };
    PlayerLinks::buildPlaceFixed = [this] { calls.push_back("placefixed"); };
    PlayerLinks::buildDelete = [this] { calls.push_back("delete"); };
    PlayerLinks::buildSetMassive = [this](bool on) { calls.push_back(on ? "massive on" : "massive off"); };
    PlayerLinks::buildMassiveAvailable = [this] { return massive; };
  }
  void Tap(KeyCode k) {
    Key(k, true);
    Step();
    Key(k, false);
    Step();
  }
  void Scroll(float steps) {
    InputEvent e;
    e.type = InputEvent::Type::Scroll;
    e.delta = Vector2(0, steps);
    InputSystem::Current().Queue(e);
    Step();
  }
  std::vector<std::string> calls;
  int selected = 0;
  bool massive = false;
};

TEST_F(PlayerControls, KeysSelectSlotsRotateAndOpenTheInventory) {
  PlayerController* p = LoadWalk();
  ASSERT_NE(p, nullptr);
  for (KeyCode k :
       {KeyCode::Alpha1, KeyCode::Alpha9, KeyCode::Alpha0, KeyCode::R, KeyCode::Y, KeyCode::T, KeyCode::Tab})
    Tap(k);
  EXPECT_EQ(calls,
            (std::vector<std::string>{"slot 0", "slot 8", "slot 9", "rotate x", "rotate y", "rotate z", "inventory"}));
}

TEST_F(PlayerControls, WheelWrapsBetweenTheFirstAndLastSlot) {
  PlayerController* p = LoadWalk();
  ASSERT_NE(p, nullptr);
  selected = 0;
  Scroll(1);  // up: the previous slot
  EXPECT_EQ(selected, 9);
  Scroll(-1);  // down: the next one
  EXPECT_EQ(selected, 0);
  Scroll(-1);
  EXPECT_EQ(selected, 1);
}

TEST_F(PlayerControls, LeftButtonPlacesOnReleaseOrBothWaysInMassModeAndRightButtonDeletes) {
  PlayerController* p = LoadWalk();
  ASSERT_NE(p, nullptr);
  Tap(KeyCode::Mouse0);
  Tap(KeyCode::Mouse1);
  EXPECT_EQ(calls, (std::vector<std::string>{"placefixed", "massive off", "delete"}));
  calls.clear();
  massive = true;
  Tap(KeyCode::Mouse0);
  EXPECT_EQ(calls, (std::vector<std::string>{"massive on", "placefixed", "placefixed", "massive off"}));
}

TEST_F(PlayerControls, SeatedOnlyTabStillWorksAndAnOpenWindowBlocksTheKeys) {
  PlayerController* p = LoadWalk();
  ASSERT_NE(p, nullptr);
  GameObject* seatGo = GameObject::Create("Seat");
  p->Sitdown(seatGo->AddComponent<DriverSeatStandIn>());
  for (KeyCode k : {KeyCode::Alpha1, KeyCode::R, KeyCode::T, KeyCode::Y, KeyCode::C, KeyCode::Tab}) Tap(k);
  Tap(KeyCode::Space);
  EXPECT_EQ(calls, (std::vector<std::string>{"inventory"}));
  EXPECT_FALSE(p->crouchRequested);
  EXPECT_FALSE(p->jumpRequested);
  p->Sitdown(nullptr);
  Step();
  calls.clear();

  GameObject* wm = GameObject::Create("Windows");
  wm->AddComponent<WindowsManager>();
  GameObject* panel = GameObject::Create("Panel");
  auto* fade = panel->AddComponent<Fade>();
  fade->closeble = true;
  WindowsManager::Instance->Add(fade);
  ASSERT_TRUE(WindowsManager::Instance->blockInput());
  for (KeyCode k : {KeyCode::Alpha1, KeyCode::R, KeyCode::Tab, KeyCode::C}) Tap(k);
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(p->crouchRequested);
}

TEST_F(PlayerControls, CtrlCrouchesWhileHeldAndCToggles) {
  PlayerController* p = LoadWalk();
  ASSERT_NE(p, nullptr);
  StepSeconds(0.5);
  Key(KeyCode::LeftControl, true);
  StepSeconds(0.5);
  EXPECT_TRUE(p->isCrouched);
  Key(KeyCode::LeftControl, false);
  StepSeconds(0.5);
  EXPECT_FALSE(p->isCrouched);
  Tap(KeyCode::C);
  StepSeconds(0.5);
  EXPECT_TRUE(p->isCrouched);
  Tap(KeyCode::C);
  StepSeconds(0.5);
  EXPECT_FALSE(p->isCrouched);
}

}  // namespace
