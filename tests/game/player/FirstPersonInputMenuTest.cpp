/*
 * Checks how the input manager turns keys, mouse and touch controls into move and look values, and
 * how it handles pause, cursor, death and the way to the title, together with its menu. The player
 * is built by a registered scene, whose builder fills the fixture's pointers during LoadScene.
 * Tests then set fields or queue input, step, and read fields, time scale, cursor and page state.
 * Several direct calls are checked before the next step, because their effect is expected at once.
 */
#include <cstdlib>

#include "engine/input/ControlsKit.h"
#include "engine/platform/AdService.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "game/player/MenuElements.h"
#include "game/services/AdsManager.h"
#include "game/shell/Fade.h"
#include "tests/game/player/FirstPersonFixture.h"

using namespace engine;
using namespace game;
using namespace game::BriskFPController;

namespace {

class FirstPersonInput : public fp_testing::FirstPersonWorld {
 protected:
  void SetUp() override {
    FirstPersonWorld::SetUp();
    // The builder captures this, so TearDown has to unregister it before the fixture is gone. It
    // runs inside LoadScene below, which is why fp and input are usable afterwards.
    SceneRegistry::Register("fp_input_test", 901, [this] {
      Floor();
      GameObject* go = Instantiate(FirstPersonContent::kPlayer, Vector3(0.f, 0.05f, 0.f));
      fp = go->GetComponent<FirstPersonController>();
      input = go->GetComponent<BriskInputManager>();
      pausePage = GameObject::Create("PausePage");
      pausePage->SetActive(false);
      input->pauseMenuPrefab = pausePage;
    });
    SceneManager::LoadScene("fp_input_test");
    // These two steps are the 0.04 s the cursor test counts from; more of them would use up the
    // first tenth of a second in which the cursor is still free.
    Step(2);
    ASSERT_NE(input, nullptr);
    menu = input->menuElements.get();
  }
  void TearDown() override {
    SceneRegistry::Unregister("fp_input_test");
    // The title test registers a builder that writes to one of its own locals; left registered, it
    // would outlive that local and break the test that needs "Menu" to be absent.
    SceneRegistry::Unregister("Menu");
    Time::SetTimeScale(1.f);
    FirstPersonWorld::TearDown();
  }

