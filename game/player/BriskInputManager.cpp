/*
 * Reads the keyboard and mouse or the touch controls into the run, move and look fields, and
 * triggers jumping, crouching, placing, deleting and pausing. Start sets up the UI and binds the
 * standalone actions; after that one of the three update hooks calls Read, which picks the source
 * by inputType. The gameIsPaused flag, shared with the pause and menu methods, stops everything
 * but the pause control.
 */
#include "game/player/BriskInputManager.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/ControlsKit.h"
#include "engine/input/Input.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/KitView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/construction/BuildController.h"
#include "game/player/FirstPersonController.h"
#include "game/player/FirstPersonLinks.h"
#include "game/player/MenuElements.h"
#include "game/player/PlayerAudio.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerLinks.h"
#include "game/services/AdsManager.h"
#include "game/settings/GameSettings.h"
#include "game/shell/Fade.h"

namespace game::BriskFPController {

using namespace engine;

template <class T>
T* BriskInputManager::FindOrCreateSingle(const std::string& templatePath) {
  std::vector<T*> found = FindObjectsOfType<T>(true);
  // The search includes inactive objects. The first match is kept and each further one is
  // destroyed with its whole game object, not just the component.
  for (size_t i = 1; i < found.size(); ++i) Object::Destroy(found[i]->gameObject());
  if (!found.empty()) return found.front();
  if (!templatePath.empty())
    if (GameObject* copy = Instantiate(templatePath)) return copy->GetComponentInChildren<T>(true);
  Debug::LogError("Error: UI Prefab is not setup.");
  return nullptr;
}

// The template's body is in this source file, so other files can link only against the types
// instantiated here. A new type needs its own line.
template MenuElements* BriskInputManager::FindOrCreateSingle<MenuElements>(const std::string&);
template KitView* BriskInputManager::FindOrCreateSingle<KitView>(const std::string&);

// Taken in Awake, ahead of the bindings made in Start. The callbacks test it again on each call.
void BriskInputManager::Awake() { firstPersonController = gameObject()->GetComponent<FirstPersonController>(); }

void BriskInputManager::SetupUI() {
  menuElements = FindOrCreateSingle<MenuElements>(menuPrefab);
  FindOrCreateSingle<KitView>(touchUIElements);
  EventSystem::Current();
}

void BriskInputManager::Start() {
  SetupUI();
  if (menuElements) menuElements->SetInputManager(this);
  GameSettings::ApplyMixerVolumes();
  if (menuElements) menuElements->SetActive(false);
  auto bind = [this](const std::string& name, ActionState state, const char* method, std::function<void()> fn) {
    BindAction(name, state, InputActionCallback(this, method, std::move(fn)));
  };
  // These bindings serve the standalone path. ReadTouchInput calls the same methods itself, so an
  // action added here needs a counterpart there. Both paths place on release and delete on press.
  bind(actions.jump, ActionState::Down, "Jump", [this] {
    if (firstPersonController) firstPersonController->Jump();
  });
  bind(actions.crouch, ActionState::Down, "Crouch", [this] {
    if (firstPersonController) firstPersonController->Crouch();
  });
  bind(actions.blockCursor, ActionState::Down, "BlockCursor", [this] { BlockCursor(); });
  bind(actions.unblockCursor, ActionState::Down, "UnblockCursor", [this] { UnblockCursor(); });
  bind(actions.place, ActionState::Up, "Place", [this] { Place(); });
  bind(actions.delete_, ActionState::Down, "Delete", [this] { Delete(); });
}

void BriskInputManager::Update() {
  // The three hooks test for different values of updateType, so a single one of them reads. If two
  // did, one press could be handled twice.
  if (updateType == UpdateType::PerFrame) Read();
}

void BriskInputManager::LateUpdate() {
  if (updateType == UpdateType::AfterFrame) Read();
}

void BriskInputManager::FixedUpdate() {
  if (updateType == UpdateType::PerPhysicsStep) Read();
}

void BriskInputManager::Read() {
  if (inputType == InputType::Touch)
    ReadTouchInput();
  else
    ReadStandaloneInput();
}

// The build controller belongs to the game's own player; a scene without one places nothing.
void BriskInputManager::Place() {
  if (BuildController* build = BuildController::Local()) build->Place();
}

void BriskInputManager::Delete() {
  if (BuildController* build = BuildController::Local()) build->Delete();
}

void BriskInputManager::ReadStandaloneInput() {
  // Checked before the paused test, so that the same key can also end the pause.
  if (GetAction(actions.pause, ActionState::Down)) Pause();
  if (gameIsPaused) return;
  InputSettings::UpdateActionEvents();
  InputSettings::UpdateActionAxisEvents();
  InputSettings::UpdateAxisHandlers();
  // The lock is applied again on each read while cursorBlocked is set, but not within the first
  // tenth of a second after the level has loaded.
  if (cursorBlocked && Time::timeSinceLevelLoad() > 0.1f) {
    Cursor::SetLockState(CursorLockMode::Locked);
    Cursor::SetVisible(false);
  }
  runPressed = GetAction(actions.run, ActionState::Press);
  moveHorizontal = GetAxis(axes.moveX);
  moveVertical = GetAxis(axes.moveY);
  lookHorizontal = GetAxis(axes.lookX) * GameSettings::GetLookSensitivityByInvert_X();
  lookVertical = GetAxis(axes.lookY) * GameSettings::GetLookSensitivityByInvert_Y();
}

void BriskInputManager::ReadTouchInput() {
  ControlsKit& kit = ControlsKit::Current();
  // Each control is looked up with Exists before it is queried, since a touch layout need not
  // contain all of them. A missing joystick or touchpad leaves its axes at their last values.
  if (kit.Exists(actions.pause) && kit.GetButtonDown(actions.pause)) Pause();
  if (gameIsPaused) return;
  runPressed = kit.Exists(actions.run) && kit.GetButton(actions.run);
  if (kit.Exists(actions.jump) && kit.GetButtonDown(actions.jump) && firstPersonController)
    firstPersonController->Jump();
  if (kit.Exists(actions.crouch) && kit.GetButtonDown(actions.crouch) && firstPersonController)
    firstPersonController->Crouch();
  if (kit.Exists(actions.place) && kit.GetButtonUp(actions.place)) Place();
  if (kit.Exists(actions.delete_) && kit.GetButtonDown(actions.delete_)) Delete();
  if (kit.Exists(axes.moveJoystick)) {
    const Vector2 stick = kit.GetAxes(axes.moveJoystick);
    moveHorizontal = std::clamp(stick.x, -1.f, 1.f);
    // Holding run replaces the vertical stick value with full forward: a stick at y = -0.5 gives
    // 1. The sideways value still follows the stick.
    moveVertical = runPressed ? 1.f : std::clamp(stick.y, -1.f, 1.f);
  }
  if (kit.Exists(axes.lookTouchpad)) {
    const Vector2 pad = kit.GetAxes(axes.lookTouchpad);
    lookHorizontal = pad.x * GameSettings::GetLookSensitivityByInvert_X();
    lookVertical = pad.y * GameSettings::GetLookSensitivityByInvert_Y();
  }
}

// A toggle: the first call stops time and shows the pause menu, the next one undoes both.
void BriskInputManager::Pause() {
  gameIsPaused = !gameIsPaused;
  Time::SetTimeScale(gameIsPaused ? 0.f : 1.f);
  if (pauseMenuPrefab) pauseMenuPrefab->SetActive(gameIsPaused);
}

void BriskInputManager::Unpause() {
  gameIsPaused = false;
  Time::SetTimeScale(1.f);
}

void BriskInputManager::OnMainMenu() {
  gameIsPaused = false;
  // Time runs again before the routine starts, so neither its half-second wait nor the next scene
  // begins with a time scale of 0.
  Time::SetTimeScale(1.f);
  StartRoutine(ToMainMenuRoutine());
}

Routine BriskInputManager::ToMainMenuRoutine() {
  if (blackScreen) blackScreen->Open();
  co_await Seconds(0.5);
  Debug::Log("Show Ads - To Main Menu");
  if (AdsManager* ads = AdsManager::instance.get()) ads->ShowInterstitial("to_menu");
  // A build without the title scene leaves the player where they were, not behind a black screen.
  if (!SceneManager::LoadScene("Menu").IsValid() && blackScreen) blackScreen->Close();
}

void BriskInputManager::HelpMenu() {
  if (helpMenuPrefab) helpMenuPrefab->SetActive(!helpMenuPrefab->activeSelf());
}

void BriskInputManager::ShopMenu() {
  Debug::Log("Animation is needed");
  if (shopMenuPrefab) shopMenuPrefab->SetActive(!shopMenuPrefab->activeSelf());
}

// The two panels exclude each other: true shows the game settings and hides the music settings,
// false does the reverse.
void BriskInputManager::OnSettings(bool game) {
  if (gameSettingsMenuPrefab) gameSettingsMenuPrefab->SetActive(game);
  if (musicSettingsMenuPrefab) musicSettingsMenuPrefab->SetActive(!game);
}

void BriskInputManager::SetMusicVolume() {
  if (!musicVolumeSlider) return;
  // The build controller plays through the local player's own sound source.
  PlayerController* player = PlayerController::Instance.get();
  // Every link may be missing: with no player, no audio component or no source, the slider changes
  // nothing.
  PlayerAudio* audio = player ? player->playerAudio.get() : nullptr;
  if (AudioSource* source = audio ? audio->audioSource() : nullptr) source->SetVolume(musicVolumeSlider->value());
}

void BriskInputManager::SetSensetivity() {
  if (!sensetivitySlider) return;
  sensetivity = sensetivitySlider->value();
  // The key's spelling is part of the stored settings; under a corrected name the values saved so
  // far would not be found.
  PlayerPrefs::SetFloat("Sensivity", sensetivity);
}

void BriskInputManager::InvertLook() {
  auto on = [](const Ref<GameObject>& go) {
    Toggle* t = go ? go->GetComponent<Toggle>() : nullptr;
    return t && t->isOn();
  };
  // A missing object, or one without a Toggle, counts as not inverted. With only the X toggle on,
  // the result is {-1, 1}.
  invertLook = {on(invertLookX) ? -1.f : 1.f, on(invertLookY) ? -1.f : 1.f};
}

void BriskInputManager::Tutorial(const std::string& link) {
  Analytics::LogEventAll("YouTube", {{link, std::string("NO_VALUE")}});
  Browser::OpenURL(link);
}

void BriskInputManager::PlayerDie() {
  // Only the controller is frozen. Neither the time scale nor gameIsPaused changes, so the world
  // runs on behind the menu.
  if (firstPersonController) firstPersonController->Freeze();
  if (menuElements) menuElements->SetActive(true);
  ControlsKit::Current().ShowAll(false);
}

void BriskInputManager::UnblockCursor() {
  // The flag has to be cleared too; otherwise the next standalone read would lock and hide the
  // cursor again.
  cursorBlocked = false;
  Cursor::SetLockState(CursorLockMode::None);
  Cursor::SetVisible(true);
}

}  // namespace game::BriskFPController
