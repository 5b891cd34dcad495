/*
 * Tests the one setup window that engines, the TV camera and the plasma gun share: its labels,
 * ranges and values, and which part its sliders write to. EnginePopup builds a small HUD by hand,
 * with hooks that record tutorial actions and make localization keys visible. The tests open the
 * window on a part, move a slider and read the part back, often after opening another part,
 * because listeners left from an earlier opening would change the wrong one. A last test loads the
 * real scene to check that its HUD contains the window.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "game/construction/BuildController.h"
#include "game/construction/BuildLinks.h"
#include "game/functional/PlasmaGun.h"
#include "game/functional/TVCamera.h"
#include "game/logic/InputActivator.h"
#include "game/logic/Mechanism.h"
#include "game/logic/PushButton.h"
#include "game/logic/Switcher.h"
#include "game/propulsion/Engine.h"
#include "game/propulsion/EngineSetupPopup.h"
#include "game/propulsion/HoverEngine.h"
#include "game/propulsion/JetEngine.h"
#include "game/propulsion/Suspension.h"
#include "game/shell/Fade.h"
#include "game/shell/InterfaceManager.h"
#include "game/shell/ShellLinks.h"
#include "tests/game/propulsion/PropulsionFixture.h"
#include "tests/game/shell/GameSceneFixture.h"

using namespace engine;
using namespace game;

namespace {

class EnginePopup : public propulsion_testing::PropulsionWorld {
 protected:
  void SetUp() override {
    PropulsionWorld::SetUp();
    // Clears hooks set elsewhere before installing its own. The tutorial hook captures this
    // fixture, so TearDown has to reset it before the fixture goes away.
    ShellLinks::Reset();
    ShellLinks::tutorialAction = [this](const std::string& a) { tutorial.push_back(a); };
    // Wraps the key in angle brackets, so the label checks compare keys and show that the text
    // went through localization.
    ShellLinks::localize = [](const std::string& key) { return "<" + key + ">"; };
    Canvas* canvas = UIFactory::CreateCanvas("HUD");
    // Switched off while it is assembled, so the manager's start-up waits until the popup exists
    // and is stored in it.
    canvas->gameObject()->SetActive(false);
    hud = canvas->gameObject()->AddComponent<InterfaceManager>();
    BuildEngineSetupPopup(*hud);
    popup = hud->engineSetupPopup.get();
    canvas->gameObject()->SetActive(true);  // the HUD hands its windows to the build controller
  }
  void TearDown() override {
    ShellLinks::Reset();
    BuildLinks::Reset();
    PropulsionWorld::TearDown();
  }
  // The step lets start-up finish before the maximum is written. The part is off, so the 5 changes
  // the maximum and leaves the speed alone.
  template <class T>
  T* Ready(const char* path) {
    T* part = Make<T>(path);
    Step();
    part->maxSpeed(5);
    return part;
  }
  bool SecondShown() const { return popup->secondarySlider->gameObject()->activeSelf(); }
  InterfaceManager* hud = nullptr;
  EngineSetupPopup* popup = nullptr;
  std::vector<std::string> tutorial;
};

TEST_F(EnginePopup, EachPoweredPartOpensWithItsLabelRangeAndValue) {
  ASSERT_NE(popup, nullptr);
  struct Case {
    const char* path;
    const char* label;
    bool second;
  };
  for (const Case& c :
       {Case{"blocks/engine", "<level.speed>", false}, Case{"blocks/jetengine", "<level.thrust>", false},
        Case{"blocks/hoverengine", "<level.force>", true}}) {
    auto* part = Ready<EngineMechanism>(c.path);
    // Emptied for each part, so that the first entry below belongs to this opening.
    tutorial.clear();
    // Through the build controller's setup action, as the player's key does.
    GameObject::Create("Build")->AddComponent<BuildController>()->OpenPopup(part->multiblock());
    EXPECT_EQ(popup->engineMechanism.get(), part) << c.path;
    EXPECT_EQ(popup->labelText->text(), c.label) << c.path;
    EXPECT_EQ(popup->slider->minValue(), 0.f);
    EXPECT_EQ(popup->slider->maxValue(), 16.f) << "up to the part's pickSpeed";
    EXPECT_EQ(popup->slider->value(), 5.f);
    EXPECT_EQ(popup->value->text(), "5");
    EXPECT_EQ(SecondShown(), c.second) << c.path;
    EXPECT_EQ(tutorial.front(), "OpenWindow");
    // The checks below concern the second slider, which the hover engine alone shows.
    if (!c.second) continue;
    EXPECT_EQ(popup->secondaryLabelText->text(), "<level.height>");
    EXPECT_EQ(popup->secondarySlider->maxValue(), 15.f);
    EXPECT_EQ(popup->secondarySlider->value(), 2.f) << "the template's height";
    EXPECT_EQ(popup->secondaryValue->text(), "2");
  }
}

TEST_F(EnginePopup, TheMainSliderSetsTheMaximumAndARunningEnginesSpeed) {
  auto* engine = Ready<game::Engine>("blocks/engine");
  // The engine must be on, since a maximum written while it is off would leave the current speed
  // standing.
  engine->SetIsOn(true);
  popup->Open(engine);
  popup->slider->SetValue(12);
  EXPECT_EQ(engine->maxSpeed(), 12.f);
  EXPECT_EQ(engine->currentSpeed(), 12.f);
  EXPECT_EQ(popup->value->text(), "12");
  EXPECT_EQ(tutorial.back(), "Configure");
}

TEST_F(EnginePopup, OpeningAnotherPartLetsGoOfTheHoverEnginesHeight) {
  auto* hover = Ready<HoverEngine>("blocks/hoverengine");
  popup->Open(hover);
  // The height is a whole number: 7.4 arrives as 7.
  popup->secondarySlider->SetValue(7.4f);
  EXPECT_EQ(hover->height, 7);
  auto* engine = Ready<game::Engine>("blocks/engine");
  popup->Open(engine);
  EXPECT_FALSE(SecondShown());
  // The slider is hidden now but can still be set from code, which would reach the hover engine if
  // its listener were still attached.
  popup->secondarySlider->SetValue(3);
  EXPECT_EQ(hover->height, 7) << "the last opening's listener is gone";
  // A range left by another part does not cut the value short.
  engine->pickSpeed = 30;
  engine->maxSpeed(25);
  // The slider still ends at 16 from the last opening. If the value were set before the new range
  // of 30, it would be cut from 25 to 16.
  popup->Open(engine);
  EXPECT_EQ(popup->slider->value(), 25.f);
  Object::Destroy(engine->gameObject());
  Step();
  // The listener is still attached although its part is destroyed, so it must test for that before
  // writing.
  popup->slider->SetValue(4);
  EXPECT_EQ(popup->value->text(), "4") << "a part gone meanwhile only refreshes the value";
}

TEST_F(EnginePopup, TheCameraAndThePlasmaGunTakeTheSliderFromTheEngine) {
  auto* engine = Ready<game::Engine>("blocks/engine");
  auto* camera = GameObject::Create("Camera")->AddComponent<TVCamera>();
  camera->custom = true;
  camera->camera = GameObject::Create("Lens")->AddComponent<Camera>();
  camera->camera->fieldOfView = 70.f;
  auto* gun = GameObject::Create("Gun")->AddComponent<PlasmaGun>();
  gun->length = 4.f;
  auto* build = GameObject::Create("Build")->AddComponent<BuildController>();

  // Opens the engine first so that the slider has a listener to give up when the camera takes
  // over.
  build->OpenPopup(engine->multiblock());
  BuildLinks::openPopup("engineSetupPopup", camera);
  EXPECT_EQ(popup->labelText->text(), "<level.camfield>");
  EXPECT_EQ(popup->slider->minValue(), 1.f);
  // The camera's range of 1 to 175 replaces the engine's 0 to 16. Narrowing it again for the gun
  // below is the risky step.
  EXPECT_EQ(popup->slider->maxValue(), 175.f);
  EXPECT_EQ(popup->slider->value(), 70.f);
  popup->slider->SetValue(90);
  EXPECT_EQ(camera->camera->fieldOfView, 90.f);
  EXPECT_EQ(engine->maxSpeed(), 5.f);

  BuildLinks::openPopup("engineSetupPopup", gun);
  EXPECT_EQ(popup->labelText->text(), "<level.sendistance>");
  EXPECT_EQ(popup->slider->maxValue(), 10.f);
  EXPECT_EQ(popup->slider->value(), 4.f);
  // The slider stood at 90 when its top dropped to 10. A clamp reported to the old listener would
  // have set the camera's view to 10.
  EXPECT_EQ(camera->camera->fieldOfView, 90.f) << "the narrower range set nothing";
  popup->slider->SetValue(6);
  EXPECT_EQ(gun->length, 6.f);
  EXPECT_EQ(camera->camera->fieldOfView, 90.f) << "the last opening's part only";

  // A camera whose view is fixed opens the window but leaves the slider with the gun.
  camera->custom = false;
  BuildLinks::openPopup("engineSetupPopup", camera);
  EXPECT_EQ(popup->labelText->text(), "<level.sendistance>");
  // With the camera refusing, label and listener are still the gun's, so this value goes to its
  // length.
  popup->slider->SetValue(8);
  EXPECT_EQ(gun->length, 8.f);
  // Returning to the engine moves the slider from 8 to 5. Neither the engine's maximum nor the
  // gun's length may follow that move.
  build->OpenPopup(engine->multiblock());
  EXPECT_EQ(engine->maxSpeed(), 5.f) << "opening sets nothing on the part";
  EXPECT_EQ(gun->length, 8.f);
}

// Uses the real game scene in place of the HUD assembled above, under a suite name of its own.
class GameSceneEngineWindow : public shell_test::GameSceneTest {};

TEST_F(GameSceneEngineWindow, TheGameScenesHudCarriesTheEngineWindowAndItsPartsBuild) {
  SceneManager::LoadScene("level1");
  // Gives the loaded scene two frames to come up before the manager's instance is read.
  Step(2);
  InterfaceManager* hud = InterfaceManager::Instance.get();
  ASSERT_NE(hud, nullptr);
  ASSERT_TRUE(hud->engineSetupPopup);
  EXPECT_EQ(hud->engineSetupPopup->transform()->parent(), hud->transform());
  EXPECT_FALSE(hud->engineSetupPopup->fade()->active) << "hidden until a part is set up";
  // Builds each propulsion template once, so that a path that cannot be instantiated is reported
  // by name.
  for (const std::string& path : PropulsionTemplatePaths()) EXPECT_NE(Instantiate(path), nullptr) << path;
}

}  // namespace
