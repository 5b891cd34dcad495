#pragma once

#include <any>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;

// Gives a component its type name, a factory for creating it by name and a copy for cloning.
// Every concrete class carries one, derived ones too: AddComponent refuses to compile without it.
#define TINKER_COMPONENT(T)                                                                         \
 public:                                                                                            \
  using TinkerComponentType_ = T;                                                                   \
  const char* TypeName() const override { return #T; }                                              \
  ::engine::Component* CloneComponent() const override { return new T(*this); }                     \
  static ::engine::Component* CreateComponent_() { return new T(); }                                \
                                                                                                    \
 private:                                                                                           \
  static inline const bool registered_ = ::engine::RegisterComponentType(#T, &T::CreateComponent_); \
                                                                                                    \
 public:

// For components that hold something that cannot be copied: creatable by name, never cloned.
#define TINKER_COMPONENT_NOCOPY(T)                                                                  \
 public:                                                                                            \
  using TinkerComponentType_ = T;                                                                   \
  const char* TypeName() const override { return #T; }                                              \
  static ::engine::Component* CreateComponent_() { return new T(); }                                \
                                                                                                    \
 private:                                                                                           \
  static inline const bool registered_ = ::engine::RegisterComponentType(#T, &T::CreateComponent_); \
                                                                                                    \
 public:

// Abstract bases and components that need constructor arguments: a name only.
#define TINKER_ABSTRACT_COMPONENT(T) \
 public:                             \
  using TinkerComponentType_ = T;    \
  const char* TypeName() const override { return #T; }

class Component;
bool RegisterComponentType(const char* name, Component* (*factory)());
// A new, unattached component of a registered type; null for an unknown name.
Component* CreateComponentByName(const std::string& name);
bool IsComponentTypeRegistered(const std::string& name);

// Logs an exception that escaped a callback of `c` at the Exception level, naming the component
// and its object (`c` may have been destroyed by the callback itself).
void LogCallbackException(const Component* c, const char* callback, const char* what);

// Runs one engine callback; an exception it throws is logged and goes no further, so one faulty
// behaviour does not end the frame for every other one.
template <class F>
void GuardedCall(const Component* c, const char* callback, F&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    LogCallbackException(c, callback, e.what());
  } catch (...) {
    LogCallbackException(c, callback, "unknown exception");
  }
}

class Component : public Object {
 public:
  Component() = default;
  Component(const Component& other);
  ~Component() override;

  virtual const char* TypeName() const { return "Component"; }
  // Returns a copy of this component's settings for cloning an object, or null when it cannot be cloned.
  virtual Component* CloneComponent() const { return nullptr; }

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  const std::string& name() const override;
  void SetName(std::string name) override;
  const std::string& tag() const;
  bool CompareTag(std::string_view tag) const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  // Handlers reached by GameObject::SendMessage; an absent receiver is not an error.
  void OnMessage(std::string name, std::function<void(const std::any&)> handler);
  bool ReceiveMessage(const std::string& name, const std::any& arg);

  virtual bool IsBehaviour() const { return false; }

  virtual void Awake() {}
  virtual void OnDestroy() {}
  // Engine-side hooks that run after the game-facing callbacks (physics and rendering bookkeeping).
  virtual void OnTransformParentChanged() {}

 private:
  friend class GameObject;
  friend class Engine;
  GameObject* gameObject_ = nullptr;
  bool awoken_ = false;
  size_t registryIndex_ = 0;
  std::vector<std::pair<std::string, std::function<void(const std::any&)>>> messageHandlers_;
};

class Behaviour : public Component {
 public:
  Behaviour() = default;
  Behaviour(const Behaviour& other);
  ~Behaviour() override;

  bool IsBehaviour() const override { return true; }
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  // The defaults note that this behaviour does not take the call, so the engine stops making it
  // (an override has no need to call them): a scene of thousands of parts walks only what updates.
  virtual void FixedUpdate() { ignoredFrameCalls_ |= 1u << kFixedUpdateCall; }
  virtual void Update() { ignoredFrameCalls_ |= 1u << kUpdateCall; }
  virtual void LateUpdate() { ignoredFrameCalls_ |= 1u << kLateUpdateCall; }
  // True once this frame call reached the default above.
  bool IgnoresFrameCall(FrameCall call) const { return (ignoredFrameCalls_ & (1u << call)) != 0; }
  virtual void OnApplicationQuit() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}

  // Called by the physics layer after each step. The defaults note that this behaviour does not take
  // the call, so the step stops building contact records nobody reads (an override has no need to
  // call them).
  virtual void OnTriggerEnter(Collider& /*other*/) { ignoredContactCalls_ |= kTriggerEnterCall; }
  virtual void OnTriggerStay(Collider& /*other*/) { ignoredContactCalls_ |= kTriggerStayCall; }
  virtual void OnTriggerExit(Collider& /*other*/) { ignoredContactCalls_ |= kTriggerExitCall; }
  virtual void OnCollisionEnter(const Collision& /*collision*/) { ignoredContactCalls_ |= kCollisionEnterCall; }
  virtual void OnCollisionStay(const Collision& /*collision*/) { ignoredContactCalls_ |= kCollisionStayCall; }
  virtual void OnCollisionExit(const Collision& /*collision*/) { ignoredContactCalls_ |= kCollisionExitCall; }
  enum ContactCall : uint8_t {
    kTriggerEnterCall = 1,
    kTriggerStayCall = 2,
    kTriggerExitCall = 4,
    kCollisionEnterCall = 8,
    kCollisionStayCall = 16,
    kCollisionExitCall = 32,
  };
  // True once a contact callback of this kind reached the default above.
  bool IgnoresContactCall(ContactCall call) const { return (ignoredContactCalls_ & call) != 0; }
  virtual void OnJointBreak(float /*breakForce*/) {}

  // Routines: the first part runs inside the call.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();
  // Schedules a call of `fn` after `delay` scaled seconds (and every `repeat` seconds when > 0).
  void Invoke(std::function<void()> fn, float delay, float repeat = 0.0f);
  void CancelInvoke();
  bool IsInvoking() const;

  bool started() const { return started_; }

 private:
  friend class Engine;
  friend class GameObject;
  friend void FinishRoutine(RoutineState&);
  bool enabled_ = true;
  bool started_ = false;
  bool startQueued_ = false;
  bool enabledNotified_ = false;  // OnEnable ran and OnDisable has not
  uint8_t ignoredContactCalls_ = 0;
  uint8_t ignoredFrameCalls_ = 0;
  int routineCount_ = 0;
  size_t behaviourIndex_ = SIZE_MAX;
  size_t frameCallIndex_[kFrameCalls] = {SIZE_MAX, SIZE_MAX, SIZE_MAX};  // in the engine's lists, or SIZE_MAX
  std::vector<RoutineHandle> invokes_;
};

}  // namespace engine

#include "engine/core/GameObject.h"
