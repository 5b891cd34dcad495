/*
 * Connects a game scene's HUD to the rest of the game and handles its controls. Awake publishes
 * the instance and hands several controls to the build controller through BuildLinks; a start-up
 * routine then waits for the player before doing the work that depends on it. Blueprint saving
 * takes two calls, CallSave to open the window and SaveItem to finish, and so does colour editing,
 * where CallPalette leaves the chosen swatch in `editedSwatch` for SavePeletteColor. Panels and
 * controls are optional fields, tested before they are used.
 */
#include "game/shell/InterfaceManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/ControlsKit.h"
#include "engine/input/Input.h"
#include "engine/net/Network.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "game/construction/BuildController.h"
#include "game/construction/BuildLinks.h"
#include "game/functional/Flashlight.h"
#include "game/functional/PlasmaGun.h"
#include "game/functional/TVCamera.h"
#include "game/functional/TextSign.h"
#include "game/items/InventoryPopup.h"
#include "game/logic/Controller.h"
#include "game/logic/ControllerSetupPopup.h"
#include "game/logic/LogicGate.h"
#include "game/logic/Sensor.h"
#include "game/logic/SensorSetupPopup.h"
#include "game/logic/SetupPopupFlashlight.h"
#include "game/logic/SetupPopupLogicgate.h"
#include "game/logic/TextSingSetupPopup.h"
#include "game/logic/Timer.h"
#include "game/logic/TimerController.h"
#include "game/logic/TimerControllerSetupPopup.h"
#include "game/logic/TimerSetupPopup.h"
#include "game/multiplayer/ChatInterface.h"
#include "game/persistence/LevelSaveService.h"
#include "game/persistence/SaveLoadManager.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerLook.h"
#include "game/propulsion/EngineMechanism.h"
#include "game/propulsion/EngineSetupPopup.h"
#include "game/propulsion/Suspension.h"
#include "game/propulsion/SuspensionSetupPopup.h"
#include "game/shell/BlueprintNames.h"
#include "game/shell/DependencyInjector.h"
#include "game/shell/DialogWindow.h"
#include "game/shell/Fade.h"
#include "game/shell/GameSceneLinks.h"
#include "game/shell/HSV.h"
#include "game/shell/InputManager.h"
#include "game/shell/Palette.h"
#include "game/shell/ShellLinks.h"
#include "game/tools/ControllerTool.h"
#include "game/tools/PaintTool.h"
#include "game/world/DayNightManager.h"
#include "game/world/GraphicsSettings.h"
#include "game/world/MapsManager.h"

