#include <string>
#include <vector>

#include "game/construction/BuildController.h"
#include "game/construction/BuildLinks.h"
#include "game/construction/ItemPlacementTool.h"
#include "game/construction/PlacementAimer.h"
#include "game/construction/Preview.h"
#include "game/propulsion/DriverSeat.h"
#include "game/shell/Fade.h"
#include "game/shell/WindowsManager.h"
#include "tests/game/player/PlayerFixture.h"

using namespace engine;
using namespace game;

namespace {

// A placement control that records its use instead of placing.
class RecordingTool : public ItemPlacementTool {
 public:
  std::vector<std::string>* calls = nullptr;
  void UpdateControl() override {}
  void Use() override { calls->push_back("use"); }
};

// Records what the controls ask of the build controller and the HUD.
class PlayerControls : public player_testing::PlayerScene {
 protected:
  void SetUp() override {
    PlayerScene::SetUp();
    BuildLinks::Reset();
    BuildLinks::injectorExists = [] { return true; };
    BuildLinks::injectorInjected = [] { return true; };
    BuildLinks::tutorialSetMassive = [this](bool on) { calls.push_back(on ? "massive on" : "massive off"); };
    PlayerLinks::hudSlotClicked = [this](int s) {
      calls.push_back("slot " + std::to_string(s));
      selected = s;
    };
    PlayerLinks::hudSelectedSlot = [this] { return selected; };
    PlayerLinks::hudShowInventory = [this] { calls.push_back("inventory"); };
  }
  void TearDown() override {
    BuildLinks::Reset();
    PlayerScene::TearDown();
  }
  // The walking scene's player, holding a recording placement control in the empty hand.
  PlayerController* Load() {
    PlayerController* p = LoadWalk();
    if (!p || !p->buildController) return nullptr;
    build = p->buildController.get();
    GameObject* ghost = GameObject::Create("ghost");
    GameObject* inner = GameObject::Create("Preview");
    inner->transform()->SetParent(ghost->transform(), false);
    ghost->SetActive(false);
    auto tool = std::make_shared<RecordingTool>();
    tool->calls = &calls;
    tool->preview = inner->AddComponent<Preview>();
    tool->logic = std::make_unique<PlacementAimer>(build->camera.get(), tool->preview.get(), 0, build);
    aimer = tool->logic.get();
    build->SetupTool("nothing", tool);
    return p;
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
  BuildController* build = nullptr;
  PlacementAimer* aimer = nullptr;
};

TEST_F(PlayerControls, KeysSelectSlotsRotateAndOpenTheInventory) {
  PlayerController* p = Load();
  ASSERT_NE(p, nullptr);
  for (KeyCode k : {KeyCode::Alpha1, KeyCode::Alpha9, KeyCode::Alpha0, KeyCode::R, KeyCode::Tab}) Tap(k);
  EXPECT_EQ(calls, (std::vector<std::string>{"slot 0", "slot 8", "slot 9", "inventory"}));
  EXPECT_EQ(aimer->targetEulerAngles, Vector3(90, 0, 0)) << "R turns the ghost about x";
  Tap(KeyCode::Y);
  EXPECT_EQ(aimer->targetEulerAngles, Vector3(90, 90, 0));
  Tap(KeyCode::T);
  EXPECT_EQ(aimer->targetEulerAngles, Vector3(90, 90, 90));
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
  PlayerController* p = Load();
  ASSERT_NE(p, nullptr);
  build->debug = true;
  Tap(KeyCode::Mouse0);
  EXPECT_EQ(calls, (std::vector<std::string>{"use"}));
  EXPECT_FALSE(Logged("[Build Controller]: Delete"));
  Tap(KeyCode::Mouse1);
  EXPECT_TRUE(Logged("[Build Controller]: Delete"));
  calls.clear();
  build->massiveBuildingAvailable = true;
  Tap(KeyCode::Mouse0);
  EXPECT_EQ(calls, (std::vector<std::string>{"massive on", "use", "use", "massive off"}));
}

TEST_F(PlayerControls, SeatedOnlyTabStillWorksAndAnOpenWindowBlocksTheKeys) {
  PlayerController* p = Load();
  ASSERT_NE(p, nullptr);
  GameObject* seatGo = GameObject::Create("Seat");
  p->Sitdown(seatGo->AddComponent<DriverSeat>());
  for (KeyCode k : {KeyCode::Alpha1, KeyCode::R, KeyCode::T, KeyCode::Y, KeyCode::C, KeyCode::Tab}) Tap(k);
  Tap(KeyCode::Space);
  EXPECT_EQ(calls, (std::vector<std::string>{"inventory"}));
  EXPECT_EQ(aimer->targetEulerAngles, Vector3::zero) << "no turns while seated";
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
  EXPECT_EQ(aimer->targetEulerAngles, Vector3::zero);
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