  GameObject* pausePage = nullptr;
  MenuElements* menu = nullptr;
};

TEST_F(FirstPersonInput, TouchRunForcesFullForwardAndKeepsTheStickSideways) {
  input->inputType = InputType::Touch;
  ControlsKit::QueueAxes("Move Joystick", {0.3f, -0.5f});
  Step();
  EXPECT_FLOAT_EQ(input->moveHorizontal, 0.3f);
  EXPECT_FLOAT_EQ(input->moveVertical, -0.5f);
  // No new axes are queued: the stick keeps 0.3 and -0.5, so a vertical of 1 can only come from
  // Run.
  ControlsKit::QueuePress("Run");
  Step();
  EXPECT_TRUE(input->runPressed);
  EXPECT_FLOAT_EQ(input->moveVertical, 1.f);
  EXPECT_FLOAT_EQ(input->moveHorizontal, 0.3f);
  // 2 and -3 are cut to 1 and -1. With Run released in the same step, the vertical follows the
  // stick again.
  ControlsKit::QueueAxes("Move Joystick", {2.f, -3.f});
  ControlsKit::QueueRelease("Run");
  Step();
  EXPECT_FLOAT_EQ(input->moveHorizontal, 1.f) << "the stick is clamped";
  EXPECT_FLOAT_EQ(input->moveVertical, -1.f);
  EXPECT_NE(Cursor::lockState(), CursorLockMode::Locked) << "the touch read never locks the cursor";
}

TEST_F(FirstPersonInput, CursorIsLockedOnlyAfterTheFirstTenthOfASecond) {
  EXPECT_NE(Cursor::lockState(), CursorLockMode::Locked) << "0.04 s after the load";
  StepSeconds(0.1);
  EXPECT_EQ(Cursor::lockState(), CursorLockMode::Locked);
  EXPECT_FALSE(Cursor::visible());
  input->UnblockCursor();
  EXPECT_EQ(Cursor::lockState(), CursorLockMode::None) << "freed at once";
  Step(3);
  EXPECT_EQ(Cursor::lockState(), CursorLockMode::None);
  Tap(KeyCode::Mouse0);  // "Block Cursor"
  Step();
  EXPECT_EQ(Cursor::lockState(), CursorLockMode::Locked);
  menu->SetActive(true);
  EXPECT_EQ(Cursor::lockState(), CursorLockMode::None) << "opening the menu frees it at once";
  menu->SetActive(false);
  EXPECT_EQ(Cursor::lockState(), CursorLockMode::None) << "closing waits for the next read";
  Step();
  EXPECT_EQ(Cursor::lockState(), CursorLockMode::Locked);
}

TEST_F(FirstPersonInput, PauseTwiceResumesAndUnpauseLeavesThePage) {
  Key(KeyCode::W, true);
  StepSeconds(0.2);
  // The axis eases in, so the test keeps whatever value it has reached instead of assuming 1.
  const float moving = input->moveVertical;
  Tap(KeyCode::Escape);
  EXPECT_TRUE(input->gameIsPaused);
  EXPECT_EQ(Time::timeScale(), 0.f);
  EXPECT_TRUE(pausePage->activeSelf());
  const Vector3 at = fp->transform()->position();
  // The release arrives during the pause; a read of the axis here would let the value drop.
  Key(KeyCode::W, false);
  Step(5);
  EXPECT_EQ(input->moveVertical, moving) << "while paused only the pause action is read";
  EXPECT_EQ(fp->transform()->position(), at);
  Tap(KeyCode::Escape);
  EXPECT_FALSE(input->gameIsPaused);
  EXPECT_EQ(Time::timeScale(), 1.f);
  EXPECT_FALSE(pausePage->activeSelf());

  menu->UnPause();  // flips like the pause action
  EXPECT_EQ(Time::timeScale(), 0.f);
  // UnPause has just paused the game. Unpause, which differs from it by one capital, resumes time
  // but does not hide the page.
  input->Unpause();
  EXPECT_EQ(Time::timeScale(), 1.f);
  EXPECT_FALSE(input->gameIsPaused);
  EXPECT_TRUE(pausePage->activeSelf()) << "Unpause leaves the page as it is";
}

TEST_F(FirstPersonInput, OffReadsNothing) {
  input->updateType = UpdateType::OFF;
  input->moveVertical = 0.f;
  Key(KeyCode::W, true);
  Tap(KeyCode::Escape);
  StepSeconds(0.2);
  EXPECT_EQ(input->moveVertical, 0.f);
  EXPECT_FALSE(input->gameIsPaused);
  EXPECT_EQ(Time::timeScale(), 1.f);
}

TEST_F(FirstPersonInput, AnInvertedXTurnsTheOtherWayOnDesktopAndTouch) {
  for (bool inverted : {false, true}) {
    GameSettings::SetInvertLookX(inverted);
    input->inputType = InputType::Standalone;
    MouseMotion({10.f, 0.f});
    Step();
    // Compares two truths: without inversion the value must be above 0, with it the value must not
    // be.
    EXPECT_EQ(input->lookHorizontal > 0.f, !inverted) << "desktop, inverted " << inverted;
    input->inputType = InputType::Touch;
    ControlsKit::QueueAxes("Look Touchpad", {1.f, 0.f});
    Step();
    EXPECT_FLOAT_EQ(input->lookHorizontal, inverted ? -1.f : 1.f) << "touch";
    // Queued axes hold until replaced, so the pad is centred before the next pass.
    ControlsKit::QueueAxes("Look Touchpad", {0.f, 0.f});
    Step();
  }
  GameSettings::SetInvertLookX(false);
  const float yaw = fp->transform()->eulerAngles().y;
  input->inputType = InputType::Standalone;
  MouseMotion({10.f, 0.f});
  Step();
  EXPECT_GT(Mathf::DeltaAngle(yaw, fp->transform()->eulerAngles().y), 0.f) << "mouse right turns right";
}

TEST_F(FirstPersonInput, OnMainMenuGoesThroughTheBlackScreenAndTheAdvertToTheTitle) {
  bool titleBuilt = false;
  SceneRegistry::Register("Menu", 902, [&] { titleBuilt = true; });
  auto service = std::make_unique<ScriptedAdService>();
  // Kept because the service is moved away below; it is last used before SetCurrent(nullptr).
  ScriptedAdService* adverts = service.get();
  AdService::SetCurrent(std::move(service));
  auto* ads = GameObject::Create("AdsManager")->AddComponent<game::AdsManager>();
  // Taken after the manager exists, so a request it has made already is not counted as a show.
  const size_t requested = adverts->created.size();
  Canvas* canvas = UIFactory::CreateCanvas("Black", 90);
  Image* black = UIFactory::CreateImage("BlackScreen", canvas->transform(), Color::black);
  black->gameObject()->AddComponent<CanvasGroup>();
  input->blackScreen = black->gameObject()->AddComponent<Fade>();
  Tap(KeyCode::Escape);
  ASSERT_EQ(Time::timeScale(), 0.f);
  input->OnMainMenu();
  EXPECT_EQ(Time::timeScale(), 1.f);
  EXPECT_FALSE(input->gameIsPaused);
  EXPECT_TRUE(input->blackScreen->active);
  // At 0.3 s the screen is still darkening; by 0.7 s the advert and the title must both have had
  // their turn.
  StepSeconds(0.3);
  EXPECT_EQ(adverts->created.size(), requested) << "no advert before the screen is black";
  EXPECT_FALSE(titleBuilt);
  StepSeconds(0.4);
  EXPECT_TRUE(Logged("Show Ads - To Main Menu"));
  // One interstitial shown (each show requests the next one), for its placement.
  EXPECT_EQ(adverts->created.size(), requested + 1);
  EXPECT_EQ(ads->interstitialPlacement, "to_menu");
  EXPECT_TRUE(titleBuilt);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Menu");
  // The manager goes, with a step to finish its removal, while its service is still current.
  Object::Destroy(ads->gameObject());
  Step();
  AdService::SetCurrent(nullptr);
}

TEST_F(FirstPersonInput, WithoutATitleSceneTheBlackScreenOpensAndClosesAgain) {
  ASSERT_EQ(SceneRegistry::Find("Menu"), nullptr);
  Canvas* canvas = UIFactory::CreateCanvas("Black", 90);
  Image* black = UIFactory::CreateImage("BlackScreen", canvas->transform(), Color::black);
  black->gameObject()->AddComponent<CanvasGroup>();
  input->blackScreen = black->gameObject()->AddComponent<Fade>();
  input->OnMainMenu();
  EXPECT_TRUE(input->blackScreen->active);
  // Long enough for the fade to close and open again when no scene load replaces it.
  StepSeconds(1.5);
  EXPECT_FALSE(input->blackScreen->active) << "the player is not left behind a black screen";
  EXPECT_EQ(SceneManager::GetActiveScene().name, "fp_input_test");
}

TEST_F(FirstPersonInput, DeathFreezesThePlayerOpensTheMenuAndHidesTheKit) {
  input->PlayerDie();
  EXPECT_FALSE(fp->enabled());
  EXPECT_TRUE(menu->gameObject()->activeSelf());
  EXPECT_FALSE(input->cursorBlocked);
  EXPECT_FALSE(ControlsKit::Current().visible());
  // Taken after death, so holding W for 0.3 s proves that the disabled controller ignores
  // movement.
  const Vector3 at = fp->transform()->position();
  Key(KeyCode::W, true);
  StepSeconds(0.3);
  EXPECT_EQ(fp->transform()->position(), at);
}

TEST_F(FirstPersonInput, TheMenuShowsTheGroupLinkOnlyToRussianSpeakers) {
  for (const char* locale : {"ru_RU.UTF-8", "en_GB.UTF-8"}) {
    const char* old = std::getenv("LC_ALL");
    // Copied, because setenv may invalidate the text getenv points to.
    const std::string saved = old ? old : "";
    setenv("LC_ALL", locale, 1);
    GameObject* go = Instantiate(FirstPersonContent::kMenu);
    auto* m = go->GetComponent<MenuElements>();
    Step();
    const bool russian = std::string(locale).rfind("ru", 0) == 0;
    EXPECT_EQ(m->VkGroup->activeSelf(), russian) << locale;
    EXPECT_EQ(m->TwitterGroup->activeSelf(), !russian) << locale;
    // An absent variable is removed again, not left as an empty one, so later tests find it as it
    // was.
    if (old)
      setenv("LC_ALL", saved.c_str(), 1);
    else
      unsetenv("LC_ALL");
    Object::Destroy(go);
    Step();
  }
}

TEST_F(FirstPersonInput, SaveToastSaysSuccessOnlyAfterASaveThatSucceeded) {
  GameObject* toast = UIFactory::CreateButton("Toast", nullptr, "")->gameObject();
  toast->SetActive(false);
  menu->Toast = toast;
  menu->ToastMessage = UIFactory::LabelOf(toast->GetComponent<Button>());
  struct Case {
    bool succeeds;
    std::string text;
  };
  const Case cases[] = {{true, "World1 Saved successfully"}, {false, "Save failed: disk full"}};
  for (const Case& c : cases) {
    FirstPersonLinks::Reset();
    std::string seenDuringSave;
    bool interactableDuringSave = true;
    FirstPersonLinks::saveName = [] { return std::string("World1"); };
    // Runs inside SaveGame, the one moment when the "Saving..." text and the locked button can be
    // observed. On failure the error it fills in ends up in the toast after "Save failed: ".
    FirstPersonLinks::saveGame = [&, c](std::string& error) {
      seenDuringSave = menu->ToastMessage->text();
      interactableDuringSave = toast->GetComponent<Button>()->interactable();
      if (!c.succeeds) error = "disk full";
      return c.succeeds;
    };
    menu->SaveGame();
    EXPECT_TRUE(toast->activeSelf());
    EXPECT_EQ(menu->ToastMessage->text(), c.text);
    EXPECT_TRUE(toast->GetComponent<Button>()->interactable());
    EXPECT_EQ(seenDuringSave, "Saving...");
    EXPECT_FALSE(interactableDuringSave);
    menu->CloseSaveToast();
    EXPECT_FALSE(toast->activeSelf());
  }
}

TEST_F(FirstPersonInput, TheUiSetupKeepsTheFirstMenuAndComplainsWithoutATemplate) {
  GameObject* second = Instantiate(FirstPersonContent::kMenu);
  ASSERT_NE(second, nullptr);
  Step();
  // Two menus exist now; the lookup must return the first, and after the following step just one
  // is left.
  EXPECT_EQ(BriskInputManager::FindOrCreateSingle<MenuElements>(""), menu);
  Step();
  EXPECT_EQ(FindObjectsOfType<MenuElements>(true).size(), 1u);
  Object::Destroy(menu->gameObject());
  Step();
  EXPECT_EQ(BriskInputManager::FindOrCreateSingle<MenuElements>(""), nullptr);
  EXPECT_TRUE(Logged("Error: UI Prefab is not setup."));
}

}  // namespace
