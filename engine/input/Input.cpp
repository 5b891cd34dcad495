/*
 * Collects a frame's input events and turns them into key, mouse, touch, text and on-screen
 * control state that game code polls. ReadInput drives each frame: it clears the one-frame states,
 * delivers releases held back from the frame before, gathers events and passes each to Apply, then
 * moves the key axes. The static Input and Cursor functions forward to the current engine's
 * system; their getters fall back to idle defaults when there is none.
 */
#include "engine/input/Input.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/input/InputScript.h"

namespace engine {

namespace {
// Key axes move toward their target at this many units a second and snap back through zero.
constexpr float kAxisSensitivity = 3.f;
constexpr float kAxisGravity = 3.f;
constexpr float kMouseSensitivity = 0.1f;
}  // namespace

InputSystem::InputSystem() {
  // The order is negative, positive, then the alternate negative and positive keys.
  keyAxes_["Horizontal"] = {KeyCode::A, KeyCode::D, KeyCode::LeftArrow, KeyCode::RightArrow};
  keyAxes_["Vertical"] = {KeyCode::S, KeyCode::W, KeyCode::DownArrow, KeyCode::UpArrow};
}

InputSystem::~InputSystem() = default;

InputSystem& InputSystem::Current() {
  Engine& e = Engine::Current();
  if (auto* s = e.GetSystem<InputSystem>()) return *s;
  // Created on first use, whereas Find returns null and leaves the engine as it is.
  return *e.AddSystem(std::make_unique<InputSystem>(), SystemOrder::Input);
}

InputSystem* InputSystem::Find() { return Engine::HasCurrent() ? Engine::Current().GetSystem<InputSystem>() : nullptr; }

void InputSystem::SetScript(std::shared_ptr<InputScript> script) {
  script_ = std::move(script);
  if (script_) script_->Rewind();
}

void InputSystem::PressKey(KeyCode k) {
  // A repeated key-down for a held key does not insert again, so it does not count as a new press.
  if (held_.insert(k).second) down_.insert(k);
  // A new press cancels a release held back earlier in the same frame.
  releaseNextFrame_.erase(k);
}

void InputSystem::ReleaseKey(KeyCode k) {
  if (!held_.count(k)) return;
  // Pressed and released within one frame: report it held now and released next frame, so
  // neither the press nor the release is lost.
  if (down_.count(k)) {
    releaseNextFrame_.insert(k);
    return;
  }
  held_.erase(k);
  up_.insert(k);
}

void InputSystem::Apply(const InputEvent& e) {
  using T = InputEvent::Type;
  switch (e.type) {
    case T::KeyDown:
      PressKey(e.key);
      // The touch is placed at the last known mouse position, so a move has to be applied before
      // the press that belongs to it.
      if (simulateTouchWithMouse && e.key == KeyCode::Mouse0)
        Apply({T::TouchDown, KeyCode::None, mousePos_, {}, 0, {}});
      break;
    case T::KeyUp:
      ReleaseKey(e.key);
      if (simulateTouchWithMouse && e.key == KeyCode::Mouse0) Apply({T::TouchUp, KeyCode::None, mousePos_, {}, 0, {}});
      break;
    case T::MouseMove:
      // Added up before the position is replaced: moves from x = 10 to 14 to 20 in one frame give
      // 4 + 6 = 10.
      mouseDelta_ = mouseDelta_ + (e.position - mousePos_);
      mousePos_ = e.position;
      if (simulateTouchWithMouse && GetKey(KeyCode::Mouse0)) Apply({T::TouchMove, KeyCode::None, mousePos_, {}, 0, {}});
      break;
    case T::MouseMotion:
      // Relative motion changes the delta but leaves mousePos_ alone.
      mouseDelta_ = mouseDelta_ + (e.delta);
      break;
    case T::Scroll:
      scroll_ = scroll_ + (e.delta);
      break;
    case T::TouchDown: {
      // A finger has at most one entry, so a second down without an up replaces the old touch.
      std::erase_if(touches_, [&](const Touch& t) { return t.fingerId == e.fingerId; });
      Touch t;
      t.fingerId = e.fingerId;
      t.position = t.rawPosition = e.position;
      t.phase = TouchPhase::Began;
      touches_.push_back(t);
      break;
    }
    case T::TouchMove:
      for (auto& t : touches_)
        if (t.fingerId == e.fingerId) {
          t.deltaPosition = t.deltaPosition + (e.position - t.position);
          t.position = e.position;
          // Began is kept for the whole frame, otherwise a touch that starts and moves at once
          // would not be seen to begin.
          if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
        }
      break;
    case T::TouchUp:
      // A touch held back for next frame is stored as -1 minus its finger id, so finger 2 becomes
      // -3. ReadInput has to use the same encoding to find it.
      for (auto& t : touches_)
        if (t.fingerId == e.fingerId) {
          t.deltaPosition = t.deltaPosition + (e.position - t.position);
          t.position = e.position;
          // A touch that began this frame shows Began now and Ended next frame.
          if (t.phase == TouchPhase::Began)
            endedTouches_.push_back(-1 - t.fingerId);
          else
            t.phase = TouchPhase::Ended;
        }
      break;
    case T::Text:
      text_ += e.name;
      break;
    case T::KitDown:
      kit_.Press(e.name);
      // Logged even when the kit ignored the press, as it does for a missing or disabled control.
      kitEvents_.push_back({e.type, e.name, e.delta});
      break;
    case T::KitUp:
      kit_.Release(e.name);
      kitEvents_.push_back({e.type, e.name, e.delta});
      break;
    case T::KitAxes:
      kit_.SetAxes(e.name, e.delta);
      kitEvents_.push_back({e.type, e.name, e.delta});
      break;
    case T::Quit:
      quitRequested = true;
      break;
  }
}

void InputSystem::ReadInput() {
  // The one-frame sets are emptied before the held-back releases are added, so those releases show
  // in up_ for exactly this frame.
  down_.clear();
  up_.clear();
  for (KeyCode k : releaseNextFrame_) {
    held_.erase(k);
    up_.insert(k);
  }
  releaseNextFrame_.clear();
  mouseDelta_ = {};
  scroll_ = {};
  text_.clear();
  kitEvents_.clear();
  kit_.BeginFrame();
  // Touches that ended last frame go; the rest start the frame stationary.
  std::erase_if(touches_,
                [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (auto& t : touches_) {
    // A touch that began and lifted last frame gets its Ended phase here and is removed at the
    // next read.
    const bool endNow = std::find(endedTouches_.begin(), endedTouches_.end(), -1 - t.fingerId) != endedTouches_.end();
    t.phase = endNow ? TouchPhase::Ended : TouchPhase::Stationary;
    t.deltaPosition = {};
    t.deltaTime = Time::deltaTime();
  }
  endedTouches_.clear();

  std::vector<InputEvent> events;
  // Events are applied in this order: pump, script, then queued calls. For the same key or
  // control, a later source therefore has the last word.
  if (pump) pump(events);
  if (script_) script_->Emit(events);
  events.insert(events.end(), queued_.begin(), queued_.end());
  // Emptied once copied, so that a queued event is applied in one frame only.
  queued_.clear();
  for (auto& e : events) Apply(e);
  // Runs after the events so the axes see this frame's keys, and on unscaled time so they still
  // move when the time scale is 0.
  UpdateAxes(Time::unscaledDeltaTime());
}

void InputSystem::UpdateAxes(float dt) {
  for (auto& [name, a] : keyAxes_) {
    float target = 0.f;
    // Opposite keys cancel out to a target of 0, and the axis then drifts back to rest.
    if (GetKey(a.positive) || GetKey(a.altPositive)) target += 1.f;
    if (GetKey(a.negative) || GetKey(a.altNegative)) target -= 1.f;
    if (target != 0.f) {
      // Reversing direction snaps through zero first.
      if (target * a.value < 0.f) a.value = 0.f;
      // With dt = 0.1 the value climbs 0.3, 0.6, 0.9, 1. Reversing from 0.8 starts at zero, so the
      // first step gives -0.3.
      a.value = Mathf::MoveTowards(a.value, target, kAxisSensitivity * dt);
    } else {
      a.value = Mathf::MoveTowards(a.value, 0.f, kAxisGravity * dt);
    }
  }
}

bool InputSystem::HasAxis(std::string_view name) const {
  return keyAxes_.find(name) != keyAxes_.end() || name == "Mouse X" || name == "Mouse Y" || name == "Mouse ScrollWheel";
}

float InputSystem::GetAxis(std::string_view name) const {
  if (auto it = keyAxes_.find(name); it != keyAxes_.end()) return it->second.value;
  // Mouse axes are not smoothed, so both calls give the same value for them.
  return GetAxisRaw(name);
}

float InputSystem::GetAxisRaw(std::string_view name) const {
  if (auto it = keyAxes_.find(name); it != keyAxes_.end()) {
    const auto& a = it->second;
    float v = 0.f;
    if (GetKey(a.positive) || GetKey(a.altPositive)) v += 1.f;
    if (GetKey(a.negative) || GetKey(a.altNegative)) v -= 1.f;
    return v;
  }
  // A move of 20 pixels in the frame reads as 2, whatever the frame time. A name that matches no
  // axis reads as 0.
  if (name == "Mouse X") return mouseDelta_.x * kMouseSensitivity;
  if (name == "Mouse Y") return mouseDelta_.y * kMouseSensitivity;
  if (name == "Mouse ScrollWheel") return scroll_.y * kMouseSensitivity;
  return 0.f;
}

namespace {
InputSystem* Sys() { return InputSystem::Find(); }
KeyCode MouseKey(int button) {
  // Relies on the mouse key codes being consecutive from Mouse0; a button outside 0 to 6 maps to
  // None.
  return button >= 0 && button <= 6 ? KeyCode(int(KeyCode::Mouse0) + button) : KeyCode::None;
}
}  // namespace

bool Input::GetKey(KeyCode k) { return Sys() && Sys()->GetKey(k); }
bool Input::GetKeyDown(KeyCode k) { return Sys() && Sys()->GetKeyDown(k); }
bool Input::GetKeyUp(KeyCode k) { return Sys() && Sys()->GetKeyUp(k); }
bool Input::GetKey(std::string_view name) { return GetKey(KeyCodeFromName(name)); }
bool Input::GetKeyDown(std::string_view name) { return GetKeyDown(KeyCodeFromName(name)); }
bool Input::GetKeyUp(std::string_view name) { return GetKeyUp(KeyCodeFromName(name)); }
bool Input::GetMouseButton(int b) { return GetKey(MouseKey(b)); }
bool Input::GetMouseButtonDown(int b) { return GetKeyDown(MouseKey(b)); }
bool Input::GetMouseButtonUp(int b) { return GetKeyUp(MouseKey(b)); }
float Input::GetAxis(std::string_view name) { return Sys() ? Sys()->GetAxis(name) : 0.f; }
float Input::GetAxisRaw(std::string_view name) { return Sys() ? Sys()->GetAxisRaw(name) : 0.f; }
bool Input::anyKey() { return Sys() && Sys()->anyKey(); }
bool Input::anyKeyDown() { return Sys() && Sys()->anyKeyDown(); }
Vector3 Input::mousePosition() { return Sys() ? Sys()->mousePosition() : Vector3(); }
Vector2 Input::mouseScrollDelta() { return Sys() ? Sys()->mouseScrollDelta() : Vector2(); }
int Input::touchCount() { return Sys() ? int(Sys()->touches().size()) : 0; }
Touch Input::GetTouch(int index) {
  // An index out of range gives a default Touch, so callers should check touchCount() first.
  if (!Sys() || index < 0 || index >= touchCount()) return {};
  return Sys()->touches()[size_t(index)];
}
std::vector<Touch> Input::touches() { return Sys() ? Sys()->touches() : std::vector<Touch>{}; }
bool Input::touchSupported() { return Sys() && Sys()->simulateTouchWithMouse; }
std::string Input::inputString() { return Sys() ? Sys()->inputString() : std::string(); }

CursorLockMode Cursor::lockState() { return Sys() ? Sys()->cursorLock : CursorLockMode::None; }
// The setters use Current(), which creates the system if needed, so a mode set early is kept.
void Cursor::SetLockState(CursorLockMode mode) { InputSystem::Current().cursorLock = mode; }
bool Cursor::visible() { return Sys() ? Sys()->cursorVisible : true; }
void Cursor::SetVisible(bool visible) { InputSystem::Current().cursorVisible = visible; }

}  // namespace engine
