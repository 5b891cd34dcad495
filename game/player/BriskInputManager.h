/*
 * Keeps the player's input as plain member values, so the first-person controller reads numbers
 * and never asks a device itself. The controller takes the move pair and the run flag in its
 * physics step and the look pair in its frame update, so a value stays in force until it is
 * written again. The static functions use no member and hand their arguments unchanged to
 * InputSettings, so they can be called without an instance.
 */
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "game/settings/InputSettings.h"

namespace engine {
class Slider;
}

namespace game {
// Declared in the outer namespace on purpose: inside BriskFPController the same line would
// introduce a different, unrelated type, and blackScreen would refer to that one.
class Fade;
}

namespace game::BriskFPController {

class FirstPersonController;
class MenuElements;

enum class UpdateType { PerFrame = 0, AfterFrame = 1, PerPhysicsStep = 2, OFF = 3 };
enum class InputType { Standalone = 0, Touch = 1 };

// Default axis names. Each manager holds its own copy by value, so renaming an axis on one manager
// leaves the others as they were.
struct Axes {
  std::string moveX = "Move Horizontal";
  std::string moveY = "Move Vertical";
  std::string lookX = "Look Horizontal";
  std::string lookY = "Look Vertical";
  std::string moveJoystick = "Move Joystick";
  std::string lookTouchpad = "Look Touchpad";
};

struct Actions {
  std::string run = "Run";
  std::string jump = "Jump";
  std::string crouch = "Crouch";
  std::string pause = "Pause";
  std::string blockCursor = "Block Cursor";
  std::string unblockCursor = "Unblock Cursor";
  std::string place = "Place";
  // The trailing underscore is needed because delete is a C++ keyword; the name string itself has
  // none.
  std::string delete_ = "Delete";
  std::string change = "Change";
  std::string changeReverse = "ChangeReverse";
};

// Turns desktop or touch input into the first-person player's five values and requests, pauses
// the game, and carries the handlers the pause menu's buttons are bound to.
class BriskInputManager : public engine::Behaviour {
  TINKER_COMPONENT(BriskInputManager)
 public:
  engine::Ref<Fade> blackScreen;
  UpdateType updateType = UpdateType::PerFrame;
  InputType inputType = InputType::Standalone;
  // Templates of the on-screen kit's root and of the menu, found or created once.
  std::string touchUIElements;
  std::string menuPrefab;
  engine::Ref<engine::GameObject> pauseMenuPrefab;
  engine::Ref<engine::GameObject> helpMenuPrefab;
  engine::Ref<engine::GameObject> gameSettingsMenuPrefab;
  engine::Ref<engine::GameObject> shopMenuPrefab;
  engine::Ref<engine::GameObject> musicSettingsMenuPrefab;
  engine::Ref<engine::GameObject> gameMenuPrefab;
  engine::Ref<engine::GameObject> invertLookX;
  engine::Ref<engine::GameObject> invertLookY;
  engine::Ref<engine::Slider> sensetivitySlider;
  engine::Ref<engine::Slider> musicVolumeSlider;
  Axes axes;
  Actions actions;
  bool cursorBlocked = true;
  engine::Ref<FirstPersonController> firstPersonController;
  engine::Ref<MenuElements> menuElements;
  engine::Ref<engine::GameObject> HideButton;

  engine::Vector2 invertLook;
  float sensetivity = 0.f;
  bool gameIsPaused = false;
  // The controller caps the length of the move pair at 1, so 1 and 1 together (length 1.41) walk
  // no faster than 1 alone, while 0.3 alone stays a slow walk.
  float moveHorizontal = 0.f;
  float moveVertical = 0.f;
  // Added to the controller's look angles every frame, so these are degrees per frame: 2 at normal
  // time scale turns the body by 2 degrees. A positive lookVertical looks up.
  float lookHorizontal = 0.f;
  float lookVertical = 0.f;
  // Only a request: the controller also wants running allowed, no crouch and moveVertical above
  // -0.1.
  bool runPressed = false;

  static float GetAxis(std::string_view axisName) { return InputSettings::GetAxis(axisName); }
  static bool GetAction(std::string_view name, ActionState state) { return InputSettings::GetAction(name, state); }
  static bool GetActionByAxis(std::string_view name, AxisState state) {
    return InputSettings::GetActionByAxis(name, state);
  }
  static void BindAction(std::string_view name, ActionState state, const InputActionCallback& cb) {
    InputSettings::BindAction(name, state, cb);
  }
  static void UnbindAction(std::string_view name, ActionState state, const InputActionCallback& cb) {
    InputSettings::UnbindAction(name, state, cb);
  }
  static void BindAxis(std::string_view name, const InputAxisCallback& cb) { InputSettings::BindAxis(name, cb); }
  static void UnbindAxis(std::string_view name, const InputAxisCallback& cb) { InputSettings::UnbindAxis(name, cb); }
  static void BindActionByAxis(std::string_view name, AxisState state, const InputActionCallback& cb) {
    InputSettings::BindActionByAxis(name, state, cb);
  }
  static void UnbindActionByAxis(std::string_view name, AxisState state, const InputActionCallback& cb) {
    InputSettings::UnbindActionByAxis(name, state, cb);
  }

  void Pause();
  void Unpause();
  void OnMainMenu();
  void HelpMenu();
  void ShopMenu();
  void OnSettings(bool game);
  void SetMusicVolume();
  void SetSensetivity();
  void InvertLook();
  // Stores the two factors as given, without a range check; the overload without arguments is a
  // separate handler.
  void InvertLook(float x, float y) { invertLook = {x, y}; }
  void Tutorial(const std::string& link);
  void PlayerDie();
  // Only raises the flag; the cursor itself is not touched here.
  void BlockCursor() { cursorBlocked = true; }
  void UnblockCursor();

  // The one live component of kind T, made from the template when there is none.
  template <class T>
  static T* FindOrCreateSingle(const std::string& templatePath);

  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void FixedUpdate() override;

 private:
  void SetupUI();
  void Read();
  void ReadStandaloneInput();
  void ReadTouchInput();
  void Place();
  void Delete();
  engine::Routine ToMainMenuRoutine();
};

}  // namespace game::BriskFPController
