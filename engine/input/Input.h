#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/input/ControlsKit.h"
#include "engine/input/KeyCode.h"

namespace engine {

class InputScript;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;
  Vector2 rawPosition;
  Vector2 deltaPosition;
  float deltaTime = 0.f;
  int tapCount = 1;
  TouchPhase phase = TouchPhase::Began;
};

// One thing a device (or a script) reported. Positions are screen pixels, origin bottom left.
struct InputEvent {
  enum class Type {
    KeyDown,
    KeyUp,
    MouseMove,    // position = the new pointer position
    MouseMotion,  // delta only (relative motion while the cursor is locked)
    Scroll,       // delta = wheel steps (y up)
    TouchDown,
    TouchMove,
    TouchUp,
    Text,
    KitDown,  // name = the on-screen control
    KitUp,
    KitAxes,  // name, delta = the two axes
    Quit,
  };
  Type type = Type::KeyDown;
  KeyCode key = KeyCode::None;
  Vector2 position;
  Vector2 delta;
  int fingerId = 0;
  std::string name;  // typed text or a kit control's name
};

enum class CursorLockMode { None, Locked, Confined };

// Frame step 1: turns the frame's events into key, mouse, axis, touch and text state.
class InputSystem : public EngineSystem {
 public:
  InputSystem();
  ~InputSystem() override;

  // The current engine's input system, added when absent.
  static InputSystem& Current();
  static InputSystem* Find();

  void ReadInput() override;

  // Events are applied at the next ReadInput, in the order queued.
  void Queue(const InputEvent& e) { queued_.push_back(e); }
  // The window sets this to hand over its device events each frame.
  std::function<void(std::vector<InputEvent>&)> pump;
  // A timeline that feeds events frame by frame (frame 0 = the next frame read).
  void SetScript(std::shared_ptr<InputScript> script);
  InputScript* script() const { return script_.get(); }

  bool GetKey(KeyCode k) const { return held_.count(k) != 0; }
  bool GetKeyDown(KeyCode k) const { return down_.count(k) != 0; }
  bool GetKeyUp(KeyCode k) const { return up_.count(k) != 0; }
  bool anyKey() const { return !held_.empty(); }
  bool anyKeyDown() const { return !down_.empty(); }

  // Named axes: "Horizontal", "Vertical" (keys, smoothed), "Mouse X", "Mouse Y", "Mouse ScrollWheel".
  float GetAxis(std::string_view name) const;
  float GetAxisRaw(std::string_view name) const;
  bool HasAxis(std::string_view name) const;

  Vector3 mousePosition() const { return {mousePos_.x, mousePos_.y, 0.f}; }
  Vector2 mouseDelta() const { return mouseDelta_; }
  Vector2 mouseScrollDelta() const { return scroll_; }
  const std::vector<Touch>& touches() const { return touches_; }
  const std::string& inputString() const { return text_; }

  // --mobile: the left mouse button acts as finger 0.
  bool simulateTouchWithMouse = false;
  bool quitRequested = false;

  CursorLockMode cursorLock = CursorLockMode::None;
  bool cursorVisible = true;

  // Kit events go to the controls kit; it reads them from here.
  struct KitEvent {
    InputEvent::Type type;
    std::string name;
    Vector2 axes;
  };
  const std::vector<KitEvent>& kitEvents() const { return kitEvents_; }
  ControlsKit& kit() { return kit_; }

 private:
  struct KeyAxis {
    KeyCode negative, positive, altNegative, altPositive;
    float value = 0.f;
  };
  void Apply(const InputEvent& e);
  void PressKey(KeyCode k);
  void ReleaseKey(KeyCode k);
  void UpdateAxes(float dt);

  std::vector<InputEvent> queued_;
  std::shared_ptr<InputScript> script_;
  std::set<KeyCode> held_, down_, up_, releaseNextFrame_;
  Vector2 mousePos_, mouseDelta_, scroll_;
  std::vector<Touch> touches_;
  std::vector<int> endedTouches_;
  std::string text_;
  std::map<std::string, KeyAxis, std::less<>> keyAxes_;
  std::vector<KitEvent> kitEvents_;
  ControlsKit kit_;
};

// The static face game code calls; it reads the current engine's input system.
struct Input {
  static bool GetKey(KeyCode k);
  static bool GetKeyDown(KeyCode k);
  static bool GetKeyUp(KeyCode k);
  // By name ("space", "left shift", "mouse 0"); an unknown name reads as not pressed.
  static bool GetKey(std::string_view name);
  static bool GetKeyDown(std::string_view name);
  static bool GetKeyUp(std::string_view name);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static float GetAxis(std::string_view name);
  static float GetAxisRaw(std::string_view name);
  static bool anyKey();
  static bool anyKeyDown();
  static Vector3 mousePosition();
  static Vector2 mouseScrollDelta();
  static int touchCount();
  static Touch GetTouch(int index);
  static std::vector<Touch> touches();
  static bool touchSupported();
  static bool mousePresent() { return true; }
  static std::string inputString();
  // Escape is the system back key.
  static bool backKeyDown() { return GetKeyDown(KeyCode::Escape); }
};

struct Cursor {
  static CursorLockMode lockState();
  static void SetLockState(CursorLockMode mode);
  static bool visible();
  static void SetVisible(bool visible);
};

}  // namespace engine
