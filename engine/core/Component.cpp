/*
 * Connects components to the engine that drives them: creation by name from a table of factories,
 * message handlers, enable and disable notifications, and routines hosted by a behaviour.
 * SetEnabled calls OnEnable or OnDisable itself but leaves Start to the engine's queue.
 * StartRoutine hands a shared RoutineState to the engine and keeps just a count, so stopping goes
 * back through the engine. Invoke is built on the same routines, with its handles kept for
 * CancelInvoke and IsInvoking.
 */
#include "engine/core/Component.h"

#include <algorithm>
#include <map>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
// Built on first use, because registrations run during static initialisation and may come before
// globals of this file are constructed.
std::map<std::string, Component* (*)(), std::less<>>& Registry() {
  static std::map<std::string, Component* (*)(), std::less<>> registry;
  return registry;
}
}  // namespace

// Returns true so the call can initialise the static flag in the component macros. A name
// registered twice keeps the later factory.
bool RegisterComponentType(const char* name, Component* (*factory)()) {
  Registry()[name] = factory;
  return true;
}

Component* CreateComponentByName(const std::string& name) {
  auto it = Registry().find(name);
  return it == Registry().end() ? nullptr : it->second();
}

bool IsComponentTypeRegistered(const std::string& name) { return Registry().count(name) != 0; }

// gameObject_, awoken_ and registryIndex_ start at their defaults and the handlers are dropped,
// since a handler may capture the component it was made for.
Component::Component(const Component& other) : Object(other), messageHandlers_() {}

Component::~Component() = default;

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

const std::string& Component::name() const {
  static const std::string kEmpty;
  return gameObject_ ? gameObject_->name() : kEmpty;
}

void Component::SetName(std::string name) {
  if (gameObject_) gameObject_->SetName(std::move(name));
}

const std::string& Component::tag() const { return gameObject_->tag(); }

bool Component::CompareTag(std::string_view tag) const { return gameObject_ && gameObject_->CompareTag(tag); }

void Component::OnMessage(std::string name, std::function<void(const std::any&)> handler) {
  messageHandlers_.emplace_back(std::move(name), std::move(handler));
}

bool Component::ReceiveMessage(const std::string& name, const std::any& arg) {
  bool any = false;
  // Index loop and copied function: a handler may call OnMessage, which can reallocate the vector.
  // One added that way under the same name still runs in this pass.
  for (size_t i = 0; i < messageHandlers_.size(); ++i) {
    if (messageHandlers_[i].first != name) continue;
    auto fn = messageHandlers_[i].second;
    fn(arg);
    any = true;
  }
  return any;
}

void LogCallbackException(const Component* c, const char* callback, const char* what) {
  bool alive = false;
  if (Engine::HasCurrent()) {
    const auto& all = Engine::Current().AllComponents();
    // Compares addresses without reading through `c`, which may be dangling until it is found
    // here.
    alive = std::find(all.begin(), all.end(), c) != all.end();
  }
  if (!alive) {
    Debug::LogException(Str("Exception in ", callback, " of a component destroyed by it: ", what));
    return;
  }
  const GameObject* go = c->gameObject();
  Debug::LogException(
      Str("Exception in ", c->TypeName(), ".", callback, " on \"", go ? go->name() : std::string(), "\": ", what));
}

// A copy is of the same type, so it takes the same frame calls as the original.
Behaviour::Behaviour(const Behaviour& other)
    : Component(other), enabled_(other.enabled_), ignoredFrameCalls_(other.ignoredFrameCalls_) {}

Behaviour::~Behaviour() = default;

bool Behaviour::isActiveAndEnabled() const { return enabled_ && gameObject() && gameObject()->activeInHierarchy(); }

void Behaviour::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  GameObject* go = gameObject();
  if (!go || !go->activeInHierarchy() || IsPendingDestroy()) return;
  if (enabled && !enabledNotified_) {
    enabledNotified_ = true;
    GuardedCall(this, "OnEnable", [this] { OnEnable(); });
    Engine::Current().QueueStart(this);
  } else if (!enabled && enabledNotified_) {
    enabledNotified_ = false;
    GuardedCall(this, "OnDisable", [this] { OnDisable(); });
  }
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
  if (!routine.valid()) return {};
  if (!gameObject() || !gameObject()->activeInHierarchy()) {
    Debug::LogWarning(Str("Routine could not start: \"", name(), "\" is inactive"));
    return {};
  }
  auto state = std::make_shared<RoutineState>();
  state->handle = routine.Release();
  state->host = this;
  state->handle.promise().state = state.get();
  // Counted before the first part runs, so a StopAllRoutines call from inside it is not skipped
  // for a zero count.
  ++routineCount_;
  Engine& engine = Engine::Current();
  engine.AddRoutine(state);
  engine.ResumeRoutine(state);
  return RoutineHandle(state);
}

void Behaviour::StopRoutine(const RoutineHandle& handle) {
  auto state = handle.lock();
  if (state && state->host == this) Engine::Current().StopRoutine(state);
}

void Behaviour::StopAllRoutines() {
  if (routineCount_ > 0) Engine::Current().StopRoutinesOf(this);
}

namespace {
// `fn` is taken by value so the coroutine frame owns it across suspensions. With delay 2 and
// repeat 0.5 the calls come due about 2, 2.5 and 3 scaled seconds in; repeat 0 ends after the
// first.
Routine InvokeRoutine(std::function<void()> fn, float delay, float repeat) {
  co_await Seconds(delay);
  fn();
  while (repeat > 0.0f) {
    co_await Seconds(repeat);
    fn();
  }
}
}  // namespace

void Behaviour::Invoke(std::function<void()> fn, float delay, float repeat) {
  invokes_.push_back(StartRoutine(InvokeRoutine(std::move(fn), delay, repeat)));
  std::erase_if(invokes_, [](const RoutineHandle& h) { return !h.running(); });
}

void Behaviour::CancelInvoke() {
  for (auto& h : invokes_) StopRoutine(h);
  invokes_.clear();
}

bool Behaviour::IsInvoking() const {
  for (auto& h : invokes_)
    if (h.running()) return true;
  return false;
}

}  // namespace engine
