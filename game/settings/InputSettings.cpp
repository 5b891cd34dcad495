/*
 * Keeps the store of named actions and axes and turns key and axis input into polled answers and
 * handler calls. GetAction, GetActionByAxis and GetAxis answer at once, while the Bind methods
 * register handlers for the Update passes to call. Both routes read an action's axes through
 * getAxisState, which advances state kept in the action itself, so repeated reads within a frame
 * must agree. Lookups go by name; an unknown name is logged and gives false, zero or no binding.
 */
#include "game/settings/InputSettings.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/settings/SettingsResource.h"

namespace game {

using engine::Debug;
using engine::Input;

namespace {

// A function-local static is built at the first call, so the store does not depend on the
// initialisation order of other globals.
std::unique_ptr<InputSettings>& Slot() {
  static std::unique_ptr<InputSettings> instance;
  return instance;
}

// The Up state counts as positive too, so a release is delivered to the same side as its press.
bool IsPositive(AxisState s) {
  return s == AxisState::PositiveDown || s == AxisState::PositivePress || s == AxisState::PositiveUp;
}
bool IsNegative(AxisState s) {
  return s == AxisState::NegativeDown || s == AxisState::NegativePress || s == AxisState::NegativeUp;
}

// The record slot a state maps to: (flag, list).
struct Slot2 {
  // Both point into the action's own record, so they hold only while that action stays where it is
  // in the database. Both are null when the state has no slot.
  bool* flag;
  std::vector<InputActionCallback>* list;
};

Slot2 SlotFor(ActionEvents& e, ActionState s) {
  switch (s) {
    case ActionState::Down:
      return {&e.hasDown, &e.onDown};
    case ActionState::Press:
      return {&e.hasPress, &e.onPress};
    case ActionState::Up:
      return {&e.hasUp, &e.onUp};
  }
  return {nullptr, nullptr};
}

// The sign picks the record and the phase picks the slot in it: NegativeUp leads to hasUp and onUp
// of axisNegativeEvents. NONE has no slot, so binding to it does nothing.
Slot2 SlotFor(ActionData& a, AxisState s) {
  switch (s) {
    case AxisState::PositiveDown:
      return SlotFor(a.axisPositiveEvents, ActionState::Down);
    case AxisState::PositivePress:
      return SlotFor(a.axisPositiveEvents, ActionState::Press);
    case AxisState::PositiveUp:
      return SlotFor(a.axisPositiveEvents, ActionState::Up);
    case AxisState::NegativeDown:
      return SlotFor(a.axisNegativeEvents, ActionState::Down);
    case AxisState::NegativePress:
      return SlotFor(a.axisNegativeEvents, ActionState::Press);
    case AxisState::NegativeUp:
      return SlotFor(a.axisNegativeEvents, ActionState::Up);
    default:
      return {nullptr, nullptr};
  }
}

template <class Cb>
void AddHandler(bool& flag, std::vector<Cb>& list, const Cb& handler) {
  // The flag tells the passes that the list has handlers; adding, removing and pruning must keep
  // the two in step.
  flag = true;
  // The same handler bound twice is called once.
  if (std::find(list.begin(), list.end(), handler) == list.end()) list.push_back(handler);
}

template <class Cb>
void RemoveHandler(bool& flag, std::vector<Cb>& list, const Cb& handler) {
  // Only this handler goes; others bound to the same state stay bound.
  std::erase(list, handler);
  // Recomputed from the list, since other handlers may remain.
  flag = !list.empty();
}

// Handlers of destroyed objects are dropped before a pass calls the list.
template <class Cb>
void Prune(bool& flag, std::vector<Cb>& list) {
  // The flag is touched only when something was erased.
  if (std::erase_if(list, [](const Cb& c) { return !c.alive(); }) > 0) flag = !list.empty();
}

void Call(const std::vector<InputActionCallback>& list) {
  const auto copy = list;  // a handler may bind or unbind while the list runs
  // Each handler checks its target again when called, so one whose target was destroyed by an
  // earlier handler is skipped.
  for (auto& h : copy) h();
}

// One matching key is enough; an action without keys does not match.
bool KeyMatches(const ActionData& a, ActionState s) {
  for (auto k : a.keys) {
    if (s == ActionState::Down && Input::GetKeyDown(k)) return true;
    if (s == ActionState::Press && Input::GetKey(k)) return true;
    if (s == ActionState::Up && Input::GetKeyUp(k)) return true;
  }
  return false;
}

bool AxisMatches(AxisState st, ActionState s) {
  switch (s) {
    case ActionState::Down:
      return st == AxisState::PositiveDown || st == AxisState::NegativeDown;
    case ActionState::Press:
      return st == AxisState::PositivePress || st == AxisState::NegativePress;
    case ActionState::Up:
      return st == AxisState::PositiveUp || st == AxisState::NegativeUp;
  }
  return false;
}

// Advances the action's axes in order until one meets the state.
bool AnyAxisMatches(ActionData& a, ActionState s) {
  for (auto& ax : a.actionAxes)
    if (AxisMatches(ax.getAxisState(), s)) return true;
  return false;
}

}  // namespace

// Works out the state from the current value and the state left by the last read. With threshold
// 0.5 and both sides allowed, the values 0.8, 0.8, -0.7, 0.1, 0 in successive frames give
// PositiveDown, PositivePress, NegativePress, NegativeUp, NONE.
AxisState ActionAxis::getAxisState() {
  const int now = int(engine::Time::frameCount());
  const bool posCounts = axisStateClamp != AxisStateClamp::OnlyNegative;
  const bool negCounts = axisStateClamp != AxisStateClamp::OnlyPositive;
  // A custom axis is looked up by name in axesDatabase; an unknown one is logged and reads 0,
  // which counts as rest.
  const float v = axisSource == AxisSource::EngineInput ? Input::GetAxis(axisName) : InputSettings::GetAxis(axisName);

  auto press = [&](AxisState down, AxisState held) {
    if (axisState == down && pressedFrame == now) return;  // asked again in its first frame
    // Held on either side: a lever moved straight across is still the same press.
    const bool heldBefore = axisState == AxisState::PositiveDown || axisState == AxisState::PositivePress ||
                            axisState == AxisState::NegativeDown || axisState == AxisState::NegativePress;
    if (heldBefore) {
      axisState = held;
      touchDown = true;
      return;
    }
    // From NONE or an Up state a new press begins. The frame is kept so that further reads in it
    // still return Down instead of moving on to Press.
    axisState = down;
    pressedFrame = now;
    touchDown = false;
  };
  // The comparison is strict: a value equal to the threshold is at rest, and with threshold 0 the
  // smallest tilt is a press. A side excluded by the clamp counts as rest too, so a lever crossing
  // into it yields Up.
  if (posCounts && v > threshold) {
    press(AxisState::PositiveDown, AxisState::PositivePress);
  } else if (negCounts && v < -threshold) {
    press(AxisState::NegativeDown, AxisState::NegativePress);
  } else if (axisState == AxisState::PositiveDown || axisState == AxisState::PositivePress) {
    // A press of a single frame is released too, so its Up is never lost.
    axisState = AxisState::PositiveUp;
    // Remembered so that a second read in this frame still returns Up; without it that read would
    // fall through to NONE.
    releasedFrame = now;
  } else if (axisState == AxisState::NegativeDown || axisState == AxisState::NegativePress) {
    axisState = AxisState::NegativeUp;
    releasedFrame = now;
  } else if (!(releasedFrame == now && (axisState == AxisState::PositiveUp || axisState == AxisState::NegativeUp))) {
    // Up lasts for one frame, and the first read in a later frame ends here if the axis is still
    // at rest.
    axisState = AxisState::NONE;
    touchDown = false;
  }
  return axisState;
}

float AxisData::ReadAxisValue() const {
  float v = 0.f;
  if (type == AxisType::Engine || type == AxisType::Mixed)
    for (auto& n : engineAxes) v += Input::GetAxis(n);
  if (type == AxisType::Custom || type == AxisType::Mixed)
    for (auto& p : customKeys) {
      // The negative key wins while both keys of a pair are held. Separate pairs add up, so two
      // held positive keys give 2 before clamping.
      if (Input::GetKey(p.negativeKey))
        v -= 1.f;
      else if (Input::GetKey(p.positiveKey))
        v += 1.f;
    }
  // An engine axis at 0.4 plus a held positive key sums to 1.4; this cuts it to 1, while an axis
  // without normalize returns 1.4.
  if (normalize) v = std::clamp(v, -1.f, 1.f);
  return v;
}

InputSettings& InputSettings::m_Instance() {
  auto& slot = Slot();
  if (!slot) {
    std::string text, error;
    if (LoadSettingsText("InputSettings", text, &error)) slot = FromJson(text, &error);
    if (!slot) {
      Debug::LogError("InputSettings: " + error);
      // An empty store is kept after a failed load, so loading is not retried; lookups then log
      // their names as not found.
      slot = std::make_unique<InputSettings>();
    }
  }
  return *slot;
}

// Handlers live inside the store, so replacing it drops every binding; a null pointer makes the
// next access load again.
void InputSettings::SetInstance(std::unique_ptr<InputSettings> settings) { Slot() = std::move(settings); }

// With duplicate names the first entry wins. The pointer refers into the vector and ends when the
// vector reallocates or the store is replaced.
ActionData* InputSettings::FindAction(std::string_view name) {
  for (auto& a : actionDatabase)
    if (a.name == name) return &a;
  return nullptr;
}

AxisData* InputSettings::FindAxis(std::string_view name) {
  for (auto& a : axesDatabase)
    if (a.name == name) return &a;
  return nullptr;
}

float InputSettings::GetAxis(std::string_view axisName) {
  auto* a = m_Instance().FindAxis(axisName);
  if (!a) {
    Debug::LogError("Axis " + std::string(axisName) + " Not Found.");
    return 0.f;
  }
  return a->ReadAxisValue();
}

bool InputSettings::GetAction(std::string_view actionName, ActionState state) {
  auto* a = m_Instance().FindAction(actionName);
  if (!a) {
    Debug::LogError("Action " + std::string(actionName) + " Not Found!");
    return false;
  }
  // A mixed action tries its keys first and falls through to its axes when none matches.
  if ((a->type == ActionType::KeyCode || a->type == ActionType::Mixed) && KeyMatches(*a, state)) return true;
  if (a->type == ActionType::Axis || a->type == ActionType::Mixed) return AnyAxisMatches(*a, state);
  return false;
}

bool InputSettings::GetActionByAxis(std::string_view actionName, AxisState state) {
  auto* a = m_Instance().FindAction(actionName);
  if (!a) {
    Debug::LogError("ActionAxis " + std::string(actionName) + " Not Found!");
    return false;
  }
  // Axis states have no meaning for an action driven by keys alone, so its axes are not read.
  if (a->type == ActionType::KeyCode) return false;
  for (auto& ax : a->actionAxes)
    if (ax.getAxisState() == state) return true;
  return false;
}

namespace {
ActionData* ActionOrLog(std::string_view name) {
  auto* a = InputSettings::m_Instance().FindAction(name);
  if (!a) Debug::LogError("Action " + std::string(name) + " Not Found.");
  return a;
}
AxisData* AxisOrLog(std::string_view name) {
  auto* a = InputSettings::m_Instance().FindAxis(name);
  if (!a) Debug::LogError("Axis " + std::string(name) + " Not Found.");
  return a;
}
}  // namespace

void InputSettings::BindAction(std::string_view actionName, ActionState state, const InputActionCallback& handler) {
  if (auto* a = ActionOrLog(actionName)) {
    auto s = SlotFor(a->actionEvents, state);
    if (s.flag) AddHandler(*s.flag, *s.list, handler);
  }
}

void InputSettings::UnbindAction(std::string_view actionName, ActionState state, const InputActionCallback& handler) {
  if (auto* a = ActionOrLog(actionName)) {
    auto s = SlotFor(a->actionEvents, state);
    if (s.flag) RemoveHandler(*s.flag, *s.list, handler);
  }
}

void InputSettings::BindActionByAxis(std::string_view actionName, AxisState state, const InputActionCallback& handler) {
  if (auto* a = ActionOrLog(actionName)) {
    auto s = SlotFor(*a, state);
    if (s.flag) AddHandler(*s.flag, *s.list, handler);
  }
}

void InputSettings::UnbindActionByAxis(std::string_view actionName, AxisState state,
                                       const InputActionCallback& handler) {
  if (auto* a = ActionOrLog(actionName)) {
    auto s = SlotFor(*a, state);
    if (s.flag) RemoveHandler(*s.flag, *s.list, handler);
  }
}

void InputSettings::BindAxis(std::string_view axisName, const InputAxisCallback& handler) {
  if (auto* a = AxisOrLog(axisName)) AddHandler(a->useIt, a->axisHandler, handler);
}

void InputSettings::UnbindAxis(std::string_view axisName, const InputAxisCallback& handler) {
  if (auto* a = AxisOrLog(axisName)) RemoveHandler(a->useIt, a->axisHandler, handler);
}

void InputSettings::UpdateActionEvents() {
  auto& db = ActionDB();
  for (size_t i = 0; i < db.size(); ++i) {
    // An axis is read up to three times here. getAxisState gives the same answer within a frame,
    // so a fresh press matches Down and not Press as well.
    for (ActionState st : {ActionState::Down, ActionState::Press, ActionState::Up}) {
      auto s = SlotFor(db[i].actionEvents, st);
      // Pruning comes before the flag test, so a list left with dead handlers alone is skipped.
      Prune(*s.flag, *s.list);
      if (!*s.flag) continue;
      // Copied so that the key check and the axis check below call the same handlers, even if one
      // of them binds or unbinds.
      const auto handlers = *s.list;
      if ((db[i].type == ActionType::KeyCode || db[i].type == ActionType::Mixed) && KeyMatches(db[i], st))
        Call(handlers);
      if ((db[i].type == ActionType::Axis || db[i].type == ActionType::Mixed) && AnyAxisMatches(db[i], st))
        Call(handlers);
    }
  }
}

void InputSettings::UpdateActionAxisEvents() {
  auto& db = ActionDB();
  for (size_t i = 0; i < db.size(); ++i) {
    ActionData& a = db[i];
    if (a.type == ActionType::KeyCode) continue;
    // Both sides are pruned in all three phases first, so the flags tested below are current
    // whichever state an axis is in.
    for (auto* rec : {&a.axisPositiveEvents, &a.axisNegativeEvents})
      for (ActionState st : {ActionState::Down, ActionState::Press, ActionState::Up}) {
        auto s = SlotFor(*rec, st);
        Prune(*s.flag, *s.list);
      }
    for (auto& ax : a.actionAxes) {
      const AxisState st = ax.getAxisState();
      if (!IsPositive(st) && !IsNegative(st)) continue;
      auto s = SlotFor(a, st);
      if (s.flag && *s.flag) {
        Call(*s.list);
        // At most one axis per action calls handlers in a pass: the first whose state has some. If
        // the first axis is in PositivePress with no handler there and the second in PositiveDown
        // with one, the second is served.
        break;
      }
    }
  }
}

void InputSettings::UpdateAxisHandlers() {
  auto& db = AxesDB();
  for (size_t i = 0; i < db.size(); ++i) {
    Prune(db[i].useIt, db[i].axisHandler);
    if (!db[i].useIt) continue;
    // Read once, so all handlers of the axis get the same value; they are called every pass, also
    // when it is 0.
    const float v = db[i].ReadAxisValue();
    const auto handlers = db[i].axisHandler;
    for (auto& h : handlers) h(v);
  }
}

}  // namespace game
