#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/input/KeyCode.h"

namespace game {

// A handler with an identity: the target object (or none for a free function) and a method name.
// Two callbacks are the same handler when both match. A handler whose target was destroyed is
// never called and is dropped from its list.
template <class... Args>
class SettingsCallback {
 public:
  SettingsCallback() = default;
  SettingsCallback(const engine::Object* target, std::string method, std::function<void(Args...)> fn)
      : hasTarget_(target != nullptr),
        target_(target ? std::weak_ptr<engine::ObjectHandle>(target->handle()) : std::weak_ptr<engine::ObjectHandle>()),
        method_(std::move(method)),
        fn_(std::move(fn)) {}
  SettingsCallback(std::string method, std::function<void(Args...)> fn)
      : SettingsCallback(nullptr, std::move(method), std::move(fn)) {}

  bool alive() const {
    if (!fn_) return false;
    if (!hasTarget_) return true;
    auto h = target_.lock();
    return h && h->ptr;
  }
  void operator()(Args... args) const {
    if (alive()) fn_(args...);
  }
  bool operator==(const SettingsCallback& o) const {
    if (method_ != o.method_ || hasTarget_ != o.hasTarget_) return false;
    return !target_.owner_before(o.target_) && !o.target_.owner_before(target_);
  }
  const std::string& method() const { return method_; }

 private:
  bool hasTarget_ = false;
  std::weak_ptr<engine::ObjectHandle> target_;
  std::string method_;
  std::function<void(Args...)> fn_;
};

using InputActionCallback = SettingsCallback<>;
using InputAxisCallback = SettingsCallback<float>;

enum class ActionType { KeyCode = 0, Axis = 1, Mixed = 2 };
enum class AxisSource { CustomAxis = 0, EngineInput = 1 };
enum class AxisStateClamp { All = 0, OnlyPositive = 1, OnlyNegative = 2 };
enum class AxisState {
  NONE = 0,
  PositiveDown = 1,
  PositivePress = 2,
  PositiveUp = 3,
  NegativeDown = 4,
  NegativePress = 5,
  NegativeUp = 6
};
enum class AxisType { Engine = 0, Custom = 1, Mixed = 2 };
enum class ActionState { Down = 0, Press = 1, Up = 2 };

struct ActionEvents {
  bool hasDown = false;
  bool hasPress = false;
  bool hasUp = false;
  std::vector<InputActionCallback> onDown;
  std::vector<InputActionCallback> onPress;
  std::vector<InputActionCallback> onUp;
};

struct ActionAxis {
  std::string axisName;
  AxisSource axisSource = AxisSource::CustomAxis;
  float threshold = 0.f;
  AxisStateClamp axisStateClamp = AxisStateClamp::All;
  AxisState axisState = AxisState::NONE;
  bool touchDown = false;
  int pressedFrame = -1;
  int releasedFrame = -1;

  // Advances the state to this frame and returns it; asking again in the same frame agrees.
  AxisState getAxisState();
};

struct ActionData {
  std::string name;
  ActionType type = ActionType::KeyCode;
  std::vector<engine::KeyCode> keys;
  std::vector<ActionAxis> actionAxes;
  ActionEvents actionEvents;
  ActionEvents axisPositiveEvents;
  ActionEvents axisNegativeEvents;
};

struct CustomKeys {
  engine::KeyCode negativeKey = engine::KeyCode::None;
  engine::KeyCode positiveKey = engine::KeyCode::None;
};

struct AxisData {
  std::string name;
  AxisType type = AxisType::Engine;
  std::vector<std::string> engineAxes;
  std::vector<CustomKeys> customKeys;
  bool normalize = false;
  bool useIt = false;
  std::vector<InputAxisCallback> axisHandler;

  float ReadAxisValue() const;
};

// The named actions and axes of desktop play, loaded once from the "InputSettings" resource.
class InputSettings {
 public:
  std::vector<ActionData> actionDatabase;
  std::vector<AxisData> axesDatabase;

  // The loaded settings (loaded on first use; an empty store when the resource is missing).
  static InputSettings& m_Instance();
  // Replaces the loaded store (tests, and a reload after the resource changes).
  static void SetInstance(std::unique_ptr<InputSettings> settings);
  // Reads the store from JSON text; false with `error` set when the text is not a valid store.
  static std::unique_ptr<InputSettings> FromJson(const std::string& text, std::string* error = nullptr);

  static std::vector<ActionData>& ActionDB() { return m_Instance().actionDatabase; }
  static std::vector<AxisData>& AxesDB() { return m_Instance().axesDatabase; }

  static float GetAxis(std::string_view axisName);
  static bool GetAction(std::string_view actionName, ActionState state);
  static bool GetActionByAxis(std::string_view actionName, AxisState state);

  static void BindAction(std::string_view actionName, ActionState state, const InputActionCallback& handler);
  static void UnbindAction(std::string_view actionName, ActionState state, const InputActionCallback& handler);
  static void BindAxis(std::string_view axisName, const InputAxisCallback& handler);
  static void UnbindAxis(std::string_view axisName, const InputAxisCallback& handler);
  static void BindActionByAxis(std::string_view actionName, AxisState state, const InputActionCallback& handler);
  static void UnbindActionByAxis(std::string_view actionName, AxisState state, const InputActionCallback& handler);

  // The per-frame passes, in this order.
  static void UpdateActionEvents();
  static void UpdateActionAxisEvents();
  static void UpdateAxisHandlers();

  ActionData* FindAction(std::string_view name);
  AxisData* FindAxis(std::string_view name);
};

}  // namespace game