namespace game::Brassmoth::Interface {

using namespace engine;

Ref<InterfaceManager> InterfaceManager::Instance;

void InterfaceManager::Awake() {
  // Assigned without a check, so the HUD that wakes last becomes the current one.
  Instance = this;
  // The build controller drives these HUD controls.
  BuildLinks::hud.setupButton = setupButton ? setupButton->gameObject() : nullptr;
  BuildLinks::hud.setupIcon = setupIcon;
  BuildLinks::hud.setupText = setupText;
  BuildLinks::hud.rotationFade = rotationFade;
  BuildLinks::hud.massiveButton = massiveButton ? massiveButton->GetComponent<Image>() : nullptr;
  BuildLinks::hud.forceSlider = forceSlider;
  if (!blueprintButton.empty()) ControlsKit::Current().SetEnabled(blueprintButton, false);
  // Restores the stored value without notifying the slider's listeners; StartUp applies it to the
  // player later, through SetSensitivity.
  if (sensitivitySlider) sensitivitySlider->SetValueWithoutNotify(PlayerPrefs::GetFloat("Sensivity", 0.5f));
}

// The name picks the window and the cast checks the part: "sensorSetupPopup" with a Sensor opens
// that window, while with another component nothing opens and nothing is logged. The warning at
// the end covers a name that matches no branch and a window field that is unset. A new window
// needs its own branch here.
void InterfaceManager::OpenSetupPopup(const std::string& popup, Component* target) {
  InterfaceManager* hud = Instance.get();
  if (!hud || !target) return;
  if (popup == "engineSetupPopup" && hud->engineSetupPopup) {
    // Three kinds of part share this window, so the cast decides which Open overload receives the
    // part.
    if (auto* engine = dynamic_cast<EngineMechanism*>(target))
      hud->engineSetupPopup->Open(engine);
    else if (auto* camera = dynamic_cast<TVCamera*>(target))
      hud->engineSetupPopup->Open(camera);
    else if (auto* gun = dynamic_cast<PlasmaGun*>(target))
      hud->engineSetupPopup->Open(gun);
  } else if (popup == "sensorSetupPopup" && hud->sensorSetupPopup) {
    if (auto* sensor = dynamic_cast<Sensor*>(target)) hud->sensorSetupPopup->Open(sensor);
  } else if (popup == "flashlightSetupPopup" && hud->flashlightSetupPopup) {
    if (auto* lamp = dynamic_cast<Flashlight*>(target)) hud->flashlightSetupPopup->Open(lamp);
  } else if (popup == "suspensionSetupPopup" && hud->suspensionSetupPopup) {
    if (auto* leg = dynamic_cast<Suspension*>(target)) hud->suspensionSetupPopup->Open(leg);
  } else if (popup == "textSignSetupPopup" && hud->textSignSetupPopup) {
    if (auto* sign = dynamic_cast<TextSign*>(target)) hud->textSignSetupPopup->Open(sign);
  } else if (popup == "logicGateSetupPopup" && hud->logicGateSetupPopup) {
    if (auto* gate = dynamic_cast<LogicGate*>(target)) hud->logicGateSetupPopup->Open(gate);
  } else if (popup == "timerSetupPopup" && hud->timerSetupPopup) {
    if (auto* timer = dynamic_cast<Timer*>(target)) hud->timerSetupPopup->Open(timer);
  } else if (popup == "timerControllerSetupPopup" && hud->timerControllerSetupPopup) {
    if (auto* sequencer = dynamic_cast<TimerController*>(target)) hud->timerControllerSetupPopup->Open(sequencer);
  } else if (popup == "controllerSetupPopup" && hud->controllerSetupPopup) {
    if (auto* sequencer = dynamic_cast<Controller*>(target)) hud->controllerSetupPopup->Open(sequencer);
  } else {
    Debug::LogWarning("[InterfaceManager]: the HUD has no " + popup);
  }
}

void InterfaceManager::Start() { StartRoutine(StartUp()); }

// Runs as a routine because the objects it needs may appear some frames after this one starts. The
// first wait holds back all of the set-up, the second only the swatch link to the paint tool.
Routine InterfaceManager::StartUp() {
  while (!PlayerController::Instance) co_await NextFrame();
  if (DayNightManager* cycle = DayNightManager::Instance.get())
    cycle->OnTimeUpdated.Subscribe(this, [this](const std::string& text) { SetTimeText(text); });
  if (DependencyInjector* injector = DependencyInjector::Instance.get())
    injector->InitCamerasManager(CharacterUI.get(), CarUI.get());
  if (GraphicsSettings* graphics = graphicsSettings.get()) {
    graphics->Init();
    graphics->ApplySettings();
  }
  // Has to follow the wait for the player: without one, the value would be stored but would not
  // reach the player's look component.
  SetSensitivity();
  // The paint tool's first swatch is the rainbow one; the tool may appear a few frames later.
  while (!PaintTool::Instance) co_await NextFrame();
  if (randomColor) PaintTool::Instance->palette = randomColor.get();
}

// Asks for confirmation when there is a dialog window and leaves at once when there is none.
void InterfaceManager::ToTitle() {
  DialogWindow* dialog = DialogWindow::Instance.get();
  // The dialog may call back after this HUD is gone, so the callback holds a Ref and tests it
  // instead of capturing a bare `this`.
  Ref<InterfaceManager> self(this);
  auto confirm = [self] {
    if (self) self->ConfirmToTitle();
  };
  if (!dialog) {
    confirm();
    return;
  }
  dialog->Open(ShellLinks::Localize("Menu.ToTittle.Confirm"), ShellLinks::Localize("Menu.ToTittle.Confirm.Header"),
               confirm);
}

// The maps manager does the whole job when present. The fallback has to reset the time scale
// itself, because an offline SetPause(true) leaves it at 0.
void InterfaceManager::ConfirmToTitle() {
  if (MapsManager* maps = MapsManager::Instance.get()) {
    maps->ToTitle();
    return;
  }
  // Without a maps manager the way back is still the title scene, at normal speed.
  Time::SetTimeScale(1.f);
  SceneManager::LoadSceneAsync(0);
}

void InterfaceManager::SetPause(bool paused) {
  pause = paused;
  // In a network session the pause menu opens and closes but the time scale is left alone.
  // Offline, resuming sets exactly 1: a scale of 0.5 set before the pause comes back as 1.
  if (!Network::IsConnected()) Time::SetTimeScale(paused ? 0.f : 1.f);
  if (!pauseFade) return;
  // Compared with the fade's own state, so repeating a call with the same value does not open or
  // close it twice.
  if (paused && !pauseFade->active)
    pauseFade->Open();
  else if (!paused && pauseFade->active)
    pauseFade->Close();
}

void InterfaceManager::SetTimeScale(float scale) { Time::SetTimeScale(scale); }

void InterfaceManager::SetCursorLocked(bool locked) {
  // The lock state is changed only with desktop input; with touch input the call does nothing.
  if (!PlayerController::isntMobile()) return;
  Cursor::SetLockState(locked ? CursorLockMode::Locked : CursorLockMode::None);
}

void InterfaceManager::Save() { LevelSaveService::Instance().SaveGame(); }

void InterfaceManager::ToggleChat() {
  if (ChatInterface* chat = ChatInterface::Instance.get()) chat->Toggle();
}

void InterfaceManager::SetFPSActive(Toggle* toggle) {
  InputManager* shortcuts = InputManager::Instance.get();
  if (!shortcuts || !toggle || !shortcuts->fpsCounter) return;
  if (toggle->isOn()) {
    // InputManager's warm-up leaves this object inactive, so it is activated before its fade
    // opens. Switching off only closes the fade.
    shortcuts->fpsCounter->gameObject()->SetActive(true);
    shortcuts->fpsCounter->Open();
  } else {
    shortcuts->fpsCounter->Close();
  }
}

void InterfaceManager::SetDayLock(Toggle* toggle) {
  if (DayNightManager* cycle = DayNightManager::Instance.get(); cycle && toggle) cycle->ToggleDayLock(toggle);
}

// The slider, when there is one, takes precedence over the stored value. The result is written
// back either way, so a first run with no slider stores the default 0.5.
void InterfaceManager::SetSensitivity() {
  const float value = sensitivitySlider ? sensitivitySlider->value() : PlayerPrefs::GetFloat("Sensivity", 0.5f);
  if (PlayerController* p = PlayerController::Instance.get())
    if (PlayerLook* look = p->playerLook()) look->SetSensitivity(value);
  PlayerPrefs::SetFloat("Sensivity", value);
}

void InterfaceManager::SetTimeText(const std::string& text) {
  if (timeText) timeText->SetText(text);
}

void InterfaceManager::SetCamera(Camera* camera) {
  if (auto* canvas = GetComponent<Canvas>()) canvas->worldCamera = camera;
}

namespace {
// What the local player's controller tool holds: the machine a blueprint is saved from.
Transform* HeldMachine() {
  // A set link replaces the lookup completely, even when it returns null. Otherwise the result is
  // null if there is no local build controller, its tool is not a ControllerTool, or the tool
  // holds nothing.
  if (GameSceneLinks::controllerToolHeld) return GameSceneLinks::controllerToolHeld();
  BuildController* build = BuildController::Local();
  auto* tool = build ? dynamic_cast<ControllerTool*>(build->controllerToolControl.get()) : nullptr;
  return tool ? tool->heldTransform.get() : nullptr;
}
}  // namespace

// First half of saving a blueprint: offers the held object's name as the default and frees the
// cursor for the window. SaveItem locks the cursor again.
void InterfaceManager::CallSave() {
  Transform* held = HeldMachine();
  if (!held) {
    // Only a held machine can be saved; the controller tool asks for the load window instead.
    Debug::LogWarning("[InterfaceManager]: nothing held to save as a blueprint");
    return;
  }
  if (controllerSaveName) controllerSaveName->SetText(held->gameObject()->name());
  if (controllerSaveFade) controllerSaveFade->Open();
  SetCursorLocked(false);
}

void InterfaceManager::CallLoad() {
  if (controllerLoadFade) controllerLoadFade->Open();
  SetCursorLocked(false);
}

// Second half of saving a blueprint. The window closes and the cursor locks again whether or not
// anything was saved.
void InterfaceManager::SaveItem() {
  const std::string typed = controllerSaveName ? controllerSaveName->text() : std::string();
  const std::string name = BlueprintNames::FreeName(BlueprintNames::Folder(), typed);
  // Looked up again instead of being kept from CallSave, so the machine saved is the one held now.
  Transform* held = HeldMachine();
  // Typed text that yields an empty name means no free name was found, and nothing is saved. An
  // empty name from an empty field is not an error here and goes on to the saver.
  if (name.empty() && !typed.empty()) {
    Debug::LogError("[InterfaceManager]: no free blueprint name for \"" + typed + "\"");
  } else if (SaveLoadManager* saver = SaveLoadManager::Instance.get()) {
    saver->SaveItem(held, name);
  }
  if (controllerSaveFade) controllerSaveFade->Close();
  SetCursorLocked(true);
}

void InterfaceManager::CallPalette(PaletteColor* swatch) {
  if (!swatch) return;
  // SavePeletteColor takes no argument and finds the swatch to write through this field.
  editedSwatch = swatch;
  if (palette) palette->SetColor(swatch->color());
  if (paletteFade) paletteFade->Open();
}

void InterfaceManager::SavePeletteColor() {
  // Until CallPalette has chosen a swatch there is nothing to write to.
  if (!editedSwatch || !palette) return;
  Color c = palette->color.ToColor();
  c.a = 1.f;
  editedSwatch->SetColor(c);
}

void InterfaceManager::AddColor() { AddColor(Color::white); }

// Adds a swatch to the row and opens the palette on it at once, so the next SavePeletteColor
// changes the new swatch.
void InterfaceManager::AddColor(const Color& color) {
  if (!colorsParent || !colorPrefab) return;
  GameObject* swatch = Instantiate(colorPrefab.path, colorsParent.get(), false);
  if (!swatch) return;
  // The count already includes the new swatch, so it lands just before the child that was last.
  // With five children after the add it goes to index 3, and the old last child stays at the end
  // at index 4.
  swatch->transform()->SetSiblingIndex(colorsParent->childCount() - 2);
  auto* pc = swatch->GetComponentInChildren<PaletteColor>(true);
  if (!pc) return;
  pc->SetColor(color);
  CallPalette(pc);
}

void InterfaceManager::SetPaintToolColor(Image* image) {
  // While nothing has set the link, the press has no effect.
  if (image && GameSceneLinks::setPaintToolColor) GameSceneLinks::setPaintToolColor(image->color());
}

void InterfaceManager::BindPlayer(PlayerController& player) {
  Ref<PlayerController> p(&player);
  // The outer lambda may capture by reference because it is used only during this call. The
  // listener inside outlives the call, so it copies the Ref and the handler, and tests the Ref on
  // each click in case the player is gone. Buttons the layout lacks are skipped.
  auto bind = [&](Button* b, void (PlayerController::*handler)()) {
    if (!b) return;
    b->onClick.AddPersistentListener(
        [p, handler] {
          if (p) (p.get()->*handler)();
        },
        &player);
  };
  bind(removeButton.get(), &PlayerController::OnRemoveButton);
  bind(massiveButton.get(), &PlayerController::OnMassiveButton);
  bind(rotateXButton.get(), &PlayerController::OnRotateXButton);
  bind(rotateYButton.get(), &PlayerController::OnRotateYButton);
  bind(rotateZButton.get(), &PlayerController::OnRotateZButton);
  bind(jumpButton.get(), &PlayerController::OnJumpButton);
  bind(crouchButton.get(), &PlayerController::OnCrouchButton);
  // Running lasts as long as the press: pointer down starts it and pointer up stops it, so both
  // events must be bound.
  if (runTrigger) {
    runTrigger->On(EventTriggerType::PointerDown)
        .AddPersistentListener(
            [p](PointerEventData&) {
              if (p) p->StartRun();
            },
            &player);
    runTrigger->On(EventTriggerType::PointerUp)
        .AddPersistentListener(
            [p](PointerEventData&) {
              if (p) p->StopRun();
            },
            &player);
  }
}

void InterfaceManager::Flash() {
  if (flashFade) flashFade->Open();
}

}  // namespace game::Brassmoth::Interface
